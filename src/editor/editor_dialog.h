// editor_dialog.h - the Formula Editor dialog (template EXPBILD, ZEFDLGPROC): its opening,
// its enabling rules and its caption, for the other pieces of the editor.
#pragma once

#include "common/records.h"

namespace zef::editor {

// OK is enabled when both the formula text and the name hold text.
void applyOkRule(HWND dialog);
// Delete is enabled for a selected expression that no other formula names, when the
// container lets the user delete and the editor is not correcting a stored formula.
void applyDeleteRule(HWND dialog);
// "Formula Editor - Name" (the mode's title and the current expression's name).
void setCaption(HWND dialog);
// The option button of the mode checked, the other two cleared.
void checkModeButton(HWND dialog);

}  // namespace zef::editor
