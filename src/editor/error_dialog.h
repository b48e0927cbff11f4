// error_dialog.h - the error dialogs: ZEFERRORDISPLAY (template DLGERROR) and the load
// error display (DLGFERROR) of the editor in correction mode.
#pragma once

#include "common/records.h"

namespace zef::editor {

// A message beep, then the load error dialog over the owner with the failing text and its
// error; the user reads that the formula must be corrected before loading goes on.
void showLoadError(HWND owner, const char* text, const ZEFERROR& error);

}  // namespace zef::editor
