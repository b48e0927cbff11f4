// values_text_view_test.cpp - the "Formula Text" window that follows the formulas list,
// and the "Values" window that lists a data item's values through the host's callback and
// inserts them quoted or rewritten as dates.
#include "editor_fixture.h"

namespace editor_test {
namespace {

using Strings = std::vector<std::string>;

// The window on top that is not the editor: the "Formula Text" or "Values" window.
HWND windowCaptioned(const std::string& prefix) {
    w16::Screen screen;
    w16::TakeSnapshot(screen);
    for (const w16::WindowView& view : screen.windows) {
        if (view.parent == 0 && view.visible && view.text.rfind(prefix, 0) == 0) return view.hwnd;
    }
    return 0;
}

std::string windowText(HWND window) {
    char buffer[512] = {};
    GetWindowText(window, buffer, sizeof buffer);
    return buffer;
}

std::string itemText(HWND window, int16_t id) {
    char buffer[512] = {};
    GetDlgItemText(window, id, buffer, sizeof buffer);
    return buffer;
}

TEST_F(EditorTest, TheFormulaTextWindowFollowsTheList) {
    parse("Total", "Qty * Price");
    parse("Window", "Qty AND Price");
    HWND view = 0;
    screen.then([&] { screen.clickEntry(kFormulas, "Total"); });
    screen.then([&] { screen.click(kShowText); });
    screen.then([&] {
        view = windowCaptioned("Formula Text");
        ASSERT_NE(view, 0);
        EXPECT_EQ(windowText(view), "Formula Text - Total");
        EXPECT_EQ(itemText(view, 100), "Qty * Price");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(GetParent(view), kShowText)));
        screen.clickEntry(kFormulas, "Window");
    });
    screen.then([&] {
        EXPECT_EQ(windowText(view), "Range Text - Window");
        EXPECT_EQ(itemText(view, 100), "Qty AND Price");
        screen.clickEntry(kFormulas, "[ New Formula ]");
    });
    screen.then([&] {
        EXPECT_EQ(windowText(view), "Formula Text");
        EXPECT_EQ(itemText(view, 100), "");
        // typing into the window changes nothing
        SetFocus(GetDlgItem(view, 100));
        screen.type("abc");
    });
    screen.then([&] {
        EXPECT_EQ(itemText(view, 100), "");
        screen.clickEntry(kFormulas, "Total");
    });
    screen.then([&] { SendMessage(view, WM_CLOSE, 0, 0); });
    screen.then([&] {
        EXPECT_EQ(windowCaptioned("Formula Text"), 0);
        EXPECT_TRUE(screen.enabled(kShowText));
        screen.rightDoubleClickEntry(kFormulas, "Window");
    });
    screen.then([&] {
        HWND reopened = windowCaptioned("Range Text");
        ASSERT_NE(reopened, 0);
        EXPECT_EQ(screen.currentIndex(kFormulas), 2);
        screen.click(kCancel);  // the window goes with the editor
    });
    open();
}

TEST_F(EditorTest, ValuesAreListedByTheHostAndInsertedQuotedForStrings) {
    offerModes();
    values = {"O'Neil", "Smith"};
    HWND valuesWindow = 0;
    screen.then([&] {
        EXPECT_FALSE(screen.enabled(kValues));
        screen.clickEntry(kDataItems, "Customer");
    });
    screen.then([&] {
        EXPECT_TRUE(screen.enabled(kValues));
        EXPECT_TRUE(listCalls.empty());
        screen.click(kValues);
    });
    screen.then([&] {
        valuesWindow = windowCaptioned("Customer - Values");
        ASSERT_NE(valuesWindow, 0);
        ASSERT_EQ(listCalls.size(), 1u);
        EXPECT_EQ(listCalls[0].item, "Customer");
        EXPECT_EQ(listCalls[0].firstListing, 1);
        EXPECT_EQ(screen.text(kValues), "List Data Item &Values");
        // the window stands beside the functions list, inside the screen
        RECT window{}, functions{};
        GetWindowRect(valuesWindow, &window);
        GetWindowRect(screen.control(kFunctions), &functions);
        EXPECT_LE(window.right, GetSystemMetrics(SM_CXFULLSCREEN));
        EXPECT_LE(window.bottom, GetSystemMetrics(SM_CYFULLSCREEN));
        EXPECT_EQ(window.top, functions.top + (functions.bottom - functions.top) / 4);
        SendDlgItemMessage(valuesWindow, 100, LB_SETCURSEL, 0, 0);
        SendMessage(valuesWindow, WM_COMMAND, 100, MAKELPARAM(GetDlgItem(valuesWindow, 100), LBN_DBLCLK));
    });
    screen.then([&] {
        EXPECT_EQ(screen.text(kFormulaText), "'O''Neil'");
        screen.click(kValues);  // list again
    });
    screen.then([&] {
        ASSERT_EQ(listCalls.size(), 2u);
        EXPECT_EQ(listCalls[1].firstListing, 0);
        EXPECT_FALSE(screen.enabled(kValues));
        screen.clickEntry(kDataItems, "Qty");
    });
    screen.then([&] {
        ASSERT_EQ(listCalls.size(), 3u);
        EXPECT_EQ(listCalls[2].item, "Qty");
        EXPECT_EQ(listCalls[2].firstListing, 1);
        EXPECT_EQ(windowText(valuesWindow), "Qty - Values");
        EXPECT_TRUE(screen.enabled(kValues));
        SendMessage(valuesWindow, WM_CLOSE, 0, 0);
    });
    screen.then([&] {
        EXPECT_EQ(windowCaptioned("Qty - Values"), 0);
        EXPECT_EQ(screen.text(kValues), "Data Item &Values Dialog...");
        screen.click(kCancel);
    });
    open();
}

TEST_F(EditorTest, AListAgainAnswerOfZeroKeepsTheButtonDisabled) {
    offerModes();
    listAgainAnswer = 0;
    screen.then([&] { screen.clickEntry(kDataItems, "Qty"); });
    screen.then([&] { screen.click(kValues); });
    screen.then([&] {
        EXPECT_FALSE(screen.enabled(kValues));
        screen.click(kCancel);
    });
    open();
}

TEST_F(EditorTest, TheEditorOpensTheValuesOfTheNamedItemAtOnce) {
    offerModes();
    values = {"12"};
    screen.then([&] {
        EXPECT_NE(windowCaptioned("Price - Values"), 0);
        EXPECT_EQ(listCalls.size(), 1u);
        screen.click(kCancel);
    });
    openOfType(0, "Price");
    // a name longer than any data item's is refused
    screen.then([&] {
        EXPECT_EQ(windowCaptioned("Values"), 0);
        screen.click(kCancel);
    });
    openOfType(0, std::string(130, 'P').c_str());
}

// What a double-clicked value inserts, by the data item's type and the container's date
// settings. The dates are the country's (United States) month/day/year texts.
TEST_F(EditorTest, ValueInsertionByTypeAndDateSettings) {
    offerModes();
    ZEFSETDATEPICTURE(ec, "hh:mm", "yyyy-MM-dd hh:mm", "yyyy-MM-dd");
    struct Case {
        const char* item;
        const char* value;
        const char* dateFormat;  // the conversion format of date texts; none until the first
        uint16_t flags;
        int16_t type;  // ZEFBUILDEXPRESSIONOFTYPE's type: 1 set
        const char* inserted;
    } cases[] = {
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
        screen.then([&] {
            HWND window = windowCaptioned(std::string(c.item) + " - Values");
            ASSERT_NE(window, 0);
            SetDlgItemText(screen.top(), kFormulaText, "");
            SendDlgItemMessage(window, 100, LB_SETCURSEL, 0, 0);
            SendMessage(window, WM_COMMAND, 100, MAKELPARAM(GetDlgItem(window, 100), LBN_DBLCLK));
        });
        screen.then([&] {
            EXPECT_EQ(screen.text(kFormulaText), c.inserted);
            screen.click(kCancel);
        });
        openOfType(c.type, c.item);
    }
}

}  // namespace
}  // namespace editor_test
