// test_controls.h - small control classes of the dialog manager's tests: a button
// (push, default push, automatic radio; BM_ messages, BN_CLICKED on a click or the space
// key), an edit that wants characters and arrows, a static, an owner-drawn control that
// asks its dialog for its item height when it is created, and a dialog class built on the
// standard one. Each records its messages in seen(). When the layer has no "BUTTON" and
// "STATIC" classes of its own, the button and static are registered under those names too,
// for the message boxes.
#pragma once

#include "layer_fixture.h"

namespace layer_test {

inline LRESULT testButtonProc(HWND h, uint16_t m, WPARAM w, LPARAM l) {
    seen().push_back(Seen{h, m, w, l});
    uint32_t style = uint32_t(GetWindowLong(h, GWL_STYLE));
    uint32_t kind = style & 0xF;
    auto clicked = [&] {
        if (kind == BS_AUTORADIOBUTTON) {
            for (HWND c = GetWindow(GetParent(h), GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
                if (c != h && (GetWindowLong(c, GWL_STYLE) & 0xF) == BS_AUTORADIOBUTTON) SendMessage(c, BM_SETCHECK, 0, 0);
            }
            SendMessage(h, BM_SETCHECK, 1, 0);
        }
        SendMessage(GetParent(h), WM_COMMAND, WPARAM(GetDlgCtrlID(h)), MAKELPARAM(h, BN_CLICKED));
    };
    switch (m) {
        case WM_GETDLGCODE:
            if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            if (kind == BS_AUTORADIOBUTTON || kind == BS_RADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            return DLGC_BUTTON;
        case BM_SETSTYLE: SetWindowLong(h, GWL_STYLE, int32_t((style & ~0xFu) | (w & 0xF))); return 0;
        case BM_SETCHECK: SetWindowWord(h, 0, w); return 0;
        case BM_GETCHECK: return GetWindowWord(h, 0);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: SetFocus(h); return 0;
        case WM_LBUTTONUP: clicked(); return 0;
        case WM_KEYUP:
            if (w == VK_SPACE) clicked();
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            char text[64];
            GetWindowText(h, text, sizeof text);
            RECT r;
            GetClientRect(h, &r);
            DrawText(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            EndPaint(h, &ps);
            return 0;
        }
        default: return DefWindowProc(h, m, w, l);
    }
}

inline LRESULT testEditProc(HWND h, uint16_t m, WPARAM w, LPARAM l) {
    seen().push_back(Seen{h, m, w, l});
    switch (m) {
        case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_LBUTTONDOWN: SetFocus(h); return 0;
        case WM_CHAR: {
            char text[256];
            GetWindowText(h, text, sizeof text);
            std::string s = std::string(text) + char(w);
            SetWindowText(h, s.c_str());
            return 0;
        }
        default: return DefWindowProc(h, m, w, l);
    }
}

inline LRESULT testStaticProc(HWND h, uint16_t m, WPARAM w, LPARAM l) {
    seen().push_back(Seen{h, m, w, l});
    return m == WM_GETDLGCODE ? LRESULT(DLGC_STATIC) : DefWindowProc(h, m, w, l);
}

inline LRESULT testOwnerDrawProc(HWND h, uint16_t m, WPARAM w, LPARAM l) {
    seen().push_back(Seen{h, m, w, l});
    if (m == WM_CREATE) {
        MEASUREITEMSTRUCT mi{ODT_LISTBOX, uint16_t(GetDlgCtrlID(h)), 0, 0, 0, 0};
        SendMessage(GetParent(h), WM_MEASUREITEM, WPARAM(GetDlgCtrlID(h)), reinterpret_cast<LPARAM>(&mi));
        SetWindowWord(h, 0, mi.itemHeight);
    }
    return DefWindowProc(h, m, w, l);
}

inline WNDPROC standardDialogProc = nullptr;
inline LRESULT testDialogClassProc(HWND h, uint16_t m, WPARAM w, LPARAM l) {
    seen().push_back(Seen{h, uint16_t(m | 0x8000u), w, l});  // marked: the class saw it
    return standardDialogProc(h, m, w, l);
}

inline void registerTestControls() {
    static const bool done = [] {
        struct Entry {
            const char* name;
            WNDPROC proc;
        } entries[] = {{"TestButton", testButtonProc}, {"TestEdit", testEditProc}, {"TestStatic", testStaticProc},
                       {"TestOwnerDraw", testOwnerDrawProc}};
        for (const Entry& e : entries) {
            WNDCLASS wc{};
            wc.style = CS_GLOBALCLASS;
            wc.lpfnWndProc = e.proc;
            wc.cbWndExtra = 2;
            wc.lpszClassName = e.name;
            RegisterClass(&wc);
        }
        WNDCLASS existing;
        for (const Entry& e : {entries[0], entries[2]}) {
            const char* standard = e.proc == testButtonProc ? "BUTTON" : "STATIC";
            if (GetClassInfo(0, standard, &existing)) continue;
            WNDCLASS wc{};
            wc.style = CS_GLOBALCLASS;
            wc.lpfnWndProc = e.proc;
            wc.cbWndExtra = 2;
            wc.lpszClassName = standard;
            RegisterClass(&wc);
        }
        WNDCLASS dialog;
        GetClassInfo(0, WC_DIALOG, &dialog);
        standardDialogProc = dialog.lpfnWndProc;
        dialog.lpfnWndProc = testDialogClassProc;
        dialog.lpszClassName = "TestDialogClass";
        dialog.style = CS_GLOBALCLASS;
        RegisterClass(&dialog);
        dialog.cbWndExtra = 4;
        dialog.lpszClassName = "TooSmallDialogClass";
        RegisterClass(&dialog);
        return true;
    }();
    (void)done;
}

}  // namespace layer_test
