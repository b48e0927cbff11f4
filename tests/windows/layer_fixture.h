// layer_fixture.h - what the window layer's tests share: a window class that records the
// messages its windows receive, and a fixture that checks that every window, device
// context, drawing object, timer, procedure instance, caret and hook a test made is gone
// when it ends.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/windows/screen.h"
#include "w16.h"

namespace layer_test {

struct Seen {
    HWND hwnd;
    uint16_t message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Seen&) const = default;
};

// Every message that a window of the recording classes received, oldest first.
inline std::vector<Seen>& seen() {
    static std::vector<Seen> list;
    return list;
}

// What a recording window does with a message before the default handling: return true
// and set the result to handle it.
using Reaction = std::function<bool(HWND, uint16_t, WPARAM, LPARAM, LRESULT&)>;
inline Reaction& reaction() {
    static Reaction r;
    return r;
}

inline LRESULT recordingProc(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    seen().push_back(Seen{hwnd, message, wParam, lParam});
    LRESULT result = 0;
    if (reaction() && reaction()(hwnd, message, wParam, lParam, result)) return result;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// "Recorder" (white background) and "DoubleClicker" (the same with CS_DBLCLKS), with 8
// bytes of window extra.
inline void registerRecordingClasses() {
    static const bool done = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = recordingProc;
        wc.cbWndExtra = 8;
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.style = CS_GLOBALCLASS;
        wc.lpszClassName = "Recorder";
        RegisterClass(&wc);
        wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
        wc.lpszClassName = "DoubleClicker";
        RegisterClass(&wc);
        return true;
    }();
    (void)done;
}

// The messages of one window, in order, without the ones listed in `ignore`.
inline std::vector<uint16_t> messagesOf(HWND hwnd, std::vector<uint16_t> ignore = {}) {
    std::vector<uint16_t> out;
    for (const Seen& s : seen()) {
        if (s.hwnd != hwnd) continue;
        if (std::find(ignore.begin(), ignore.end(), s.message) == ignore.end()) out.push_back(s.message);
    }
    return out;
}

inline bool sameCounts(const w16::LiveCounts& a, const w16::LiveCounts& b) {
    return a.windows == b.windows && a.classes == b.classes && a.dcs == b.dcs && a.fonts == b.fonts &&
           a.bitmaps == b.bitmaps && a.brushes == b.brushes && a.timers == b.timers &&
           a.procInstances == b.procInstances && a.caretOwners == b.caretOwners && a.hooks == b.hooks;
}

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerRecordingClasses();
        seen().clear();
        reaction() = nullptr;
        before = w16::CountLiveObjects();
    }
    void TearDown() override {
        reaction() = nullptr;
        w16::LiveCounts after = w16::CountLiveObjects();
        EXPECT_TRUE(sameCounts(before, after))
            << "left behind: windows " << after.windows - before.windows << ", dcs " << after.dcs - before.dcs
            << ", fonts " << after.fonts - before.fonts << ", bitmaps " << after.bitmaps - before.bitmaps
            << ", brushes " << after.brushes - before.brushes << ", timers " << after.timers - before.timers
            << ", instances " << after.procInstances - before.procInstances << ", caret "
            << after.caretOwners - before.caretOwners << ", hooks " << after.hooks - before.hooks;
    }
    static HWND popup(const char* text = "Popup", uint32_t style = WS_POPUP | WS_VISIBLE, HWND owner = 0,
                      const char* cls = "Recorder") {
        return CreateWindow(cls, text, style, 100, 100, 200, 150, owner, 0, 0, nullptr);
    }
    static HWND child(HWND parent, uint16_t id, RECT r, uint32_t style = WS_CHILD | WS_VISIBLE,
                      const char* cls = "Recorder", const char* text = "") {
        return CreateWindow(cls, text, style, r.left, r.top, int16_t(r.right - r.left), int16_t(r.bottom - r.top),
                            parent, id, 0, nullptr);
    }
    w16::LiveCounts before;
};

// The same under the virtual clock.
class VirtualClockTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        W16VIRTUALCLOCK(1);
    }
    void TearDown() override {
        W16VIRTUALCLOCK(0);
        LayerTest::TearDown();
    }
};

}  // namespace layer_test
