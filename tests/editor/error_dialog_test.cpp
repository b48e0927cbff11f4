// error_dialog_test.cpp - ZEFERRORDISPLAY: the message of the code under the formula text,
// the offending span selected once the dialog has painted, a text that cannot be changed,
// help by keyword, and no dialog without a screen.
#include "common/library.h"
#include "editor_view.h"

namespace editor_test {
namespace {

constexpr int16_t kText = 200;
constexpr int16_t kMessage = 201;
constexpr int16_t kOkButton = 202;

using ErrorDialogTest = ScreenTest;

struct SpanCase {
    const char* text;
    ZEFERROR error;
    const char* message;
    std::pair<int, int> selection;
};

TEST_F(ErrorDialogTest, ShowsTheMessageAndSelectsTheSpanAfterTheFirstPaint) {
    const SpanCase cases[] = {
        {"Qty * Price + Customer", {115, 14, 8}, "ERR_TYPESTR: Literal or function must be String data type.", {14, 22}},
        // an operator at the end: the span starts at the end of the text
        {"Qty +", {109, 5, 1}, "ERR_SYNTAX: Incomplete or invalid formula", {5, 5}},
        // a span beyond the end selects up to the end
        {"Qty * 2", {102, 4, 50}, "ERR_VAR: Unknown input item.", {4, 7}},
        // codes without a message show an empty one
        {"Qty", {0, 0, 3}, "", {0, 3}},
        {"Qty", {999, 1, 1}, "", {1, 2}},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.text);
        newScreen().idle().check([&] {
            EXPECT_EQ(caption(), "Formula Information");
            EXPECT_EQ(text(kText), c.text);
            EXPECT_EQ(text(kMessage), c.message);
            EXPECT_EQ(selection(kText), c.selection);
            EXPECT_EQ(GetFocus(), control(kText));
        });
        screen().click(Control(kOkButton));
        EXPECT_EQ(ZEFERRORDISPLAY(0, c.text, &c.error), 1);
        EXPECT_EQ(zef::errorRecord().code, c.error.code);
    }
}

TEST_F(ErrorDialogTest, TypingClickingAndDraggingChangeNeitherTextNorSelection) {
    ZEFERROR error{109, 2, 3};
    screen().idle()
        .type("xyz")
        .press(VK_DELETE)
        .press(VK_LEFT, MK_SHIFT)
        .click(Control(kText))
        .check([&] {
            EXPECT_EQ(text(kText), "a + bcd");
            EXPECT_EQ(selection(kText), std::make_pair(2, 5));
        })
        .press(VK_ESCAPE);
    EXPECT_EQ(ZEFERRORDISPLAY(0, "a + bcd", &error), 1);
}

TEST_F(ErrorDialogTest, HelpAsksForTheKeywordOfErrorMessages) {
    ZEFERROR error{109, 0, 1};
    screen().press(VK_F1).click(Control(kOkButton));
    ZEFERRORDISPLAY(0, "+", &error);
    ASSERT_EQ(screen().helpRequests().size(), 1u);
    EXPECT_EQ(screen().helpRequests()[0].command, HELP_KEY);
    EXPECT_EQ(screen().helpRequests()[0].keyword, "Error messages");
}

TEST(ErrorDialogWithoutScreen, IsNotCreatedAndAnswersMinusOne) {
    ZEFERROR error{109, 0, 1};
    EXPECT_EQ(ZEFERRORDISPLAY(0, "+", &error), -1);
    EXPECT_EQ(zef::errorRecord().code, 109);
}

}  // namespace
}  // namespace editor_test
