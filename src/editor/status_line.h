// status_line.h - the editor's status line (control 139): the help text of the mode in a
// small font of its own.
#pragma once

#include "common/records.h"

namespace zef::editor {

// Makes the 8-point "MS Sans Serif" font of the status line and gives it to the control;
// when it cannot be made, the control keeps its own font.
void createStatusFont(HWND dialog);
// Shows the mode's help text (string 232, 233 or 234).
void setStatusLine(HWND dialog);

}  // namespace zef::editor
