// dialog_manager.h - the dialog manager's state per dialog and its routines that the rest
// of the layer uses: creation from a template, the modal loop, the focus moves of the
// keyboard interface and the default push button that follows the focus.
#pragma once

#include "platform/windows/dialog_template.h"
#include "platform/windows/layer.h"

namespace w16::layer {

struct DialogState {
    HFONT font = 0;                   // WM_GETFONT; 0: the system font
    bool ownsFont = false;            // made from the template: deleted with the dialog
    int16_t baseX = 0, baseY = 0;     // dialog base units
    HWND savedFocus = 0;              // the control that had the focus when it was deactivated
    int16_t defaultId = IDOK;         // DM_GETDEFID
    bool modal = false;               // a modal loop runs it
    bool ended = false;
    int16_t result = 0;
    int16_t goneResult = IDCANCEL;    // the result when the display goes away
};

void RegisterDialogClass();
DialogState* DialogOf(HWND);
bool IsModalDialog(const Window&);
HWND InnermostModal();                // the dialog of the innermost running modal loop
// Creates a dialog, its controls and sends WM_INITDIALOG; 0 when it cannot (no display,
// no class, a control that cannot be created).
HWND CreateDialogFrom(HINSTANCE, const DialogTemplate&, HWND owner, DLGPROC, LPARAM param, bool modal);
bool FindDialogTemplate(HINSTANCE, const char* name, DialogTemplate&);
// Disables the owner, shows the dialog and runs its modal loop until it ends; enables the
// owner again and destroys the dialog. Returns the dialog's result.
int16_t RunModalDialog(HWND dialog, HWND owner);
// Gives a dialog control the focus as the keyboard interface does: an edit control's text
// is selected whole.
void DialogSetFocus(HWND control);
void FocusMovedInDialog(HWND from, HWND to);  // default-button tracking
uint16_t DialogCode(HWND control, const MSG* msg = nullptr);
void UpdateDefaultButtons(HWND dialog, HWND newDefault);

}  // namespace w16::layer
