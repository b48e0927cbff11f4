// editor_view.h - what the editor's tests read of the screen: the controls of the active
// dialog (the editor, or the message box or error dialog over it), their texts,
// selections, entries and states; the check that a dialog leaves nothing behind, and the
// fixture that gives each dialog a scripted screen of its own.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows/screen.h"
#include "scripted_display.h"
#include "zef21.h"

namespace editor_test {

using test_support::Control;

inline HWND active() { return GetActiveWindow(); }
inline HWND control(int16_t id) { return GetDlgItem(active(), id); }

inline std::string windowText(HWND window) {
    std::string out(size_t(std::max<int16_t>(GetWindowTextLength(window), 0)) + 1, '\0');
    out.resize(size_t(std::max<int16_t>(GetWindowText(window, out.data(), int16_t(out.size())), 0)));
    return out;
}
inline std::string text(int16_t id) { return windowText(control(id)); }
inline std::string caption() { return windowText(active()); }
inline bool enabled(int16_t id) { return IsWindowEnabled(control(id)) != 0; }
inline bool visible(int16_t id) { return IsWindowVisible(control(id)) != 0; }
inline bool checked(int16_t id) { return IsDlgButtonChecked(active(), id) != 0; }
inline void setText(int16_t id, const char* value) { SetDlgItemText(active(), id, value); }
inline void focus(int16_t id) { SetFocus(control(id)); }
inline void select(int16_t id, int start, int end) { SendMessage(control(id), EM_SETSEL, 0, MAKELPARAM(start, end)); }

inline std::pair<int, int> selection(int16_t id) {
    LRESULT range = SendMessage(control(id), EM_GETSEL, 0, 0);
    return {LOWORD(range), HIWORD(range)};
}

inline std::vector<std::string> entries(HWND list) {
    std::vector<std::string> out;
    int16_t count = int16_t(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int16_t i = 0; i < count; ++i) {
        std::string entry(size_t(SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0)) + 1, '\0');
        entry.resize(size_t(SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(entry.data()))));
        out.push_back(entry);
    }
    return out;
}
inline std::vector<std::string> entries(int16_t listId) { return entries(control(listId)); }
inline int currentIndex(int16_t listId) { return int16_t(SendMessage(control(listId), LB_GETCURSEL, 0, 0)); }

// Scrolls a list of the active window so that the entry of that text can be clicked.
inline void scrollTo(int16_t listId, const char* entry) {
    HWND list = control(listId);
    LRESULT index = SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(entry));
    SendMessage(list, LB_SETTOPINDEX, WPARAM(index), 0);
}

// The static texts of the active window (a message box's question), joined by "|".
inline std::string statics() {
    std::string out;
    for (const w16::WindowView& view : test_support::Snapshot().windows) {
        if (view.parent != active() || view.baseClass != "STATIC" || view.text.empty()) continue;
        if (!out.empty()) out += "|";
        out += view.text;
    }
    return out;
}

// The visible top-level window whose caption starts with `prefix`, or 0.
inline HWND windowCaptioned(const std::string& prefix) {
    for (const w16::WindowView& view : test_support::Snapshot().windows) {
        if (view.parent == 0 && view.visible && view.text.rfind(prefix, 0) == 0) return view.hwnd;
    }
    return 0;
}

// The Formula Editor's dialog (the window that holds the formulas list 114), and its
// controls, also while a window of its own or a message box is active.
inline HWND editorWindow() {
    for (const w16::WindowView& view : test_support::Snapshot().windows) {
        if (view.id == 114 && view.className == "KXListBox21") return view.parent;
    }
    return 0;
}
inline HWND inEditor(int16_t id) { return GetDlgItem(editorWindow(), id); }
inline test_support::Target InEditor(int16_t id) {
    return test_support::Target([id] { return inEditor(id); }, "editor control " + std::to_string(id));
}

// Live windows, GDI objects, timers, procedure instances and global blocks.
struct Leftovers {
    w16::LiveCounts counts;
    uint32_t globalBlocks;
};
inline Leftovers leftovers() { return {w16::CountLiveObjects(), w16::GlobalBlockCount()}; }
inline void expectNothingLeft(const Leftovers& before) {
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

// A test whose dialogs run on scripted screens and leave nothing behind. A screen whose
// steps have run out has gone, and no dialog opens on it again: each dialog a test opens
// gets a screen of its own.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        newScreen();
        before_ = leftovers();
    }
    void TearDown() override { expectNothingLeft(before_); }

    test_support::ScriptedDisplay& screen() { return *display_; }
    test_support::ScriptedDisplay& newScreen() {
        display_.reset();
        return display_.emplace();
    }

    std::optional<test_support::ScriptedDisplay> display_;

private:
    Leftovers before_;
};

}  // namespace editor_test
