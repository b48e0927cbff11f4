// test_window.h - a window whose procedure a test gives, for tests that need a window to
// send messages to: a window of a plain test class, subclassed with the procedure.
#pragma once

#include "platform/platform.h"
#include "w16.h"

namespace test_support {

inline HWND CreateTestWindow(WNDPROC proc) {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "ZefTestWindow";
        wc.style = CS_GLOBALCLASS;
        return RegisterClass(&wc) != 0;
    }();
    if (!registered) return 0;
    HWND hwnd = CreateWindow("ZefTestWindow", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    SetWindowLong(hwnd, GWL_WNDPROC, int32_t(w16::ProcId(reinterpret_cast<w16::Proc>(proc))));
    return hwnd;
}

}  // namespace test_support
