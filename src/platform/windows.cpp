// windows.cpp - window handles and message sending. The window layer is small: a window
// is a window procedure that a host or a test registered.
#include <vector>

#include "platform.h"

namespace w16 {
namespace {

std::vector<WindowProc>& windowTable() {
    static std::vector<WindowProc> list(1);  // index = HWND; entry 0 unused
    return list;
}

}  // namespace

HWND CreateWindowWithProc(WindowProc proc) {
    auto& windows = windowTable();
    if (proc == nullptr) return 0;
    for (size_t i = 1; i < windows.size(); ++i) {
        if (windows[i] == nullptr) {
            windows[i] = proc;
            return HWND(i);
        }
    }
    if (windows.size() > 0xFFFF) return 0;
    windows.push_back(proc);
    return HWND(windows.size() - 1);
}

void DestroyWindow(HWND hwnd) {
    auto& windows = windowTable();
    if (hwnd != 0 && hwnd < windows.size()) windows[hwnd] = nullptr;
}

intptr_t SendMessage(HWND hwnd, uint16_t message, uintptr_t wParam, intptr_t lParam) {
    auto& windows = windowTable();
    if (hwnd == 0 || hwnd >= windows.size() || windows[hwnd] == nullptr) return 0;
    return windows[hwnd](hwnd, message, wParam, lParam);
}

}  // namespace w16
