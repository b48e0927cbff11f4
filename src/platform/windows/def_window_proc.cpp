// def_window_proc.cpp - the default window procedure: creation text, window text,
// closing, painting and erasing, activation, and the non-client mouse: the close box of a
// caption sends WM_SYSCOMMAND SC_CLOSE, dragging the caption moves the window, and the
// vertical scroll bar sends WM_VSCROLL (SB_LINEUP/DOWN from the arrows, SB_PAGEUP/DOWN from
// the track, SB_THUMBTRACK while the thumb is dragged and SB_THUMBPOSITION when it is let
// go, SB_ENDSCROLL after each). Arrows do not repeat while held. The wheel scrolls a window
// with a scroll bar by three lines a notch, and is handed to the parent otherwise.
#include <algorithm>
#include <cstring>

#include "platform/windows/layer.h"

namespace w16::layer {
namespace {

// The mouse press being followed in a window's non-client area. There is one record for all
// windows, so one press is followed at a time; hwnd is 0 when there is none.
struct Tracking {
    HWND hwnd = 0;
    int16_t hit = 0;
    int16_t scrollCode = -1;   // HTVSCROLL: the code to send, SB_THUMBTRACK for the thumb
    POINT grab{};              // caption and thumb: where the mouse took hold, window coordinates
    int16_t position = 0;      // the thumb's position while dragged
};
Tracking& tracking() {
    static Tracking t;
    return t;
}

// The casts to int16_t keep the sign of screen coordinates left of or above the origin: x = -5
// with a window at 10 gives -15.
POINT inWindow(const Window& w, LPARAM screen) {
    POINT o = ScreenOrigin(w);
    return POINT{int16_t(int16_t(LOWORD(screen)) - o.x), int16_t(int16_t(HIWORD(screen)) - o.y)};
}

// Names the part of the bar under p. The arrows are tested before the thumb, and an empty thumb
// gives -1, so a press on the track then scrolls nothing. grabY is written only for the thumb.
int16_t scrollPart(const Window& w, POINT p, int16_t& grabY) {
    RECT bar = VerticalScrollBar(w);
    RECT thumb = ScrollThumb(w);
    if (p.y < bar.top + kScrollWidth) return SB_LINEUP;
    if (p.y >= bar.bottom - kScrollWidth) return SB_LINEDOWN;
    if (thumb.bottom <= thumb.top) return -1;
    if (p.y < thumb.top) return SB_PAGEUP;
    if (p.y >= thumb.bottom) return SB_PAGEDOWN;
    grabY = int16_t(p.y - thumb.top);
    return SB_THUMBTRACK;
}

void startTracking(Window& w, int16_t hit, LPARAM screen) {
    Tracking& t = tracking();
    // Replaces whatever was left of an earlier press. The position starts at the current scroll
    // position, so a thumb let go without moving reports that value.
    t = Tracking{w.hwnd, hit, -1, inWindow(w, screen), w.scrollPos};
    if (hit == HTCAPTION) Activate(TopLevelOf(&w)->hwnd);
    if (hit != HTVSCROLL) return;
    int16_t grabY = 0;
    t.scrollCode = scrollPart(w, t.grab, grabY);
    // From here on grab.y is the distance from the thumb's top edge, no longer a window
    // coordinate; trackMove subtracts it to find where the thumb's top should be.
    t.grab.y = grabY;
    // Arrows and track scroll at once on the press; the thumb sends nothing until trackMove sees a
    // new position.
    if (t.scrollCode >= 0 && t.scrollCode != SB_THUMBTRACK) SendMessage(w.hwnd, WM_VSCROLL, WPARAM(t.scrollCode), 0);
}

void trackMove(Window& w, LPARAM screen) {
    Tracking& t = tracking();
    POINT p = inWindow(w, screen);
    // Only windows without a parent are moved. The window shifts by the distance between the mouse
    // and the grabbed point: left 100, grabbed at 10, mouse now at 15 gives left 105.
    if (t.hit == HTCAPTION && w.parent == 0) {
        SetWindowPos(w.hwnd, 0, int16_t(w.rect.left + p.x - t.grab.x), int16_t(w.rect.top + p.y - t.grab.y), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (t.hit == HTVSCROLL && t.scrollCode == SB_THUMBTRACK) {
        int16_t pos = ScrollPositionAt(w, int16_t(p.y - t.grab.y));
        // Mouse moves that end at the same scroll position send no further message.
        if (pos != t.position) {
            t.position = pos;
            SendMessage(w.hwnd, WM_VSCROLL, SB_THUMBTRACK, MAKELPARAM(pos, 0));
        }
    }
}

void trackEnd(Window& w, LPARAM screen) {
    // The record is copied and cleared before messages go out, so the handlers they reach find no
    // press in progress, and a press they start is not wiped out here.
    Tracking t = tracking();
    tracking() = Tracking{};
    // The mouse must still be on the close box when the button is let go; moving off it first
    // cancels the close.
    if (t.hit == HTCLOSE && HitTest(w, POINT{int16_t(LOWORD(screen)), int16_t(HIWORD(screen))}) == HTCLOSE) {
        SendMessage(w.hwnd, WM_SYSCOMMAND, SC_CLOSE, screen);
    } else if (t.hit == HTVSCROLL && t.scrollCode >= 0) {
        if (t.scrollCode == SB_THUMBTRACK) SendMessage(w.hwnd, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(t.position, 0));
        SendMessage(w.hwnd, WM_VSCROLL, SB_ENDSCROLL, 0);
    }
}

LRESULT wheel(Window& w, WPARAM delta, LPARAM lParam) {
    if (w.style & WS_VSCROLL) {
        // The delta counts 120 a notch: 240 gives 2 notches and so 6 line messages. A smaller
        // turn, such as 60, divides to 0 and is raised to one notch in its direction.
        int16_t notches = int16_t(int16_t(delta) / 120);
        if (notches == 0) notches = int16_t(delta) > 0 ? 1 : -1;
        WPARAM code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
        for (int i = 0; i < 3 * std::abs(notches) && Find(w.hwnd) != nullptr; ++i) SendMessage(w.hwnd, WM_VSCROLL, code, 0);
        SendMessage(w.hwnd, WM_VSCROLL, SB_ENDSCROLL, 0);
        return 0;
    }
    // The message climbs from parent to parent until a window handles it, and gives 0 at a window
    // without a parent.
    return w.parent != 0 ? SendMessage(w.parent, WM_MOUSEWHEEL, delta, lParam) : 0;
}

LRESULT eraseBackground(Window& w, HDC dc) {
    // The result 0 tells the sender that the background was not erased.
    HBRUSH brush = w.windowClass->background;
    if (brush == 0) return 0;
    RECT r;
    GetClientRect(w.hwnd, &r);
    FillRect(dc, &r, brush);
    return 1;
}

LRESULT copyText(const Window& w, WPARAM size, LPARAM buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr || size == 0) return 0;
    // The size counts the closing zero: 5 for "Window" copies "Wind" and returns 4. Size 0 is
    // turned away above, since size - 1 would become a huge count here.
    size_t n = std::min(w.text.size(), size_t(size - 1));
    std::memcpy(out, w.text.data(), n);
    out[n] = 0;
    return LRESULT(n);
}

}  // namespace

// Gives 0 when no press is followed, because trackEnd resets the whole record.
HWND NonClientTracking() { return tracking().hwnd; }
int16_t NonClientTrackingHit() { return tracking().hit; }

}  // namespace w16::layer

using namespace w16;
using namespace w16::layer;

extern "C" {

LRESULT DefWindowProc(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    // Messages to a window that no longer exists end here, so the cases below can use w freely.
    if (w == nullptr) return 0;
    switch (message) {
        case WM_NCCREATE: {
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (cs != nullptr && cs->lpszName != nullptr) w->text = cs->lpszName;
            // A result other than 0 lets the creation go on.
            return 1;
        }
        case WM_SETTEXT:
            // A null pointer clears the text. The frame is marked dirty as well, because the
            // caption shows the text.
            w->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
            w->frameDirty = true;
            Touch(*w);
            return 1;
        case WM_GETTEXT: return copyText(*w, wParam, lParam);
        case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_SYSCOMMAND:
            // The system uses the low four bits of the command itself, so 0xF063 must count as
            // SC_CLOSE (0xF060). Closing runs through WM_SYSCOMMAND and WM_CLOSE to DestroyWindow,
            // and a window procedure can stop it at either message.
            if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_NCHITTEST:
            return HitTest(*w, POINT{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))});
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            startTracking(*w, int16_t(wParam), lParam);
            return 0;
        case WM_NCMOUSEMOVE:
            // Moves over other windows are ignored while one window holds the press.
            if (tracking().hwnd == hwnd) trackMove(*w, lParam);
            return 0;
        case WM_NCLBUTTONUP:
            if (tracking().hwnd == hwnd) trackEnd(*w, lParam);
            return 0;
        case WM_MOUSEWHEEL: return wheel(*w, wParam, lParam);
        case WM_SETCURSOR:
            return w->parent != 0 ? SendMessage(w->parent, WM_SETCURSOR, wParam, lParam) : 0;
        case WM_ERASEBKGND: return eraseBackground(*w, HDC(wParam));
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // The empty paint is needed: BeginPaint validates the update region, and without it
            // WM_PAINT would keep coming.
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ACTIVATE:
            if (wParam != WA_INACTIVE) {
                Window* focus = Find(GetFocus());
                // Focus already inside the window stays where it is; otherwise the window takes it
                // itself.
                if (focus == nullptr || !IsDescendant(w, focus)) SetFocus(hwnd);
            }
            return 0;
        default: return 0;
    }
}

// The layer's standard scroll bars: the vertical bar of WS_VSCROLL windows. Its range
// stays shown (without a thumb) when it is empty.
int16_t SetScrollPos(HWND hwnd, int16_t bar, int16_t position, int16_t) {
    Window* w = Find(hwnd);
    if (w == nullptr || bar != SB_VERT) return 0;
    int16_t old = w->scrollPos;
    // std::clamp needs its lower bound not above the upper one, which the inner max ensures. In a
    // range of 0 to 10, position 15 becomes 10.
    w->scrollPos = std::clamp(position, w->scrollMin, std::max(w->scrollMin, w->scrollMax));
    if (w->scrollPos != old) {
        w->frameDirty = true;
        Touch(*w);
    }
    return old;
}

int16_t GetScrollPos(HWND hwnd, int16_t bar) {
    Window* w = Find(hwnd);
    return w != nullptr && bar == SB_VERT ? w->scrollPos : 0;
}

void SetScrollRange(HWND hwnd, int16_t bar, int16_t minimum, int16_t maximum, int16_t) {
    Window* w = Find(hwnd);
    if (w == nullptr || bar != SB_VERT) return;
    w->scrollMin = minimum;
    // A maximum below the minimum gives an empty range: 5 and 2 become 5 to 5. The position is
    // then pulled into the new range without a WM_VSCROLL.
    w->scrollMax = std::max(minimum, maximum);
    w->scrollPos = std::clamp(w->scrollPos, w->scrollMin, w->scrollMax);
    w->frameDirty = true;
    Touch(*w);
}

void GetScrollRange(HWND hwnd, int16_t bar, int16_t* minimum, int16_t* maximum) {
    Window* w = Find(hwnd);
    // An unknown window or another bar yields 0 for both ends, and either pointer may be null.
    bool known = w != nullptr && bar == SB_VERT;
    if (minimum != nullptr) *minimum = known ? w->scrollMin : 0;
    if (maximum != nullptr) *maximum = known ? w->scrollMax : 0;
}

}  // extern "C"
