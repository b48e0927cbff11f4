// editor_dialog_test.cpp - the Formula Editor dialog: opening in each mode and
// presentation, the fifth operator, the text limits, the enabling rules, help and the
// editor's answer when no dialog can be made.
#include <algorithm>

#include "common/library.h"
#include "editor_fixture.h"

namespace editor_test {
namespace {

TEST_F(EditorTest, OpensInTheModeOfTheType) {
    offerModes();
    struct Case {
        int16_t type;
        const char* caption;
        const char* text;
        const char* entry0;
    } cases[] = {
        {0, "Formula Editor - [ New Formula ]", "", "[ New Formula ]"},
        {1, "Set Editor - [ New Set ]", "Expression, Expression [,Expression...]", "[ New Set ]"},
        {2, "Range Editor - [ New Range ]", "Expression AND Expression", "[ New Range ]"},
        {3, "Formula Editor - [ New Formula ]", "", "[ New Formula ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        screen.then([&] {
            EXPECT_EQ(screen.caption(), c.caption);
            EXPECT_EQ(screen.text(kFormulaText), c.text);
            EXPECT_EQ(screen.entries(kFormulas).at(0), c.entry0);
            EXPECT_EQ(screen.currentIndex(kFormulas), 0);
            EXPECT_EQ(screen.selection(kFormulaText), std::make_pair(0, c.text[0] ? 10 : 0));
            int16_t checked = c.type == 1 ? kSetMode : c.type == 2 ? kRangeMode : kFormulaMode;
            EXPECT_TRUE(IsDlgButtonChecked(screen.top(), checked));
            screen.click(kCancel);
        });
        EXPECT_EQ(openOfType(c.type), 0);
    }
}

TEST_F(EditorTest, WithModesTheFormulasListMovesBelowTheModeButtons) {
    offerModes();
    screen.then([&] {
        for (int16_t id : {kModeLabel, kFormulaMode, kRangeMode, kSetMode, kValues}) EXPECT_TRUE(screen.visible(id)) << id;
        EXPECT_FALSE(screen.enabled(kValues));
        EXPECT_FALSE(screen.visible(kApplyChanges));
        RECT button{}, label{}, list{}, client{};
        GetWindowRect(screen.control(kFormulaMode), &button);
        GetWindowRect(screen.control(kFormulasLabel), &label);
        GetWindowRect(screen.control(kFormulas), &list);
        GetClientRect(screen.control(kFormulas), &client);
        EXPECT_GT(label.top, button.bottom);
        EXPECT_GT(list.top, label.top);
        int itemHeight = int(SendMessage(screen.control(kFormulas), LB_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(itemHeight, 0);
        EXPECT_EQ((list.bottom - list.top) % itemHeight, 0);
        EXPECT_EQ(screen.text(kStatusLine), zef::editor::loadText(232));
        screen.click(kCancel);
    });
    open();
}

TEST_F(EditorTest, WithoutModesTheModeButtonsAndValuesAreHidden) {
    screen.then([&] {
        for (int16_t id : {kModeLabel, kFormulaMode, kRangeMode, kSetMode, kValues, kApplyChanges}) {
            EXPECT_FALSE(screen.visible(id)) << id;
        }
        RECT label{}, list{};
        GetWindowRect(screen.control(kFormulasLabel), &label);
        GetWindowRect(screen.control(kFormulas), &list);
        RECT expected{106, 57, 195, 142};
        MapDialogRect(screen.top(), &expected);
        POINT origin{0, 0};
        ClientToScreen(screen.top(), &origin);
        EXPECT_EQ(list.top - origin.y, expected.top);
        screen.click(kCancel);
    });
    open();
}

TEST_F(EditorTest, OpensOnTheGivenExpression) {
    HEXP total = parse("Total", "Qty * Price");
    parse("Twice", "Total() * 2");
    screen.then([&] {
        EXPECT_EQ(screen.caption(), "Formula Editor - Total");
        EXPECT_EQ(screen.text(kFormulaText), "Qty * Price");
        EXPECT_EQ(screen.text(kFormulaName), "Total");
        // Total is used by Twice: its name cannot change and it cannot be deleted
        EXPECT_FALSE(screen.enabled(kFormulaName));
        EXPECT_FALSE(screen.enabled(kNameLabel));
        EXPECT_EQ(screen.currentIndex(kFormulas), 1);
        EXPECT_TRUE(screen.enabled(kShowText));
        EXPECT_FALSE(screen.enabled(kDelete));
        screen.click(kCancel);
    });
    allowDelete(true);
    EXPECT_EQ(open(total), 0);
}

TEST_F(EditorTest, AnExpressionTheContainerDoesNotHoldOpensAsNew) {
    HEXP gone = parse("Gone", "Qty + 1");
    ZEFDESTROYEXP(ec, gone);
    screen.then([&] {
        EXPECT_EQ(screen.caption(), "Formula Editor - [ New Formula ]");
        EXPECT_EQ(screen.text(kFormulaText), "");
        screen.click(kCancel);
    });
    EXPECT_EQ(open(gone), 0);
}

TEST(EditorFifthOperator, FollowsTheConcatenationAndPercentFlags) {
    struct Case {
        uint16_t flags;
        bool shown;
        const char* label;
        const char* inserted;
    } cases[] = {
        {0, true, "||", " || "},
        {ZEF_FLAG_PERCENT, true, "||", " || "},
        {ZEF_FLAG_NOCONCAT | ZEF_FLAG_PERCENT, true, "%", " % "},
        {ZEF_FLAG_NOCONCAT, false, "||", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Leftovers before = leftovers();
        EC ec = ZEFCREATEEC(0, nullptr, nullptr, c.flags);
        Session screen;
        screen.then([&] {
            EXPECT_EQ(screen.visible(kFifthOperator), c.shown);
            EXPECT_EQ(screen.text(kFifthOperator), c.label);
            RECT box{}, button{};
            GetWindowRect(screen.control(kOperatorsBox), &box);
            GetWindowRect(screen.control(kFifthOperator), &button);
            if (c.shown) {
                EXPECT_GE(box.bottom, button.bottom);
                screen.click(kFifthOperator);
            }
        });
        screen.then([&] {
            EXPECT_EQ(screen.text(kFormulaText), c.inserted);
            screen.click(kCancel);
        });
        ZEFBUILDEXPRESSION(0, ec, 0, 0);
        ZEFDESTROYEC(ec);
        expectNothingLeft(before);
    }
}

TEST_F(EditorTest, TheTextLimitBoundsTypingOnly) {
    HEXP longer = parse("Longer", "Qty + Price + 100");
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "Qty + Price + 100");
        screen.focus(kFormulaText);
        SendMessage(screen.control(kFormulaText), EM_SETSEL, 0, MAKELPARAM(0, 100));
        screen.type("1234567");
    });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "12345");
        screen.doubleClickEntry(kDataItems, "Customer");
    });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "12345Customer");
        screen.focus(kFormulaName);
        screen.type(std::string(70, 'n'));
    });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaName).size(), 64u);
        screen.click(kCancel);
    });
    open(longer, 5);
}

TEST_F(EditorTest, OkNeedsBothTextAndName) {
    screen.then([&] {
        EXPECT_FALSE(screen.enabled(kOk));
        screen.focus(kFormulaText);
        screen.type("Qty");
    });
    screen.then([&] {
        EXPECT_TRUE(screen.enabled(kOk));
        SetDlgItemText(screen.top(), kFormulaName, "");
    });
    screen.then([&] {
        EXPECT_FALSE(screen.enabled(kOk));
        screen.click(kCancel);
    });
    open();
}

TEST_F(EditorTest, DeleteIsEnabledOnlyForADeletableSelectedExpression) {
    parse("Total", "Qty * Price");
    parse("Twice", "Total() * 2");
    allowDelete(true);
    struct Case {
        const char* entry;
        bool enabled;
    } cases[] = {{"[ New Formula ]", false}, {"Total", false}, {"Twice", true}};
    screen.then([&] {
        EXPECT_FALSE(screen.enabled(kDelete));  // entry 0 at start
    });
    for (const Case& c : cases) {
        screen.then([&] { screen.clickEntry(kFormulas, c.entry); });
        screen.then([&] { EXPECT_EQ(screen.enabled(kDelete), c.enabled) << c.entry; });
    }
    screen.then([&] { screen.click(kCancel); });
    open();
}

TEST_F(EditorTest, DeleteStaysDisabledWithoutThePermissionCallback) {
    parse("Twice", "Qty * 2");
    screen.then([&] { screen.clickEntry(kFormulas, "Twice"); });
    screen.then([&] {
        EXPECT_FALSE(screen.enabled(kDelete));
        EXPECT_TRUE(screen.enabled(kSelect));
        EXPECT_TRUE(screen.enabled(kShowText));
        screen.click(kCancel);
    });
    open();
}

TEST_F(EditorTest, HelpAsksForTheSelectedFunctionOrTheEditorsContext) {
    screen.then([&] { screen.clickEntry(kFunctions, "StrLeft"); });
    screen.then([&] { screen.key(VK_F1); });
    screen.then([&] {
        screen.focus(kFormulaText);
        screen.key(VK_F1);
    });
    screen.then([&] { screen.click(kCancel); });
    open();
    offerModes();
    screen.then([&] { screen.key(VK_F1); });
    screen.then([&] { screen.click(kCancel); });
    open();
    const auto& requests = screen.helpRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].command, HELP_KEY);
    EXPECT_EQ(requests[0].keyword, "StrLeft");
    EXPECT_EQ(requests[1].command, HELP_CONTEXT);
    EXPECT_EQ(requests[1].context, 400u);
    EXPECT_EQ(requests[2].context, 401u);
}

TEST_F(EditorTest, CancelKeepsWhatWasSaved) {
    allowDelete(true);
    parse("Old", "Qty + 1");
    offerModes();
    screen.then([&] {
        screen.focus(kFormulaText);
        screen.type("Price * 3");
        screen.click(kRangeMode);  // unsaved changes: the save prompt
    });
    screen.then([&] { screen.answer(IDYES); });
    screen.then([&] {
        EXPECT_EQ(screen.caption(), "Range Editor - [ New Range ]");
        screen.clickEntry(kFormulas, "Old");
    });
    screen.then([&] { screen.click(kDelete); });
    screen.then([&] { screen.answer(IDYES); });
    screen.then([&] { screen.click(kCancel); });
    EXPECT_EQ(open(), 0);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(expressions(), (Pairs{{"Formula1", "Price * 3"}}));
}

TEST(EditorWithoutScreen, ShowsError131AndAnswersNoExpression) {
    Leftovers before = leftovers();
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    zef::errorRecord() = {};
    EXPECT_EQ(ZEFBUILDEXPRESSION(0, ec, 0, 0), 0);
    EXPECT_EQ(zef::errorRecord().code, 131);
    EXPECT_EQ(ZEFBUILDEXPRESSIONOFTYPE(0, ec, 0, 0, 1, "Qty"), 0);
    EXPECT_EQ(zef::errorRecord().code, 131);
    ZEFDESTROYEC(ec);
    expectNothingLeft(before);
}

}  // namespace
}  // namespace editor_test
