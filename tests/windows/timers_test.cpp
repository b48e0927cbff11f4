// Timers on the layer's clock, under the virtual clock.
#include "layer_fixture.h"

namespace {

using namespace layer_test;

// Sets timers, moves the clock by hand and drains the queue to see which WM_TIMER messages come
// out. Time stands still between W16ADVANCECLOCK calls, so the counts do not depend on the
// machine's speed, but a due timer shows up only when pump() next runs.
class Timers : public VirtualClockTest {
protected:
    // PeekMessage returns zero on an empty queue, so this ends where GetMessage would wait. Timers
    // with a procedure are counted too, and DispatchMessage is what calls it.
    static int pump() {
        int timers = 0;
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_TIMER) ++timers;
            DispatchMessage(&msg);
        }
        return timers;
    }
};

TEST_F(Timers, AOneSecondTimerFiresOncePerSecondOfTheClock) {
    HWND h = popup();
    uint32_t start = GetTickCount();
    EXPECT_EQ(SetTimer(h, 1, 1000, 0), 1);
    EXPECT_EQ(pump(), 0);
    W16ADVANCECLOCK(999);
    EXPECT_EQ(pump(), 0);
    EXPECT_EQ(GetTickCount() - start, 999u) << "the virtual clock moves only when told";
    W16ADVANCECLOCK(1);
    seen().clear();
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(messagesOf(h), (std::vector<uint16_t>{WM_TIMER}));
    EXPECT_EQ(seen()[0].wParam, 1);
    W16ADVANCECLOCK(5000);
    EXPECT_EQ(pump(), 1) << "a late timer does not pile up messages";
    EXPECT_TRUE(KillTimer(h, 1));
    EXPECT_FALSE(KillTimer(h, 1));
    W16ADVANCECLOCK(5000);
    EXPECT_EQ(pump(), 0);
    DestroyWindow(h);
}

std::vector<uint16_t> procCalls;
void timerProc(HWND, uint16_t message, uint16_t id, uint32_t) {
    EXPECT_EQ(message, WM_TIMER);
    procCalls.push_back(id);
}

TEST_F(Timers, TimerProceduresAndTimersWithoutAWindow) {
    FARPROC proc = MakeProcInstance(reinterpret_cast<void (*)()>(timerProc), 0);
    // With no window the requested id 0 is not kept: the layer picks one, and KillTimer needs that
    // returned value.
    uint16_t id = SetTimer(0, 0, 100, proc);
    EXPECT_NE(id, 0);
    procCalls.clear();
    W16ADVANCECLOCK(100);
    pump();
    EXPECT_EQ(procCalls, std::vector<uint16_t>{id});
    KillTimer(0, id);
    FreeProcInstance(proc);
}

TEST_F(Timers, AWindowsTimersGoWithIt) {
    HWND h = popup();
    SetTimer(h, 1, 10, 0);
    SetTimer(h, 2, 10, 0);
    SetTimer(h, 1, 20, 0);
    // Three calls, two timers: window and id together name a timer.
    EXPECT_EQ(w16::CountLiveObjects().timers, before.timers + 2) << "setting a timer again restarts it";
    DestroyWindow(h);
}

}  // namespace
