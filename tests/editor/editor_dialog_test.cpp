// editor_dialog_test.cpp - the Formula Editor dialog: opening in each mode and
// presentation, the fifth operator, the text limits, the enabling rules, help and the
// editor's answer when no dialog can be made.
#include <algorithm>

#include "common/library.h"
#include "editor_fixture.h"

namespace editor_test {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Drives the Formula Editor through scripted screens and checks its controls, its answer and what
// the container holds afterwards. In the fixture tests the steps are queued first and run while
// the later open call has the dialog up, so the scripts end by closing it. Results that outlast
// the dialog are checked after that call. A test that opens the editor again takes a new screen
// for the next script. Tests that need other container flags, no container or no screen stand
// outside the fixture and compare the counts of live objects before and after.
TEST_F(EditorTest, OpensInTheModeOfTheType) {
    offerModes();
    // Type 3 names none of the three modes and falls back to the formula editor, the same as type
    // 0.
    struct Case {
        int16_t type;
        const char* caption;
        const char* text;
        const char* entry0;
        int16_t checkedButton;
    } cases[] = {
        {0, "Formula Editor - [ New Formula ]", "", "[ New Formula ]", kFormulaMode},
        {1, "Set Editor - [ New Set ]", "Expression, Expression [,Expression...]", "[ New Set ]", kSetMode},
        {2, "Range Editor - [ New Range ]", "Expression AND Expression", "[ New Range ]", kRangeMode},
        {3, "Formula Editor - [ New Formula ]", "", "[ New Formula ]", kFormulaMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        newScreen().check([&] {
            EXPECT_EQ(caption(), c.caption);
            EXPECT_EQ(text(kFormulaText), c.text);
            EXPECT_EQ(entries(kFormulas).at(0), c.entry0);
            EXPECT_EQ(currentIndex(kFormulas), 0);
            // A new set or range opens with its first placeholder selected: "Expression" has 10
            // characters, so the selection runs from 0 to 10. A formula has no text and the caret
            // stands at 0.
            EXPECT_EQ(selection(kFormulaText), std::make_pair(0, c.text[0] ? 10 : 0));
            EXPECT_TRUE(checked(c.checkedButton));
        });
        screen().click(Control(kCancel));
        EXPECT_EQ(openOfType(c.type), 0);
    }
}

// The fixture's list-values callback is what brings the modes. The Values button shows with them
// but starts disabled, and Apply Changes stays hidden.
TEST_F(EditorTest, WithModesTheFormulasListMovesBelowTheModeButtons) {
    offerModes();
    screen().check([&] {
        for (int16_t id : {kModeLabel, kFormulaMode, kRangeMode, kSetMode, kValues}) EXPECT_TRUE(visible(id)) << id;
        EXPECT_FALSE(enabled(kValues));
        EXPECT_FALSE(visible(kApplyChanges));
        RECT button{}, label{}, list{};
        GetWindowRect(control(kFormulaMode), &button);
        GetWindowRect(control(kFormulasLabel), &label);
        GetWindowRect(control(kFormulas), &list);
        EXPECT_GT(label.top, button.bottom);
        EXPECT_GT(list.top, label.top);
        // The list is moved and resized in this layout, so its height is checked against the item
        // height: a remainder would mean a partly cut last entry.
        int itemHeight = int(SendMessage(control(kFormulas), LB_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(itemHeight, 0);
        EXPECT_EQ((list.bottom - list.top) % itemHeight, 0);
        EXPECT_EQ(text(kStatusLine), zef::editor::loadText(232));
    });
    screen().click(Control(kCancel));
    open();
}

// Without the list-values callback the formulas list keeps its place from the dialog template, and
// the mode controls leave no visible trace.
TEST_F(EditorTest, WithoutModesTheModeButtonsAndValuesAreHidden) {
    screen().check([&] {
        for (int16_t id : {kModeLabel, kFormulaMode, kRangeMode, kSetMode, kValues, kApplyChanges}) {
            EXPECT_FALSE(visible(id)) << id;
        }
        RECT list{};
        GetWindowRect(control(kFormulas), &list);
        // The rectangle is in dialog units. MapDialogRect turns it into client pixels, while
        // GetWindowRect answers in screen pixels, so the client origin is subtracted before the
        // tops are compared.
        RECT expected{106, 57, 195, 142};
        MapDialogRect(active(), &expected);
        POINT origin{0, 0};
        ClientToScreen(active(), &origin);
        EXPECT_EQ(list.top - origin.y, expected.top);
    });
    screen().click(Control(kCancel));
    open();
}

// Opening with a handle loads that expression's text and name and selects its entry. Cancel still
// answers 0, not the handle passed in.
TEST_F(EditorTest, OpensOnTheGivenExpression) {
    HEXP total = parse("Total", "Qty * Price");
    // The call to Total() makes Twice depend on it. Without this second formula the checks for a
    // locked name and a disabled Delete would have no ground, since deletion is otherwise allowed
    // here.
    parse("Twice", "Total() * 2");
    allowDelete(true);
    screen().check([&] {
        EXPECT_EQ(caption(), "Formula Editor - Total");
        EXPECT_EQ(text(kFormulaText), "Qty * Price");
        EXPECT_EQ(text(kFormulaName), "Total");
        // Total is used by Twice: its name cannot change and it cannot be deleted
        EXPECT_FALSE(enabled(kFormulaName));
        EXPECT_FALSE(enabled(kNameLabel));
        // Entry 0 is "[ New Formula ]", so the first parsed formula stands at index 1.
        EXPECT_EQ(currentIndex(kFormulas), 1);
        EXPECT_TRUE(enabled(kShowText));
        EXPECT_FALSE(enabled(kDelete));
    });
    screen().click(Control(kCancel));
    EXPECT_EQ(open(total), 0);
}

// A handle that was valid once but whose expression has been destroyed is treated like no handle:
// the editor starts empty instead of failing.
TEST_F(EditorTest, AnExpressionTheContainerDoesNotHoldOpensAsNew) {
    HEXP gone = parse("Gone", "Qty + 1");
    ZEFDESTROYEXP(ec, gone);
    screen().check([&] {
        EXPECT_EQ(caption(), "Formula Editor - [ New Formula ]");
        EXPECT_EQ(text(kFormulaText), "");
    });
    screen().click(Control(kCancel));
    EXPECT_EQ(open(gone), 0);
}

// The flags are fixed when a container is created, so each case makes and destroys its own instead
// of using the fixture's. Concatenation takes precedence: with the percent flag alone the button
// is still "||", and "%" appears when concatenation is switched off as well.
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
        {
            // The inner block ends the display before the objects are counted, so that its own
            // windows are not taken for leftovers.
            test_support::ScriptedDisplay display;
            display.check([&] {
                EXPECT_EQ(visible(kFifthOperator), c.shown);
                EXPECT_EQ(text(kFifthOperator), c.label);
                RECT box{}, button{};
                GetWindowRect(control(kOperatorsBox), &box);
                GetWindowRect(control(kFifthOperator), &button);
                // Both sides are truth values. A shown button must lie within the operators box
                // down to its bottom edge, and for a hidden one the box must end higher, so that
                // no empty space is left.
                EXPECT_EQ(box.bottom >= button.bottom, c.shown);
            });
            // A hidden button cannot be clicked, so that case goes on with the empty text it
            // expects.
            if (c.shown) display.click(Control(kFifthOperator));
            display.check([&] { EXPECT_EQ(text(kFormulaText), c.inserted); }).click(Control(kCancel));
            ZEFBUILDEXPRESSION(0, ec, 0, 0);
        }
        ZEFDESTROYEC(ec);
        expectNothingLeft(before);
    }
}

// The limit of 5 stops typed characters, but neither the 17 characters loaded at opening nor text
// inserted from a list. The name has its own limit of 64.
TEST_F(EditorTest, TheTextLimitBoundsTypingOnly) {
    HEXP longer = parse("Longer", "Qty + Price + 100");
    screen().check([&] { EXPECT_EQ(text(kFormulaText), "Qty + Price + 100"); })
        .then([&] {
            focus(kFormulaText);
            // The end lies past the 17 characters, so the whole text is selected. The seven typed
            // characters replace it and the last two are refused, leaving "12345".
            select(kFormulaText, 0, 100);
        })
        .type("1234567")
        .check([&] { EXPECT_EQ(text(kFormulaText), "12345"); })
        .doubleClickEntry(Control(kDataItems), "Customer")
        .check([&] { EXPECT_EQ(text(kFormulaText), "12345Customer"); })
        .then([&] { focus(kFormulaName); })
        .type(std::string(70, 'n'))
        .check([&] { EXPECT_EQ(text(kFormulaName).size(), 64u); })
        .click(Control(kCancel));
    open(longer, 5);
}

// The name field needs no typing at first because a new formula is given a name; OK therefore
// waits for the text alone until the test empties the name.
TEST_F(EditorTest, OkNeedsBothTextAndName) {
    screen().check([&] { EXPECT_FALSE(enabled(kOk)); })
        .then([&] { focus(kFormulaText); })
        .type("Qty")
        .check([&] { EXPECT_TRUE(enabled(kOk)); })
        .then([&] { setText(kFormulaName, ""); })
        .check([&] { EXPECT_FALSE(enabled(kOk)); })
        .click(Control(kCancel));
    open();
}

// Permission from the host is not enough. Twice can go because nothing uses it, Total is held by
// Twice, and the new entry stands for no expression at all.
TEST_F(EditorTest, DeleteIsEnabledOnlyForADeletableSelectedExpression) {
    parse("Total", "Qty * Price");
    parse("Twice", "Total() * 2");
    allowDelete(true);
    screen().check([&] { EXPECT_FALSE(enabled(kDelete)); });  // entry 0 at start
    struct Case {
        const char* entry;
        bool deletable;
    };
    static const Case cases[] = {{"Twice", true}, {"Total", false}, {"[ New Formula ]", false}};
    // The checks run inside open(), after this loop has ended. They hold references into the
    // array, which is still alive then; a loop variable taken by value would be gone.
    for (const Case& c : cases) {
        screen().clickEntry(Control(kFormulas), c.entry).check([&c] { EXPECT_EQ(enabled(kDelete), c.deletable) << c.entry; });
    }
    screen().click(Control(kCancel));
    open();
}

// The fixture's deleteAllowed is true from the start, but it counts for nothing until allowDelete
// registers the callback. The other buttons show that the entry really was selected.
TEST_F(EditorTest, DeleteStaysDisabledWithoutThePermissionCallback) {
    parse("Twice", "Qty * 2");
    screen().clickEntry(Control(kFormulas), "Twice")
        .check([&] {
            EXPECT_FALSE(enabled(kDelete));
            EXPECT_TRUE(enabled(kSelect));
            EXPECT_TRUE(enabled(kShowText));
        })
        .click(Control(kCancel));
    open();
}

// With a function selected and its list in focus, F1 asks by keyword. From the formula text it
// asks by context number, which is 400 without the modes and 401 with them.
TEST_F(EditorTest, HelpAsksForTheSelectedFunctionOrTheEditorsContext) {
    screen().then([] { scrollTo(kFunctions, "StrLeft"); }).clickEntry(Control(kFunctions), "StrLeft")
        .press(VK_F1)
        .then([&] { focus(kFormulaText); })
        .press(VK_F1)
        .click(Control(kCancel));
    open();
    // The requests are copied before newScreen() is called, because the second opening is scripted
    // on another screen.
    std::vector<test_support::HelpRequest> requests = screen().helpRequests();
    offerModes();
    newScreen().press(VK_F1).click(Control(kCancel));
    open();
    requests.insert(requests.end(), screen().helpRequests().begin(), screen().helpRequests().end());
    // Two requests come from the first opening and one from the second, so closing the dialog adds
    // no quit request here, unlike under the host program.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].command, HELP_KEY);
    EXPECT_EQ(requests[0].keyword, "StrLeft");
    EXPECT_EQ(requests[1].command, HELP_CONTEXT);
    EXPECT_EQ(requests[1].data, 400u);
    EXPECT_EQ(requests[2].data, 401u);
}

// Cancel drops just the current edit. The save confirmed at the change of mode and the confirmed
// deletion have already reached the container and are not rolled back.
TEST_F(EditorTest, CancelKeepsWhatWasSaved) {
    allowDelete(true);
    parse("Old", "Qty + 1");
    offerModes();
    screen().then([&] { focus(kFormulaText); })
        .type("Price * 3")
        .click(Control(kRangeMode))  // unsaved changes: the save prompt
        .answer(IDYES)
        .check([&] { EXPECT_EQ(caption(), "Range Editor - [ New Range ]"); })
        .clickEntry(Control(kFormulas), "Old")
        .click(Control(kDelete))
        .answer(IDYES)
        .click(Control(kCancel));
    EXPECT_EQ(open(), 0);
    // The typed formula was saved under the generated name Formula1, and Old is gone although the
    // session ended with Cancel.
    EXPECT_EQ(expressions(), (Pairs{{"Formula1", "Price * 3"}}));
}

// A zero container is refused before the dialog loop starts, which the idle count of 0 proves: no
// scripted step was ever asked for.
TEST(EditorWithoutContainer, EndsAtOnceWithNoExpression) {
    Leftovers before = leftovers();
    {
        test_support::ScriptedDisplay display;
        EXPECT_EQ(ZEFBUILDEXPRESSION(0, 0, 0, 0), 0);
        EXPECT_EQ(display.idleCalls(), 0u);
    }
    expectNothingLeft(before);
}

// No display is installed in this test, so the dialog cannot be made. Both entry points must
// report that through the error record and answer 0.
TEST(EditorWithoutScreen, ShowsError131AndAnswersNoExpression) {
    Leftovers before = leftovers();
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    // The record is shared by the whole program, so it is cleared first; otherwise an error left
    // by an earlier test could pass for this one.
    zef::errorRecord() = {};
    EXPECT_EQ(ZEFBUILDEXPRESSION(0, ec, 0, 0), 0);
    EXPECT_EQ(zef::errorRecord().code, 131);
    EXPECT_EQ(ZEFBUILDEXPRESSIONOFTYPE(0, ec, 0, 0, 1, "Qty"), 0);
    EXPECT_EQ(zef::errorRecord().code, 131);
    ZEFDESTROYEC(ec);
    expectNothingLeft(before);
}

// Runs only as the program ARGUS20.EXE (CTest runs a copy of the tests under that name):
// the host then gets the system help on ARGUS21.HLP in its help path, and the editor tells
// the help to quit when it closes.
TEST_F(EditorTest, TheHostProgramGetsTheSystemHelpOnItsHelpFile) {
    HINSTANCE host = GetModuleHandle(nullptr);
    char path[4096] = {};
    GetModuleFileName(host, path, sizeof path);
    std::string program = path;
    // If the path has no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // path is compared as the program name.
    if (program.substr(program.find_last_of('/') + 1) != "ARGUS20.EXE") GTEST_SKIP() << "runs as ARGUS20.EXE";
    // A separator is added where the path lacks one, in the style the path already uses. An empty
    // path gives the bare file name with no separator in front.
    struct Case {
        const char* helpPath;
        const char* file;
    } cases[] = {
        {"/opt/argus/help", "/opt/argus/help/ARGUS21.HLP"},
        {"/opt/argus/help/", "/opt/argus/help/ARGUS21.HLP"},
        {"C:\\ARGUS", "C:\\ARGUS\\ARGUS21.HLP"},
        {"C:\\ARGUS\\", "C:\\ARGUS\\ARGUS21.HLP"},
        {"", "ARGUS21.HLP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.helpPath);
        // The help path belongs to the container and is set anew in each pass, replacing the one
        // before, so one container serves all the cases.
        ZEFSETHELPPATH(ec, c.helpPath, host);
        newScreen().press(VK_F1).click(Control(kCancel));
        open();
        const auto& requests = screen().helpRequests();
        // One request comes from F1 and the second from closing the editor, which must come last.
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].file, c.file);
        EXPECT_EQ(requests[0].command, HELP_CONTEXT);
        EXPECT_EQ(requests[0].data, 400u);
        EXPECT_EQ(requests[1].command, HELP_QUIT);
    }
}

}  // namespace
}  // namespace editor_test
