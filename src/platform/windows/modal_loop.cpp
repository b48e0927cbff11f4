// modal_loop.cpp - DialogBoxParam, CreateDialogParam and the modal loops. A modal loop
// offers every message to the message-filter hooks, then to IsDialogMessage of the dialog
// it belongs to (so modeless dialogs created inside the loop run in it), and dispatches the
// rest. When its queue is empty it paints, then calls the display's idle. When the display
// has gone, every running modal loop ends as if Cancel had been pressed: the dialog gets
// WM_COMMAND IDCANCEL, and when its procedure does not end it, the loop ends it with the
// dialog's cancel result. The display is then forgotten: later dialogs cannot be created
// (DialogBoxParam gives -1) until a display is set again.
#include <algorithm>

#include "platform/windows/dialog_manager.h"

namespace w16::layer {
namespace {

std::vector<HWND>& modalStack() {
    static std::vector<HWND>* stack = new std::vector<HWND>;
    return *stack;
}

void endForGoneDisplay(HWND dialog) {
    DialogState* s = DialogOf(dialog);
    if (s == nullptr || s->ended) return;
    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
    s = DialogOf(dialog);
    if (s != nullptr && !s->ended) EndDialog(dialog, s->goneResult);
}

void handle(MSG& msg) {
    if (CallMessageFilter(msg)) return;
    Window* w = Find(msg.hwnd);
    Window* top = w != nullptr ? TopLevelOf(w) : nullptr;
    if (top != nullptr && top->dialog != nullptr && IsDialogMessage(top->hwnd, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}

int16_t loop(HWND dialog) {
    while (true) {
        DialogState* s = DialogOf(dialog);
        if (s == nullptr) return 0;
        if (s->ended) return s->result;
        if (DisplayGone()) {
            endForGoneDisplay(dialog);
            continue;
        }
        MSG msg;
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (!IdleDisplay(MillisecondsToNextTimer())) endForGoneDisplay(dialog);
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int16_t(msg.wParam));
            EndDialog(dialog, IDCANCEL);
            continue;
        }
        handle(msg);
    }
}

}  // namespace

HWND InnermostModal() {
    auto& stack = modalStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (Find(*it) != nullptr) return *it;
    }
    return 0;
}

int16_t RunModalDialog(HWND dialog, HWND owner) {
    Window* ownerWindow = Find(owner);
    HWND top = ownerWindow != nullptr ? TopLevelOf(ownerWindow)->hwnd : 0;
    bool disabled = top != 0 && IsWindowEnabled(top);
    if (disabled) EnableWindow(top, FALSE);
    auto& stack = modalStack();
    stack.push_back(dialog);
    DialogState* s = DialogOf(dialog);
    if (s != nullptr && !s->ended) ShowWindow(dialog, SW_SHOWNORMAL);
    int16_t result = loop(dialog);
    stack.erase(std::find(stack.begin(), stack.end(), dialog));
    if (disabled && Find(top) != nullptr) EnableWindow(top, TRUE);
    if (Find(dialog) != nullptr) {
        ShowWindow(dialog, SW_HIDE);
        DestroyWindow(dialog);
    }
    if (stack.empty()) ClearDisplayGone();
    return result;
}

}  // namespace w16::layer

using namespace w16;
using namespace w16::layer;

extern "C" {

int16_t DialogBoxParam(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM param) {
    DialogTemplate t;
    if (Display() == nullptr || !FindDialogTemplate(instance, name, t)) return -1;
    HWND dialog = CreateDialogFrom(instance, t, owner, proc, param, true);
    if (dialog == 0) return -1;
    return RunModalDialog(dialog, owner);
}

HWND CreateDialogParam(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM param) {
    DialogTemplate t;
    if (Display() == nullptr || !FindDialogTemplate(instance, name, t)) return 0;
    return CreateDialogFrom(instance, t, owner, proc, param, false);
}

}  // extern "C"
