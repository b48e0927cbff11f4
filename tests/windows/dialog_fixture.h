// dialog_fixture.h - the dialog manager's tests: their module with the templates of
// dialogs.rc, a dialog procedure whose reactions a test sets, and a scripted display.
#pragma once

#include <span>

#include "scripted_display.h"
#include "test_controls.h"

namespace layer_test {

std::span<const w16::NamedResource> DialogResources();  // dialogs.rc

inline HINSTANCE testModule() {
    static const HINSTANCE module = [] {
        HINSTANCE m = w16::RegisterModule("dialog_tests", {}, {});
        w16::AddNamedResources(m, DialogResources());
        return m;
    }();
    return module;
}

// What the test dialog procedure does beyond its default (TRUE from WM_INITDIALOG, OK and
// Cancel end the dialog with their ids): return a value to handle the message.
using DialogReaction = std::function<std::optional<int16_t>(HWND, uint16_t, WPARAM, LPARAM)>;
inline DialogReaction& dialogReaction() {
    static DialogReaction r;
    return r;
}
inline std::vector<Seen>& dialogSeen() {
    static std::vector<Seen> list;
    return list;
}

inline int16_t testDialogProc(HWND h, uint16_t m, WPARAM w, LPARAM l) {
    dialogSeen().push_back(Seen{h, m, w, l});
    if (dialogReaction()) {
        if (std::optional<int16_t> r = dialogReaction()(h, m, w, l)) return *r;
    }
    if (m == WM_INITDIALOG) return TRUE;
    if (m == WM_COMMAND && (w == IDOK || w == IDCANCEL)) {
        EndDialog(h, int16_t(w));
        return TRUE;
    }
    return FALSE;
}

inline std::vector<uint16_t> dialogMessages(std::vector<uint16_t> only) {
    std::vector<uint16_t> out;
    for (const Seen& s : dialogSeen()) {
        if (std::find(only.begin(), only.end(), s.message) != only.end()) out.push_back(s.message);
    }
    return out;
}

// WM_COMMAND ids the dialog procedure received, in order.
inline std::vector<int> commands() {
    std::vector<int> out;
    for (const Seen& s : dialogSeen()) {
        if (s.message == WM_COMMAND) out.push_back(s.wParam);
    }
    return out;
}

class DialogTest : public LayerTest {
protected:
    void SetUp() override {
        registerTestControls();
        testModule();
        LayerTest::SetUp();
        dialogSeen().clear();
        dialogReaction() = nullptr;
    }
    void TearDown() override {
        dialogReaction() = nullptr;
        LayerTest::TearDown();
    }
    int16_t run(const char* name = "TESTDLG", HWND owner = 0, LPARAM param = 0) {
        return DialogBoxParam(testModule(), name, owner, testDialogProc, param);
    }
};

}  // namespace layer_test
