// Windows and classes: creation and destruction in the platform's message order, the tree
// of parents and owners, window longs and extra bytes, superclassing and subclassing.
#include "layer_fixture.h"

namespace {

using namespace layer_test;

// Creates windows of a recording class and checks handles, return values and the order of
// messages. The window procedure logs into seen(), and a test can step in through reaction():
// returning false leaves the message to normal handling, returning true makes r its result.
// Creation itself sends messages, so a test that measures a later action clears seen() first.
// Destroying a parent takes its children along, which is why the tests clean up through the top
// window.
class Windows : public LayerTest {};

TEST_F(Windows, CreationSendsNcCreateCreateSizeMoveThenShows) {
    std::string textSeenAtCreate;
    bool visibleAtCreate = true;
    const CREATESTRUCT* csAtCreate = nullptr;
    int param = 7;
    reaction() = [&](HWND h, uint16_t m, WPARAM, LPARAM l, LRESULT&) {
        if (m == WM_CREATE) {
            csAtCreate = reinterpret_cast<const CREATESTRUCT*>(l);
            EXPECT_EQ(csAtCreate->lpCreateParams, &param);
            EXPECT_EQ(csAtCreate->cx, 200);
            char buffer[32];
            GetWindowText(h, buffer, sizeof buffer);
            textSeenAtCreate = buffer;
            visibleAtCreate = IsWindowVisible(h);
        }
        return false;
    };
    HWND h = CreateWindow("Recorder", "Hello", WS_POPUP | WS_VISIBLE, 10, 20, 200, 100, 0, 0, 0, &param);
    ASSERT_NE(h, 0);
    EXPECT_NE(csAtCreate, nullptr);
    EXPECT_EQ(textSeenAtCreate, "Hello");
    EXPECT_FALSE(visibleAtCreate) << "WS_VISIBLE takes effect after WM_CREATE";
    // The list in braces names messages to leave out, here those of activation, focus and text
    // queries.
    std::vector<uint16_t> order = messagesOf(h, {WM_ACTIVATE, WM_SETFOCUS, WM_GETTEXT});
    EXPECT_EQ(order, (std::vector<uint16_t>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(GetActiveWindow(), h) << "a visible popup is activated when it is created";
    DestroyWindow(h);
}

TEST_F(Windows, RefusedCreationLeavesNoWindow) {
    for (uint16_t refusing : {uint16_t(WM_NCCREATE), uint16_t(WM_CREATE)}) {
        seen().clear();
        reaction() = [refusing](HWND, uint16_t m, WPARAM, LPARAM, LRESULT& r) {
            if (m != refusing) return false;
            // The two messages refuse in different ways: zero stops WM_NCCREATE, while WM_CREATE
            // takes zero as consent and needs -1.
            r = refusing == WM_NCCREATE ? 0 : -1;
            return true;
        };
        EXPECT_EQ(popup(), 0) << refusing;
        ASSERT_FALSE(seen().empty());
        // Even a refused window gets WM_NCDESTROY last, so a procedure that frees its data there
        // covers this path as well.
        EXPECT_EQ(seen().back().message, WM_NCDESTROY) << refusing;
        EXPECT_FALSE(IsWindow(seen().back().hwnd));
    }
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(CreateWindow("Recorder", "", WS_CHILD, 0, 0, 1, 1, 0, 0, 0, nullptr), 0) << "a child needs a parent";
}

TEST_F(Windows, DestructionIsParentFirstThenChildrenFirstAndTakesOwnedPopups) {
    HWND owner = popup("Owner");
    HWND a = child(owner, 1, RECT{0, 0, 10, 10});
    HWND aa = child(a, 11, RECT{0, 0, 5, 5});
    HWND b = child(owner, 2, RECT{10, 0, 20, 10});
    HWND owned = popup("Owned", WS_POPUP | WS_VISIBLE, a);
    EXPECT_EQ(GetParent(owned), owner) << "a popup's parent is its owner's top-level window";
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    seen().clear();
    ASSERT_TRUE(DestroyWindow(owner));
    std::vector<std::pair<HWND, uint16_t>> order;
    for (const Seen& s : seen()) {
        if (s.message == WM_DESTROY || s.message == WM_NCDESTROY) order.emplace_back(s.hwnd, s.message);
    }
    // Three passes: the owned popup goes completely first, then WM_DESTROY runs down the tree
    // while all children still exist, then WM_NCDESTROY runs back up, children before parents. A
    // procedure can therefore still reach its children in WM_DESTROY but not in WM_NCDESTROY.
    std::vector<std::pair<HWND, uint16_t>> expected = {
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {owner, WM_DESTROY}, {a, WM_DESTROY}, {aa, WM_DESTROY},
        {b, WM_DESTROY}, {aa, WM_NCDESTROY}, {a, WM_NCDESTROY}, {b, WM_NCDESTROY}, {owner, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {owner, a, aa, b, owned}) EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(DestroyWindow(owner));
}

TEST_F(Windows, AProcedureMayDestroyItsOwnWindow) {
    HWND h = popup();
    reaction() = [](HWND hwnd, uint16_t m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_USER) return false;
        DestroyWindow(hwnd);
        r = GetWindowLong(hwnd, GWL_STYLE);  // the handle is dead, the call is safe
        return true;
    };
    // Zero is what GetWindowLong gives for the dead handle, passed on through r, so the send
    // finishes normally although its window went away meanwhile.
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
}

TEST_F(Windows, TreeRelationsFollowCreationOrderAndZOrder) {
    HWND parent = popup();
    HWND first = child(parent, 1, RECT{0, 0, 10, 10});
    HWND second = child(parent, 2, RECT{0, 0, 10, 10});
    HWND third = child(parent, 3, RECT{0, 0, 10, 10});
    EXPECT_EQ(GetWindow(parent, GW_CHILD), first) << "the first child created is the first in tab order";
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(third, GW_HWNDPREV), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDFIRST), first);
    EXPECT_EQ(GetWindow(second, GW_HWNDLAST), third);
    EXPECT_EQ(GetWindow(third, GW_HWNDNEXT), 0);
    EXPECT_EQ(GetParent(second), parent);
    EXPECT_EQ(GetDlgItem(parent, 3), third);
    EXPECT_EQ(GetDlgCtrlID(third), 3);
    EXPECT_TRUE(IsChild(parent, third));
    EXPECT_FALSE(IsChild(third, parent));
    // The order becomes third, first, second. The two flags make the zero position and size
    // ignored.
    SetWindowPos(third, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), third);
    // A window as second argument means directly behind it: first, third, second.
    SetWindowPos(third, first, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), third);
    DestroyWindow(parent);
}

TEST_F(Windows, OwnedPopupsStayAboveTheirOwner) {
    HWND owner = popup("Owner");
    HWND owned = popup("Owned", WS_POPUP | WS_VISIBLE, owner);
    HWND ownedByOwned = popup("Owned by owned", WS_POPUP | WS_VISIBLE, owned);
    HWND other = popup("Other");
    // Walks the desktop's children from front to back, so the first entry is the topmost window.
    auto topLevel = [] {
        std::vector<HWND> order;
        for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h != 0; h = GetWindow(h, GW_HWNDNEXT)) order.push_back(h);
        return order;
    };
    SetActiveWindow(owner);
    EXPECT_EQ(topLevel(), (std::vector<HWND>{ownedByOwned, owned, owner, other}))
        << "activating the owner brings what it owns along, above it; the desktop's children are the top-level windows";
    SetActiveWindow(other);
    EXPECT_EQ(topLevel(), (std::vector<HWND>{other, ownedByOwned, owned, owner}));
    // Raises owned and the popup it owns, but not its own owner, which stays behind other.
    SetActiveWindow(owned);
    EXPECT_EQ(topLevel(), (std::vector<HWND>{ownedByOwned, owned, other, owner}));
    DestroyWindow(other);
    DestroyWindow(owner);
}

TEST_F(Windows, LongsWordsAndExtraBytes) {
    HWND parent = popup();
    HWND h = child(parent, 42, RECT{1, 2, 11, 22}, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    EXPECT_EQ(GetWindowLong(h, GWL_ID), 42);
    EXPECT_EQ(GetWindowWord(h, GWW_ID), 42);
    EXPECT_EQ(uint32_t(GetWindowLong(h, GWL_STYLE)), uint32_t(WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    EXPECT_EQ(GetWindowWord(h, GWW_HWNDPARENT), parent);
    // Returns the earlier value, zero because the extra bytes of a new window start cleared.
    EXPECT_EQ(SetWindowLong(h, 4, 0x12345678), 0);
    EXPECT_EQ(GetWindowLong(h, 4), 0x12345678);
    // The long at 4 covers bytes 4 to 7, low word first: 0x5678 at 4 and 0x1234 at 6.
    EXPECT_EQ(GetWindowWord(h, 6), 0x1234);
    EXPECT_EQ(SetWindowWord(h, 0, 0xBEEF), 0);
    EXPECT_EQ(GetWindowWord(h, 0), 0xBEEF);
    // A long at 5 would need bytes 5 to 8, one too many, so the whole read is refused and gives
    // zero.
    EXPECT_EQ(GetWindowLong(h, 5), 0) << "beyond the 8 extra bytes";
    EXPECT_EQ(SetWindowLong(h, 8, 1), 0);
    char name[16];
    EXPECT_EQ(GetClassName(h, name, sizeof name), 8);
    EXPECT_STREQ(name, "Recorder");
    DestroyWindow(parent);
}

// A superclass built on a class through GetClassInfo, and a window subclassed twice: each
// procedure hands on to the one it replaced with CallWindowProc.
std::vector<std::string> chain;
// Global because window procedures are plain functions that cannot capture. It must be set before
// a SuperRecorder window is created, since creation messages already pass through superProc.
WNDPROC baseProc = nullptr;
// secondSaved leads to firstSubclass and firstSaved to superProc, each being what SetWindowLong
// returned when the next procedure went in.
FARPROC firstSaved = 0, secondSaved = 0;

LRESULT superProc(HWND h, uint16_t m, WPARAM w, LPARAM l) {
    if (m == WM_USER) chain.push_back("super");
    return baseProc(h, m, w, l);
}
LRESULT firstSubclass(HWND h, uint16_t m, WPARAM w, LPARAM l) {
    if (m == WM_USER) chain.push_back("first");
    // The extra 10 is for WM_USER alone; added to other messages it would change results their
    // senders rely on.
    return CallWindowProc(firstSaved, h, m, w, l) + (m == WM_USER ? 10 : 0);
}
LRESULT secondSubclass(HWND h, uint16_t m, WPARAM w, LPARAM l) {
    if (m == WM_USER) chain.push_back("second");
    return CallWindowProc(secondSaved, h, m, w, l) + (m == WM_USER ? 100 : 0);
}

TEST_F(Windows, SuperclassAndSubclassChainsRunInOrder) {
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(0, "recorder", &wc)) << "class names are found without regard to case";
    baseProc = wc.lpfnWndProc;
    wc.lpfnWndProc = superProc;
    wc.lpszClassName = "SuperRecorder";
    // Static, so that repeating the test in one process does not register again: the name would be
    // refused and the assertion fail.
    static const bool registered = RegisterClass(&wc) != 0;
    ASSERT_TRUE(registered);
    EXPECT_EQ(RegisterClass(&wc), 0) << "a name is registered once";
    // The class stays registered after the test, so the baseline is taken afresh once it exists.
    before = w16::CountLiveObjects();

    HWND h = popup("", WS_POPUP, 0, "SuperRecorder");
    reaction() = [](HWND, uint16_t m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_USER) return false;
        chain.push_back("base");
        r = 1;
        return true;
    };
    FARPROC first = MakeProcInstance(reinterpret_cast<void (*)()>(firstSubclass), 0);
    FARPROC second = MakeProcInstance(reinterpret_cast<void (*)()>(secondSubclass), 0);
    firstSaved = FARPROC(SetWindowLong(h, GWL_WNDPROC, int32_t(first)));
    secondSaved = FARPROC(SetWindowLong(h, GWL_WNDPROC, int32_t(second)));
    EXPECT_EQ(FARPROC(GetWindowLong(h, GWL_WNDPROC)), second);
    chain.clear();
    // 1 from the reaction, then 10 and 100 on the way back out: 111 shows that each subclass ran
    // once.
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 111);
    EXPECT_EQ(chain, (std::vector<std::string>{"second", "first", "super", "base"}));
    // Putting firstSaved back removes both subclasses in one step. It comes before the
    // FreeProcInstance calls, so the messages of destruction do not go through instances about to
    // be freed.
    SetWindowLong(h, GWL_WNDPROC, int32_t(firstSaved));
    DestroyWindow(h);
    FreeProcInstance(first);
    FreeProcInstance(second);
}

TEST_F(Windows, EnablingAndShowingSendTheirMessages) {
    HWND h = popup("", WS_POPUP);
    HWND c = child(h, 1, RECT{0, 0, 10, 10});
    seen().clear();
    EXPECT_FALSE(EnableWindow(c, FALSE)) << "it was enabled";
    EXPECT_TRUE(EnableWindow(c, FALSE)) << "it was disabled";
    EXPECT_FALSE(IsWindowEnabled(c));
    EXPECT_EQ(messagesOf(c), (std::vector<uint16_t>{WM_ENABLE}));
    EXPECT_FALSE(IsWindowVisible(c)) << "its parent is hidden";
    // Returns whether the window was visible before, hence FALSE here and TRUE for the hide below.
    EXPECT_FALSE(ShowWindow(h, SW_SHOWNA));
    EXPECT_TRUE(IsWindowVisible(c));
    EXPECT_EQ(GetActiveWindow(), 0) << "SW_SHOWNA does not activate";
    EXPECT_TRUE(ShowWindow(h, SW_HIDE));
    EXPECT_EQ(messagesOf(h, {WM_PAINT, WM_ERASEBKGND}), (std::vector<uint16_t>{WM_SHOWWINDOW, WM_SHOWWINDOW}));
    DestroyWindow(h);
}

TEST_F(Windows, RectanglesAndCoordinates) {
    HWND h = CreateWindow("Recorder", "Title", WS_POPUP | WS_CAPTION | WS_SYSMENU, 100, 50, 300, 200, 0, 0, 0, nullptr);
    HWND c = child(h, 1, RECT{10, 20, 60, 45}, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL);
    RECT r;
    GetWindowRect(h, &r);
    RECT expected{100, 50, 400, 250};
    EXPECT_TRUE(EqualRect(&r, &expected));
    GetClientRect(h, &r);
    EXPECT_EQ(r.right, 300 - 2);
    // With a caption metric of 20 this is 200 - 2 - 19 = 179: the two border lines go off, then
    // the caption less one line.
    EXPECT_EQ(r.bottom, 200 - 2 - (GetSystemMetrics(SM_CYCAPTION) - 1));
    POINT p{0, 0};
    ClientToScreen(c, &p);
    RECT cr;
    GetWindowRect(c, &cr);
    EXPECT_EQ(p.x, cr.left + 1);
    EXPECT_EQ(p.y, cr.top + 1);
    ScreenToClient(c, &p);
    EXPECT_EQ(p.x, 0);
    GetClientRect(c, &r);
    // From 10 to 60 is 50 wide; less two border pixels and, say, a 17 pixel bar leaves 31.
    EXPECT_EQ(r.right, 50 - 2 - GetSystemMetrics(SM_CXVSCROLL));
    MoveWindow(c, 0, 0, 80, 30, TRUE);
    GetWindowRect(c, &cr);
    EXPECT_EQ(cr.right - cr.left, 80);
    DestroyWindow(h);
}

}  // namespace
