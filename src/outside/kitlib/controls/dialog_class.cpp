// dialog_class.cpp - the dialog class BorDlgKXDialog21 and its help key.
//
// The class is the layer's dialog class (WC_DIALOG) under another name, so its dialogs
// behave as the layer's own. What it adds is F1: a message filter (WH_MSGFILTER) that the library installs sees every
// message of the modal loops; a key-down of F1 for a window of such a dialog (the dialog
// itself or any window inside it, the nearest such dialog when they nest) is taken from
// the loop, and the dialog is sent message 0x83FF with wParam = the focus window and
// lParam = the help routine. The routine hands a request (a 16-bit command, a 32-bit
// datum: a context number or a keyword's address) to the display's help through WinHelp,
// with an empty file name, which names the system's own help, and the dialog that asked
// as the window.
#include <cstring>

#include "outside/kitlib/controls/tool_classes.h"

namespace kit {
namespace {

constexpr const char* kDialogClassName = "BorDlgKXDialog21";

HHOOK helpFilter = 0;
HWND askingDialog = 0;

void helpRoutine(uint16_t command, uintptr_t datum) {
    HWND owner = IsWindow(askingDialog) ? askingDialog : GetActiveWindow();
    WinHelp(owner, "", command, datum);
}

bool isToolDialog(HWND hwnd) {
    char name[32];
    return GetClassName(hwnd, name, sizeof name) > 0 && strcasecmp(name, kDialogClassName) == 0;
}

HWND toolDialogOf(HWND hwnd) {
    while (hwnd != 0) {
        if (isToolDialog(hwnd)) return hwnd;
        if (!(uint32_t(GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD)) return 0;
        hwnd = GetParent(hwnd);
    }
    return 0;
}

LRESULT filterHelpKey(int16_t code, WPARAM wParam, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
        if (HWND dialog = toolDialogOf(msg->hwnd)) {
            askingDialog = dialog;
            SendMessage(dialog, kHelpMessage, GetFocus(), reinterpret_cast<LPARAM>(&helpRoutine));
            return 1;
        }
    }
    return CallNextHookEx(helpFilter, code, wParam, lParam);
}

}  // namespace

void installHelpFilter() {
    if (helpFilter == 0) helpFilter = SetWindowsHookEx(WH_MSGFILTER, filterHelpKey, toolsInstance(), 0);
}

}  // namespace kit
