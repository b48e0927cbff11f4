// editor_session.cpp - the scripted screen of the editor's tests.
#include "editor_session.h"

#include <algorithm>

namespace editor_test {
namespace {

// Plays a queue of scripted steps against the dialog under test and reads back what its windows
// show. While a session lives it is the installed display: the idle callback runs one step at a
// time, and the help callback records the requests. Steps send mouse and key events at positions
// taken from a fresh snapshot, and the queries read the topmost window's controls. The counting
// functions at the end compare live objects before and after a test.
constexpr int16_t kScreenWidth = 1024;
constexpr int16_t kScreenHeight = 768;

// The sum is formed in int and narrowed after halving, so two large 16-bit edges cannot overflow.
// Odd sums round towards zero: 10 and 21 give 15.
POINT centre(const RECT& r) { return {int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)}; }

}  // namespace

Session::Session() {
    W16DISPLAY display{};
    // The callbacks are static, so the session passes itself as context and they cast it back. The
    // object must therefore stay at this address until the destructor has run.
    display.context = this;
    display.width = kScreenWidth;
    display.height = kScreenHeight;
    display.idle = &Session::idle;
    display.help = &Session::help;
    W16VIRTUALCLOCK(1);
    W16SETDISPLAY(&display);
}

Session::~Session() {
    // The display goes first, so that no callback can reach a session that is being destroyed.
    W16SETDISPLAY(nullptr);
    W16VIRTUALCLOCK(0);
}

int16_t Session::idle(void* context, int32_t) {
    auto* session = static_cast<Session*>(context);
    // 0 says that the script has run out; 1 says that a step was run.
    if (session->steps_.empty()) return 0;
    // The step is taken out of the queue before it runs. If it opens a message box or another loop
    // that idles, that loop goes on with the next step instead of repeating this one.
    std::function<void()> step = std::move(session->steps_.front());
    session->steps_.pop_front();
    step();
    return 1;
}

void Session::help(void* context, HWND, const char* file, uint16_t command, uintptr_t data) {
    HelpRequest request;
    // A null file name is recorded as empty, since a std::string cannot be built from a null
    // pointer.
    request.file = file != nullptr ? file : "";
    request.command = command;
    // The meaning of data depends on the command: for HELP_KEY it is the address of a string,
    // which is copied at once, and otherwise a plain number.
    if (command == HELP_KEY) {
        request.keyword = reinterpret_cast<const char*>(data);
    } else {
        request.context = data;
    }
    static_cast<Session*>(context)->help_.push_back(request);
}

HWND Session::top() const {
    w16::Screen screen;
    w16::TakeSnapshot(screen);
    HWND found = 0;
    for (const w16::WindowView& window : screen.windows) {
        // The loop does not stop at a match, so the last visible, reachable window without a
        // parent wins. If there is none the answer is 0.
        if (window.parent == 0 && window.visible && window.reachable) found = window.hwnd;
    }
    return found;
}

std::string Session::text(int16_t id) const {
    HWND window = control(id);
    // The extra character makes room for the terminator and is cut off again: "Qty" needs a buffer
    // of 4 and is resized to 3. Negative results count as 0.
    std::string out(size_t(std::max<int16_t>(GetWindowTextLength(window), 0)) + 1, '\0');
    out.resize(size_t(std::max<int16_t>(GetWindowText(window, out.data(), int16_t(out.size())), 0)));
    return out;
}

std::string Session::caption() const {
    HWND window = top();
    char buffer[512] = {};
    GetWindowText(window, buffer, sizeof buffer);
    return buffer;
}

std::pair<int, int> Session::selection(int16_t id) const {
    // The edit control packs both positions into one value, the start in the low word and the end
    // in the high word: 0x000F0009 gives 9 and 15.
    LRESULT range = SendMessage(control(id), EM_GETSEL, 0, 0);
    return {LOWORD(range), HIWORD(range)};
}

std::vector<std::string> Session::entries(int16_t listId) const {
    HWND list = control(listId);
    std::vector<std::string> out;
    // An empty list and the error answer -1 both skip the loop and give an empty result.
    int16_t count = int16_t(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int16_t i = 0; i < count; ++i) {
        std::string entry(size_t(SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0)) + 1, '\0');
        entry.resize(size_t(SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(entry.data()))));
        out.push_back(entry);
    }
    return out;
}

// The cast keeps the sign, so a list without a selection gives -1.
int Session::currentIndex(int16_t listId) const { return int16_t(SendMessage(control(listId), LB_GETCURSEL, 0, 0)); }

// Joins the texts of the top window's own static controls with "|", in snapshot order. Hidden ones
// are included, because visibility is not tested.
std::string Session::statics() const {
    w16::Screen screen;
    w16::TakeSnapshot(screen);
    HWND window = top();
    std::string out;
    for (const w16::WindowView& view : screen.windows) {
        if (view.parent != window || view.baseClass != "STATIC" || view.text.empty()) continue;
        if (!out.empty()) out += "|";
        out += view.text;
    }
    return out;
}

w16::WindowView Session::view(HWND window) const {
    w16::Screen screen;
    w16::TakeSnapshot(screen);
    for (const w16::WindowView& view : screen.windows) {
        if (view.hwnd == window) return view;
    }
    // The failure does not stop the test, and the caller goes on with an empty view.
    ADD_FAILURE() << "no window " << window;
    return {};
}

void Session::mouse(uint16_t message, POINT at, uint16_t keyState) {
    W16INPUTEVENT event{message, at.x, at.y, 0, keyState};
    W16INPUT(&event);
}

void Session::clickWindow(HWND window) {
    POINT at = centre(view(window).rect);
    mouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
    // The button is already up at this event, so its flag is no longer passed.
    mouse(WM_LBUTTONUP, at);
}

POINT Session::entryPoint(int16_t listId, const std::string& entry) const {
    HWND list = control(listId);
    // The search starts at the beginning and compares whole entries without regard to case; of
    // equal entries the first is taken.
    int16_t index = int16_t(SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(entry.c_str())));
    EXPECT_GE(index, 0) << "no entry " << entry;
    // An entry outside the visible part has no rectangle to click, so the list is scrolled before
    // the snapshot. Near the end of a list the entry may not reach the top, hence the search by
    // index below.
    SendMessage(list, LB_SETTOPINDEX, WPARAM(index), 0);
    for (const w16::ListEntryView& shown : view(list).entries) {
        if (shown.index == index) return centre(shown.rect);
    }
    ADD_FAILURE() << "entry not shown: " << entry;
    return {};
}

void Session::clickEntry(int16_t listId, const std::string& entry) {
    POINT at = entryPoint(listId, entry);
    mouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
    mouse(WM_LBUTTONUP, at);
}

void Session::doubleClickEntry(int16_t listId, const std::string& entry) {
    POINT at = entryPoint(listId, entry);
    mouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
    mouse(WM_LBUTTONUP, at);
    // The second press is sent as a double-click message, the order in which Windows reports one,
    // so no timing between the clicks is involved.
    mouse(WM_LBUTTONDBLCLK, at, MK_LBUTTON);
    mouse(WM_LBUTTONUP, at);
}

void Session::rightDoubleClickEntry(int16_t listId, const std::string& entry) {
    POINT at = entryPoint(listId, entry);
    mouse(WM_RBUTTONDOWN, at, MK_RBUTTON);
    mouse(WM_RBUTTONUP, at);
    mouse(WM_RBUTTONDBLCLK, at, MK_RBUTTON);
    mouse(WM_RBUTTONUP, at);
}

void Session::type(const std::string& characters) {
    for (char ch : characters) {
        // The step through uint8_t prevents sign extension: where char is signed, 0xE4 would
        // otherwise arrive as 0xFFE4.
        W16INPUTEVENT event{WM_CHAR, 0, 0, uint16_t(uint8_t(ch)), 0};
        W16INPUT(&event);
    }
}

void Session::key(uint16_t virtualKey, uint16_t state) {
    W16INPUTEVENT down{WM_KEYDOWN, 0, 0, virtualKey, state};
    W16INPUTEVENT up{WM_KEYUP, 0, 0, virtualKey, state};
    W16INPUT(&down);
    W16INPUT(&up);
}

Leftovers leftovers() { return {w16::CountLiveObjects(), w16::GlobalBlockCount()}; }

// Counts are compared with the earlier ones and not with zero, because other objects may already
// have existed. Call it after the container and the display are gone. Each kind is checked on its
// own, so a failure names what was left.
void expectNothingLeft(const Leftovers& before) {
    Leftovers now = leftovers();
    EXPECT_EQ(now.counts.windows, before.counts.windows);
    EXPECT_EQ(now.counts.dcs, before.counts.dcs);
    EXPECT_EQ(now.counts.fonts, before.counts.fonts);
    EXPECT_EQ(now.counts.bitmaps, before.counts.bitmaps);
    EXPECT_EQ(now.counts.brushes, before.counts.brushes);
    EXPECT_EQ(now.counts.timers, before.counts.timers);
    EXPECT_EQ(now.counts.procInstances, before.counts.procInstances);
    EXPECT_EQ(now.globalBlocks, before.globalBlocks);
}

}  // namespace editor_test
