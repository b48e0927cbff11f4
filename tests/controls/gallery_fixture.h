// gallery_fixture.h - what the controls' tests share: the control gallery run as a modal
// dialog under the scripted display, access to its controls while it runs, the
// notifications it received, and the check that every object made is gone afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gallery/gallery.h"
#include "platform/windows/screen.h"
#include "scripted_display.h"
#include "w16.h"

namespace controls_test {

using test_support::Control;
using test_support::ScriptedDisplay;

inline HWND item(int16_t id) { return GetDlgItem(GetActiveWindow(), id); }
inline LRESULT send(int16_t id, uint16_t message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessage(item(id), message, wParam, lParam);
}
inline LRESULT sendText(int16_t id, uint16_t message, WPARAM wParam, const char* text) {
    return SendMessage(item(id), message, wParam, reinterpret_cast<LPARAM>(text));
}
inline std::string textOf(int16_t id) {
    char buffer[1024] = {};
    GetWindowText(item(id), buffer, sizeof buffer);
    return buffer;
}
inline std::pair<int, int> selectionOf(int16_t id) {
    LRESULT selection = send(id, EM_GETSEL);
    return {LOWORD(selection), HIWORD(selection)};
}
inline std::string entryOf(int16_t id, int index, uint16_t message = LB_GETTEXT) {
    char buffer[256] = {};
    SendMessage(item(id), message, WPARAM(index), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}
// The notification codes that control `id` sent to the dialog so far.
inline std::vector<uint16_t> notificationsOf(int16_t id) {
    std::vector<uint16_t> codes;
    for (const gallery::Command& c : gallery::Seen().commands) {
        if (c.id == uint16_t(id)) codes.push_back(c.code);
    }
    return codes;
}
inline void forgetNotifications() { gallery::Seen().commands.clear(); }
inline w16::WindowView viewOf(int16_t id) { return test_support::ViewOf(item(id)).value_or(w16::WindowView{}); }
// A window's display list (a copy: loops may run over it).
inline std::vector<w16::DrawOp> drawingOf(HWND hwnd) {
    return test_support::ViewOf(hwnd).value_or(w16::WindowView{}).displayList;
}
inline std::vector<w16::DrawOp> drawingOf(int16_t id) { return drawingOf(item(id)); }

inline bool sameCounts(const w16::LiveCounts& a, const w16::LiveCounts& b) {
    return a.windows == b.windows && a.dcs == b.dcs && a.fonts == b.fonts && a.bitmaps == b.bitmaps &&
           a.brushes == b.brushes && a.timers == b.timers && a.procInstances == b.procInstances &&
           a.caretOwners == b.caretOwners;
}

// The gallery as a modal dialog; the steps of `display` run inside it.
class Gallery : public ::testing::Test {
protected:
    void SetUp() override {
        gallery::Seen() = {};
        before_ = w16::CountLiveObjects();
    }
    void TearDown() override {
        EXPECT_TRUE(sameCounts(before_, w16::CountLiveObjects()));
        // what a test cut or copied is the clipboard's until it is emptied
        if (OpenClipboard(0)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }
    // Runs the dialog until the display has no steps left; every step must have run.
    int16_t run() {
        int16_t result = DialogBoxParam(gallery::Module(), "GALLERY", 0, gallery::DialogProc, 0);
        EXPECT_NE(result, -1);
        EXPECT_TRUE(gallery::Seen().initialised);
        EXPECT_EQ(display.stepsLeft(), 0u);
        return result;
    }

    ScriptedDisplay display;

private:
    w16::LiveCounts before_;
};

}  // namespace controls_test
