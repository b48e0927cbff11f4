// The scripted display: steps run one per idle call of a message loop; without steps left
// the display reports that it has gone and the loop ends.
#include "layer_fixture.h"
#include "scripted_display.h"

#include <gtest/gtest-spi.h>

namespace {

using namespace layer_test;
using test_support::ScriptedDisplay;

// Queues steps such as clicks, typing and checks on a ScriptedDisplay, then runs an ordinary
// message loop that carries them out. Nothing in the script happens before loop() is called, and
// loop() returns once GetMessage gives zero. What the windows received is then read from seen(),
// and the help requests from the display itself.
class Scripted : public LayerTest {
protected:
    static void loop() {
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
};

TEST_F(Scripted, StepsRunWhenTheLoopIsIdleAndTheDisplayThenGoes) {
    ScriptedDisplay display(800, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 600 - GetSystemMetrics(SM_CYCAPTION));
    HWND top = popup();
    HWND target = child(top, 7, RECT{10, 10, 60, 40}, WS_CHILD | WS_VISIBLE, "DoubleClicker");
    bool painted = false;
    // The lambdas run later, inside loop(), and hold references to locals, so those must live
    // until it returns. A failed ASSERT leaves just the lambda, and painted then stays false.
    display.check([&] {
               auto view = test_support::ViewOf(top);
               ASSERT_TRUE(view);
               painted = !view->displayList.empty();
           })
        .click(test_support::Control(7))
        .then([&] { SetFocus(target); })
        .type("Hi!")
        .doubleClick(target)
        .then([&] { WinHelp(top, "X.HLP", HELP_KEY, reinterpret_cast<uintptr_t>("Error messages")); });
    loop();
    EXPECT_TRUE(painted) << "the loop paints before it is idle";
    EXPECT_TRUE(display.gone());
    EXPECT_EQ(display.stepsLeft(), 0u);
    std::vector<uint16_t> got;
    for (const Seen& s : seen()) {
        // The range takes in button down, up and double click, which are consecutive message
        // numbers; mouse moves and other windows' messages drop out.
        if (s.hwnd == target && (s.message == WM_CHAR || (s.message >= WM_LBUTTONDOWN && s.message <= WM_LBUTTONDBLCLK)))
            got.push_back(s.message == WM_CHAR ? s.wParam : s.message);
    }
    EXPECT_EQ(got, (std::vector<uint16_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, 'H', 'i', '!', WM_LBUTTONDOWN, WM_LBUTTONUP,
                                          WM_LBUTTONDBLCLK, WM_LBUTTONUP}))
        << "the double click comes right after a click: the display moved the clock on";
    ASSERT_EQ(display.helpRequests().size(), 1u);
    EXPECT_EQ(display.helpRequests()[0].keyword, "Error messages");
    EXPECT_EQ(display.helpRequests()[0].file, "X.HLP");
    EXPECT_EQ(WinHelp(top, "", HELP_QUIT, 0), 0) << "the display has gone: no help";
    DestroyWindow(top);
}

TEST_F(Scripted, AStepThatCannotActFailsAndEndsTheScript) {
    ScriptedDisplay display;
    display.click(test_support::Control(99)).type("never");
    EXPECT_NONFATAL_FAILURE(loop(), "cannot click control 99");
    // The failed click has been used up; what is left is the type call, which counts as one step
    // for all its letters.
    EXPECT_EQ(display.stepsLeft(), 1u);
}

}  // namespace
