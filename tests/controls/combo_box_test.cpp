// Combo boxes (drop-down lists): the CB_ messages, the dropped list by mouse and keys, and
// the notifications of the user's choices.
#include "gallery_fixture.h"

namespace controls_test {
namespace {

using gallery::kChoice;

// The dropped list of the gallery's combo box: a LISTBOX popup owned by the dialog.
HWND droppedList() {
    // A list box that is a control of the dialog has a parent, so parent == 0 picks out the popup.
    // A hidden popup does not count, so a result of 0 means the list is closed, and the tests use
    // it that way.
    for (const w16::WindowView& view : test_support::Snapshot().windows) {
        if (view.parent == 0 && view.className == "LISTBOX" && view.visible) return view.hwnd;
    }
    return 0;
}
// Holds the function, not its result: the list has no window yet when this constant is built, and
// the handle is wanted when a step uses it.
const test_support::Target kDropped(droppedList, "the dropped list");

// Reads the entries one by one through messages, in list order; an empty combo box gives an empty
// vector.
std::vector<std::string> comboEntries() {
    std::vector<std::string> out;
    for (int i = 0; i < int(send(kChoice, CB_GETCOUNT)); ++i) out.push_back(entryOf(kChoice, i, CB_GETLBTEXT));
    return out;
}

using ComboMessages = Gallery;

// Sends the messages in one step, each working on the list the earlier ones left. The order of the
// lines therefore matters: indices further down count on the entries added, deleted or selected
// above.
TEST_F(ComboMessages, EntriesSelectionAndSearch) {
    display.check([] {
        EXPECT_EQ(comboEntries(), (std::vector<std::string>{"Austria", "France", "Germany", "Italy", "Switzerland"}));
        EXPECT_EQ(send(kChoice, CB_GETCURSEL), 1);
        EXPECT_EQ(textOf(kChoice), "France") << "the window text is the chosen entry";
        EXPECT_EQ(viewOf(kChoice).currentIndex, 1);
        EXPECT_EQ(viewOf(kChoice).entryCount, 5);
        struct Case {
            uint16_t message;
            int start;
            const char* text;
            LRESULT result;
        };
        // The order of the cases matters, because the last three change the list. Searches ignore
        // case, and a start of -1 begins at the first entry. Belgium is sorted in after Austria,
        // at 1, while CB_INSERTSTRING puts Zulu at 0 regardless of the sorting. Index 9 fails
        // because the list then has 7 entries.
        const Case cases[] = {
            {CB_FINDSTRING, -1, "g", 2},         {CB_FINDSTRING, 2, "", 3},      {CB_FINDSTRING, -1, "x", CB_ERR},
            {CB_FINDSTRINGEXACT, -1, "ITALY", 3}, {CB_FINDSTRINGEXACT, -1, "Ital", CB_ERR},
            {CB_ADDSTRING, 0, "Belgium", 1},     {CB_INSERTSTRING, 0, "Zulu", 0}, {CB_INSERTSTRING, 9, "Beyond", CB_ERR},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(sendText(kChoice, c.message, WPARAM(c.start), c.text), c.result) << c.text;
        }
        // The list is now Zulu, Austria, Belgium, France, Germany, Italy, Switzerland, so the
        // selection has followed its entry from 1 to 3.
        EXPECT_EQ(send(kChoice, CB_GETCURSEL), 3) << "France moved down by the two new entries";
        EXPECT_EQ(send(kChoice, CB_GETLBTEXTLEN, 0), 4);
        // With 7 entries the last index is 6, so 7 is the first one out of range.
        EXPECT_EQ(send(kChoice, CB_GETLBTEXTLEN, 7), CB_ERR);
        EXPECT_EQ(send(kChoice, CB_GETLBTEXT, 7, 0), CB_ERR);
        forgetNotifications();
        EXPECT_EQ(sendText(kChoice, CB_SELECTSTRING, WPARAM(-1), "sw"), 6);
        EXPECT_EQ(send(kChoice, CB_GETCURSEL), 6);
        // The result is the number of entries left, which here equals the index deleted. Deleting
        // the selected entry leaves no selection, and a second delete at 6 fails because the last
        // index is now 5.
        EXPECT_EQ(send(kChoice, CB_DELETESTRING, 6), 6);
        EXPECT_EQ(send(kChoice, CB_GETCURSEL), CB_ERR);
        EXPECT_EQ(send(kChoice, CB_DELETESTRING, 6), CB_ERR);
        EXPECT_EQ(send(kChoice, CB_SETCURSEL, 2), 2);
        // A bad index does more than fail: it also takes away the selection of entry 2 made just
        // before.
        EXPECT_EQ(send(kChoice, CB_SETCURSEL, 20), CB_ERR);
        EXPECT_EQ(send(kChoice, CB_GETCURSEL), CB_ERR);
        EXPECT_EQ(send(kChoice, CB_LIMITTEXT, 5), TRUE);
        EXPECT_TRUE(notificationsOf(kChoice).empty()) << "choices by message are not notified";
        send(kChoice, CB_RESETCONTENT);
        EXPECT_EQ(send(kChoice, CB_GETCOUNT), 0);
        EXPECT_EQ(textOf(kChoice), "");
    });
    run();
}

using ComboDropDown = Gallery;

TEST_F(ComboDropDown, ClickDropsTheListAndAnEntryIsChosen) {
    display.click(Control(kChoice))
        .check([] {
            HWND list = droppedList();
            // The messages below need a real window, so the step stops here if the list did not
            // open.
            ASSERT_NE(list, 0);
            EXPECT_EQ(GetFocus(), item(kChoice)) << "the combo box keeps the focus";
            // The popup has to show the same entries and the same choice as the combo box, here 5
            // entries with France at 1.
            EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 5);
            EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
            RECT combo{}, dropped{};
            GetWindowRect(item(kChoice), &combo);
            GetWindowRect(list, &dropped);
            // Both rectangles are in screen coordinates, so the list must start exactly at the
            // lower edge of the combo box.
            EXPECT_EQ(dropped.top, combo.bottom);
            EXPECT_EQ(dropped.left, combo.left);
            EXPECT_EQ(notificationsOf(kChoice), (std::vector<uint16_t>{CBN_SETFOCUS, CBN_DROPDOWN}));
            forgetNotifications();
        })
        .clickEntry(kDropped, "Italy")
        .check([] {
            EXPECT_EQ(droppedList(), 0);
            EXPECT_EQ(send(kChoice, CB_GETCURSEL), 3);
            // The list is reported closed before the new choice is reported.
            EXPECT_EQ(notificationsOf(kChoice), (std::vector<uint16_t>{CBN_CLOSEUP, CBN_SELCHANGE}));
            forgetNotifications();
        })
        .click(Control(kChoice))
        .click(Control(gallery::kName))   // a click elsewhere closes the list without a choice
        .check([] {
            EXPECT_EQ(droppedList(), 0);
            EXPECT_EQ(send(kChoice, CB_GETCURSEL), 3);
            std::vector<uint16_t> codes = notificationsOf(kChoice);
            // Counts just CBN_SELCHANGE, since opening the list and moving the focus put other
            // codes in the record too.
            EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 0);
        });
    run();
}

// While the list is closed, a key changes the choice at once. While it is dropped, keys move
// within the list and the choice stays until Enter takes it or Escape gives it up: Up from
// Switzerland leaves 4 chosen and Enter then makes it 3, but Home followed by Escape keeps 3.
TEST_F(ComboDropDown, KeysChooseWithTheListClosedOrDropped) {
    // One key press and the state expected after it: the index chosen and whether the list is
    // still open. Each step starts from where the one before ended.
    struct Step {
        uint16_t key, state;
        int chosen;
        bool dropped;
    };
    // Austria France Germany Italy Switzerland; France is chosen
    const Step steps[] = {
        {VK_DOWN, 0, 2, false},           {VK_HOME, 0, 0, false},       {VK_END, 0, 4, false},
        {VK_DOWN, W16_KEY_ALT, 4, true},  {VK_UP, 0, 4, true},          {VK_RETURN, 0, 3, false},
        {VK_F4, 0, 3, true},              {VK_HOME, 0, 3, true},        {VK_ESCAPE, 0, 3, false},
        {'F', 0, 1, false},
    };
    // The click gives the combo box the focus but also drops the list. Escape closes it with
    // France still chosen, and clearing the record lets the final count start from zero.
    display.click(Control(kChoice)).press(VK_ESCAPE).then(forgetNotifications);
    for (const Step& s : steps) {
        // Letters go in as typed characters, other keys as key presses. The virtual key codes in
        // the table, such as VK_DOWN and VK_F4, lie outside the range A to Z, so the test cannot
        // mix them up.
        if (s.key >= 'A' && s.key <= 'Z') {
            display.type(std::string(1, char(s.key)));
        } else {
            display.press(s.key, s.state);
        }
        display.check([s] {
            EXPECT_EQ(send(kChoice, CB_GETCURSEL), s.chosen) << s.key;
            EXPECT_EQ(droppedList() != 0, s.dropped) << s.key;
        });
    }
    display.check([] {
        std::vector<uint16_t> codes = notificationsOf(kChoice);
        // Five steps change the choice: Down, Home and End with the list closed, Enter in the
        // dropped list, and the letter F. Opening the list, moving in it and Escape add nothing.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 5);
        EXPECT_EQ(send(kChoice, CB_SHOWDROPDOWN, 1), TRUE);
        EXPECT_NE(droppedList(), 0);
        send(kChoice, CB_SHOWDROPDOWN, 0);
        EXPECT_EQ(droppedList(), 0);
    });
    run();
}

}  // namespace
}  // namespace controls_test
