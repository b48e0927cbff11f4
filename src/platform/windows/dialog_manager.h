// dialog_manager.h - the dialog manager's state per dialog and what the rest of the layer
// asks of it: which dialogs run modal loops, and the default push button that follows
// the focus.
#pragma once

#include "platform/windows/layer.h"

namespace w16::layer {

struct DialogState {
    HFONT font = 0;                   // the template's font (WM_GETFONT), 0: the system font
    bool ownsFont = false;            // made from the template: deleted with the dialog
    int16_t baseX = 0, baseY = 0;     // dialog base units
    HWND savedFocus = 0;              // the control that had the focus when it was deactivated
    int16_t defaultId = IDOK;         // DM_GETDEFID
    bool modal = false;               // a modal loop runs it
    bool ended = false;
    int16_t result = 0;
};

void RegisterDialogClass();
bool IsModalDialog(const Window&);
HWND InnermostModal();                // the dialog of the innermost running modal loop
void FocusMovedInDialog(HWND from, HWND to);

}  // namespace w16::layer
