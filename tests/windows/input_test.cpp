// Input: routing of the mouse and keys, focus and activation messages, capture, the key
// state, double clicks from the clock and the position, and input refused by disabled
// windows.
#include "layer_fixture.h"

namespace {

using namespace layer_test;

// Built on VirtualClockTest so that the pause between two clicks is what W16ADVANCECLOCK says, not
// how fast the test happens to run.
class Input : public VirtualClockTest {
protected:
    // Hands over one event in screen coordinates and then empties the queue, so whatever the event
    // causes is already in seen() when this returns. A key travels in `key`, and so does the
    // wheel's delta.
    static void send(uint16_t message, int16_t x, int16_t y, uint16_t key = 0, uint16_t keyState = 0) {
        W16INPUTEVENT e{message, x, y, key, keyState};
        W16INPUT(&e);
        MSG msg;
        // The loop also dispatches paints that were pending from window creation, which is why the
        // tests filter seen() instead of expecting it to hold input alone.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    static void clickAt(POINT p, uint16_t down = WM_LBUTTONDOWN) {
        send(down, p.x, p.y);
        // For the default press the release is the next message number: WM_LBUTTONDOWN is 0x0201
        // and 0x0202 is WM_LBUTTONUP.
        send(uint16_t(down + 1), p.x, p.y);
    }
    static std::vector<Seen> mouseSeen() {
        std::vector<Seen> out;
        for (const Seen& s : seen()) {
            // The range runs from 0x0201 to 0x0206, so moves (0x0200) and hit tests stay out. A
            // delivered click adds two entries, which puts the presses of successive clicks at
            // indexes 0, 2 and 4.
            if (s.message >= WM_LBUTTONDOWN && s.message <= WM_RBUTTONDBLCLK) out.push_back(s);
        }
        return out;
    }
};

TEST_F(Input, TheMouseGoesToTheWindowUnderThePointAndDisabledChildrenLeaveItToTheParent) {
    HWND top = popup("", WS_POPUP | WS_VISIBLE);  // at 100,100, 200 x 150
    HWND a = child(top, 1, RECT{10, 10, 60, 40});
    HWND hidden = child(top, 2, RECT{70, 10, 120, 40}, WS_CHILD);
    HWND disabled = child(top, 3, RECT{130, 10, 180, 40}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    seen().clear();
    // Child rectangles are relative to the popup at 100,100. On the screen the three children span
    // x 110 to 160, 170 to 220 and 230 to 280, so each click lands inside a different one.
    clickAt(POINT{120, 120});
    clickAt(POINT{180, 120});
    clickAt(POINT{240, 120});
    std::vector<Seen> got = mouseSeen();
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0].hwnd, a);
    EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
    // The child starts at 100 + 10 = 110, so screen x 120 arrives as 10.
    EXPECT_EQ(LOWORD(got[0].lParam), 10) << "client coordinates";
    EXPECT_EQ(got[2].hwnd, top) << "a hidden child is skipped";
    EXPECT_EQ(got[4].hwnd, top) << "a disabled child leaves the click to its parent";
    EXPECT_EQ(WindowFromPoint(POINT{120, 120}), a);
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), GetDesktopWindow());
    (void)hidden;
    (void)disabled;
    DestroyWindow(top);
}

TEST_F(Input, AWindowThatIsTransparentToHitsLeavesTheClickToTheOneBeneath) {
    HWND top = popup("", WS_POPUP | WS_VISIBLE);
    // On the screen the frame covers 100,100 to 250,200 and the button 120,120 to 160,140. The
    // first click is inside both, the second inside the frame only.
    HWND frame = child(top, 1, RECT{0, 0, 150, 100});   // first: the top of the z-order
    HWND button = child(top, 2, RECT{20, 20, 60, 40});
    // Only the frame's hit test is answered here. Returning false passes everything else to
    // DefWindowProc, so the button and the parent still hit-test normally.
    reaction() = [frame](HWND h, uint16_t m, WPARAM, LPARAM, LRESULT& r) {
        if (h != frame || m != WM_NCHITTEST) return false;
        r = HTTRANSPARENT;
        return true;
    };
    seen().clear();
    clickAt(POINT{130, 130});
    clickAt(POINT{200, 180});
    std::vector<Seen> got = mouseSeen();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].hwnd, button);
    EXPECT_EQ(got[2].hwnd, top) << "nothing beneath but the parent";
    EXPECT_EQ(WindowFromPoint(POINT{130, 130}), button);
    DestroyWindow(top);
}

TEST_F(Input, TheScrollBarSendsItsScrollCodes) {
    HWND top = popup("", WS_POPUP | WS_VISIBLE | WS_VSCROLL);  // at 100,100, 200 x 150
    SetScrollRange(top, SB_VERT, 0, 10, FALSE);
    SetScrollPos(top, SB_VERT, 5, FALSE);
    auto scrolls = [] {
        std::vector<int> codes;
        for (const Seen& s : seen()) {
            // The scroll code is the whole of wParam here, so it can be compared without masking.
            if (s.message == WM_VSCROLL) codes.push_back(s.wParam);
        }
        return codes;
    };
    // Eight pixels in from the popup's right edge, which is inside the vertical bar.
    int16_t x = 100 + 200 - 8;
    struct Case {
        int16_t y;
        std::vector<int> codes;
    } cases[] = {{105, {SB_LINEUP, SB_ENDSCROLL}}, {245, {SB_LINEDOWN, SB_ENDSCROLL}},
                 {125, {SB_PAGEUP, SB_ENDSCROLL}}, {225, {SB_PAGEDOWN, SB_ENDSCROLL}}};
    // The arrows take 17 pixels at each end, and the thumb at position 5 of 10 spans y 166 to 183.
    // So 105 and 245 hit the arrows, while 125 and 225 hit the track on either side. The recorder
    // never moves the thumb in response to WM_VSCROLL, so this layout holds for each case.
    for (const Case& c : cases) {
        seen().clear();
        // A second is longer than the 500 ms within which two clicks can pair, so each press
        // counts as a first one.
        W16ADVANCECLOCK(1000);
        clickAt(POINT{x, c.y});
        EXPECT_EQ(scrolls(), c.codes) << c.y;
    }
    // Middle of the thumb: below the upper arrow, half of the free track (99 / 2 = 49), then 8
    // pixels into the thumb, giving 174. Dragging by 60 ends at 234. If the arrow or thumb size
    // changes, this sum must follow.
    int16_t thumbY = 100 + 17 + (150 - 3 * 17) / 2 + 8;
    seen().clear();
    send(WM_LBUTTONDOWN, x, thumbY);
    // One move gives one track code; the release then reports the final position before the end of
    // scrolling.
    send(WM_MOUSEMOVE, x, int16_t(thumbY + 60));
    send(WM_LBUTTONUP, x, int16_t(thumbY + 60));
    std::vector<int> codes = scrolls();
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[0], SB_THUMBTRACK);
    EXPECT_EQ(codes[1], SB_THUMBPOSITION);
    EXPECT_EQ(codes[2], SB_ENDSCROLL);
    seen().clear();
    // One notch of 120 towards the user is worth three lines, closed by a single SB_ENDSCROLL.
    send(WM_MOUSEWHEEL, 150, 150, uint16_t(-120));
    EXPECT_EQ(scrolls(), (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
    DestroyWindow(top);
}

TEST_F(Input, ADisabledTopLevelWindowGetsNothingAndBeeps) {
    HWND top = popup("", WS_POPUP | WS_VISIBLE);
    HWND a = child(top, 1, RECT{10, 10, 60, 40});
    // Focus is set before the popup is disabled, so that the key press would have had somewhere to
    // go.
    SetFocus(a);
    EnableWindow(top, FALSE);
    // The record of beeps is cumulative, so the test compares its growth: press, release and key
    // together must add exactly one.
    size_t beeps = w16::BeepsSoFar().size();
    seen().clear();
    clickAt(POINT{120, 120});
    send(WM_KEYDOWN, 0, 0, 'A');
    EXPECT_TRUE(mouseSeen().empty());
    EXPECT_EQ(messagesOf(a, {WM_PAINT, WM_ERASEBKGND}), std::vector<uint16_t>{});
    EXPECT_EQ(w16::BeepsSoFar().size(), beeps + 1);
    DestroyWindow(top);
}

TEST_F(Input, CaptureTakesTheMouseWherever) {
    HWND top = popup("", WS_POPUP | WS_VISIBLE);
    HWND a = child(top, 1, RECT{10, 10, 60, 40});
    // SetCapture returns the previous holder, here none.
    EXPECT_EQ(SetCapture(a), 0);
    seen().clear();
    // The point lies outside the popup, so without capture the child would not get this move.
    send(WM_MOUSEMOVE, 10, 10);
    auto move = std::find_if(seen().begin(), seen().end(), [](const Seen& s) { return s.message == WM_MOUSEMOVE; });
    ASSERT_NE(move, seen().end());
    EXPECT_EQ(move->hwnd, a);
    // LOWORD is unsigned: -100 is stored as 0xFF9C and reads as 65436 until the cast restores the
    // sign.
    EXPECT_EQ(int16_t(LOWORD(move->lParam)), 10 - 110) << "relative to the capture's client area";
    EXPECT_EQ(GetCapture(), a);
    DestroyWindow(top);
    EXPECT_EQ(GetCapture(), 0) << "released with its window";
}

TEST_F(Input, DoubleClicksAreRecognisedForClassesThatWantThem) {
    HWND top = popup("", WS_POPUP | WS_VISIBLE);
    HWND plain = child(top, 1, RECT{10, 10, 60, 40});
    HWND wants = child(top, 2, RECT{70, 10, 120, 40}, WS_CHILD | WS_VISIBLE, "DoubleClicker");
    struct Case {
        HWND hwnd;
        POINT second;          // where the second click is, relative to the first
        uint32_t pause;        // between the clicks
        // The cases sit on both sides of the limits: 500 ms still pairs and 501 does not; 3 pixels
        // away still pairs and 5 does not. The plain class gets an ordinary press even when time
        // and place match.
        uint16_t secondDown;   // what the second press becomes
    } cases[] = {
        {wants, {0, 0}, 0, WM_LBUTTONDBLCLK},    {wants, {3, 3}, 500, WM_LBUTTONDBLCLK},
        {wants, {0, 0}, 501, WM_LBUTTONDOWN},    {wants, {5, 0}, 0, WM_LBUTTONDOWN},
        {plain, {0, 0}, 0, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        POINT at = c.hwnd == wants ? POINT{190, 125} : POINT{130, 125};
        // Separates the cases, so the first click here cannot pair with the last click of the case
        // before.
        W16ADVANCECLOCK(1000);
        seen().clear();
        clickAt(at);
        W16ADVANCECLOCK(c.pause);
        clickAt(POINT{int16_t(at.x + c.second.x), int16_t(at.y + c.second.y)});
        std::vector<Seen> got = mouseSeen();
        ASSERT_EQ(got.size(), 4u);
        // Entries 0 and 1 are the first click, so index 2 is the second press.
        EXPECT_EQ(got[2].message, c.secondDown) << c.pause << " ms, " << c.second.x << " px";
    }
    // A display may post the double click itself; a class without CS_DBLCLKS sees a press.
    seen().clear();
    clickAt(POINT{130, 125}, WM_LBUTTONDBLCLK);
    EXPECT_EQ(mouseSeen()[0].message, WM_LBUTTONDOWN);
    W16ADVANCECLOCK(1000);
    seen().clear();
    clickAt(POINT{190, 125}, WM_RBUTTONDBLCLK);
    EXPECT_EQ(mouseSeen()[0].message, WM_RBUTTONDBLCLK);
    DestroyWindow(top);
}

TEST_F(Input, FocusMessagesNameTheOtherWindow) {
    HWND top = popup("", WS_POPUP | WS_VISIBLE);
    HWND a = child(top, 1, RECT{10, 10, 60, 40});
    HWND b = child(top, 2, RECT{70, 10, 120, 40});
    SetFocus(a);
    seen().clear();
    EXPECT_EQ(SetFocus(b), a);
    // Exactly two entries: SetFocus sends its messages directly, and no paint can slip in because
    // nothing is dispatched between the clear and here.
    ASSERT_EQ(seen().size(), 2u);
    // In both messages wParam is the other party: the loser is told who gains the focus, and the
    // gainer who lost it.
    EXPECT_EQ(seen()[0], (Seen{a, WM_KILLFOCUS, b, 0}));
    EXPECT_EQ(seen()[1], (Seen{b, WM_SETFOCUS, a, 0}));
    EXPECT_EQ(GetFocus(), b);
    // Keys go to the focus window.
    seen().clear();
    send(WM_KEYDOWN, 0, 0, 'X');
    // WM_CHAR is there because send() calls TranslateMessage. Paints are left out since the same
    // loop may deliver them.
    EXPECT_EQ(messagesOf(b, {WM_PAINT, WM_ERASEBKGND}), (std::vector<uint16_t>{WM_KEYDOWN, WM_CHAR}));
    EXPECT_EQ(messagesOf(a, {WM_PAINT, WM_ERASEBKGND}), std::vector<uint16_t>{});
    // Disabling the focus window takes the focus away.
    seen().clear();
    EnableWindow(b, FALSE);
    EXPECT_EQ(GetFocus(), 0);
    // No window takes over, so the other party is 0.
    EXPECT_EQ(seen()[0], (Seen{b, WM_KILLFOCUS, 0, 0}));
    DestroyWindow(top);
}

TEST_F(Input, ActivationMovesBetweenTopLevelWindowsAndToTheOwnerWhenOneGoes) {
    HWND first = popup("First");
    // The second popup is owned by the first, which is what lets activation return there when it
    // is destroyed.
    HWND second = popup("Second", WS_POPUP | WS_VISIBLE, first);
    EXPECT_EQ(GetActiveWindow(), second);
    seen().clear();
    SetActiveWindow(first);
    std::vector<Seen> activations;
    // The switch moves the focus too, so only WM_ACTIVATE is picked out.
    for (const Seen& s : seen()) {
        if (s.message == WM_ACTIVATE) activations.push_back(s);
    }
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0], (Seen{second, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(first, 0)}));
    EXPECT_EQ(activations[1], (Seen{first, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(second, 0)}));
    EXPECT_EQ(GetFocus(), first) << "the default handling gives the activated window the focus";
    SetActiveWindow(second);
    DestroyWindow(second);
    EXPECT_EQ(GetActiveWindow(), first);
    // A click on an inactive window activates it.
    HWND other = popup("Other", WS_POPUP | WS_VISIBLE);
    // popup() puts every window at 100,100. Moving this one away leaves the first window alone
    // under 150,150.
    SetWindowPos(other, 0, 400, 400, 50, 50, SWP_NOZORDER);
    clickAt(POINT{150, 150});
    EXPECT_EQ(GetActiveWindow(), first);
    DestroyWindow(other);
    DestroyWindow(first);
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(GetFocus(), 0);
}

TEST_F(Input, KeyStateFollowsTheInputTaken) {
    HWND top = popup();
    // A negative result from GetKeyState means down. Shift is set through the event's key state,
    // without a key message of its own, and the release below clears it by carrying no MK_SHIFT.
    send(WM_KEYDOWN, 0, 0, VK_DOWN, MK_SHIFT);
    EXPECT_LT(GetKeyState(VK_DOWN), 0);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    send(WM_KEYUP, 0, 0, VK_DOWN);
    EXPECT_GE(GetKeyState(VK_DOWN), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    send(WM_LBUTTONDOWN, 150, 150);
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
    send(WM_LBUTTONUP, 150, 150);
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
    DestroyWindow(top);
}

TEST_F(Input, TheCaretBelongsToOneWindowAndGoesWithIt) {
    HWND top = popup();
    CreateCaret(top, 0, 1, 12);
    SetCaretPos(5, 6);
    ShowCaret(top);
    // The view is copied out of the snapshot, so it stays usable after the loop.
    std::optional<w16::WindowView> view;
    w16::Screen screen;
    w16::TakeSnapshot(screen);
    for (auto& v : screen.windows) {
        if (v.hwnd == top) view = v;
    }
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->caretShown);
    // The popup has no border, so its client area starts at 100,100. The caret at 5,6 with height
    // 12 has its left edge at 105 and its bottom at 118.
    EXPECT_EQ(view->caret.left, 105);
    EXPECT_EQ(view->caret.bottom, 100 + 6 + 12);
    HideCaret(top);
    // Hiding does not give up ownership; only the window's destruction brings the count to 0.
    EXPECT_EQ(w16::CountLiveObjects().caretOwners, 1u);
    DestroyWindow(top);
    EXPECT_EQ(w16::CountLiveObjects().caretOwners, 0u);
}

}  // namespace
