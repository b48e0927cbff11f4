// The queue: sent and posted messages, the order in which PeekMessage takes them,
// TranslateMessage, lazy painting and the display lists that paints record.
#include "layer_fixture.h"

namespace {

using namespace layer_test;

// Uses the real clock; the one test here that depends on time switches to the virtual clock
// itself.
class Messages : public LayerTest {
protected:
    // Takes every message there is, dispatching each, and returns them in order.
    static std::vector<MSG> drain() {
        std::vector<MSG> taken;
        MSG msg;
        // PeekMessage neither waits nor stops at WM_QUIT, so the loop ends only when nothing is
        // left to take. A message handled here may post others, such as the WM_CHAR from
        // TranslateMessage, and those are taken in the same pass.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            taken.push_back(msg);
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return taken;
    }
    static std::vector<uint16_t> kinds(const std::vector<MSG>& list) {
        std::vector<uint16_t> out;
        for (const MSG& m : list) out.push_back(m.message);
        return out;
    }
};

TEST_F(Messages, SentAtOncePostedWhenTakenAndInOrder) {
    HWND h = popup();
    // Takes the paint left over from creation, so that it does not show up in the lists compared
    // below.
    drain();
    seen().clear();
    EXPECT_TRUE(PostMessage(h, WM_USER + 1, 1, 0));
    EXPECT_TRUE(PostMessage(h, WM_USER + 2, 2, 0));
    // Sent last but recorded first, because SendMessage calls the window procedure directly and
    // bypasses the queue.
    SendMessage(h, WM_USER + 3, 3, 0);
    EXPECT_EQ(messagesOf(h), (std::vector<uint16_t>{WM_USER + 3})) << "posted messages wait for the loop";
    EXPECT_EQ(kinds(drain()), (std::vector<uint16_t>{WM_USER + 1, WM_USER + 2}));
    EXPECT_EQ(messagesOf(h), (std::vector<uint16_t>{WM_USER + 3, WM_USER + 1, WM_USER + 2}));
    EXPECT_FALSE(PostMessage(0x7777, WM_USER, 0, 0)) << "no such window";
    DestroyWindow(h);
}

TEST_F(Messages, PostedBeforeQuitBeforePaintBeforeTimer) {
    W16VIRTUALCLOCK(1);
    HWND h = popup();
    SetTimer(h, 5, 10, 0);
    // Twenty milliseconds cover two periods of the 10 ms timer, yet only one WM_TIMER is expected
    // below.
    W16ADVANCECLOCK(20);
    // The sources are made ready in the reverse of the expected order: timer, paint, quit, post.
    // The result can therefore come only from their priority, not from their age.
    InvalidateRect(h, nullptr, TRUE);
    PostQuitMessage(3);
    PostMessage(h, WM_USER, 0, 0);
    MSG msg;
    std::vector<uint16_t> order;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        // Dispatching is needed for progress: the default handling of WM_PAINT validates the
        // window, and the timer is reached only after that.
        DispatchMessage(&msg);
    }
    EXPECT_EQ(order, (std::vector<uint16_t>{WM_USER, WM_QUIT, WM_PAINT, WM_TIMER}));
    KillTimer(h, 5);
    DestroyWindow(h);
    // The fixture does not restore the clock, so later tests depend on this line.
    W16VIRTUALCLOCK(0);
}

TEST_F(Messages, MessagesOfADestroyedWindowAreDropped) {
    HWND h = popup();
    drain();
    PostMessage(h, WM_USER, 0, 0);
    DestroyWindow(h);
    EXPECT_TRUE(drain().empty());
}

TEST_F(Messages, TranslateMakesCharactersFromKeys) {
    HWND h = popup();
    drain();
    struct Case {
        // A message of 0 means that the key makes no character. Control turns a letter into its
        // control code: 'C' is 67, and 67 - 64 = 3.
        uint16_t key, keyState, message, character;
    } cases[] = {{'A', 0, WM_CHAR, 'a'},          {'A', MK_SHIFT, WM_CHAR, 'A'},   {'1', MK_SHIFT, WM_CHAR, '!'},
                 {VK_RETURN, 0, WM_CHAR, '\r'},   {'C', MK_CONTROL, WM_CHAR, 3},   {0xBC, 0, WM_CHAR, ','},
                 {'M', W16_KEY_ALT, WM_SYSCHAR, 'm'}, {VK_LEFT, 0, 0, 0}};
    for (const Case& c : cases) {
        seen().clear();
        W16INPUTEVENT down{WM_KEYDOWN, 0, 0, c.key, c.keyState};
        W16INPUT(&down);
        drain();
        // The event is always given as WM_KEYDOWN; the Alt bit in its key state turns it into
        // WM_SYSKEYDOWN.
        std::vector<uint16_t> expected{uint16_t(c.keyState & W16_KEY_ALT ? WM_SYSKEYDOWN : WM_KEYDOWN)};
        if (c.message != 0) expected.push_back(c.message);
        EXPECT_EQ(messagesOf(h), expected) << c.key;
        // The size check keeps the index valid when the comparison above has already failed.
        if (c.message != 0 && seen().size() == 2) {
            EXPECT_EQ(seen()[1].wParam, c.character) << c.key;
        }
        // Releases the key so that no case starts with the previous one still held.
        W16INPUTEVENT up{WM_KEYUP, 0, 0, c.key, c.keyState};
        W16INPUT(&up);
        drain();
    }
    DestroyWindow(h);
}

// Paints for real, unlike the recorder. WM_PAINT is recorded here because it does not go through
// recordingProc; the rest does, including the WM_ERASEBKGND that BeginPaint sends, which
// DefWindowProc answers with the class brush.
LRESULT paintingProc(HWND h, uint16_t m, WPARAM w, LPARAM l) {
    if (m != WM_PAINT) return recordingProc(h, m, w, l);
    seen().push_back(Seen{h, m, w, l});
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &ps.rcPaint, red);
    TextOut(dc, 2, 3, "Hi", 2);
    DeleteObject(red);
    EndPaint(h, &ps);
    return 0;
}

TEST_F(Messages, PaintingIsLazyAndRecordsTheDisplayList) {
    HWND h = popup("", WS_POPUP | WS_VISIBLE | WS_BORDER);
    // The window long has 32 bits, so the procedure is stored as the id from ProcId, not as a
    // native pointer.
    SetWindowLong(h, GWL_WNDPROC, int32_t(w16::ProcId(reinterpret_cast<w16::Proc>(paintingProc))));
    InvalidateRect(h, nullptr, TRUE);
    seen().clear();
    EXPECT_EQ(messagesOf(h), std::vector<uint16_t>{}) << "invalidation only marks the window";
    EXPECT_EQ(kinds(drain()), (std::vector<uint16_t>{WM_PAINT}));
    // The erase comes second because BeginPaint sends it while WM_PAINT is already being handled.
    EXPECT_EQ(messagesOf(h), (std::vector<uint16_t>{WM_PAINT, WM_ERASEBKGND}));
    EXPECT_TRUE(drain().empty()) << "BeginPaint validated the window";

    w16::Screen screen;
    w16::TakeSnapshot(screen);
    const w16::WindowView* view = nullptr;
    for (const auto& v : screen.windows) {
        if (v.hwnd == h) view = &v;
    }
    ASSERT_NE(view, nullptr);
    // The border, the erase with the class brush, the red fill, the text; at window
    // coordinates (the client area starts inside the one-pixel border).
    ASSERT_EQ(view->displayList.size(), 4u);
    EXPECT_EQ(view->displayList[0].kind, w16::DrawKind::Frame);
    EXPECT_EQ(view->displayList[1].kind, w16::DrawKind::Fill);
    EXPECT_EQ(view->displayList[1].colour, 0xFFFFFFu);
    EXPECT_EQ(view->displayList[2].colour, RGB(255, 0, 0));
    const w16::DrawOp& text = view->displayList[3];
    EXPECT_EQ(text.kind, w16::DrawKind::Text);
    EXPECT_EQ(text.text, "Hi");
    // Text drawn at client 2,3 moves by the one-pixel border to 3,4.
    EXPECT_EQ(text.x, 3);
    EXPECT_EQ(text.y, 4);
    // One more entry than the two characters.
    EXPECT_EQ(text.offsets.size(), 3u);
    EXPECT_EQ(text.clip.left, 1);
    // Copied now because `view` points into screen.windows, which the next TakeSnapshot fills
    // again.
    uint64_t serial = view->paintSerial;

    // A partial invalidation adds to the list; a whole one replaces it.
    RECT part{0, 0, 10, 10};
    InvalidateRect(h, &part, FALSE);
    drain();
    w16::TakeSnapshot(screen);
    for (const auto& v : screen.windows) {
        if (v.hwnd == h) {
            // The four earlier operations stay and a fill and a text join them; no erase is added,
            // as FALSE was passed.
            EXPECT_EQ(v.displayList.size(), 6u);
            EXPECT_EQ(v.displayList[4].clip.right, 11) << "clipped to the update rectangle";
            EXPECT_NE(v.paintSerial, serial);
        }
    }
    InvalidateRect(h, nullptr, FALSE);
    // UpdateWindow paints directly, without the message loop. The new list holds the frame, the
    // fill and the text.
    UpdateWindow(h);
    w16::TakeSnapshot(screen);
    for (const auto& v : screen.windows) {
        if (v.hwnd == h) {
            EXPECT_EQ(v.displayList.size(), 3u) << "no erase was asked for";
        }
    }
    DestroyWindow(h);
}

TEST_F(Messages, AWindowThatDoesNotValidateIsNotPaintedForEver) {
    HWND h = popup();
    // Claims WM_PAINT without BeginPaint or the default handling, so nothing in the window
    // validates it. If the layer kept offering the paint, drain() would never return; one
    // invalidation must give one WM_PAINT.
    reaction() = [](HWND, uint16_t m, WPARAM, LPARAM, LRESULT&) { return m == WM_PAINT; };
    drain();
    InvalidateRect(h, nullptr, TRUE);
    EXPECT_EQ(kinds(drain()), (std::vector<uint16_t>{WM_PAINT}));
    DestroyWindow(h);
}

TEST_F(Messages, HiddenWindowsAreNotPainted) {
    HWND h = popup("", WS_POPUP);
    EXPECT_TRUE(drain().empty());
    // Showing the window is enough to make it due for painting; no InvalidateRect is needed.
    ShowWindow(h, SW_SHOWNA);
    EXPECT_EQ(kinds(drain()), (std::vector<uint16_t>{WM_PAINT}));
    DestroyWindow(h);
}

TEST_F(Messages, GetMessageWithNothingToWaitForEnds) {
    MSG msg;
    // Returning 0, the value that ends an ordinary message loop, keeps the call from blocking for
    // ever.
    EXPECT_EQ(GetMessage(&msg, 0, 0, 0), 0) << "no display, no input, no timer";
    HWND h = popup();
    PostMessage(h, WM_USER, 0, 0);
    // The filter admits WM_USER alone, so the new window's pending paint stays behind for drain().
    EXPECT_EQ(GetMessage(&msg, 0, WM_USER, WM_USER), 1);
    EXPECT_EQ(msg.message, WM_USER);
    drain();
    DestroyWindow(h);
}

int hookCalls = 0;
// Does not call CallNextHookEx, so a chain stops at the first hook reached and yields 5.
LRESULT lastHook(int16_t, WPARAM, LPARAM) {
    ++hookCalls;
    return 5;
}

TEST_F(Messages, HooksChainNewestFirst) {
    HHOOK older = SetWindowsHookEx(WH_MSGFILTER, lastHook, 0, 0);
    HHOOK installed = SetWindowsHookEx(WH_MSGFILTER, lastHook, 0, 0);
    EXPECT_EQ(SetWindowsHookEx(7, lastHook, 0, 0), 0u);
    // The handle names the hook that is passing the call on, so the search starts after it. The
    // newer hook leads to the older one, and the older one to nothing, which gives 0 and leaves
    // the count at 1.
    EXPECT_EQ(CallNextHookEx(installed, MSGF_DIALOGBOX, 0, 0), 5) << "the older hook comes next";
    EXPECT_EQ(CallNextHookEx(older, MSGF_DIALOGBOX, 0, 0), 0) << "nothing after the oldest";
    EXPECT_EQ(hookCalls, 1);
    EXPECT_TRUE(UnhookWindowsHookEx(installed));
    EXPECT_TRUE(UnhookWindowsHookEx(older));
    EXPECT_FALSE(UnhookWindowsHookEx(older));
}

}  // namespace
