// editor_session.h - a scripted screen for the editor's tests: the test lists steps, and
// each step runs when the window layer's modal loop is idle, on the layer's thread. Steps
// act like a user (clicks and keys through W16INPUT at the positions the layer shows)
// and read the windows through the platform's own calls. When no step is left the screen
// goes away, which ends every running dialog as Cancel does, so no test can hang.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/windows/screen.h"
#include "zef21.h"

namespace editor_test {

struct HelpRequest {
    std::string file;
    uint16_t command = 0;
    std::string keyword;   // HELP_KEY
    uintptr_t context = 0; // HELP_CONTEXT
};

class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Adds a step to run at a later idle.
    void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    size_t stepsLeft() const { return steps_.size(); }

    // The window on top (the active dialog or message box) and its controls.
    HWND top() const;
    HWND control(int16_t id) const { return GetDlgItem(top(), id); }
    std::string text(int16_t id) const;
    std::string caption() const;
    bool enabled(int16_t id) const { return IsWindowEnabled(control(id)) != 0; }
    bool visible(int16_t id) const { return IsWindowVisible(control(id)) != 0; }
    std::pair<int, int> selection(int16_t id) const;
    std::vector<std::string> entries(int16_t listId) const;
    int currentIndex(int16_t listId) const;
    // The text of the message box (or any dialog) on top: its static texts joined by "|".
    std::string statics() const;
    // The view of a window in a fresh snapshot.
    w16::WindowView view(HWND window) const;

    // Input, as the user gives it.
    void click(int16_t id) { clickWindow(control(id)); }
    void clickWindow(HWND window);
    void clickEntry(int16_t listId, const std::string& entry);
    void doubleClickEntry(int16_t listId, const std::string& entry);
    void rightDoubleClickEntry(int16_t listId, const std::string& entry);
    void type(const std::string& characters);
    void key(uint16_t virtualKey, uint16_t state = 0);
    void answer(int16_t buttonId) { click(buttonId); }
    void focus(int16_t id) { SetFocus(control(id)); }
    void advanceClock(uint32_t milliseconds) { W16ADVANCECLOCK(milliseconds); }

    const std::vector<HelpRequest>& helpRequests() const { return help_; }

private:
    static int16_t idle(void* context, int32_t timeoutMs);
    static void help(void* context, HWND, const char* file, uint16_t command, uintptr_t data);
    POINT entryPoint(int16_t listId, const std::string& entry) const;
    void mouse(uint16_t message, POINT at, uint16_t keyState = 0);

    std::deque<std::function<void()>> steps_;
    std::vector<HelpRequest> help_;
};

// Live windows, GDI objects, timers and procedure instances, for the check that a dialog
// leaves nothing behind.
struct Leftovers {
    w16::LiveCounts counts;
    uint32_t globalBlocks;
};
Leftovers leftovers();
void expectNothingLeft(const Leftovers& before);

}  // namespace editor_test
