// dialog_manager.cpp - the standard dialog class and the dialog manager's state.
#include "platform/windows/dialog_manager.h"

namespace w16::layer {

void RegisterDialogClass() {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefDlgProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = LayerInstance();
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = WC_DIALOG;
    RegisterClass(&wc);
}

bool IsModalDialog(const Window& w) { return w.dialog != nullptr && w.dialog->modal; }

HWND InnermostModal() { return 0; }

void FocusMovedInDialog(HWND, HWND) {}

}  // namespace w16::layer

extern "C" LRESULT DefDlgProc(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

extern "C" HWND GetDlgItem(HWND dialog, int16_t id) {
    using namespace w16::layer;
    Window* d = Find(dialog);
    if (d == nullptr) return 0;
    for (HWND c : d->children) {
        Window* w = Find(c);
        if (w != nullptr && w->id == uint16_t(id)) return c;
    }
    return 0;
}
