// List boxes: sorted and indexed insertion with their errors, deletion, the prefix and
// exact searches, the top index and the scroll bar, the keyboard and the mouse with their
// notifications, and owner drawing with the platform's actions and states.
#include <algorithm>
#include <string>
#include <tuple>

#include "gallery_fixture.h"
#include "kitlib21.h"

namespace controls_test {
namespace {

using gallery::kFormulas;
using gallery::kItems;

// Reads from index 0 up through entryOf, so the result has the list's own order; an empty list
// gives an empty vector.
std::vector<std::string> entriesOf(int16_t id) {
    std::vector<std::string> out;
    for (int i = 0; i < int(send(id, LB_GETCOUNT)); ++i) out.push_back(entryOf(id, i));
    return out;
}

using ListEntries = Gallery;

TEST_F(ListEntries, SortedInsertionIgnoresCase) {
    display.check([] {
        EXPECT_EQ(entriesOf(kItems), (std::vector<std::string>{"Amount", "Customer", "Date", "discount", "price",
                                                                "Quantity", "Tax", "Zone"}));
        struct Case {
            const char* text;
            int index;
        };
        // The cases build on each other. "date" goes behind "Date" at 2 and lands at 3; "AAA" then
        // shifts the list by one, and "zz" ends it at 10. By then "price" stands at 6, so "Price"
        // gets 7. "_x" lands at 1, after the empty text and before "AAA"; a comparison in upper
        // case would put it behind the letters, as '_' has a higher code than 'Z'.
        const Case cases[] = {{"date", 3}, {"AAA", 0}, {"zz", 10}, {"Price", 7}, {"", 0}, {"_x", 1}};
        for (const Case& c : cases) EXPECT_EQ(sendText(kItems, LB_ADDSTRING, 0, c.text), c.index) << c.text;
        // an equal entry goes after the ones there
        EXPECT_EQ(entryOf(kItems, 5), "Date");
        EXPECT_EQ(entryOf(kItems, 6), "date");
    });
    // The steps above are only queued; they run inside the modal dialog that this call opens.
    run();
}

TEST_F(ListEntries, IndexedInsertionDeletionAndErrors) {
    display.check([] {
        // entries inserted at an index stay there
        EXPECT_EQ(sendText(kFormulas, LB_INSERTSTRING, 1, "Alpha"), 1);
        // Index -1 appends. With "Alpha" the list had seven entries, so "Omega" becomes number 7,
        // and 9 in the next call lies beyond the end of a list of eight.
        EXPECT_EQ(sendText(kFormulas, LB_INSERTSTRING, WPARAM(-1), "Omega"), 7);
        EXPECT_EQ(sendText(kFormulas, LB_INSERTSTRING, 9, "Beyond"), LB_ERR);
        EXPECT_EQ(entryOf(kFormulas, 1), "Alpha");
        EXPECT_EQ(entryOf(kFormulas, 7), "Omega");
        EXPECT_EQ(send(kFormulas, LB_GETCURSEL), 2) << "the selection moves with its entry";
        // The answer to a deletion is the number of entries left: eight become seven here. Index 1
        // was in front of the selected entry, so the selection drops from 2 to 1.
        EXPECT_EQ(send(kFormulas, LB_DELETESTRING, 1), 7);
        EXPECT_EQ(send(kFormulas, LB_GETCURSEL), 1);
        EXPECT_EQ(send(kFormulas, LB_DELETESTRING, 1), 6);
        EXPECT_EQ(send(kFormulas, LB_GETCURSEL), LB_ERR) << "deleting the selected entry clears the selection";
        EXPECT_EQ(send(kFormulas, LB_DELETESTRING, 6), LB_ERR);
        EXPECT_EQ(send(kFormulas, LB_DELETESTRING, WPARAM(-1)), LB_ERR);
        EXPECT_EQ(send(kFormulas, LB_GETTEXTLEN, 0), 15);
        EXPECT_EQ(send(kFormulas, LB_GETTEXTLEN, 6), LB_ERR);
        // The buffer is null here, so the index has to be refused before text is copied.
        EXPECT_EQ(send(kFormulas, LB_GETTEXT, 6, 0), LB_ERR);
        EXPECT_EQ(send(kFormulas, LB_SETCURSEL, 6), LB_ERR);
        EXPECT_EQ(send(kFormulas, LB_GETCURSEL), LB_ERR);
        EXPECT_EQ(send(kFormulas, LB_SETITEMDATA, 2, 0x12345678), 1);
        EXPECT_EQ(send(kFormulas, LB_GETITEMDATA, 2), 0x12345678);
        EXPECT_EQ(send(kFormulas, LB_GETITEMDATA, 9), LB_ERR);
        EXPECT_EQ(send(kFormulas, LB_GETSEL, 9), LB_ERR);
        send(kFormulas, LB_RESETCONTENT);
        EXPECT_EQ(send(kFormulas, LB_GETCOUNT), 0);
        EXPECT_EQ(send(kFormulas, LB_GETCURSEL), LB_ERR);
        // a list holds at most 64 KB of text
        std::string big(4000, 'x');
        LRESULT last = 0;
        // Stops at the first negative answer, with 20 rounds as a limit. Sixteen texts of 4000
        // characters take 64016 bytes with their terminators and fit in 65536; a seventeenth would
        // pass 68000 and gets LB_ERRSPACE. The count of 16 needs the list to be empty at the
        // start.
        for (int i = 0; i < 20 && last >= 0; ++i) last = sendText(kFormulas, LB_ADDSTRING, 0, big.c_str());
        EXPECT_EQ(last, LB_ERRSPACE);
        EXPECT_EQ(send(kFormulas, LB_GETCOUNT), 16);
    });
    run();
}

TEST_F(ListEntries, PrefixAndExactSearch) {
    struct Case {
        uint16_t message;
        // The search begins at the entry after this one, so -1 begins at entry 0.
        int start;
        const char* text;
        int found;
    };
    // Amount Customer Date discount price Quantity Tax Zone
    const Case cases[] = {
        {LB_FINDSTRING, -1, "d", 2},          {LB_FINDSTRING, 2, "D", 3},
        {LB_FINDSTRING, 3, "d", 2},           // wraps round
        {LB_FINDSTRING, -1, "PRI", 4},        {LB_FINDSTRING, 100, "a", 0},
        {LB_FINDSTRING, -1, "x", LB_ERR},     {LB_FINDSTRINGEXACT, -1, "PRICE", 4},
        {LB_FINDSTRINGEXACT, -1, "pri", LB_ERR}, {LB_FINDSTRINGEXACT, 4, "price", 4},
    };
    // `cases` is captured by reference, which holds because run() below executes the step before
    // the test's locals go away.
    display.check([&] {
        // From 3, "d" passes the entries 4 to 7, wraps to 0 and stops at "Date", 2. A start of 100
        // finds "Amount" at 0 instead of failing. The exact search from 4 goes all the way round
        // and ends on 4 itself.
        for (const Case& c : cases) {
            EXPECT_EQ(sendText(kItems, c.message, WPARAM(c.start), c.text), c.found) << c.text << " from " << c.start;
        }
        forgetNotifications();
        EXPECT_EQ(sendText(kItems, LB_SELECTSTRING, WPARAM(-1), "ta"), 6);
        EXPECT_EQ(send(kItems, LB_GETCURSEL), 6);
        EXPECT_EQ(sendText(kItems, LB_SELECTSTRING, WPARAM(-1), "none"), LB_ERR);
        EXPECT_EQ(send(kItems, LB_GETCURSEL), 6);
        EXPECT_TRUE(notificationsOf(kItems).empty()) << "selections by message are not notified";
    });
    run();
}

using ListView = Gallery;

TEST_F(ListView, TopIndexScrollRangeAndIntegralHeight) {
    display.check([] {
        HWND list = item(kItems);
        RECT client{};
        GetClientRect(list, &client);
        int height = int(send(kItems, LB_GETITEMHEIGHT));
        ASSERT_GT(height, 0);
        EXPECT_EQ(client.bottom % height, 0) << "the list shows whole entries";
        int shown = client.bottom / height;
        int count = int(send(kItems, LB_GETCOUNT));
        // The scrolling checks need entries that do not fit. A failed ASSERT leaves this lambda
        // only, so the dialog still runs on.
        ASSERT_LT(shown, count);
        // A copy of the state at this moment; checks made after later messages have to call viewOf
        // again.
        w16::WindowView view = viewOf(kItems);
        EXPECT_EQ(view.scrollMin, 0);
        // The range ends at the highest top index that still fills the list: if six of the eight
        // entries fit, that is 2.
        EXPECT_EQ(view.scrollMax, count - shown);
        EXPECT_EQ(int(view.entries.size()), shown);
        EXPECT_EQ(view.entries[2].text, "Date");
        EXPECT_TRUE(view.entries[2].selected);

        EXPECT_EQ(send(kItems, LB_SETTOPINDEX, 1), 0);
        EXPECT_EQ(send(kItems, LB_GETTOPINDEX), 1);
        send(kItems, LB_SETTOPINDEX, WPARAM(count - 1));
        EXPECT_EQ(send(kItems, LB_GETTOPINDEX), count - shown) << "the last page stays full";
        EXPECT_EQ(send(kItems, LB_SETTOPINDEX, WPARAM(count)), LB_ERR);
        send(kItems, WM_VSCROLL, SB_TOP);
        EXPECT_EQ(send(kItems, LB_GETTOPINDEX), 0);
        send(kItems, WM_MOUSEWHEEL, WPARAM(-120));   // a notch down: three entries, as far as it goes
        EXPECT_EQ(send(kItems, LB_GETTOPINDEX), std::min(3, count - shown));
        send(kItems, WM_MOUSEWHEEL, WPARAM(120));
        EXPECT_EQ(send(kItems, LB_GETTOPINDEX), 0);
        send(kItems, WM_VSCROLL, SB_LINEDOWN);
        EXPECT_EQ(viewOf(kItems).scrollPos, 1);
        send(kItems, WM_VSCROLL, SB_PAGEDOWN);
        EXPECT_EQ(send(kItems, LB_GETTOPINDEX), count - shown);

        RECT rect{};
        EXPECT_EQ(send(kItems, LB_GETITEMRECT, WPARAM(count - 1), reinterpret_cast<LPARAM>(&rect)), 1);
        // The list is scrolled to its end here, so the last entry sits in the last row. With eight
        // entries and six shown, its top is (7 - 2) * height, five rows down.
        EXPECT_EQ(rect.top, (count - 1 - (count - shown)) * height);
        EXPECT_EQ(rect.bottom - rect.top, height);
        EXPECT_EQ(send(kItems, LB_GETITEMRECT, WPARAM(count), reinterpret_cast<LPARAM>(&rect)), LB_ERR);

        // entries deleted from the end: ordinal 104 pulls the top index back
        for (int i = 0; i < 3; ++i) send(kItems, LB_DELETESTRING, 0);
        KITLISTBOXCHANGED(list);
        // Eight entries less three leave five. If six fit, 5 - 6 is negative, and the maximum
        // gives 0 for the top index and the range.
        EXPECT_EQ(send(kItems, LB_GETTOPINDEX), std::max(0, count - 3 - shown));
        EXPECT_EQ(viewOf(kItems).scrollMax, std::max(0, count - 3 - shown));
    });
    run();
}

using ListInput = Gallery;

TEST_F(ListInput, KeysMoveTheSelectionAndNotify) {
    struct Case {
        uint16_t key;
        int selected;
    };
    // Amount Customer Date discount price Quantity Tax Zone; Date is selected
    const Case cases[] = {{VK_DOWN, 3}, {VK_UP, 2}, {VK_HOME, 0}, {VK_UP, 0}, {VK_END, 7}, {VK_PRIOR, 2},
                          {VK_NEXT, 7}, {'T', 6},   {'D', 2},     {'d', 3}};
    // The click brings the focus but may also select an entry, so the selection is then set to 2
    // by message. The notifications are dropped last, which leaves the count at the end to the
    // keys.
    display.click(Control(kItems)).then([] { send(kItems, LB_SETCURSEL, 2); }).then(forgetNotifications);
    for (const Case& c : cases) {
        // The movement keys used here have codes below 'A' (0x41), so letters can be told from
        // them and sent as typed characters. 'D' after "Tax" wraps round to "Date" at 2, and 'd'
        // goes on to "discount" at 3.
        if (c.key >= 'A') {
            display.type(std::string(1, char(c.key)));
        } else {
            display.press(c.key);
        }
        // `c` is copied because the step runs in run(), after this loop has ended.
        display.check([c] { EXPECT_EQ(send(kItems, LB_GETCURSEL), c.selected) << c.key; });
    }
    display.check([] {
        std::vector<uint16_t> codes = notificationsOf(kItems);
        // every key that changed the selection, none for the one at the top already
        EXPECT_EQ(std::count(codes.begin(), codes.end(), LBN_SELCHANGE), 9);
    });
    run();
}

TEST_F(ListInput, ClicksSelectDoubleClicksNotifyFocusIsReported) {
    // The focus is put elsewhere first, so that the click on the list makes it report LBN_SETFOCUS
    // ahead of LBN_SELCHANGE.
    display.click(Control(gallery::kName))
        .then(forgetNotifications)
        .clickEntry(Control(kItems), "Quantity")
        .check([] {
            EXPECT_EQ(GetFocus(), item(kItems));
            EXPECT_EQ(send(kItems, LB_GETCURSEL), 5);
            EXPECT_EQ(notificationsOf(kItems), (std::vector<uint16_t>{LBN_SETFOCUS, LBN_SELCHANGE}));
            // The pause after this step keeps the single click from counting as the first half of
            // the double click.
            forgetNotifications();
        })
        .advance(1000)
        .doubleClickEntry(Control(kItems), "Amount")
        .check([] {
            EXPECT_EQ(send(kItems, LB_GETCURSEL), 0);
            std::vector<uint16_t> codes = notificationsOf(kItems);
            ASSERT_FALSE(codes.empty());
            EXPECT_EQ(codes.back(), LBN_DBLCLK);
            forgetNotifications();
        })
        .click(Control(gallery::kName))
        .check([] { EXPECT_EQ(notificationsOf(kItems), (std::vector<uint16_t>{LBN_KILLFOCUS})); });
    run();
}

using ListOwnerDraw = Gallery;

// gallery::Seen().draws as (item, action, state) for list 104 since it was last cleared.
std::vector<std::tuple<int, uint16_t, uint16_t>> formulaDraws() {
    std::vector<std::tuple<int, uint16_t, uint16_t>> out;
    for (const gallery::DrawRecord& d : gallery::Seen().draws) {
        if (d.controlId == kFormulas) out.emplace_back(d.item, d.action, d.state);
    }
    return out;
}

TEST_F(ListOwnerDraw, MeasuredOnceDrawnWholeThenBySelectionAndFocus) {
    display
        .check([] {
            EXPECT_EQ(gallery::Seen().measures, 1);
            // the first paint: every entry it shows, whole, the selected one marked
            auto draws = formulaDraws();
            int shown = int(viewOf(kFormulas).entries.size());
            ASSERT_GE(int(draws.size()), shown);
            for (int i = 0; i < shown; ++i) {
                EXPECT_EQ(draws[size_t(i)], std::make_tuple(i, uint16_t(ODA_DRAWENTIRE), uint16_t(i == 1 ? ODS_SELECTED : 0)));
            }
            // the entries' height is what WM_MEASUREITEM answered
            HDC dc = CreateCompatibleDC(0);
            SelectObject(dc, HGDIOBJ(SendMessage(GetActiveWindow(), WM_GETFONT, 0, 0)));
            TEXTMETRIC tm{};
            GetTextMetrics(dc, &tm);
            // The fixture's TearDown compares the live DCs with the count taken before the test.
            DeleteDC(dc);
            EXPECT_EQ(send(kFormulas, LB_GETITEMHEIGHT), tm.tmHeight + tm.tmExternalLeading);
            gallery::Seen().draws.clear();
        })
        .clickEntry(Control(kFormulas), "Net Price")
        .check([] {
            // the focus arrives on entry 1, then moves with the selection to entry 2
            using T = std::tuple<int, uint16_t, uint16_t>;
            // The click first gives the list the focus while entry 1 is still selected. The focus
            // frame then leaves entry 1 before the selection does, and entry 2 is selected before
            // it gets the frame.
            EXPECT_EQ(formulaDraws(), (std::vector<T>{
                                          T{1, ODA_FOCUS, ODS_SELECTED | ODS_FOCUS},
                                          T{1, ODA_FOCUS, ODS_SELECTED},
                                          T{1, ODA_SELECT, 0},
                                          T{2, ODA_SELECT, ODS_SELECTED},
                                          T{2, ODA_FOCUS, ODS_SELECTED | ODS_FOCUS},
                                      }));
            gallery::Seen().draws.clear();
        })
        .click(Control(gallery::kName))
        .check([] {
            using T = std::tuple<int, uint16_t, uint16_t>;
            EXPECT_EQ(formulaDraws(), (std::vector<T>{T{2, ODA_FOCUS, ODS_SELECTED}}));
            // what the entries drew is what the list shows: the selection inverted
            bool inverted = false;
            for (const w16::DrawOp& op : drawingOf(kFormulas)) inverted |= op.kind == w16::DrawKind::Invert;
            EXPECT_TRUE(inverted);
            gallery::Seen().draws.clear();
            // This comes after the clear, so draws caused by the reset may be recorded along with
            // those of the click; the next step therefore looks at the last record only.
            send(kFormulas, LB_RESETCONTENT);
        })
        .click(Control(kFormulas))
        .check([] {
            // an empty list with the focus asks for its focus frame alone
            using T = std::tuple<int, uint16_t, uint16_t>;
            auto draws = formulaDraws();
            ASSERT_FALSE(draws.empty());
            EXPECT_EQ(draws.back(), (T{-1, ODA_FOCUS, ODS_FOCUS}));
        });
    run();
}

}  // namespace
}  // namespace controls_test
