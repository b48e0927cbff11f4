// editor_lists_test.cpp - the editor's lists and what their entries insert: the filling
// of the three lists, function templates (every row of the template table), the
// placeholders that insertions replace one after the other, "(...)", the space key, the
// status line and the marks drawn before the entries of the formulas list.
#include <algorithm>

#include "editor_fixture.h"

namespace editor_test {
namespace {

using Strings = std::vector<std::string>;

TEST_F(EditorTest, ListsHoldTheItemsFunctionsAndListedExpressions) {
    parse("Total", "Qty * Price");
    parse("", "42");            // a simple formula with a generated name: not listed
    parse("Answer", "42");      // named by the user: listed
    parse("Formula7", "Qty");   // simple input with a generated name: not listed
    screen.then([&] {
        EXPECT_EQ(screen.entries(kDataItems), (Strings{"Customer", "Ordered", "Price", "Qty", "Units"}));
        Strings functions = screen.entries(kFunctions);
        EXPECT_EQ(functions.size(), 45u);
        EXPECT_TRUE(std::is_sorted(functions.begin(), functions.end(), [](const std::string& a, const std::string& b) {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        }));
        EXPECT_EQ(screen.entries(kFormulas), (Strings{"[ New Formula ]", "Total", "Answer"}));
        screen.click(kCancel);
    });
    open();
}

TEST(EditorListsShowSimple, TheContainerFlagListsSimpleExpressionsWithGeneratedNames) {
    Leftovers before = leftovers();
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, ZEF_FLAG_SHOWSIMPLE);
    ZEFERROR error{};
    int16_t type = 0;
    ZEFPARSESTRING(ec, "42", "", &error, &type);
    Session screen;
    screen.then([&] {
        EXPECT_EQ(screen.entries(kFormulas), (Strings{"[ New Formula ]", "Formula1"}));
        screen.click(kCancel);
    });
    ZEFBUILDEXPRESSION(0, ec, 0, 0);
    ZEFDESTROYEC(ec);
    expectNothingLeft(before);
}

// Every row of the template table, for a function F.
TEST_F(EditorTest, FunctionTemplates) {
    struct Row {
        int16_t p, f, o;
        bool distinct;
        std::vector<int16_t> types;
        const char* inserted;
        const char* selected;
    } rows[] = {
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
        item->fifth = row.distinct ? 0x10 : 0;
        for (size_t i = 0; i < row.types.size(); ++i) item.params()[i] = {0, row.types[i], 0};
        ASSERT_EQ(ZEFADDEXPRESSIONITEM(ec, item.get()), 1);
        screen.then([&] { screen.doubleClickEntry(kFunctions, "F"); });
        screen.then([&] {
            std::string text = screen.text(kFormulaText);
            EXPECT_EQ(text, row.inserted);
            auto [start, end] = screen.selection(kFormulaText);
            if (row.selected[0] == 0) {
                EXPECT_EQ(start, int(text.size()));
                EXPECT_EQ(end, int(text.size()));
            } else {
                EXPECT_EQ(text.substr(size_t(start), size_t(end - start)), row.selected);
                EXPECT_EQ(size_t(start), text.find(row.selected));
            }
            screen.click(kCancel);
        });
        open();
        ZEFDELEXPITEMNOCHECK(ec, ZEF_KIND_FUNCTION, "F");
    }
}

TEST_F(EditorTest, AFunctionTemplateFillsPlaceholderByPlaceholder) {
    screen.then([&] { screen.doubleClickEntry(kFunctions, "StrLeft"); });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "StrLeft( String , Number )");
        EXPECT_EQ(screen.selection(kFormulaText), std::make_pair(9, 15));
        screen.doubleClickEntry(kDataItems, "Customer");
    });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "StrLeft( Customer , Number )");
        EXPECT_EQ(screen.selection(kFormulaText), std::make_pair(20, 26));
        screen.click(kDigitZero + 3);
    });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "StrLeft( Customer , 3 )");
        EXPECT_EQ(screen.selection(kFormulaText), std::make_pair(21, 21));
        screen.click(kOk);
    });
    ASSERT_NE(open(), 0);
    EXPECT_EQ(expressions().at(0).second, "StrLeft( Customer , 3 )");
}

TEST_F(EditorTest, UserBuildsQtyTimesTwoAndSavesItWithOk) {
    screen.then([&] { screen.doubleClickEntry(kDataItems, "Qty"); });
    screen.then([&] { screen.click(kTimes); });
    screen.then([&] { screen.click(kDigitZero + 2); });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "Qty * 2");
        EXPECT_EQ(screen.text(kFormulaName), "Formula1");
        screen.click(kOk);
    });
    HEXP saved = open();
    ASSERT_NE(saved, 0);
    EXPECT_EQ(saved, ZEFHEXPFROMNAME(ec, "Formula1"));
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(expressions(), (Pairs{{"Formula1", "Qty * 2"}}));
}

TEST_F(EditorTest, ANewRangeAndANewSetFillTheirExpressionWords) {
    offerModes();
    screen.then([&] { screen.doubleClickEntry(kDataItems, "Qty"); });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "Qty AND Expression");
        EXPECT_EQ(screen.selection(kFormulaText), std::make_pair(8, 18));
        screen.doubleClickEntry(kDataItems, "Price");
    });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "Qty AND Price");
        EXPECT_EQ(screen.selection(kFormulaText), std::make_pair(13, 13));
        screen.click(kCancel);
    });
    openOfType(2);
    screen.then([&] { screen.doubleClickEntry(kDataItems, "Qty"); });
    screen.then([&] { screen.doubleClickEntry(kDataItems, "Price"); });
    screen.then([&] {
        // only the set placeholder is left, and the step selects it
        EXPECT_EQ(screen.text(kFormulaText), "Qty, Price [,Expression...]");
        EXPECT_EQ(screen.selection(kFormulaText), std::make_pair(11, 27));
        screen.click(kDigitZero + 7);
    });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "Qty, Price ,7 [,Expression...]");
        EXPECT_EQ(screen.selection(kFormulaText), std::make_pair(14, 30));
        screen.click(kOk);
    });
    HEXP set = openOfType(1);
    ASSERT_NE(set, 0);
    char text[64] = {};
    ZEFGETEXPRESSIONTEXT(ec, set, sizeof text, text);
    EXPECT_STREQ(text, "Qty, Price ,7 ");
    EXPECT_EQ(ZEFISEXPRANGE(ec, set, 1), 1);
}

TEST_F(EditorTest, ARepeatPlaceholderBecomesACommaAndTheItem) {
    test_support::addFunction(ec, "Many", DT_NUMBER, nullptr, {{0, 0}, {0, 0}}, 1, 0);
    screen.then([&] { screen.doubleClickEntry(kFunctions, "Many"); });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "Many( Number , Number [,Any...] )");
        SendMessage(screen.control(kFormulaText), EM_SETSEL, 0, MAKELPARAM(22, 31));
        screen.doubleClickEntry(kDataItems, "Qty");
    });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "Many( Number , Number ,Qty )");
        // the next placeholder step finds the first parameter word again
        EXPECT_EQ(screen.selection(kFormulaText), std::make_pair(6, 12));
        screen.click(kCancel);
    });
    open();
}

TEST_F(EditorTest, ADataItemNamedLikeAPlaceholderIsTakenForOne) {
    addDataItem("Number", DT_NUMBER);
    screen.then([&] { screen.doubleClickEntry(kDataItems, "Number"); });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "Number");
        EXPECT_EQ(screen.selection(kFormulaText), std::make_pair(0, 6));
        screen.click(kCancel);
    });
    open();
}

TEST_F(EditorTest, FormulaEntriesInsertTheirNameWithParentheses) {
    parse("Total", "Qty * Price");
    HEXP current = parse("Current", "Qty + 1");
    offerModes();
    parse("Window", "Qty AND Price");
    screen.then([&] {
        SetDlgItemText(screen.top(), kFormulaText, "");
        screen.doubleClickEntry(kFormulas, "Total");
    });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "Total()");
        for (const char* nothing : {"[ New Formula ]", "Current", "Window"}) screen.doubleClickEntry(kFormulas, nothing);
    });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "Total()");
        screen.focus(kFormulas);
        screen.clickEntry(kFormulas, "Total");
        screen.type(" ");
    });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "Total()Total()");
        screen.click(kCancel);
    });
    open(current);
}

TEST_F(EditorTest, TheSpaceKeyInsertsLikeADoubleClick) {
    screen.then([&] { screen.clickEntry(kDataItems, "Qty"); });
    screen.then([&] { screen.type(" "); });
    screen.then([&] { screen.clickEntry(kFunctions, "StrLength"); });
    screen.then([&] { screen.type(" "); });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "QtyStrLength( String )");
        screen.click(kCancel);
    });
    open();
}

TEST_F(EditorTest, ParenthesesPutTheSelectionInBracketsAndTheCaretAtTheEnd) {
    screen.then([&] {
        screen.focus(kFormulaText);
        screen.type("Qty + Price * 2");
        EXPECT_FALSE(screen.enabled(kParentheses));
    });
    screen.then([&] {
        SendMessage(screen.control(kFormulaText), EM_SETSEL, 0, MAKELPARAM(0, 11));
        SendMessage(screen.top(), EXM_NEXTPLACEHOLDER, 0, 0);  // the buttons follow the selection
        EXPECT_TRUE(screen.enabled(kParentheses));
        EXPECT_TRUE(screen.enabled(kCut));
        screen.click(kParentheses);
    });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "(Qty + Price) * 2");
        EXPECT_EQ(screen.selection(kFormulaText), std::make_pair(17, 17));
        EXPECT_FALSE(screen.enabled(kParentheses));
        EXPECT_FALSE(screen.enabled(kCopy));
        screen.click(kCancel);
    });
    open();
}

TEST_F(EditorTest, TheStatusLineNeverKeepsTheFocus) {
    screen.then([&] { screen.clickEntry(kDataItems, "Qty"); });
    screen.then([&] {
        screen.clickWindow(screen.control(kStatusLine));
        SetFocus(screen.control(kStatusLine));
    });
    screen.then([&] {
        EXPECT_EQ(GetFocus(), screen.control(kDataItems));
        screen.type("x");
        EXPECT_EQ(screen.text(kStatusLine), zef::editor::loadText(232));
        screen.click(kCancel);
    });
    open();
}

// With the modes a 14 x 10 mark stands before each entry of the formulas list and the
// text starts after it; without them there is no mark.
TEST_F(EditorTest, FormulaEntriesAreDrawnWithTheirMarksOnlyWithModes) {
    parse("Total", "Qty * Price");
    for (bool modes : {false, true}) {
        if (modes) offerModes();
        screen.then([&] {
            w16::WindowView list = screen.view(screen.control(kFormulas));
            int bitmaps = 0;
            int16_t leftmostText = INT16_MAX;
            for (const w16::DrawOp& op : list.displayList) {
                if (op.kind == w16::DrawKind::Bitmap) {
                    ++bitmaps;
                    EXPECT_EQ(op.rect.right - op.rect.left, 14);
                    EXPECT_EQ(op.rect.bottom - op.rect.top, 10);
                }
                if (op.kind == w16::DrawKind::Text) leftmostText = std::min(leftmostText, op.x);
            }
            EXPECT_EQ(bitmaps, modes ? 2 : 0);
            if (modes) {
                EXPECT_GT(leftmostText, 14);
            }
            screen.click(kCancel);
        });
        open();
    }
}

}  // namespace
}  // namespace editor_test
