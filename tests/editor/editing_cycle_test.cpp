// editing_cycle_test.cpp - save, the category check, name errors, the save prompt,
// Select, Delete and the mode switch; after each the container is what the user saved.
#include "editor_fixture.h"

namespace editor_test {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;

TEST_F(EditorTest, ADuplicateNameShowsTheNameInTheErrorDialog) {
    parse("Total", "Qty * Price");
    // The steps are queued and run inside open(), which returns once a step has closed the editor.
    // What is checked after open() is therefore the final state of the container.
    screen().then([&] { focus(kFormulaText); })
        .type("Qty + 1")
        .then([&] { setText(kFormulaName, "Total"); })
        .click(Control(kOk))
        .idle()
        .check([&] {
            EXPECT_EQ(caption(), "Formula Information");
            // For a name error the dialog shows the name in place of the formula text, and the
            // selection from 0 to 5 covers all of "Total".
            EXPECT_EQ(text(200), "Total");
            EXPECT_EQ(text(201), "ERR_DUPNAME: Duplicate Formula Name.");
            EXPECT_EQ(selection(200), std::make_pair(0, 5));
        })
        .click(Control(202))
        .check([&] {
            // the editor stays open with the name selected in its field
            EXPECT_EQ(GetFocus(), control(kFormulaName));
            EXPECT_EQ(selection(kFormulaName), std::make_pair(0, 5));
            EXPECT_EQ(text(kFormulaText), "Qty + 1");
        })
        .click(Control(kCancel));
    // The result is 0 because the editor was left with Cancel and nothing was saved.
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(expressions(), (Pairs{{"Total", "Qty * Price"}}));
}

// The error position is given twice, in the dialog and afterwards in the editor, where characters
// 6 to 14 of the text are "Customer".
TEST_F(EditorTest, AParseErrorShowsTheTextAndSelectsTheSpan) {
    screen().then([&] { focus(kFormulaText); })
        .type("Qty * Customer")
        .click(Control(kOk))
        .check([&] { EXPECT_EQ(text(200), "Qty * Customer"); })
        .click(Control(202))
        .check([&] { EXPECT_EQ(selection(kFormulaText), std::make_pair(6, 14)); })
        .click(Control(kCancel));
    EXPECT_EQ(open(), 0);
    EXPECT_TRUE(expressions().empty());
}

TEST_F(EditorTest, ACategoryMismatchAsksAndNoLeavesNothing) {
    offerModes();
    // No comes first, so the Yes round starts from a container that must still be empty. The name
    // Formula1 at the end shows that the refused attempt did not use up the generated name.
    for (int16_t answer : {IDNO, IDYES}) {
        newScreen().then([&] { focus(kFormulaText); })
            .type("Qty AND Price")
            .click(Control(kOk))
            .check([&] {
                EXPECT_EQ(caption(), "Formula Editor Warning");
                EXPECT_EQ(statics(), "Text evaluates as a Range instead of a Formula, save anyway?");
            })
            .answer(answer);
        if (answer == IDNO) {
            screen().check([&] {
                      // This runs while the editor is still open: the refused expression has to be
                      // gone at once, not only when the editor closes.
                      EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(ec), 0);
                      EXPECT_EQ(entries(kFormulas), (Strings{"[ New Formula ]"}));
                  })
                .click(Control(kCancel));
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
    // Both the text and the name are changed, so the refusal has to bring back both.
    screen().then([&] {
              setText(kFormulaText, "Qty AND Price");
              setText(kFormulaName, "Window");
          })
        .click(Control(kOk))
        .answer(IDNO)
        .check([&] { EXPECT_EQ(entries(kFormulas), (Strings{"[ New Formula ]", "Total"})); })
        .click(Control(kCancel));
    EXPECT_EQ(open(total), 0);
    EXPECT_EQ(expressions(), (Pairs{{"Total", "Qty * Price"}}));
    // The handle has to stay the same as well; an expression deleted and parsed again under its
    // old name would not be enough for a caller that holds the handle.
    EXPECT_EQ(ZEFHEXPFROMNAME(ec, "Total"), total);
}

TEST_F(EditorTest, WithoutModesARangeIsSavedAtOnce) {
    // offerModes() is not called, so there is no chosen category to compare with, and the script
    // contains no answer to a warning.
    screen().then([&] { focus(kFormulaText); }).type("Qty AND Price").click(Control(kOk));
    EXPECT_NE(open(), 0);
    EXPECT_EQ(expressions(), (Pairs{{"Formula1", "Qty AND Price"}}));
}

TEST_F(EditorTest, ASimpleFormulaWithAGeneratedNameIsSavedButNotListed) {
    screen().then([&] { focus(kFormulaText); })
        .type("42")
        .clickEntry(Control(kFormulas), "[ New Formula ]")
        .click(Control(kSelect))
        .answer(IDYES)
        .check([&] {
            // The constant is in the container but not in the list. The next suggested name is
            // Formula2, which shows that an unlisted expression still occupies its name.
            EXPECT_EQ(entries(kFormulas), (Strings{"[ New Formula ]"}));
            EXPECT_EQ(text(kFormulaName), "Formula2");
        })
        .click(Control(kCancel));
    open();
    EXPECT_EQ(expressions(), (Pairs{{"Formula1", "42"}}));
}

// The list order follows the container. Changing a name must not move an entry, so Renamed stays
// between Alpha and Gamma, while the new Formula1 goes to the end.
TEST_F(EditorTest, RenamingKeepsTheEntryInPlaceAndANewExpressionIsAppended) {
    parse("Alpha", "Qty + 1");
    HEXP second = parse("Beta", "Qty + 2");
    parse("Gamma", "Qty + 3");
    screen().then([&] {
              focus(kFormulaName);
              // The end of 100 lies beyond the four letters of "Beta", so the whole name is
              // selected and typing replaces it.
              select(kFormulaName, 0, 100);
          })
        .type("Renamed")
        .clickEntry(Control(kFormulas), "[ New Formula ]")
        .click(Control(kSelect))
        .answer(IDYES)  // save the changes first
        .check([&] {
            EXPECT_EQ(entries(kFormulas), (Strings{"[ New Formula ]", "Alpha", "Renamed", "Gamma"}));
            EXPECT_EQ(caption(), "Formula Editor - [ New Formula ]");
        })
        .then([&] { focus(kFormulaText); })
        .type("Price * 2")
        .clickEntry(Control(kFormulas), "Alpha")
        .click(Control(kSelect))
        .answer(IDYES)
        .check([&] {
            // The Select command first saves the new expression and then opens Alpha, so the list
            // already contains Formula1 when the caption changes.
            EXPECT_EQ(entries(kFormulas), (Strings{"[ New Formula ]", "Alpha", "Renamed", "Gamma", "Formula1"}));
            EXPECT_EQ(caption(), "Formula Editor - Alpha");
        })
        .click(Control(kCancel));
    open(second);
    EXPECT_EQ(expressions(),
              (Pairs{{"Alpha", "Qty + 1"}, {"Renamed", "Qty + 2"}, {"Gamma", "Qty + 3"}, {"Formula1", "Price * 2"}}));
}

// The three answers are tried on the same unfinished text "Qty +". Cancel and a failed save both
// have to leave it in the field, because the user's work would otherwise be lost; only No discards
// it.
TEST_F(EditorTest, ThePromptsCancelAndAFailedSaveStopTheSelect) {
    parse("Total", "Qty * Price");
    screen().then([&] { focus(kFormulaText); })
        .type("Qty +")
        .clickEntry(Control(kFormulas), "Total")
        .click(Control(kSelect))
        .answer(IDCANCEL)
        .check([&] { EXPECT_EQ(text(kFormulaText), "Qty +"); })
        .click(Control(kSelect))
        .answer(IDYES)       // the save fails ...
        .click(Control(202))  // ... and shows its error
        .check([&] {
            // The failed save also stops the switch to Total, although the user had answered Yes.
            EXPECT_EQ(caption(), "Formula Editor - [ New Formula ]");
            EXPECT_EQ(text(kFormulaText), "Qty +");
        })
        .click(Control(kSelect))
        .answer(IDNO)
        .check([&] {
            // After No the chosen expression is loaded and the unfinished text is dropped without
            // being parsed, so no error appears.
            EXPECT_EQ(caption(), "Formula Editor - Total");
            EXPECT_EQ(text(kFormulaText), "Qty * Price");
        })
        .click(Control(kCancel));
    open();
    EXPECT_EQ(expressions(), (Pairs{{"Total", "Qty * Price"}}));
}

TEST_F(EditorTest, SelectingARangeSwitchesTheModeWithoutAPrompt) {
    parse("Window", "Qty AND Price");
    // The round without modes comes first because offerModes() changes the state that the later
    // round uses. In both rounds the expression's own category decides the editor, even when no
    // mode buttons are offered.
    for (bool modes : {false, true}) {
        if (modes) offerModes();
        newScreen().clickEntry(Control(kFormulas), "Window")
            .click(Control(kSelect))
            .check([modes] {
                // The script has no answer step between Select and this check: the text was not
                // changed, so there is nothing to ask about.
                EXPECT_EQ(caption(), "Range Editor - Window");
                EXPECT_EQ(entries(kFormulas).at(0), "[ New Range ]");
                EXPECT_EQ(text(kStatusLine), zef::editor::loadText(233));
                if (modes) {
                    EXPECT_TRUE(checked(kRangeMode));
                    EXPECT_EQ(text(kSelect), "&Select Range");
                    EXPECT_EQ(text(kShowText), "S&how Range Text...");
                }
            })
            .click(Control(kCancel));
        open();
    }
}

// Changing the mode discards the current text, so it raises the same prompt as Select once
// something has been typed.
TEST_F(EditorTest, TheModeButtons) {
    offerModes();
    screen().click(Control(kFormulaMode))
        .check([&] {
            EXPECT_TRUE(checked(kFormulaMode));
            EXPECT_EQ(caption(), "Formula Editor - [ New Formula ]");
        })
        .then([&] { focus(kFormulaText); })
        .type("Qty")
        .click(Control(kSetMode))
        .answer(IDCANCEL)
        .check([&] {
            // The click may already have moved the mark to the Set button, so Cancel has to leave
            // the Formula button marked along with the old text.
            EXPECT_TRUE(checked(kFormulaMode));
            EXPECT_FALSE(checked(kSetMode));
            EXPECT_EQ(text(kFormulaText), "Qty");
        })
        .click(Control(kSetMode))
        .answer(IDNO)
        .check([&] {
            EXPECT_EQ(caption(), "Set Editor - [ New Set ]");
            EXPECT_EQ(text(kFormulaText), "Expression, Expression [,Expression...]");
            // The first word of the template, ten letters long, is selected so that the user's
            // typing replaces it.
            EXPECT_EQ(selection(kFormulaText), std::make_pair(0, 10));
            EXPECT_EQ(text(kFormulaName), "Set1");
            EXPECT_EQ(entries(kFormulas).at(0), "[ New Set ]");
        })
        .click(Control(kCancel));
    open();
    // Neither the discarded text nor the template of the new set may reach the container.
    EXPECT_TRUE(expressions().empty());
}

TEST_F(EditorTest, DeleteWithAndWithoutPermission) {
    parse("Keep", "Qty + 1");
    HEXP doomed = parse("Doomed", "Qty + 2");
    // The refused round comes first and leaves Doomed in place, so the second round can open the
    // same handle and delete it.
    for (bool allowed : {false, true}) {
        allowDelete(allowed);
        // Doomed is both the expression being edited and the entry chosen for deletion, which is
        // the case where the editor loses its own subject.
        newScreen().check([&] { EXPECT_EQ(caption(), "Formula Editor - Doomed"); })
            .clickEntry(Control(kFormulas), "Doomed")
            .click(Control(kDelete));
        if (!allowed) {
            screen().check([&] {
                      EXPECT_EQ(caption(), "Formula Delete");
                      EXPECT_EQ(statics(), "Delete Permission Denied.");
                  })
                .answer(IDOK);
        } else {
            screen().check([&] { EXPECT_EQ(statics(), "Are you sure you want to delete selected Formula"); })
                .answer(IDNO)
                .check([&] { EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(ec), 2); })
                .click(Control(kDelete))
                .answer(IDYES)
                .check([&] {
                    // the expression being edited is gone: a new one, without template text
                    EXPECT_EQ(entries(kFormulas), (Strings{"[ New Formula ]", "Keep"}));
                    // No entry is selected after the deletion, which is why the three buttons that
                    // act on a selected entry are disabled below.
                    EXPECT_EQ(currentIndex(kFormulas), -1);
                    EXPECT_EQ(caption(), "Formula Editor - [ New Formula ]");
                    EXPECT_EQ(text(kFormulaText), "");
                    EXPECT_EQ(text(kFormulaName), "Formula1");
                    for (int16_t id : {kDelete, kSelect, kShowText}) EXPECT_FALSE(enabled(id)) << id;
                });
        }
        screen().click(Control(kCancel));
        // The handle is passed to open() before the script deletes its expression; after the
        // second round it must not be used again.
        open(doomed);
    }
    EXPECT_EQ(deleteAsked, 3);  // refused, then asked before the No and before the Yes
    EXPECT_EQ(expressions(), (Pairs{{"Keep", "Qty + 1"}}));
}

}  // namespace
}  // namespace editor_test
