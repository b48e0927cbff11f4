// MessageBox: a modal dialog of the layer with its text, icon and buttons.
#include "dialog_fixture.h"

namespace {

using namespace layer_test;
using test_support::ScriptedDisplay;

class MessageBoxes : public DialogTest {
protected:
    // Collects the ids of the box's children in sibling order. The text control has id -1 and is
    // skipped, so the list can be compared directly with the expected buttons.
    static std::vector<int> buttonIds(HWND box) {
        std::vector<int> ids;
        for (HWND c = GetWindow(box, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
            if (GetDlgCtrlID(c) != -1) ids.push_back(GetDlgCtrlID(c));
        }
        return ids;
    }
};

// No ScriptedDisplay is set up here, so the call must return 0 instead of waiting for an answer.
TEST_F(MessageBoxes, NotShownWithoutADisplay) { EXPECT_EQ(MessageBox(0, "text", "caption", MB_OK), 0); }

TEST_F(MessageBoxes, ButtonSetsDefaultsAndAnswers) {
    struct Case {
        uint16_t style;
        std::vector<int> buttons;
        int focused;
        int answer;
        // The result when the script holds no answer: IDCANCEL for the sets that have it, IDOK for
        // a lone OK, IDABORT or IDNO for the other two.
        int whenGone;
    } cases[] = {
        {MB_OK, {IDOK}, IDOK, IDOK, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, IDCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE, IDRETRY, IDABORT},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {IDYES, IDNO, IDCANCEL}, IDNO, IDYES, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, IDYES, IDNO},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY, IDRETRY, IDCANCEL},
    };
    for (const Case& c : cases) {
        for (bool answer : {true, false}) {
            // A fresh display for each run keeps one run's script out of the next.
            ScriptedDisplay display;
            // MessageBox does not return until the box is closed, so the checks are queued first
            // and run while the box is active.
            display.check([&] {
                HWND box = GetActiveWindow();
                EXPECT_EQ(buttonIds(box), c.buttons) << c.style;
                EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focused) << c.style;
                // DM_GETDEFID puts the button's id in the low word and a flag in the high word,
                // hence LOWORD.
                EXPECT_EQ(LOWORD(SendMessage(box, DM_GETDEFID, 0, 0)), c.focused) << c.style;
                char caption[32];
                GetWindowText(box, caption, sizeof caption);
                EXPECT_STREQ(caption, "Caption");
            });
            if (answer) display.answer(int16_t(c.answer));
            EXPECT_EQ(MessageBox(0, "Text", "Caption", c.style), answer ? c.answer : c.whenGone) << c.style;
        }
    }
}

TEST_F(MessageBoxes, EscapeAnswersCancelOrTheOnlyOk) {
    struct Case {
        uint16_t style;
        int answer;  // 0: Escape does nothing
    } cases[] = {{MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL}, {MB_YESNO, 0}};
    for (const Case& c : cases) {
        ScriptedDisplay display;
        display.press(VK_ESCAPE);
        // With MB_YESNO the Escape comes first and IDYES second. Getting IDYES back shows that the
        // box was still open after Escape.
        if (c.answer == 0) display.answer(IDYES);
        EXPECT_EQ(MessageBox(0, "Text", nullptr, c.style), c.answer != 0 ? c.answer : IDYES) << c.style;
    }
}

TEST_F(MessageBoxes, TheTextIsAStaticTheIconIsDrawnAndTheBoxFitsTheText) {
    ScriptedDisplay display;
    RECT small{}, large{};
    std::string longText(400, 'x');
    // A space in every eighth place makes words of seven letters, so the 400 characters can be
    // broken into lines.
    for (size_t i = 7; i < longText.size(); i += 8) longText[i] = ' ';
    display.check([&] {
        HWND box = GetActiveWindow();
        // The rectangle is kept outside the lambda, because the box is gone by the time the two
        // sizes are compared.
        GetWindowRect(box, &small);
        char caption[16];
        GetWindowText(box, caption, sizeof caption);
        EXPECT_STREQ(caption, "Error") << "no caption given";
        // The text control is found by the same id of -1 that buttonIds skips.
        HWND text = GetDlgItem(box, -1);
        char buffer[64];
        GetWindowText(text, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "Short & plain");
        auto view = test_support::ViewOf(box);
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->modal);
        bool icon = false;
        // One bitmap anywhere in the box's display list is enough to count as the icon.
        for (const w16::DrawOp& op : view->displayList) icon |= op.kind == w16::DrawKind::Bitmap;
        EXPECT_TRUE(icon);
    });
    MessageBox(0, "Short & plain", nullptr, MB_OK | MB_ICONSTOP);
    ScriptedDisplay second;
    // The same measurement for the long text, taken while that box is open.
    second.check([&] { GetWindowRect(GetActiveWindow(), &large); });
    MessageBox(0, longText.c_str(), "Long", MB_OK);
    EXPECT_GT(large.bottom - large.top, small.bottom - small.top) << "wrapped over several lines";
    EXPECT_LE(large.right - large.left, 1024);
}

TEST_F(MessageBoxes, TheOwnerIsDisabledWhileTheBoxRuns) {
    ScriptedDisplay display;
    HWND owner = popup("Owner");
    // The owner's disabled state exists only while MessageBox runs, so it has to be observed from
    // inside. After the call the owner must be enabled and active again.
    display.check([&] {
               EXPECT_FALSE(IsWindowEnabled(owner));
               EXPECT_EQ(GetParent(GetActiveWindow()), owner);
           })
        .answer(IDOK);
    EXPECT_EQ(MessageBox(owner, "Text", "Caption", MB_OK), IDOK);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    DestroyWindow(owner);
}

}  // namespace
