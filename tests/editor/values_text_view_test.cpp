// values_text_view_test.cpp - the "Formula Text" window that follows the formulas list,
// and the "Values" window that lists a data item's values through the host's callback and
// inserts them quoted or rewritten as dates.
#include "editor_fixture.h"

namespace editor_test {
namespace {

std::string itemText(HWND window, int16_t id) { return windowText(GetDlgItem(window, id)); }

// Double-clicks the first value listed in the "Values" window.
void insertFirstValue(HWND values) {
    SendDlgItemMessage(values, 100, LB_SETCURSEL, 0, 0);
    SendMessage(values, WM_COMMAND, 100, MAKELPARAM(GetDlgItem(values, 100), LBN_DBLCLK));
}

TEST_F(EditorTest, TheFormulaTextWindowFollowsTheList) {
    parse("Total", "Qty * Price");
    parse("Window", "Qty AND Price");
    HWND view = 0;
    screen().clickEntry(Control(kFormulas), "Total")
        .click(Control(kShowText))
        .check([&] {
            view = windowCaptioned("Formula Text");
            ASSERT_NE(view, 0);
            EXPECT_EQ(windowText(view), "Formula Text - Total");
            EXPECT_EQ(itemText(view, 100), "Qty * Price");
            EXPECT_FALSE(IsWindowEnabled(inEditor(kShowText)));
        })
        .clickEntry(InEditor(kFormulas), "Window")
        .check([&] {
            EXPECT_EQ(windowText(view), "Range Text - Window");
            EXPECT_EQ(itemText(view, 100), "Qty AND Price");
        })
        .clickEntry(InEditor(kFormulas), "[ New Formula ]")
        .check([&] {
            EXPECT_EQ(windowText(view), "Formula Text");
            EXPECT_EQ(itemText(view, 100), "");
        })
        .clickEntry(InEditor(kFormulas), "Total")
        .then([&] { SetFocus(GetDlgItem(view, 100)); })
        .type("abc")
        .press(VK_DELETE)
        .check([&] { EXPECT_EQ(itemText(view, 100), "Qty * Price"); })  // typing changes nothing
        .then([&] { SendMessage(view, WM_CLOSE, 0, 0); })
        .check([&] {
            EXPECT_EQ(windowCaptioned("Formula Text"), 0);
            EXPECT_TRUE(IsWindowEnabled(inEditor(kShowText)));
        })
        .rightDoubleClickEntry(InEditor(kFormulas), "Window")
        .check([&] {
            EXPECT_NE(windowCaptioned("Range Text - Window"), 0);
            EXPECT_EQ(int16_t(SendMessage(inEditor(kFormulas), LB_GETCURSEL, 0, 0)), 2);
        })
        .click(InEditor(kCancel));  // the window goes with the editor
    open();
}

TEST_F(EditorTest, ValuesAreListedByTheHostAndInsertedQuotedForStrings) {
    offerModes();
    values = {"O'Neil", "Smith"};
    HWND valuesWindow = 0;
    screen().check([&] { EXPECT_FALSE(enabled(kValues)); })
        .clickEntry(Control(kDataItems), "Customer")
        .check([&] {
            EXPECT_TRUE(enabled(kValues));
            EXPECT_TRUE(listCalls.empty());
        })
        .click(Control(kValues))
        .check([&] {
            valuesWindow = windowCaptioned("Customer - Values");
            ASSERT_NE(valuesWindow, 0);
            ASSERT_EQ(listCalls.size(), 1u);
            EXPECT_EQ(listCalls[0].item, "Customer");
            EXPECT_EQ(listCalls[0].firstListing, 1);
            EXPECT_EQ(windowText(inEditor(kValues)), "List Data Item &Values");
            // beside the functions list, a quarter down its height, inside the screen
            RECT window{}, functions{};
            GetWindowRect(valuesWindow, &window);
            GetWindowRect(inEditor(kFunctions), &functions);
            EXPECT_LE(window.right, GetSystemMetrics(SM_CXFULLSCREEN));
            EXPECT_LE(window.bottom, GetSystemMetrics(SM_CYFULLSCREEN));
            EXPECT_EQ(window.top, functions.top + (functions.bottom - functions.top) / 4);
            insertFirstValue(valuesWindow);
        })
        .check([&] { EXPECT_EQ(windowText(inEditor(kFormulaText)), "'O''Neil'"); })
        .click(InEditor(kValues))  // list again
        .check([&] {
            ASSERT_EQ(listCalls.size(), 2u);
            EXPECT_EQ(listCalls[1].firstListing, 0);
            EXPECT_FALSE(IsWindowEnabled(inEditor(kValues)));
        })
        .clickEntry(InEditor(kDataItems), "Qty")
        .check([&] {
            ASSERT_EQ(listCalls.size(), 3u);
            EXPECT_EQ(listCalls[2].item, "Qty");
            EXPECT_EQ(listCalls[2].firstListing, 1);
            EXPECT_EQ(windowText(valuesWindow), "Qty - Values");
            EXPECT_TRUE(IsWindowEnabled(inEditor(kValues)));
        })
        .then([&] { SendMessage(valuesWindow, WM_CLOSE, 0, 0); })
        .check([&] {
            EXPECT_EQ(windowCaptioned("Qty - Values"), 0);
            EXPECT_EQ(windowText(inEditor(kValues)), "Data Item &Values Dialog...");
        })
        .click(InEditor(kCancel));
    open();
}

TEST_F(EditorTest, AListAgainAnswerOfZeroKeepsTheButtonDisabled) {
    offerModes();
    listAgainAnswer = 0;
    screen().clickEntry(Control(kDataItems), "Qty")
        .click(Control(kValues))
        .check([&] { EXPECT_FALSE(IsWindowEnabled(inEditor(kValues))); })
        .click(InEditor(kCancel));
    open();
}

TEST_F(EditorTest, TheEditorOpensTheValuesOfTheNamedItemAtOnce) {
    offerModes();
    values = {"12"};
    screen().check([&] {
              EXPECT_NE(windowCaptioned("Price - Values"), 0);
              EXPECT_EQ(listCalls.size(), 1u);
          })
        .click(InEditor(kCancel));
    openOfType(0, "Price");
    // a name longer than any data item's is refused
    newScreen().check([&] { EXPECT_EQ(windowCaptioned("Values"), 0); }).click(Control(kCancel));
    openOfType(0, std::string(130, 'P').c_str());
}

// Near the right edge of a small screen the window is pushed back so that it fits.
TEST_F(EditorTest, TheValuesWindowStaysOnTheScreen) {
    offerModes();
    display_.reset();
    test_support::ScriptedDisplay& small = display_.emplace(560, 420);
    small
        .check([&] {
            HWND window = windowCaptioned("Qty - Values");
            ASSERT_NE(window, 0);
            RECT r{};
            GetWindowRect(window, &r);
            EXPECT_EQ(r.right, GetSystemMetrics(SM_CXFULLSCREEN));
            EXPECT_LE(r.bottom, GetSystemMetrics(SM_CYFULLSCREEN));
        })
        .click(InEditor(kCancel));
    openOfType(0, "Qty");
}

// What a double-clicked value inserts, by the data item's type and the container's date
// settings; the dates are the country's (United States) month/day/year texts.
TEST_F(EditorTest, ValueInsertionByTypeAndDateSettings) {
    offerModes();
    ZEFSETDATEPICTURE(ec, "hh:mm", "yyyy-MM-dd hh:mm", "yyyy-MM-dd");
    struct Case {
        const char* item;
        const char* value;
        const char* dateFormat;  // the conversion format of date texts; none until the first
        uint16_t flags;
        int16_t type;            // ZEFBUILDEXPRESSIONOFTYPE's type: 1 set
        const char* inserted;
    };
    static const Case cases[] = {
        {"Qty", "12.5", nullptr, 0, 0, "12.5"},
        {"Customer", "O'Neil", nullptr, 0, 0, "'O''Neil'"},
        {"Ordered", "1/31/2024", nullptr, 0, 0, "1/31/2024"},
        {"Ordered", "1/31/2024", "{d '%s'}", 0, 0, "{d '2024-01-31'}"},
        {"Ordered", "1/31/2024", "{d '%s'}", 2, 0, "1/31/2024"},
        {"Ordered", "1/31/2024", "{d '%s'}", 1, 1, "'2024-01-31'"},
        // no date text: as listed, never two bare quotes or an empty format
        {"Ordered", "soon", "{d '%s'}", 1, 1, "soon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.value);
        if (c.dateFormat != nullptr) ZEFSETDATECONVERT(ec, nullptr, nullptr, c.dateFormat, c.flags);
        values = {c.value};
        newScreen().then([&] {
                  SetDlgItemText(editorWindow(), kFormulaText, "");
                  HWND window = windowCaptioned(std::string(c.item) + " - Values");
                  ASSERT_NE(window, 0);
                  insertFirstValue(window);
              })
            .check([&] { EXPECT_EQ(windowText(inEditor(kFormulaText)), c.inserted); })
            .click(InEditor(kCancel));
        openOfType(c.type, c.item);
    }
}

}  // namespace
}  // namespace editor_test
