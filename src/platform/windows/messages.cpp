// messages.cpp - sending and posting, the queue, GetMessage and PeekMessage in the
// platform's order (posted messages, then input, then WM_QUIT, then WM_PAINT made for a
// window that needs it, then WM_TIMER of a due timer), TranslateMessage, DispatchMessage,
// window procedures named by procedure ids, and the message-filter hooks.
#include <algorithm>
#include <deque>

#include "platform/windows/keyboard.h"
#include "platform/windows/layer.h"

namespace w16::layer {
namespace {

constexpr size_t kQueueLimit = 65536;

struct Hook {
    HHOOK id;
    HOOKPROC proc;
};

struct Queue {
    std::deque<MSG> posted;
    bool quit = false;
    int16_t quitCode = 0;
    std::vector<Hook> hooks;  // the newest first
    HHOOK nextHook = 1;
};
Queue& queue() {
    static Queue* q = new Queue;
    return *q;
}

bool matches(const MSG& m, HWND filter, uint16_t first, uint16_t last) {
    return (filter == 0 || m.hwnd == filter) && InRange(m.message, first, last);
}

bool takePosted(HWND filter, uint16_t first, uint16_t last, bool remove, MSG& out) {
    auto& posted = queue().posted;
    for (auto it = posted.begin(); it != posted.end();) {
        if (it->hwnd != 0 && Find(it->hwnd) == nullptr) {
            it = posted.erase(it);  // the window went: its messages go with it
            continue;
        }
        if (matches(*it, filter, first, last)) {
            out = *it;
            if (remove) posted.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

// Waits for something to do: the display's idle, or without a display the input queue
// until the next timer is due. False when there is nothing to wait for.
bool waitForWork() {
    int32_t timeout = MillisecondsToNextTimer();
    if (Display() != nullptr) return IdleDisplay(timeout);
    if (InputPending()) return true;
    if (timeout < 0 || MillisecondsToNextTimer() < 0) return false;
    return WaitForInput(timeout) || MillisecondsToNextTimer() == 0;
}

}  // namespace

bool InRange(uint16_t message, uint16_t first, uint16_t last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

int32_t LiveHookCount() { return int32_t(queue().hooks.size()); }

bool CallMessageFilter(MSG& msg) {
    auto& hooks = queue().hooks;
    if (hooks.empty()) return false;
    return hooks.front().proc(MSGF_DIALOGBOX, 0, reinterpret_cast<LPARAM>(&msg)) != 0;
}

}  // namespace w16::layer

using namespace w16;
using namespace w16::layer;

extern "C" {

LRESULT SendMessage(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    return w != nullptr ? CallProcedure(*w, message, wParam, lParam) : 0;
}

int16_t PostMessage(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    Queue& q = queue();
    if ((hwnd != 0 && Find(hwnd) == nullptr) || q.posted.size() >= kQueueLimit) return 0;
    q.posted.push_back(MSG{hwnd, message, wParam, lParam, Now(), POINT{}});
    return 1;
}

void PostQuitMessage(int16_t exitCode) {
    queue().quit = true;
    queue().quitCode = exitCode;
}

int16_t PeekMessage(MSG* msg, HWND hwnd, uint16_t first, uint16_t last, uint16_t remove) {
    if (msg == nullptr) return 0;
    bool take = (remove & PM_REMOVE) != 0;
    if (takePosted(hwnd, first, last, take, *msg)) return 1;
    if (TakeInput(hwnd, first, last, take, *msg)) return 1;
    Queue& q = queue();
    if (q.quit) {
        *msg = MSG{0, WM_QUIT, WPARAM(q.quitCode), 0, Now(), POINT{}};
        if (take) q.quit = false;
        return 1;
    }
    HWND toPaint = 0;
    if (InRange(WM_PAINT, first, last) && FindWindowToPaint(hwnd, toPaint)) {
        *msg = MSG{toPaint, WM_PAINT, 0, 0, Now(), POINT{}};
        return 1;
    }
    if (InRange(WM_TIMER, first, last) && TakeDueTimer(hwnd, take, *msg)) return 1;
    return 0;
}

// Waits for a message. Without a display and with nothing that could come (no input, no
// timer), or when the display has gone, it returns 0 as WM_QUIT would, so that a message
// loop never waits for ever.
int16_t GetMessage(MSG* msg, HWND hwnd, uint16_t first, uint16_t last) {
    if (msg == nullptr) return 0;
    while (!PeekMessage(msg, hwnd, first, last, PM_REMOVE)) {
        if (!waitForWork()) {
            *msg = MSG{0, WM_QUIT, 0, 0, Now(), POINT{}};
            return 0;
        }
    }
    return msg->message != WM_QUIT;
}

// WM_KEYDOWN gives WM_CHAR, WM_SYSKEYDOWN gives WM_SYSCHAR, next in the queue.
int16_t TranslateMessage(const MSG* msg) {
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return 0;
    bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    uint8_t c = w16::CharacterOfKey(msg->wParam, shift, control && msg->message == WM_KEYDOWN);
    if (c == 0) return 0;
    uint16_t message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    queue().posted.push_front(MSG{msg->hwnd, message, c, msg->lParam, msg->time, msg->pt});
    return 1;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (msg == nullptr) return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(w16::ProcAddress(FARPROC(msg->lParam)));
        if (proc != nullptr) proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    Window* w = Find(msg->hwnd);
    if (w == nullptr) return 0;
    if (msg->message == WM_PAINT) {
        PaintNow(*w);
        return 0;
    }
    return CallProcedure(*w, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProc(FARPROC proc, HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    auto p = reinterpret_cast<WNDPROC>(w16::ProcAddress(proc));
    return p != nullptr ? p(hwnd, message, wParam, lParam) : 0;
}

HHOOK SetWindowsHookEx(int16_t hook, HOOKPROC proc, HINSTANCE, uint16_t) {
    Queue& q = queue();
    if (hook != WH_MSGFILTER || proc == nullptr) return 0;
    HHOOK id = q.nextHook++;
    q.hooks.insert(q.hooks.begin(), Hook{id, proc});
    return id;
}

int16_t UnhookWindowsHookEx(HHOOK hook) {
    auto& hooks = queue().hooks;
    auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const Hook& h) { return h.id == hook; });
    if (it == hooks.end()) return 0;
    hooks.erase(it);
    return 1;
}

LRESULT CallNextHookEx(HHOOK hook, int16_t code, WPARAM wParam, LPARAM lParam) {
    auto& hooks = queue().hooks;
    auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const Hook& h) { return h.id == hook; });
    if (it == hooks.end() || ++it == hooks.end()) return 0;
    return it->proc(code, wParam, lParam);
}

}  // extern "C"
