// editor_lists_test.cpp - the editor's lists and what their entries insert: the filling
// of the three lists, function templates (every shape of parameter list), the
// placeholders that insertions replace one after the other, "(...)", the space key, the
// status line and the marks drawn before the entries of the formulas list.
#include <strings.h>

#include <algorithm>
#include <climits>

#include "editor_fixture.h"

namespace editor_test {
namespace {

using Strings = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Checks what the editor's lists show and how a chosen entry changes the formula text. Steps are
// queued on the screen and run once the dialog is opened; several tests then read the container to
// see what OK stored. Most insertion checks compare both the text and the selection, because the
// selection decides what the next insertion replaces. After an insertion the editor selects the
// next placeholder word it finds, or leaves the caret behind the new text when there is none.
TEST_F(EditorTest, ListsHoldTheItemsFunctionsAndListedExpressions) {
    parse("Total", "Qty * Price");
    parse("", "42");           // a simple formula with a generated name: not listed
    parse("Answer", "42");     // named by the user: listed
    parse("Formula7", "Qty");  // simple input with a generated name: not listed
    screen().check([&] {
        // Data items and keyword items share this list in alphabetical order. Bucket, which the
        // fixture adds as a keyword of type 300, does not appear.
        EXPECT_EQ(entries(kDataItems), (Strings{"Customer", "Ordered", "Price", "Qty", "Units"}));
        Strings functions = entries(kFunctions);
        // The count comes from the functions that the fixture defines with FUNDEFINEFUNCTIONS, so
        // it changes when that set does.
        EXPECT_EQ(functions.size(), 45u);
        // The order ignores case, so the comparison must do so too; a plain string comparison
        // would put capitals before small letters.
        EXPECT_TRUE(std::is_sorted(functions.begin(), functions.end(), [](const std::string& a, const std::string& b) {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        }));
        // Unlike the other two lists this one keeps container order, with the new entry first:
        // Total stands before Answer because it was parsed earlier.
        EXPECT_EQ(entries(kFormulas), (Strings{"[ New Formula ]", "Total", "Answer"}));
    });
    screen().click(Control(kCancel));
    open();
}

// The flag is given at creation, so this test has its own container. The empty name makes the
// parser generate Formula1, which the default container would keep out of the list.
TEST(EditorListsShowSimple, TheContainerFlagListsSimpleExpressionsWithGeneratedNames) {
    Leftovers before = leftovers();
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, ZEF_FLAG_SHOWSIMPLE);
    ZEFERROR error{};
    int16_t type = 0;
    ZEFPARSESTRING(ec, "42", "", &error, &type);
    {
        test_support::ScriptedDisplay display;
        display.check([&] { EXPECT_EQ(entries(kFormulas), (Strings{"[ New Formula ]", "Formula1"})); })
            .click(Control(kCancel));
        ZEFBUILDEXPRESSION(0, ec, 0, 0);
    }
    ZEFDESTROYEC(ec);
    expectNothingLeft(before);
}

// Every shape of parameter list, for a function F. A parameter that the record holds no
// descriptor for (F = P = 1) reads as a zero-filled descriptor, a Number.
TEST_F(EditorTest, FunctionTemplates) {
    // The rows show how the counts combine. With f and o both 0, p parameters are required, and p
    // = -1 leaves out even the parentheses. With o above 0, f required ones are followed by o
    // optional ones in brackets: f = 1 and o = 2 give "F( String [, Number [, Number ]])". With f
    // = 1 and o = 0 the list may be repeated. The types 0 to 4 read Number, DateTime, String,
    // Keyword and Any.
    struct Row {
        int16_t p, f, o;
        bool distinct;
        std::vector<int16_t> types;
        const char* inserted;
        const char* selected;
    };
    static const Row rows[] = {
        {-1, 0, 0, false, {}, "F", ""},
        {0, 0, 0, false, {}, "F()", ""},
        {2, 0, 0, false, {1, 0}, "F( DateTime , Number )", "DateTime"},
        {1, 0, 0, true, {4}, "F(DISTINCT  Any )", "Any"},
        {1, 0, 1, false, {0}, "F([ Number ] )", "Number"},
        {1, 1, 1, false, {2}, "F( String [, Number ])", "String"},
        {1, 1, 2, false, {2}, "F( String [, Number [, Number ]])", "String"},
        {2, 1, 0, false, {0, 0}, "F( Number , Number [,Any...] )", "Number"},
        {1, 1, 0, false, {3}, "F( Keyword [...] )", "Keyword"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.inserted);
        test_support::ItemBuffer item(ZEF_KIND_FUNCTION, "F", DT_NUMBER, row.p);
        item->third = row.f;
        item->fourth = row.o;
        // Bit 0x10 of this field is what puts DISTINCT in front of the parameters.
        item->fifth = row.distinct ? 0x10 : 0;
        // Only as many descriptors are written as the row has types. The rows with optional
        // parameters give one and leave the further ones to be read as Number.
        for (size_t i = 0; i < row.types.size(); ++i) item.params()[i] = {0, row.types[i], 0};
        ASSERT_EQ(ZEFADDEXPRESSIONITEM(ec, item.get()), 1);
        newScreen().then([] { scrollTo(kFunctions, "F"); }).doubleClickEntry(Control(kFunctions), "F").check([&row] {
            std::string inserted = text(kFormulaText);
            EXPECT_EQ(inserted, row.inserted);
            auto [start, end] = selection(kFormulaText);
            // A template without placeholders leaves the caret at its end, with start and end
            // equal.
            if (row.selected[0] == 0) {
                EXPECT_EQ(start, int(inserted.size()));
                EXPECT_EQ(end, int(inserted.size()));
            } else {
                // The first occurrence is the expected one. In "F( DateTime , Number )" the word
                // starts at 3 and ends at 11, so the selection covers the bare word without the
                // blanks around it.
                EXPECT_EQ(size_t(start), inserted.find(row.selected));
                EXPECT_EQ(inserted.substr(size_t(start), size_t(end - start)), row.selected);
            }
        });
        screen().click(Control(kCancel));
        open();
        // F is removed again so that the next row can define the same name with another parameter
        // list.
        ZEFDELEXPITEMNOCHECK(ec, ZEF_KIND_FUNCTION, "F");
    }
}

// Each insertion replaces the selected word and moves the selection on. "String" stands at 9 to
// 15; the longer "Customer" ends at 17, so "Number" moves to 20 to 26. The digit replaces that, no
// placeholder remains, and the caret stands at 21, right behind the 3 and not at the end of the
// text.
TEST_F(EditorTest, AFunctionTemplateFillsPlaceholderByPlaceholder) {
    screen().then([] { scrollTo(kFunctions, "StrLeft"); }).doubleClickEntry(Control(kFunctions), "StrLeft")
        .check([&] {
            EXPECT_EQ(text(kFormulaText), "StrLeft( String , Number )");
            EXPECT_EQ(selection(kFormulaText), std::make_pair(9, 15));
        })
        .doubleClickEntry(Control(kDataItems), "Customer")
        .check([&] {
            EXPECT_EQ(text(kFormulaText), "StrLeft( Customer , Number )");
            EXPECT_EQ(selection(kFormulaText), std::make_pair(20, 26));
        })
        .click(Control(kDigitZero + 3))
        .check([&] {
            EXPECT_EQ(text(kFormulaText), "StrLeft( Customer , 3 )");
            EXPECT_EQ(selection(kFormulaText), std::make_pair(21, 21));
        })
        .click(Control(kOk));
    ASSERT_NE(open(), 0);
    EXPECT_EQ(expressions().at(0).second, "StrLeft( Customer , 3 )");
}

// The operator button brings its own blanks, which is why the text reads "Qty * 2" without any
// typing. The name is generated by the editor, and OK answers with the handle that the container
// also finds under that name.
TEST_F(EditorTest, UserBuildsQtyTimesTwoAndSavesItWithOk) {
    screen().doubleClickEntry(Control(kDataItems), "Qty")
        .click(Control(kTimes))
        .click(Control(kDigitZero + 2))
        .check([&] {
            EXPECT_EQ(text(kFormulaText), "Qty * 2");
            EXPECT_EQ(text(kFormulaName), "Formula1");
        })
        .click(Control(kOk));
    HEXP saved = open();
    ASSERT_NE(saved, 0);
    EXPECT_EQ(saved, ZEFHEXPFROMNAME(ec, "Formula1"));
    EXPECT_EQ(expressions(), (Pairs{{"Formula1", "Qty * 2"}}));
}

// In a range the two words are simply used up. In a set the last placeholder stays in place after
// each item, so the list can grow without end until it is saved.
TEST_F(EditorTest, ANewRangeAndANewSetFillTheirExpressionWords) {
    offerModes();
    screen().doubleClickEntry(Control(kDataItems), "Qty")
        .check([&] {
            EXPECT_EQ(text(kFormulaText), "Qty AND Expression");
            EXPECT_EQ(selection(kFormulaText), std::make_pair(8, 18));
        })
        .doubleClickEntry(Control(kDataItems), "Price")
        .check([&] {
            EXPECT_EQ(text(kFormulaText), "Qty AND Price");
            EXPECT_EQ(selection(kFormulaText), std::make_pair(13, 13));
        })
        .click(Control(kCancel));
    openOfType(2);
    // The digit goes in as ",7 " before the placeholder instead of replacing it. That moves the
    // placeholder from 11 to 14, and its 16 characters now end at 30.
    newScreen().doubleClickEntry(Control(kDataItems), "Qty")
        .doubleClickEntry(Control(kDataItems), "Price")
        .check([&] {
            // only the set placeholder is left, and the step selects it
            EXPECT_EQ(text(kFormulaText), "Qty, Price [,Expression...]");
            EXPECT_EQ(selection(kFormulaText), std::make_pair(11, 27));
        })
        .click(Control(kDigitZero + 7))
        .check([&] {
            EXPECT_EQ(text(kFormulaText), "Qty, Price ,7 [,Expression...]");
            EXPECT_EQ(selection(kFormulaText), std::make_pair(14, 30));
        })
        .click(Control(kOk));
    HEXP set = openOfType(1);
    ASSERT_NE(set, 0);
    char saved[64] = {};
    ZEFGETEXPRESSIONTEXT(ec, set, sizeof saved, saved);
    // Saving drops the unused placeholder from the text, but the blank in front of it stays.
    EXPECT_STREQ(saved, "Qty, Price ,7 ");
    EXPECT_EQ(ZEFISEXPRANGE(ec, set, 1), 1);
}

// Here the repeat mark is used up, in contrast to the one in a set, which stays for the next item.
TEST_F(EditorTest, ARepeatPlaceholderBecomesACommaAndTheItem) {
    test_support::addFunction(ec, "Many", DT_NUMBER, nullptr, {{0, 0}, {0, 0}}, 1, 0);
    screen().then([] { scrollTo(kFunctions, "Many"); }).doubleClickEntry(Control(kFunctions), "Many")
        .check([&] { EXPECT_EQ(text(kFormulaText), "Many( Number , Number [,Any...] )"); })
        .then([&] { select(kFormulaText, 22, 31); })
        .doubleClickEntry(Control(kDataItems), "Qty")
        .check([&] {
            EXPECT_EQ(text(kFormulaText), "Many( Number , Number ,Qty )");
            // the next placeholder step finds the first parameter word again
            EXPECT_EQ(selection(kFormulaText), std::make_pair(6, 12));
        })
        .click(Control(kCancel));
    open();
}

// Placeholders are recognised by their words alone. The inserted name is therefore selected, from
// 0 to 6, where another item would leave the caret behind it, and the next insertion would replace
// it.
TEST_F(EditorTest, ADataItemNamedLikeAPlaceholderIsTakenForOne) {
    addDataItem("Number", DT_NUMBER);
    screen().doubleClickEntry(Control(kDataItems), "Number")
        .check([&] {
            EXPECT_EQ(text(kFormulaText), "Number");
            EXPECT_EQ(selection(kFormulaText), std::make_pair(0, 6));
        })
        .click(Control(kCancel));
    open();
}

// A formula goes in as a call. Three kinds of entry insert nothing: the new entry, the formula
// being edited, which would call itself, and a range, which is no single value.
TEST_F(EditorTest, FormulaEntriesInsertTheirNameWithParentheses) {
    parse("Total", "Qty * Price");
    HEXP current = parse("Current", "Qty + 1");
    parse("Window", "Qty AND Price");
    offerModes();
    // Opening on Current fills in "Qty + 1", so the text is emptied first to leave just what the
    // entries insert.
    screen().then([&] { setText(kFormulaText, ""); }).doubleClickEntry(Control(kFormulas), "Total");
    screen().check([&] { EXPECT_EQ(text(kFormulaText), "Total()"); });
    for (const char* nothing : {"[ New Formula ]", "Current", "Window"}) screen().doubleClickEntry(Control(kFormulas), nothing);
    screen().check([&] { EXPECT_EQ(text(kFormulaText), "Total()"); })
        .clickEntry(Control(kFormulas), "Total")
        .type(" ")
        .check([&] { EXPECT_EQ(text(kFormulaText), "Total()Total()"); })
        .click(Control(kCancel));
    open(current);
}

// The two insertions stand side by side with no blank between them: an item or function adds none
// of its own, unlike an operator button.
TEST_F(EditorTest, TheSpaceKeyInsertsLikeADoubleClick) {
    screen().clickEntry(Control(kDataItems), "Qty")
        .type(" ")
        .then([] { scrollTo(kFunctions, "StrLength"); }).clickEntry(Control(kFunctions), "StrLength")
        .type(" ")
        .check([&] { EXPECT_EQ(text(kFormulaText), "QtyStrLength( String )"); })
        .click(Control(kCancel));
    open();
}

// The button needs a selection. "Qty + Price" covers 0 to 11; with the brackets the text has 17
// characters, and the caret goes to its end and not behind the closing bracket. With nothing
// selected the button is disabled again, and so is Copy.
TEST_F(EditorTest, ParenthesesPutTheSelectionInBracketsAndTheCaretAtTheEnd) {
    screen().then([&] { focus(kFormulaText); })
        .type("Qty + Price * 2")
        .check([&] { EXPECT_FALSE(enabled(kParentheses)); })
        .then([&] {
            select(kFormulaText, 0, 11);
            SendMessage(active(), zef::editor::EXM_NEXTPLACEHOLDER, 0, 0);  // the buttons follow the selection
        })
        .check([&] {
            EXPECT_TRUE(enabled(kParentheses));
            EXPECT_TRUE(enabled(kCut));
        })
        .click(Control(kParentheses))
        .check([&] {
            EXPECT_EQ(text(kFormulaText), "(Qty + Price) * 2");
            EXPECT_EQ(selection(kFormulaText), std::make_pair(17, 17));
            EXPECT_FALSE(enabled(kParentheses));
            EXPECT_FALSE(enabled(kCopy));
        })
        .click(Control(kCancel));
    open();
}

// Copy, Cut and Paste work on the formula text; Paste is enabled while the clipboard holds
// text.
TEST_F(EditorTest, TheEditButtonsFollowTheSelectionAndTheClipboard) {
    // This relies on an empty clipboard at the start, so a test that leaves text there would make
    // it fail.
    screen().check([&] { EXPECT_FALSE(enabled(kPaste)); })
        .then([&] { focus(kFormulaText); })
        .type("Qty * 2")
        .then([&] {
            select(kFormulaText, 0, 3);
            SendMessage(active(), zef::editor::EXM_NEXTPLACEHOLDER, 0, 0);
        })
        .click(Control(kCopy))
        .check([&] {
            EXPECT_TRUE(enabled(kPaste));
            // The click on Copy must give the focus back to the formula text, so that the user can
            // go on typing there.
            EXPECT_EQ(GetFocus(), control(kFormulaText));
            // The selection is dropped and the caret set at the end, 7, so that Paste adds "Qty"
            // instead of replacing the copied word.
            select(kFormulaText, 7, 7);
        })
        .click(Control(kPaste))
        .check([&] { EXPECT_EQ(text(kFormulaText), "Qty * 2Qty"); })
        .click(Control(kCancel));
    open();
    // The clipboard outlives the dialog, so it is emptied for the tests that follow. It has to be
    // opened before it can be emptied.
    OpenClipboard(0);
    EmptyClipboard();
    CloseClipboard();
}

// A control that loses the focus to the status line gets it back, whether by a click or by a
// direct call. If no control had it before, the formula text receives it.
TEST_F(EditorTest, TheStatusLineNeverKeepsTheFocus) {
    screen().clickEntry(Control(kDataItems), "Qty")
        .click(Control(kStatusLine))
        .check([&] { EXPECT_EQ(GetFocus(), control(kDataItems)); })
        .then([&] { focus(kStatusLine); })
        .check([&] { EXPECT_EQ(GetFocus(), control(kDataItems)); })
        .then([&] { SetFocus(0); })
        .then([&] { focus(kStatusLine); })
        .check([&] { EXPECT_EQ(GetFocus(), control(kFormulaText)); })
        .click(Control(kCancel));
    open();
}

// With the modes a 14 x 10 mark stands before each entry of the formulas list and the
// text starts after it; without them there is no mark.
TEST_F(EditorTest, FormulaEntriesAreDrawnWithTheirMarksOnlyWithModes) {
    parse("Total", "Qty * Price");
    // The pass without modes has to come first, because the callback stays set on the container
    // once offerModes has run.
    for (bool modes : {false, true}) {
        if (modes) offerModes();
        newScreen().check([modes] {
            std::optional<w16::WindowView> list = test_support::ViewOf(control(kFormulas));
            ASSERT_TRUE(list.has_value());
            int bitmaps = 0;
            // Starting from the largest value lets std::min settle on the leftmost text drawn.
            int16_t leftmostText = INT16_MAX;
            for (const w16::DrawOp& op : list->displayList) {
                if (op.kind == w16::DrawKind::Bitmap) {
                    ++bitmaps;
                    EXPECT_EQ(op.rect.right - op.rect.left, 14);
                    EXPECT_EQ(op.rect.bottom - op.rect.top, 10);
                }
                if (op.kind == w16::DrawKind::Text) leftmostText = std::min(leftmostText, op.x);
            }
            // The list has two entries, "[ New Formula ]" and Total, so two marks are expected
            // with the modes.
            EXPECT_EQ(bitmaps, modes ? 2 : 0);
            if (modes) {
                EXPECT_GT(leftmostText, 14);
            }
        });
        screen().click(Control(kCancel));
        open();
    }
}

}  // namespace
}  // namespace editor_test
