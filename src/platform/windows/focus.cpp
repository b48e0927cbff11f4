// focus.cpp - the keyboard focus, the active window, the mouse capture, the caret and
// the key state, with the platform's messages: SetFocus sends WM_KILLFOCUS to the window
// losing the focus and WM_SETFOCUS to the one gaining it, each with the other in wParam;
// activation sends WM_ACTIVATE to the window losing it and the one gaining it.
#include <utility>

#include "platform/windows/dialog_manager.h"
#include "platform/windows/layer.h"

namespace w16::layer {
namespace {

void caretChanged() {
    if (Window* w = Find(Focus().caret.owner)) Touch(*w);
}

bool canActivate(const Window& w) {
    return !w.destroying && w.parent == 0 && (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED);
}

}  // namespace

FocusState& Focus() {
    static FocusState* f = new FocusState;
    return *f;
}

void Activate(HWND hwnd) {
    FocusState& f = Focus();
    HWND old = f.active;
    if (hwnd == old) return;
    f.active = hwnd;
    if (Window* w = Find(old)) {
        w->frameDirty = true;
        Touch(*w);
        CallProcedure(*w, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, 0));
    }
    if (f.active != hwnd) return;
    Window* w = Find(hwnd);
    if (w != nullptr) {
        w->frameDirty = true;
        Touch(*w);
        BringToTop(*w);
        CallProcedure(*w, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(old, 0));
    }
    // The focus is always inside the active window, or nowhere.
    Window* focus = Find(f.focus);
    if (f.active == hwnd && focus != nullptr && (w == nullptr || !IsDescendant(w, focus))) SetFocus(0);
}

HWND NextToActivate(const Window* leaving) {
    if (leaving != nullptr) {
        Window* owner = Find(leaving->owner);
        if (owner != nullptr && canActivate(*owner)) return owner->hwnd;
    }
    for (HWND h : TopLevelWindows()) {
        Window* w = Find(h);
        if (w != nullptr && w != leaving && canActivate(*w)) return h;
    }
    return 0;
}

void WindowGoing(Window& w) {
    FocusState& f = Focus();
    if (f.focus == w.hwnd) f.focus = 0;
    if (f.active == w.hwnd) f.active = 0;
    if (f.capture == w.hwnd) f.capture = 0;
    if (f.caret.owner == w.hwnd) f.caret = Caret{};
    KillTimersOf(w.hwnd);
}

}  // namespace w16::layer

using namespace w16;
using namespace w16::layer;

extern "C" {

// Gives the focus to a window (activating its top-level window first), or to none.
// GetFocus is the new window while the old one receives WM_KILLFOCUS; WM_SETFOCUS follows
// only when no procedure moved the focus elsewhere meanwhile.
HWND SetFocus(HWND hwnd) {
    FocusState& f = Focus();
    Window* w = Find(hwnd);
    if (hwnd != 0 && w == nullptr) return 0;
    HWND old = f.focus;
    if (hwnd == old) return old;
    if (w != nullptr) {
        Window* top = TopLevelOf(w);
        if (top->hwnd != f.active) Activate(top->hwnd);
        if (Find(hwnd) == nullptr) return 0;
        old = f.focus;
        if (hwnd == old) return old;
    }
    f.focus = hwnd;
    if (Window* previous = Find(old)) {
        Touch(*previous);
        CallProcedure(*previous, WM_KILLFOCUS, hwnd, 0);
    }
    if (f.focus == hwnd && (w = Find(hwnd)) != nullptr) {
        Touch(*w);
        CallProcedure(*w, WM_SETFOCUS, Find(old) != nullptr ? old : 0, 0);
    }
    FocusMovedInDialog(old, f.focus);
    return Find(old) != nullptr ? old : 0;
}

HWND GetFocus(void) { return Focus().focus; }

HWND GetActiveWindow(void) { return Focus().active; }

HWND SetActiveWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    HWND top = TopLevelOf(w)->hwnd;
    HWND old = Focus().active;
    Activate(top);
    return old;
}

HWND SetCapture(HWND hwnd) {
    FocusState& f = Focus();
    if (hwnd != 0 && Find(hwnd) == nullptr) return 0;
    return std::exchange(f.capture, hwnd);
}

void ReleaseCapture(void) { Focus().capture = 0; }

HWND GetCapture(void) { return Focus().capture; }

int16_t GetKeyState(int16_t key) {
    uint8_t state = Focus().keys[uint8_t(key)];
    return int16_t(((state & 0x80) ? 0x8000 : 0) | (state & 1));
}

void CreateCaret(HWND hwnd, HBITMAP, int16_t width, int16_t height) {
    FocusState& f = Focus();
    if (Find(hwnd) == nullptr) return;
    caretChanged();
    f.caret = Caret{hwnd, width > 0 ? width : int16_t(1), height > 0 ? height : int16_t(1), 0, 0, 1};
    caretChanged();
}

void DestroyCaret(void) {
    caretChanged();
    Focus().caret = Caret{};
}

void SetCaretPos(int16_t x, int16_t y) {
    Caret& c = Focus().caret;
    if (c.owner == 0) return;
    c.x = x;
    c.y = y;
    caretChanged();
}

void ShowCaret(HWND hwnd) {
    Caret& c = Focus().caret;
    if (c.owner == 0 || (hwnd != 0 && hwnd != c.owner) || c.hidden == 0) return;
    --c.hidden;
    caretChanged();
}

void HideCaret(HWND hwnd) {
    Caret& c = Focus().caret;
    if (c.owner == 0 || (hwnd != 0 && hwnd != c.owner)) return;
    ++c.hidden;
    caretChanged();
}

}  // extern "C"
