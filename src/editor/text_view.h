// text_view.h - the "Formula Text" window (template EXPTEXTVIEW, ZEFVIEWTEXTDLGPROC): the
// name and the whole text of the entry selected in the editor's formulas list, read-only.
#pragma once

#include "common/records.h"

namespace zef::editor {

// Command 118 and the list events: opens the window when needed and shows the entry
// selected in list 114 (the mode's caption and no text for the new-entry item).
void showText(HWND dialog);
// Shows an expression, or with 0 the caption given (none: empty), when the window is open.
void showInTextView(HEXP hexp, const char* caption);

}  // namespace zef::editor
