// timers.cpp - the layer's clock and its timers. The clock is real (monotonic) time, or
// a virtual clock that moves only by W16ADVANCECLOCK. A due timer yields one WM_TIMER
// when the queue has nothing else (after paints, as on the platform); its next period
// starts when that message is taken.
#include <algorithm>
#include <chrono>

#include "platform/windows/layer.h"

namespace w16::layer {
namespace {

struct Timer {
    HWND hwnd = 0;
    uint16_t id = 0;
    uint32_t period = 0;
    FARPROC proc = 0;
    uint32_t due = 0;
};

struct Clock {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool virtualTime = false;
    uint32_t virtualNow = 0;
    std::vector<Timer> timers;
    uint16_t nextTaskTimer = 1;
};
Clock& layerClock() {
    static Clock* c = new Clock;
    return *c;
}

uint32_t realNow() {
    auto elapsed = std::chrono::steady_clock::now() - layerClock().start;
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

bool isDue(const Timer& t, uint32_t now) { return int32_t(now - t.due) >= 0; }

}  // namespace

uint32_t Now() {
    Clock& c = layerClock();
    return c.virtualTime ? c.virtualNow : realNow();
}

bool TakeDueTimer(HWND filter, bool remove, MSG& out) {
    uint32_t now = Now();
    for (Timer& t : layerClock().timers) {
        if (!isDue(t, now) || (filter != 0 && t.hwnd != filter)) continue;
        if (remove) t.due = now + t.period;
        out = MSG{t.hwnd, WM_TIMER, t.id, LPARAM(t.proc), now, POINT{}};
        return true;
    }
    return false;
}

int32_t MillisecondsToNextTimer() {
    uint32_t now = Now();
    int32_t best = -1;
    for (const Timer& t : layerClock().timers) {
        int32_t wait = std::max<int32_t>(0, int32_t(t.due - now));
        if (best < 0 || wait < best) best = wait;
    }
    return best;
}

void KillTimersOf(HWND hwnd) {
    auto& timers = layerClock().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

uint32_t LiveTimerCount() { return uint32_t(layerClock().timers.size()); }

}  // namespace w16::layer

using namespace w16;
using namespace w16::layer;

extern "C" {

// A timer of a window is named by the window and its id (setting it again restarts it);
// a timer without a window gets an id of its own, which SetTimer returns.
uint16_t SetTimer(HWND hwnd, uint16_t id, uint16_t milliseconds, FARPROC proc) {
    Clock& c = layerClock();
    if (hwnd != 0 && Find(hwnd) == nullptr) return 0;
    uint32_t period = std::max<uint32_t>(milliseconds, 1);
    if (hwnd == 0) {
        id = c.nextTaskTimer;
        c.nextTaskTimer = uint16_t(c.nextTaskTimer == 0xFFFF ? 1 : c.nextTaskTimer + 1);
    }
    auto it = std::find_if(c.timers.begin(), c.timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    Timer timer{hwnd, id, period, proc, Now() + period};
    if (it != c.timers.end()) {
        *it = timer;
    } else {
        c.timers.push_back(timer);
    }
    return hwnd != 0 ? uint16_t(id != 0 ? id : 1) : id;
}

int16_t KillTimer(HWND hwnd, uint16_t id) {
    auto& timers = layerClock().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end()) return 0;
    timers.erase(it);
    return 1;
}

uint32_t GetTickCount(void) { return Now(); }

uint16_t GetDoubleClickTime(void) { return 500; }

// Switching to the virtual clock starts it at the real time; switching back moves every
// timer by the difference, so that what was due in 100 virtual ms is due in 100 real ms.
void W16VIRTUALCLOCK(int16_t on) {
    Clock& c = layerClock();
    if ((on != 0) == c.virtualTime) return;
    uint32_t before = Now();
    c.virtualTime = on != 0;
    if (c.virtualTime) c.virtualNow = realNow();
    uint32_t after = Now();
    for (Timer& t : c.timers) t.due += after - before;
}

void W16ADVANCECLOCK(uint32_t milliseconds) {
    Clock& c = layerClock();
    if (c.virtualTime) c.virtualNow += milliseconds;
}

}  // extern "C"
