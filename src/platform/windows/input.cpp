// input.cpp - the input queue and its routing. W16INPUT may be called from any thread: it
// only appends to a locked queue. The layer's thread turns each event into a message when
// it takes it (so keys typed ahead reach the control that has the focus by then), routed
// as the platform does: the mouse to the capture, or to the window under the point (child
// windows included; hidden ones are skipped, and a disabled child leaves the click to its
// parent; a window that answers WM_NCHITTEST with HTTRANSPARENT leaves it to the window
// beneath), keys to the focus window, or to the active window when nothing has the focus.
// Nothing reaches a disabled top-level window or a window behind a modal dialog; a click
// there beeps. Double clicks are recognised for classes with CS_DBLCLKS from the clock and
// the position, and a double click that a display posts is a plain button down for other
// classes.
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "platform/windows/dialog_manager.h"
#include "platform/windows/layer.h"

namespace w16::layer {
namespace {

constexpr int16_t kDoubleClickDistance = 4;  // SM_CXDOUBLECLK, SM_CYDOUBLECLK

// Shared between threads: events and arrivals are read and changed only with mutex held. arrivals
// goes up by one with each event pushed and is not lowered when one is taken, so a waiter can tell
// that something came.
struct RawQueue {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<W16INPUTEVENT> events;
    uint64_t arrivals = 0;
};
// The queue is made on first use and not destroyed, so a thread still in W16INPUT while the
// process exits finds a live mutex.
RawQueue& raw() {
    static RawQueue* q = new RawQueue;
    return *q;
}

struct LastClick {
    bool valid = false;
    uint16_t message = 0;
    HWND hwnd = 0;
    uint32_t time = 0;
    POINT pt{};
};

// Has no lock of its own: it belongs to the layer's thread alone, unlike RawQueue.
struct Routing {
    std::deque<MSG> ready;   // events turned into messages, not yet taken
    LastClick lastClick;
    POINT cursor{};
};
Routing& routing() {
    static Routing* r = new Routing;
    return *r;
}

bool isMouse(uint16_t m) { return (m >= WM_MOUSEMOVE && m <= WM_RBUTTONDBLCLK) || m == WM_MOUSEWHEEL; }
bool isButtonDown(uint16_t m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK;
}

// Bit 0x80 says the key is held, and bit 1 flips on each change from up to down: from 0x00, down
// gives 0x81, up 0x01, down 0x80, up 0x00. A repeated down leaves bit 1 alone.
void setKey(uint8_t key, bool down) {
    uint8_t& state = Focus().keys[key];
    if (down && !(state & 0x80)) state ^= 1;
    state = uint8_t(down ? (state | 0x80) : (state & ~0x80));
}

void setModifiers(uint16_t keyState) {
    setKey(VK_SHIFT, keyState & MK_SHIFT);
    setKey(VK_CONTROL, keyState & MK_CONTROL);
    setKey(VK_MENU, keyState & W16_KEY_ALT);
}

// Shift and Control come from the event, but the buttons come from the key table, so routeMouse
// must record the button change before it calls this.
WPARAM mouseKeys(uint16_t keyState) {
    const uint8_t* keys = Focus().keys;
    return WPARAM((keyState & (MK_SHIFT | MK_CONTROL)) | ((keys[VK_LBUTTON] & 0x80) ? MK_LBUTTON : 0) |
                  ((keys[VK_RBUTTON] & 0x80) ? MK_RBUTTON : 0));
}

bool skipped(const std::vector<HWND>& skip, HWND h) { return std::find(skip.begin(), skip.end(), h) != skip.end(); }

// The deepest window under the point, passing over the windows in skip (those that
// answered HTTRANSPARENT: the window beneath them is asked next).
Window* descend(Window& w, POINT pt, const std::vector<HWND>& skip) {
    // A point on the window's frame belongs to the window itself, and its children are not tried.
    if (HitTest(w, pt) != HTCLIENT) return &w;
    for (HWND c : w.children) {
        Window* child = Find(c);
        if (child == nullptr || !(child->style & WS_VISIBLE) || skipped(skip, c)) continue;
        RECT r = ScreenRect(*child);
        if (!PtInRect(&r, pt)) continue;
        // The first child in list order that holds the point decides; when it is disabled the
        // click goes to w, and siblings later in the list are not tried.
        return (child->style & WS_DISABLED) ? &w : descend(*child, pt, skip);
    }
    return &w;
}

// skip is applied to child windows only: a top-level window is found again even when listed there,
// so callers stop asking once the window has no parent.
Window* windowAt(POINT pt, const std::vector<HWND>& skip = {}) {
    for (HWND h : TopLevelWindows()) {
        Window* w = Find(h);
        if (w == nullptr || !(w->style & WS_VISIBLE)) continue;
        RECT r = ScreenRect(*w);
        if (PtInRect(&r, pt)) return descend(*w, pt, skip);
    }
    return nullptr;
}

// Follows the owner chain for at most 64 steps, so that a ring of owners ends. owner must not be
// 0, which would match a window without an owner; BehindModal checks that first.
bool ownedBy(const Window* w, HWND owner) {
    for (int depth = 0; w != nullptr && depth < 64; ++depth) {
        if (w->owner == owner) return true;
        w = Find(w->owner);
    }
    return false;
}

// Gives the message to deliver for a button press: the plain down or the double click. A
// recognised pair clears lastClick, so a third quick press counts as a first one again.
uint16_t recogniseDoubleClick(Window& w, uint16_t message, POINT pt, uint32_t now) {
    LastClick& last = routing().lastClick;
    bool wantsDouble = (w.windowClass->style & CS_DBLCLKS) != 0;
    uint16_t down = message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message == WM_RBUTTONDBLCLK ? WM_RBUTTONDOWN : message;
    if (!wantsDouble) {
        last.valid = false;
        return down;
    }
    if (message != down) {
        last.valid = false;
        return message;
    }
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // Both presses must be of the same button in the same window.
    bool isDouble = last.valid && last.message == down && last.hwnd == w.hwnd && now - last.time <= GetDoubleClickTime() &&
                    std::abs(pt.x - last.pt.x) <= kDoubleClickDistance &&
                    std::abs(pt.y - last.pt.y) <= kDoubleClickDistance;
    if (isDouble) {
        last.valid = false;
        // Each double-click message is its down message plus 2: 0x201 becomes 0x203, and 0x204
        // becomes 0x206.
        return uint16_t(down + 2);
    }
    last = LastClick{true, down, w.hwnd, now, pt};
    return down;
}

void deliver(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam, POINT pt) {
    routing().ready.push_back(MSG{hwnd, message, wParam, lParam, Now(), pt});
}

void routeMouse(const W16INPUTEVENT& e) {
    FocusState& f = Focus();
    POINT pt{e.x, e.y};
    routing().cursor = pt;
    uint16_t message = e.message;
    // Button and modifier state is recorded before a target is sought, so a release counts even
    // when the event then reaches no window.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) setKey(VK_LBUTTON, true);
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK) setKey(VK_RBUTTON, true);
    if (message == WM_LBUTTONUP) setKey(VK_LBUTTON, false);
    if (message == WM_RBUTTONUP) setKey(VK_RBUTTON, false);
    setKey(VK_SHIFT, e.keyState & MK_SHIFT);
    setKey(VK_CONTROL, e.keyState & MK_CONTROL);
    WPARAM keys = mouseKeys(e.keyState);
    LPARAM screen = MAKELPARAM(pt.x, pt.y);
    if (Window* tracking = Find(NonClientTracking())) {
        // Client mouse messages lie 0x160 above their non-client forms: WM_LBUTTONUP, 0x202,
        // becomes WM_NCLBUTTONUP, 0xA2. The wheel has no such form and is dropped while tracking.
        if (message != WM_MOUSEWHEEL) deliver(tracking->hwnd, uint16_t(message - 0x160), NonClientTrackingHit(), screen, pt);
        return;
    }
    // A capture whose window is gone drops the event; the window under the point is not tried
    // instead.
    Window* target = f.capture != 0 ? Find(f.capture) : windowAt(pt);
    if (target == nullptr) return;
    Window* top = TopLevelOf(target);
    // A capture bypasses this test, as well as the hit test, cursor message and activation below.
    if (f.capture == 0 && (!Reachable(*target) || top->destroying)) {
        if (isButtonDown(message)) MessageBeep(0);
        return;
    }
    if (message == WM_MOUSEWHEEL) {
        deliver(target->hwnd, message, WPARAM(e.key), screen, pt);
        return;
    }
    HWND h = target->hwnd;
    int16_t hit = HTCLIENT;
    if (f.capture == 0) {
        hit = int16_t(SendMessage(h, WM_NCHITTEST, 0, screen));
        std::vector<HWND> transparent;
        // Each pass adds one more window to skip and searches again from the top level; the limit
        // of 64 bounds the messages sent for one event.
        while (hit == HTTRANSPARENT && target != nullptr && target->parent != 0 && transparent.size() < 64) {
            transparent.push_back(h);
            target = windowAt(pt, transparent);
            if (target == nullptr) return;
            h = target->hwnd;
            hit = int16_t(SendMessage(h, WM_NCHITTEST, 0, screen));
        }
        if (target == nullptr || Find(h) == nullptr) return;
        SendMessage(h, WM_SETCURSOR, h, MAKELPARAM(hit, message));
        if (isButtonDown(message) && top->hwnd != f.active && Find(top->hwnd) != nullptr) Activate(top->hwnd);
        // The window procedures run by WM_SETCURSOR and the activation may have destroyed the
        // window, so it is looked up afresh by handle.
        target = Find(h);
        if (target == nullptr) return;
    }
    if (hit != HTCLIENT) {
        // A posted double click on the frame is first made a plain down: 0x203 becomes 0x201, then
        // 0xA1. wParam carries the hit code and lParam stays in screen coordinates.
        uint16_t down = message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message == WM_RBUTTONDBLCLK ? WM_RBUTTONDOWN : message;
        deliver(h, uint16_t(down - 0x160), WPARAM(hit), screen, pt);
        return;
    }
    if (isButtonDown(message)) message = recogniseDoubleClick(*target, message, pt, Now());
    POINT client = ClientOrigin(*target);
    deliver(h, message, keys, MAKELPARAM(pt.x - client.x, pt.y - client.y), pt);
}

void routeKey(const W16INPUTEVENT& e) {
    FocusState& f = Focus();
    bool alt = (e.keyState & W16_KEY_ALT) != 0;
    // The modifiers are set before the event's own key, so that releasing Shift ends as up even if
    // keyState still has MK_SHIFT.
    setModifiers(e.keyState);
    bool up = e.message == WM_KEYUP;
    // For WM_CHAR, key is a character and not a key code, so it must not mark the table.
    if (e.message != WM_CHAR) setKey(uint8_t(e.key), !up);
    Window* target = Find(f.focus != 0 ? f.focus : f.active);
    if (target == nullptr || !Reachable(*target)) return;
    uint16_t message = e.message;
    if (alt) message = e.message == WM_KEYDOWN ? WM_SYSKEYDOWN : e.message == WM_KEYUP ? WM_SYSKEYUP : WM_SYSCHAR;
    // Repeat count 1, bit 29 for Alt, and bits 30 and 31 for a release: a key let go with Alt held
    // gives 0xE0000001.
    LPARAM lParam = LPARAM(1u | (alt ? 1u << 29 : 0u) | (up ? 0xC0000000u : 0u));
    deliver(target->hwnd, message, e.key, lParam, routing().cursor);
}

void route(const W16INPUTEVENT& e) {
    if (isMouse(e.message)) {
        routeMouse(e);
    } else if (e.message == WM_KEYDOWN || e.message == WM_KEYUP || e.message == WM_CHAR) {
        routeKey(e);
    }
}

// Copies the event out and lets go of the lock before routing, since a window procedure run by
// route() may call InputPending, which takes the same mutex.
bool popRaw(W16INPUTEVENT& out) {
    RawQueue& q = raw();
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.events.empty()) return false;
    out = q.events.front();
    q.events.pop_front();
    return true;
}

}  // namespace

// Window procedures can run inside this call even when remove is false, because routing sends
// messages. With remove false the message stays in ready for a later call.
bool TakeInput(HWND filter, uint16_t first, uint16_t last, bool remove, MSG& out) {
    auto& ready = routing().ready;
    while (true) {
        for (auto it = ready.begin(); it != ready.end(); ++it) {
            if (Find(it->hwnd) == nullptr) {
                ready.erase(it);
                break;
            }
            if ((filter == 0 || it->hwnd == filter) && InRange(it->message, first, last)) {
                out = *it;
                if (remove) ready.erase(it);
                return true;
            }
        }
        W16INPUTEVENT e;
        if (!popRaw(e)) {
            auto dead = std::find_if(ready.begin(), ready.end(), [](const MSG& m) { return Find(m.hwnd) == nullptr; });
            if (dead == ready.end()) return false;
            ready.erase(dead);
            continue;
        }
        // May add no message at all, and a window procedure may change ready meanwhile, so no
        // iterator is kept across this call.
        route(e);
    }
}

// True promises work, not a message: a raw event may still be dropped when it is routed.
bool InputPending() {
    if (!routing().ready.empty()) return true;
    RawQueue& q = raw();
    std::lock_guard<std::mutex> lock(q.mutex);
    return !q.events.empty();
}

// Windows owned by the modal one, directly or through other owners, stay usable.
bool BehindModal(const Window& top) {
    HWND modal = InnermostModal();
    return modal != 0 && top.hwnd != modal && !ownedBy(&top, modal);
}

// One disabled window anywhere on the parent chain blocks the target; the last window reached is
// then checked against the modal dialog.
bool Reachable(const Window& w) {
    const Window* p = &w;
    const Window* top = &w;
    while (p != nullptr) {
        if (p->style & WS_DISABLED) return false;
        top = p;
        p = p->parent != 0 ? Find(p->parent) : nullptr;
    }
    return !BehindModal(*top);
}

}  // namespace w16::layer

namespace w16 {

// Looks at raw events only, not at messages already in ready. A negative timeout waits without
// limit.
bool WaitForInput(int32_t timeoutMs) {
    using namespace layer;
    RawQueue& q = raw();
    std::unique_lock<std::mutex> lock(q.mutex);
    if (!q.events.empty()) return true;
    // Read under the lock, so no event can slip in between the empty check and the wait; a wake-up
    // without a new event goes on waiting.
    uint64_t seen = q.arrivals;
    auto arrived = [&] { return q.arrivals != seen; };
    if (timeoutMs < 0) {
        q.arrived.wait(lock, arrived);
    } else {
        q.arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), arrived);
    }
    return !q.events.empty();
}

}  // namespace w16

using namespace w16;
using namespace w16::layer;

extern "C" {

void W16INPUT(const W16INPUTEVENT* event) {
    if (event == nullptr) return;
    RawQueue& q = raw();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.events.push_back(*event);
        ++q.arrivals;
    }
    // Notified after the lock is released, so the woken thread need not wait for this one to let
    // go of it.
    q.arrived.notify_all();
}

// Only child windows are asked WM_NCHITTEST; a top-level window is returned without asking, and
// the desktop window stands for no window at the point.
HWND WindowFromPoint(POINT pt) {
    Window* w = windowAt(pt);
    std::vector<HWND> transparent;
    while (w != nullptr && w->parent != 0 && transparent.size() < 64 &&
           SendMessage(w->hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) == HTTRANSPARENT) {
        transparent.push_back(w->hwnd);
        w = windowAt(pt, transparent);
    }
    return w != nullptr ? w->hwnd : GetDesktopWindow();
}

}  // extern "C"
