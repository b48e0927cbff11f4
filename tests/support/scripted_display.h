// scripted_display.h - a display for tests: a list of steps that run one at a time when a
// message loop of the layer is idle (its queue empty, its windows painted): clicks and
// double clicks on windows, controls and list entries, typing, keys, the answer to the open
// message box, the virtual clock, and checks that read any window's state. It records
// help requests and beeps. When no step is left it reports that it has gone, so every
// running modal loop ends as if Cancel had been pressed and a test can never hang.
//
//   test_support::ScriptedDisplay display;
//   display.type("Qty")
//          .click(Control(IDOK))
//          .answer(IDYES)
//          .check([] { EXPECT_EQ(...); });
//   EXPECT_EQ(DialogBoxParam(...), IDOK);
//
// Steps that name a window find it when they run (a dialog's controls exist only once the
// dialog runs). A step that cannot act (no such window or entry) fails the test and ends
// the script. The display uses the virtual clock while it is installed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/screen.h"
#include "w16.h"

namespace test_support {

// A window that a step acts on, found when the step runs.
class Target {
public:
    Target(HWND hwnd);  // NOLINT: a window handle is a target
    Target(std::function<HWND()> find, std::string what);
    HWND find() const { return find_(); }
    const std::string& what() const { return what_; }

private:
    std::function<HWND()> find_;
    std::string what_;
};

Target ActiveWindow();                            // the active top-level window
Target Control(int16_t id);                       // a control of the active window
Target Control(HWND dialog, int16_t id);          // a control of a given dialog
Target Control(std::string caption, int16_t id);  // a control of the top-level window of that caption
Target Focused();                                 // the window that has the focus

struct HelpRequest {
    HWND hwnd = 0;
    std::string file;
    uint16_t command = 0;
    uintptr_t data = 0;
    std::string keyword;  // HELP_KEY: the keyword that data points to
};

class ScriptedDisplay {
public:
    explicit ScriptedDisplay(int16_t width = 1024, int16_t height = 768);
    ~ScriptedDisplay();
    ScriptedDisplay(const ScriptedDisplay&) = delete;
    ScriptedDisplay& operator=(const ScriptedDisplay&) = delete;

    // ---- steps, in the order they run ----
    ScriptedDisplay& click(const Target&);        // the left button at the window's centre
    ScriptedDisplay& doubleClick(const Target&);
    ScriptedDisplay& rightClick(const Target&);
    ScriptedDisplay& rightDoubleClick(const Target&);
    ScriptedDisplay& clickAt(POINT screen, uint16_t keyState = 0);
    ScriptedDisplay& doubleClickAt(POINT screen);
    // A list box entry by its text, at its rectangle as the snapshot shows it.
    ScriptedDisplay& clickEntry(const Target& list, std::string text);
    ScriptedDisplay& doubleClickEntry(const Target& list, std::string text);
    ScriptedDisplay& rightDoubleClickEntry(const Target& list, std::string text);
    // Types text to the focus window: a key down and up per character (with Shift where
    // the keyboard needs it), WM_CHAR alone for a character no key gives.
    ScriptedDisplay& type(std::string text);
    // A key down and up; keyState: MK_SHIFT, MK_CONTROL, W16_KEY_ALT.
    ScriptedDisplay& press(uint16_t virtualKey, uint16_t keyState = 0);
    ScriptedDisplay& keyDown(uint16_t virtualKey, uint16_t keyState = 0);
    ScriptedDisplay& keyUp(uint16_t virtualKey, uint16_t keyState = 0);
    // Clicks the button of that id in the message box (or modal dialog) that is active.
    ScriptedDisplay& answer(int16_t buttonId);
    ScriptedDisplay& advance(uint32_t milliseconds);
    ScriptedDisplay& post(const W16INPUTEVENT&);  // any input event
    ScriptedDisplay& check(std::function<void()>);  // reads state; EXPECT_... inside
    ScriptedDisplay& then(std::function<void()>);   // any action on the layer's thread
    ScriptedDisplay& idle(int times = 1);           // lets the loop run without input
    ScriptedDisplay& leave();                       // reports that the display has gone

    // ---- what it saw ----
    bool gone() const { return gone_; }
    size_t stepsLeft() const { return steps_.size() - next_; }
    size_t idleCalls() const { return idleCalls_; }
    const std::vector<HelpRequest>& helpRequests() const { return help_; }
    std::vector<uint16_t> beeps() const;           // MessageBeep types since it was installed
    const std::vector<int32_t>& idleTimeouts() const { return timeouts_; }

private:
    struct Step {
        std::string what;
        std::function<bool()> act;  // false: it could not act
    };
    ScriptedDisplay& add(std::string what, std::function<bool()> act);
    ScriptedDisplay& clickTarget(const Target&, std::string what, uint16_t down, uint16_t up, int clicks);
    ScriptedDisplay& clickEntryTarget(const Target&, std::string text, uint16_t down, uint16_t up, int clicks);
    void clickPoint(POINT, uint16_t down, uint16_t up, int clicks, uint16_t keyState);
    static int16_t onIdle(void* context, int32_t timeoutMs);
    static void onHelp(void* context, HWND, const char* file, uint16_t command, uintptr_t data);

    std::vector<Step> steps_;
    size_t next_ = 0;
    bool gone_ = false;
    size_t idleCalls_ = 0;
    size_t beepsBefore_ = 0;
    std::vector<HelpRequest> help_;
    std::vector<int32_t> timeouts_;
    std::optional<POINT> lastClick_;
    uint32_t lastClickTime_ = 0;
};

// Reading the screen.
w16::Screen Snapshot();
std::optional<w16::WindowView> ViewOf(HWND);   // nullopt: no such window
// The centre of a window's rectangle on the screen.
POINT CentreOf(HWND);

}  // namespace test_support
