// editing_cycle_test.cpp - save, the category check, name errors, the save prompt,
// Select, Delete and the mode switch; after each the container is what the user saved.
#include "editor_fixture.h"

namespace editor_test {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;

TEST_F(EditorTest, ADuplicateNameShowsTheNameInTheErrorDialog) {
    parse("Total", "Qty * Price");
    screen.then([&] {
        screen.focus(kFormulaText);
        screen.type("Qty + 1");
        SetDlgItemText(screen.top(), kFormulaName, "Total");
        screen.click(kOk);
    });
    screen.then([] {});
    screen.then([&] {
        EXPECT_EQ(screen.caption(), "Formula Information");
        EXPECT_EQ(screen.text(200), "Total");
        EXPECT_EQ(screen.text(201), "ERR_DUPNAME: Duplicate Formula Name.");
        EXPECT_EQ(screen.selection(200), std::make_pair(0, 5));
        screen.click(202);
    });
    screen.then([&] {
        // the editor stays open with the name selected in its field
        EXPECT_EQ(GetFocus(), screen.control(kFormulaName));
        EXPECT_EQ(screen.selection(kFormulaName), std::make_pair(0, 5));
        EXPECT_EQ(screen.text(kFormulaText), "Qty + 1");
        screen.click(kCancel);
    });
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(expressions(), (Pairs{{"Total", "Qty * Price"}}));
}

TEST_F(EditorTest, AParseErrorShowsTheTextAndSelectsTheSpan) {
    screen.then([&] {
        screen.focus(kFormulaText);
        screen.type("Qty * Customer");
        screen.click(kOk);
    });
    screen.then([&] {
        EXPECT_EQ(screen.text(200), "Qty * Customer");
        screen.click(202);
    });
    screen.then([&] {
        EXPECT_EQ(screen.selection(kFormulaText), std::make_pair(6, 14));
        screen.click(kCancel);
    });
    EXPECT_EQ(open(), 0);
    EXPECT_TRUE(expressions().empty());
}

TEST_F(EditorTest, ACategoryMismatchAsksAndNoLeavesNothing) {
    offerModes();
    for (int16_t answer : {IDNO, IDYES}) {
        screen.then([&] {
            screen.focus(kFormulaText);
            screen.type("Qty AND Price");
            screen.click(kOk);
        });
        screen.then([&] {
            EXPECT_EQ(screen.caption(), "Formula Editor Warning");
            EXPECT_EQ(screen.statics(), "Text evaluates as a Range instead of a Formula, save anyway?");
            screen.answer(answer);
        });
        if (answer == IDNO) {
            screen.then([&] {
                EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(ec), 0);
                EXPECT_EQ(screen.entries(kFormulas), (Strings{"[ New Formula ]"}));
                screen.click(kCancel);
            });
            EXPECT_EQ(open(), 0);
        } else {
            EXPECT_NE(open(), 0);
        }
    }
    EXPECT_EQ(expressions(), (Pairs{{"Formula1", "Qty AND Price"}}));
}

TEST_F(EditorTest, RefusingTheCategoryOfAnExistingExpressionKeepsItAsItWas) {
    HEXP total = parse("Total", "Qty * Price");
    offerModes();
    screen.then([&] {
        SetDlgItemText(screen.top(), kFormulaText, "Qty AND Price");
        SetDlgItemText(screen.top(), kFormulaName, "Window");
        screen.click(kOk);
    });
    screen.then([&] { screen.answer(IDNO); });
    screen.then([&] {
        EXPECT_EQ(screen.entries(kFormulas), (Strings{"[ New Formula ]", "Total"}));
        screen.click(kCancel);
    });
    EXPECT_EQ(open(total), 0);
    EXPECT_EQ(expressions(), (Pairs{{"Total", "Qty * Price"}}));
    EXPECT_EQ(ZEFHEXPFROMNAME(ec, "Total"), total);
}

TEST_F(EditorTest, WithoutModesARangeIsSavedAtOnce) {
    screen.then([&] {
        screen.focus(kFormulaText);
        screen.type("Qty AND Price");
        screen.click(kOk);
    });
    EXPECT_NE(open(), 0);
    EXPECT_EQ(expressions(), (Pairs{{"Formula1", "Qty AND Price"}}));
}

TEST_F(EditorTest, RenamingKeepsTheEntryInPlaceAndANewExpressionIsAppended) {
    parse("First", "Qty + 1");
    HEXP second = parse("Second", "Qty + 2");
    parse("Third", "Qty + 3");
    screen.then([&] {
        screen.focus(kFormulaName);
        SendMessage(screen.control(kFormulaName), EM_SETSEL, 0, MAKELPARAM(0, 100));
        screen.type("Renamed");
        screen.clickEntry(kFormulas, "[ New Formula ]");
    });
    screen.then([&] { screen.click(kSelect); });
    screen.then([&] { screen.answer(IDYES); });  // save the changes first
    screen.then([&] {
        EXPECT_EQ(screen.entries(kFormulas), (Strings{"[ New Formula ]", "First", "Renamed", "Third"}));
        EXPECT_EQ(screen.caption(), "Formula Editor - [ New Formula ]");
        screen.focus(kFormulaText);
        screen.type("Price * 2");
        screen.clickEntry(kFormulas, "First");
    });
    screen.then([&] { screen.click(kSelect); });
    screen.then([&] { screen.answer(IDYES); });
    screen.then([&] {
        EXPECT_EQ(screen.entries(kFormulas), (Strings{"[ New Formula ]", "First", "Renamed", "Third", "Formula1"}));
        EXPECT_EQ(screen.caption(), "Formula Editor - First");
        screen.click(kCancel);
    });
    open(second);
    EXPECT_EQ(expressions(),
              (Pairs{{"First", "Qty + 1"}, {"Renamed", "Qty + 2"}, {"Third", "Qty + 3"}, {"Formula1", "Price * 2"}}));
}

TEST_F(EditorTest, ThePromptsCancelAndAFailedSaveStopTheSelect) {
    parse("Total", "Qty * Price");
    screen.then([&] {
        screen.focus(kFormulaText);
        screen.type("Qty +");
        screen.clickEntry(kFormulas, "Total");
    });
    screen.then([&] { screen.click(kSelect); });
    screen.then([&] { screen.answer(IDCANCEL); });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "Qty +");
        screen.click(kSelect);
    });
    screen.then([&] { screen.answer(IDYES); });   // the save fails ...
    screen.then([&] { screen.click(202); });      // ... and shows its error
    screen.then([&] {
        EXPECT_EQ(screen.caption(), "Formula Editor - [ New Formula ]");
        EXPECT_EQ(screen.text(kFormulaText), "Qty +");
        screen.click(kSelect);
    });
    screen.then([&] { screen.answer(IDNO); });
    screen.then([&] {
        EXPECT_EQ(screen.caption(), "Formula Editor - Total");
        EXPECT_EQ(screen.text(kFormulaText), "Qty * Price");
        screen.click(kCancel);
    });
    open();
    EXPECT_EQ(expressions(), (Pairs{{"Total", "Qty * Price"}}));
}

TEST_F(EditorTest, SelectingARangeSwitchesTheModeWithoutAPrompt) {
    parse("Window", "Qty AND Price");
    for (bool modes : {false, true}) {
        if (modes) offerModes();
        screen.then([&] { screen.clickEntry(kFormulas, "Window"); });
        screen.then([&] { screen.click(kSelect); });
        screen.then([&] {
            EXPECT_EQ(screen.caption(), "Range Editor - Window");
            EXPECT_EQ(screen.entries(kFormulas).at(0), "[ New Range ]");
            EXPECT_EQ(screen.text(kStatusLine), zef::editor::loadText(233));
            if (modes) {
                EXPECT_TRUE(IsDlgButtonChecked(screen.top(), kRangeMode));
                EXPECT_EQ(screen.text(kSelect), "&Select Range");
                EXPECT_EQ(screen.text(kShowText), "S&how Range Text...");
            }
            screen.click(kCancel);
        });
        open();
    }
}

TEST_F(EditorTest, TheModeButtons) {
    offerModes();
    screen.then([&] { screen.click(kFormulaMode); });
    screen.then([&] {
        EXPECT_TRUE(IsDlgButtonChecked(screen.top(), kFormulaMode));
        EXPECT_EQ(screen.caption(), "Formula Editor - [ New Formula ]");
        screen.focus(kFormulaText);
        screen.type("Qty");
        screen.click(kSetMode);
    });
    screen.then([&] { screen.answer(IDCANCEL); });
    screen.then([&] {
        EXPECT_TRUE(IsDlgButtonChecked(screen.top(), kFormulaMode));
        EXPECT_FALSE(IsDlgButtonChecked(screen.top(), kSetMode));
        EXPECT_EQ(screen.text(kFormulaText), "Qty");
        screen.click(kSetMode);
    });
    screen.then([&] { screen.answer(IDNO); });
    screen.then([&] {
        EXPECT_EQ(screen.caption(), "Set Editor - [ New Set ]");
        EXPECT_EQ(screen.text(kFormulaText), "Expression, Expression [,Expression...]");
        EXPECT_EQ(screen.selection(kFormulaText), std::make_pair(0, 10));
        EXPECT_EQ(screen.text(kFormulaName), "Set1");
        EXPECT_EQ(screen.entries(kFormulas).at(0), "[ New Set ]");
        screen.click(kCancel);
    });
    open();
    EXPECT_TRUE(expressions().empty());
}

TEST_F(EditorTest, DeleteWithAndWithoutPermission) {
    parse("Keep", "Qty + 1");
    HEXP doomed = parse("Doomed", "Qty + 2");
    for (bool allowed : {false, true}) {
        allowDelete(allowed);
        screen.then([&] {
            EXPECT_EQ(screen.caption(), "Formula Editor - Doomed");
            screen.clickEntry(kFormulas, "Doomed");
        });
        screen.then([&] { screen.click(kDelete); });
        if (!allowed) {
            screen.then([&] {
                EXPECT_EQ(screen.caption(), "Formula Delete");
                EXPECT_EQ(screen.statics(), "Delete Permission Denied.");
                screen.answer(IDOK);
            });
        } else {
            screen.then([&] {
                EXPECT_EQ(screen.statics(), "Are you sure you want to delete selected Formula");
                screen.answer(IDNO);
            });
            screen.then([&] {
                EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(ec), 2);
                screen.click(kDelete);
            });
            screen.then([&] { screen.answer(IDYES); });
            screen.then([&] {
                // the expression being edited is gone: a new one, without template text
                EXPECT_EQ(screen.entries(kFormulas), (Strings{"[ New Formula ]", "Keep"}));
                EXPECT_EQ(screen.currentIndex(kFormulas), -1);
                EXPECT_EQ(screen.caption(), "Formula Editor - [ New Formula ]");
                EXPECT_EQ(screen.text(kFormulaText), "");
                EXPECT_EQ(screen.text(kFormulaName), "Formula1");
                for (int16_t id : {kDelete, kSelect, kShowText}) EXPECT_FALSE(screen.enabled(id)) << id;
            });
        }
        screen.then([&] { screen.click(kCancel); });
        open(doomed);
    }
    EXPECT_EQ(deleteAsked, 2);
    EXPECT_EQ(expressions(), (Pairs{{"Keep", "Qty + 1"}}));
}

}  // namespace
}  // namespace editor_test
