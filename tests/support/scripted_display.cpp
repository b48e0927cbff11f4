// scripted_display.cpp - the scripted display of the tests.
#include "scripted_display.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/windows/keyboard.h"

namespace test_support {
namespace {

// Turns a test's list of steps into input events for the window layer. The step methods queue a
// closure through add(), and nothing acts until the layer's idle callback, onIdle, takes the next
// one and runs it. Because a step holds a Target, its window is looked up at that moment and not
// when the test is written. Mouse steps end in clickPoint, which remembers the last place and time
// so that two steps stay two clicks. The constructor installs the display and the virtual clock,
// and the destructor takes both away again.
HWND topLevelWithCaption(const std::string& caption) {
    w16::Screen screen = Snapshot();
    // Goes from the back, so when several visible top-level windows share the caption, the last
    // one in the snapshot is taken.
    for (auto it = screen.windows.rbegin(); it != screen.windows.rend(); ++it) {
        if (it->parent == 0 && it->visible && it->text == caption) return it->hwnd;
    }
    return 0;
}

void input(uint16_t message, POINT at, uint16_t key, uint16_t keyState) {
    W16INPUTEVENT e{message, at.x, at.y, key, keyState};
    W16INPUT(&e);
}

}  // namespace

// The handle is tested again when the step runs: a window destroyed in the meantime gives 0, and
// the step then fails.
Target::Target(HWND hwnd) : find_([hwnd] { return IsWindow(hwnd) ? hwnd : HWND(0); }), what_("window " + std::to_string(hwnd)) {}

Target::Target(std::function<HWND()> find, std::string what) : find_(std::move(find)), what_(std::move(what)) {}

Target ActiveWindow() { return Target([] { return GetActiveWindow(); }, "the active window"); }

Target Control(int16_t id) {
    return Target([id] { return GetDlgItem(GetActiveWindow(), id); }, "control " + std::to_string(id) + " of the active window");
}

Target Control(HWND dialog, int16_t id) {
    return Target([dialog, id] { return GetDlgItem(dialog, id); },
                  "control " + std::to_string(id) + " of window " + std::to_string(dialog));
}

Target Control(std::string caption, int16_t id) {
    // Built before the lambda below moves caption away. Inside the argument list the order of
    // evaluation is not fixed, and the description could lose its caption.
    std::string what = "control " + std::to_string(id) + " of \"" + caption + "\"";
    return Target([caption = std::move(caption), id] { return GetDlgItem(topLevelWithCaption(caption), id); }, what);
}

Target Focused() { return Target([] { return GetFocus(); }, "the focus window"); }

w16::Screen Snapshot() {
    w16::Screen screen;
    w16::TakeSnapshot(screen);
    return screen;
}

std::optional<w16::WindowView> ViewOf(HWND hwnd) {
    w16::Screen screen = Snapshot();
    for (w16::WindowView& v : screen.windows) {
        // The snapshot is a local about to be dropped, so its view can be moved out; a plain
        // return of v would copy it.
        if (v.hwnd == hwnd) return std::move(v);
    }
    return std::nullopt;
}

POINT CentreOf(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    // The sum is taken in int and only the half is narrowed: 10 to 310 across and 10 to 210 down
    // give the point (160, 110).
    return POINT{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
}

// The log of beeps reaches back before this object, so its length is noted here and beeps() skips
// that many. The layer is given this as the callbacks' context, so the object must stay at one
// address while installed.
ScriptedDisplay::ScriptedDisplay(int16_t width, int16_t height) : beepsBefore_(w16::BeepsSoFar().size()) {
    W16VIRTUALCLOCK(1);
    W16DISPLAY display{this, width, height, &ScriptedDisplay::onIdle, &ScriptedDisplay::onHelp};
    W16SETDISPLAY(&display);
}

ScriptedDisplay::~ScriptedDisplay() {
    // The layer lets go of the callbacks and of this before the object dies, and then gets its own
    // clock back.
    W16SETDISPLAY(nullptr);
    W16VIRTUALCLOCK(0);
}

std::vector<uint16_t> ScriptedDisplay::beeps() const {
    std::vector<uint16_t> all = w16::BeepsSoFar();
    // With 3 beeps before and 5 now, the last 2 are returned. The min keeps the start within the
    // vector should the log have become shorter than it was.
    return std::vector<uint16_t>(all.begin() + std::ptrdiff_t(std::min(beepsBefore_, all.size())), all.end());
}

ScriptedDisplay& ScriptedDisplay::add(std::string what, std::function<bool()> act) {
    steps_.push_back(Step{std::move(what), std::move(act)});
    return *this;
}

// Runs one step for each call and returns 1 to go on or 0 for a display that has gone. Once gone_
// is set it stays set, so steps added after the script has run out are not run.
int16_t ScriptedDisplay::onIdle(void* context, int32_t timeoutMs) {
    auto* self = static_cast<ScriptedDisplay*>(context);
    ++self->idleCalls_;
    self->timeouts_.push_back(timeoutMs);
    if (self->gone_ || self->next_ >= self->steps_.size()) {
        self->gone_ = true;
        return 0;
    }
    // next_ moves on before the step acts. A step that opens a modal loop causes further idle
    // calls while it is still running, and those must take the following steps, not this one
    // again.
    Step& step = self->steps_[self->next_++];
    if (!step.act()) {
        ADD_FAILURE() << "scripted display, step " << self->next_ << ": cannot " << step.what;
        self->gone_ = true;
        return 0;
    }
    // A leave() step succeeds but sets gone_, so the script ends here without a test failure.
    return self->gone_ ? 0 : 1;
}

void ScriptedDisplay::onHelp(void* context, HWND hwnd, const char* file, uint16_t command, uintptr_t data) {
    auto* self = static_cast<ScriptedDisplay*>(context);
    HelpRequest r{hwnd, file != nullptr ? file : "", command, data, ""};
    // data is read as a pointer to text just for HELP_KEY; with another command it may be a plain
    // number. The keyword is copied into the request.
    if (command == HELP_KEY && data != 0) r.keyword = reinterpret_cast<const char*>(data);
    self->help_.push_back(std::move(r));
}

// Example for the clock: after a click at (160, 110), one at (163, 112) is within 4 both ways, so
// the clock first moves past the double-click time. One at (170, 110) is 10 away and needs no
// wait.
void ScriptedDisplay::clickPoint(POINT at, uint16_t down, uint16_t up, int clicks, uint16_t keyState) {
    // Clicks of two steps at one place would make a double click: the clock moves on first.
    if (lastClick_ && std::abs(lastClick_->x - at.x) <= 4 && std::abs(lastClick_->y - at.y) <= 4 &&
        GetTickCount() - lastClickTime_ <= GetDoubleClickTime())
        W16ADVANCECLOCK(GetDoubleClickTime() + 1u);
    input(WM_MOUSEMOVE, at, 0, keyState);
    // The clock is not moved between these pairs, so two clicks fall within the double-click time.
    for (int i = 0; i < clicks; ++i) {
        input(down, at, 0, keyState);
        input(up, at, 0, keyState);
    }
    lastClick_ = at;
    lastClickTime_ = GetTickCount();
}

ScriptedDisplay& ScriptedDisplay::clickTarget(const Target& target, std::string what, uint16_t down, uint16_t up,
                                              int clicks) {
    // The closure copies target, since the test usually passes a temporary that is gone before the
    // step runs.
    return add(what + " " + target.what(), [this, target, down, up, clicks] {
        HWND hwnd = target.find();
        if (hwnd == 0) return false;
        clickPoint(CentreOf(hwnd), down, up, clicks, 0);
        return true;
    });
}

ScriptedDisplay& ScriptedDisplay::clickEntryTarget(const Target& list, std::string text, uint16_t down, uint16_t up,
                                                   int clicks) {
    std::string what = "click the entry \"" + text + "\" of " + list.what();
    return add(what, [this, list, text = std::move(text), down, up, clicks] {
        std::optional<w16::WindowView> view = ViewOf(list.find());
        if (!view) return false;
        // The text must match exactly, and of entries with equal text the first is clicked.
        for (const w16::ListEntryView& entry : view->entries) {
            if (entry.text != text) continue;
            clickPoint(POINT{int16_t((entry.rect.left + entry.rect.right) / 2), int16_t((entry.rect.top + entry.rect.bottom) / 2)},
                       down, up, clicks, 0);
            return true;
        }
        return false;
    });
}

ScriptedDisplay& ScriptedDisplay::click(const Target& t) { return clickTarget(t, "click", WM_LBUTTONDOWN, WM_LBUTTONUP, 1); }
ScriptedDisplay& ScriptedDisplay::doubleClick(const Target& t) {
    return clickTarget(t, "double-click", WM_LBUTTONDOWN, WM_LBUTTONUP, 2);
}
ScriptedDisplay& ScriptedDisplay::rightClick(const Target& t) {
    return clickTarget(t, "right-click", WM_RBUTTONDOWN, WM_RBUTTONUP, 1);
}
ScriptedDisplay& ScriptedDisplay::rightDoubleClick(const Target& t) {
    return clickTarget(t, "right-double-click", WM_RBUTTONDOWN, WM_RBUTTONUP, 2);
}

ScriptedDisplay& ScriptedDisplay::clickAt(POINT at, uint16_t keyState) {
    return add("click at a point", [this, at, keyState] {
        clickPoint(at, WM_LBUTTONDOWN, WM_LBUTTONUP, 1, keyState);
        return true;
    });
}

ScriptedDisplay& ScriptedDisplay::doubleClickAt(POINT at) {
    return add("double-click at a point", [this, at] {
        clickPoint(at, WM_LBUTTONDOWN, WM_LBUTTONUP, 2, 0);
        return true;
    });
}

ScriptedDisplay& ScriptedDisplay::clickEntry(const Target& list, std::string text) {
    return clickEntryTarget(list, std::move(text), WM_LBUTTONDOWN, WM_LBUTTONUP, 1);
}
ScriptedDisplay& ScriptedDisplay::doubleClickEntry(const Target& list, std::string text) {
    return clickEntryTarget(list, std::move(text), WM_LBUTTONDOWN, WM_LBUTTONUP, 2);
}
ScriptedDisplay& ScriptedDisplay::rightDoubleClickEntry(const Target& list, std::string text) {
    return clickEntryTarget(list, std::move(text), WM_RBUTTONDOWN, WM_RBUTTONUP, 2);
}

ScriptedDisplay& ScriptedDisplay::type(std::string text) {
    return add("type \"" + text + "\"", [text] {
        for (char c : text) {
            uint16_t key;
            bool shift;
            // The cast keeps a character such as 0xE9 at 233; a signed char would be negative.
            if (w16::KeyOfCharacter(uint8_t(c), key, shift)) {
                // Shift travels in the key state alone; no key event is sent for the Shift key
                // itself.
                uint16_t state = shift ? MK_SHIFT : 0;
                input(WM_KEYDOWN, POINT{}, key, state);
                input(WM_KEYUP, POINT{}, key, state);
            } else {
                input(WM_CHAR, POINT{}, uint8_t(c), 0);
            }
        }
        return true;
    });
}

ScriptedDisplay& ScriptedDisplay::press(uint16_t key, uint16_t keyState) {
    return add("press key " + std::to_string(key), [key, keyState] {
        input(WM_KEYDOWN, POINT{}, key, keyState);
        input(WM_KEYUP, POINT{}, key, keyState);
        return true;
    });
}

ScriptedDisplay& ScriptedDisplay::keyDown(uint16_t key, uint16_t keyState) {
    return add("key down " + std::to_string(key), [key, keyState] {
        input(WM_KEYDOWN, POINT{}, key, keyState);
        return true;
    });
}

ScriptedDisplay& ScriptedDisplay::keyUp(uint16_t key, uint16_t keyState) {
    return add("key up " + std::to_string(key), [key, keyState] {
        input(WM_KEYUP, POINT{}, key, keyState);
        return true;
    });
}

ScriptedDisplay& ScriptedDisplay::answer(int16_t id) {
    return add("answer " + std::to_string(id) + " in the open message box", [this, id] {
        std::optional<w16::WindowView> box = ViewOf(GetActiveWindow());
        // A window that is active but not modal gives no button, so an answer fails when the
        // expected box did not open.
        HWND button = box && box->modal ? GetDlgItem(box->hwnd, id) : HWND(0);
        if (button == 0) return false;
        clickPoint(CentreOf(button), WM_LBUTTONDOWN, WM_LBUTTONUP, 1, 0);
        return true;
    });
}

ScriptedDisplay& ScriptedDisplay::advance(uint32_t ms) {
    return add("advance the clock", [ms] {
        W16ADVANCECLOCK(ms);
        return true;
    });
}

ScriptedDisplay& ScriptedDisplay::post(const W16INPUTEVENT& e) {
    // The event is copied into the step, so the caller's may go out of scope before it is posted.
    return add("post an input event", [e] {
        W16INPUT(&e);
        return true;
    });
}

ScriptedDisplay& ScriptedDisplay::check(std::function<void()> f) {
    // Returns true whatever f finds: a failed expectation inside marks the test but the script
    // goes on.
    return add("check", [f = std::move(f)] {
        f();
        return true;
    });
}

ScriptedDisplay& ScriptedDisplay::then(std::function<void()> f) { return check(std::move(f)); }

ScriptedDisplay& ScriptedDisplay::idle(int times) {
    for (int i = 0; i < times; ++i) add("idle", [] { return true; });
    return *this;
}

ScriptedDisplay& ScriptedDisplay::leave() {
    // Steps queued after this one do not run and still count in stepsLeft().
    return add("leave", [this] {
        gone_ = true;
        return true;
    });
}

}  // namespace test_support
