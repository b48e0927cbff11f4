// Edit controls: selection by keys, mouse and EM_SETSEL, replacing, the modify flag, the
// limit that bounds typing and pasting only, the clipboard commands, the notifications,
// read-only fields, and word wrap and scrolling of a multi-line field.
#include <algorithm>
#include <cstring>

#include "gallery_fixture.h"

namespace controls_test {
namespace {

using gallery::kName;
using gallery::kText;

// Returns a copy of the clipboard's text, or an empty string when the clipboard cannot be opened
// or the block cannot be locked.
std::string clipboardText() {
    std::string text;
    if (!OpenClipboard(0)) return text;
    HGLOBAL block = GetClipboardData(CF_TEXT);
    if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
        // The copy is made while the block is locked. The block belongs to the clipboard, so it is
        // unlocked here but not freed.
        text = bytes;
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

// Replaces the clipboard's content with the given text. The ASSERT leaves just this helper when it
// fails; the calling step goes on.
void putOnClipboard(const char* text) {
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    // CF_TEXT data ends with a zero byte, hence the extra one.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, uint32_t(std::strlen(text) + 1));
    std::strcpy(static_cast<char*>(GlobalLock(block)), text);
    GlobalUnlock(block);
    // From here on the block belongs to the clipboard and must not be freed or written to. It has
    // to be unlocked before it is handed over.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

// Sends one mouse event at a screen position. keyState takes the MK_ flags held meanwhile, such as
// MK_SHIFT to extend a selection or MK_LBUTTON during a drag.
void mouse(uint16_t message, POINT at, uint16_t keyState = 0) {
    W16INPUTEVENT event{message, at.x, at.y, 0, keyState};
    W16INPUT(&event);
}

// One row of the key test: the keys to press in turn and the selection they must leave. Equal
// start and end stand for a caret without a selection.
struct KeySelection {
    const char* what;
    std::vector<std::pair<uint16_t, uint16_t>> keys;  // virtual key, key state
    int start, end;
};

using EditKeys = Gallery;

// "Price * Quantity": words are runs of letters, of other characters, of blanks.
TEST_F(EditKeys, SelectAndMoveByCharactersWordsAndEnds) {
    // Each row begins with Home or End, which clears whatever the row before had selected. In the
    // 16 characters the words start at 0, 6 and 8, and Ctrl+Right passes the blank after a word,
    // so it goes from 0 to 6 and then to 8. A plain arrow on a selection collapses it without a
    // further move: Left on 14 to 16 gives 14, not 13.
    const KeySelection cases[] = {
        {"Shift+Right three times", {{VK_HOME, 0}, {VK_RIGHT, MK_SHIFT}, {VK_RIGHT, MK_SHIFT}, {VK_RIGHT, MK_SHIFT}}, 0, 3},
        {"Shift+Home from the end", {{VK_END, 0}, {VK_HOME, MK_SHIFT}}, 0, 16},
        {"Ctrl+Right to the next word", {{VK_HOME, 0}, {VK_RIGHT, MK_CONTROL}}, 6, 6},
        {"Ctrl+Shift+Right twice", {{VK_HOME, 0}, {VK_RIGHT, MK_CONTROL | MK_SHIFT}, {VK_RIGHT, MK_CONTROL | MK_SHIFT}}, 0, 8},
        {"Ctrl+Left from the end", {{VK_END, 0}, {VK_LEFT, MK_CONTROL}}, 8, 8},
        {"Ctrl+Shift+Left twice", {{VK_END, 0}, {VK_LEFT, MK_CONTROL | MK_SHIFT}, {VK_LEFT, MK_CONTROL | MK_SHIFT}}, 6, 16},
        {"Left collapses a selection to its start", {{VK_END, 0}, {VK_LEFT, MK_SHIFT}, {VK_LEFT, MK_SHIFT}, {VK_LEFT, 0}}, 14, 14},
        {"Right collapses it to its end", {{VK_HOME, 0}, {VK_RIGHT, MK_SHIFT}, {VK_RIGHT, 0}}, 1, 1},
        {"Ctrl+Home and Ctrl+End", {{VK_HOME, MK_CONTROL}, {VK_END, MK_CONTROL | MK_SHIFT}}, 0, 16},
        {"Left at the start stays", {{VK_HOME, 0}, {VK_LEFT, 0}}, 0, 0},
    };
    display.click(Control(kName));
    for (const KeySelection& c : cases) {
        for (auto [key, state] : c.keys) display.press(key, state);
        // The row is captured by value, so each check keeps its own copy of what to expect.
        display.check([c] { EXPECT_EQ(selectionOf(kName), std::make_pair(c.start, c.end)) << c.what; });
    }
    run();
}

// The caret stands where the text the field drew ends, and goes away with the focus.
TEST_F(EditKeys, TheCaretFollowsTheDrawnText) {
    // End puts the caret behind the last character, wherever the click had placed it.
    display.click(Control(kName))
        .press(VK_END)
        .check([] {
            w16::WindowView view = viewOf(kName);
            EXPECT_TRUE(view.caretShown);
            for (const w16::DrawOp& op : view.displayList) {
                if (op.kind != w16::DrawKind::Text) continue;
                // Drawing positions are relative to the window, so the window's corner is added to
                // compare them with the caret, which is in screen coordinates. The last offset is
                // where the drawn text ends.
                EXPECT_EQ(view.caret.left, view.rect.left + op.x + op.offsets.back());
                EXPECT_EQ(view.caret.top, view.rect.top + op.y);
            }
        })
        .press(VK_HOME)
        .press(VK_RIGHT)
        .check([] {
            w16::WindowView view = viewOf(kName);
            for (const w16::DrawOp& op : view.displayList) {
                // Home and Right put the caret behind the first character, and offsets[1] is where
                // the second one starts.
                if (op.kind == w16::DrawKind::Text) EXPECT_EQ(view.caret.left, view.rect.left + op.x + op.offsets[1]);
            }
        })
        .click(Control(gallery::kItems))
        .check([] { EXPECT_FALSE(viewOf(kName).caretShown); });
    run();
}

TEST_F(EditKeys, TabSelectsTheWholeTextOfASingleLineField) {
    // End first clears any selection and leaves the caret at 16. The selection from 0 to 16 found
    // at the end must therefore come from tabbing back into the field.
    display.click(Control(kName))
        .press(VK_END)
        .press(VK_TAB, MK_SHIFT)   // back to the last tab stop before it
        .press(VK_TAB)
        .check([] { EXPECT_EQ(selectionOf(kName), std::make_pair(0, 16)); });
    run();
}

using EditMouse = Gallery;

TEST_F(EditMouse, ClickPlacesTheCaretDragSelectsDoubleClickTakesAWord) {
    // Filled in by the first step and read by the later ones through references, so they have to
    // outlive run().
    POINT first{}, eleventh{};  // over the first and the eleventh character
    display
        .then([&] {
            // The positions are taken from what the field really drew, so the test does not depend
            // on the font or on where the field stands.
            w16::WindowView view = viewOf(kName);
            for (const w16::DrawOp& op : view.displayList) {
                if (op.kind != w16::DrawKind::Text || op.text != "Price * Quantity") continue;
                int16_t y = int16_t(view.rect.top + op.y + 4);
                first = POINT{int16_t(view.rect.left + op.x + op.offsets[0] + 1), y};
                // One to the right of the character's left edge, so that a press there puts the
                // caret before it: index 10 for the eleventh character, the "a" of Quantity.
                eleventh = POINT{int16_t(view.rect.left + op.x + op.offsets[10] + 1), y};
            }
            // Stops the step if the text was not found among the drawn items, since clicks at 0,0
            // would prove nothing.
            ASSERT_NE(first.x, 0);
            mouse(WM_LBUTTONDOWN, first);
            mouse(WM_LBUTTONUP, first);
        })
        .check([] {
            EXPECT_EQ(GetFocus(), item(kName));
            EXPECT_EQ(selectionOf(kName), std::make_pair(0, 0));
        })
        .advance(1000)
        .then([&] {
            mouse(WM_LBUTTONDOWN, first);
            // The button has to be reported as held during the move, as it is in a real drag.
            mouse(WM_MOUSEMOVE, eleventh, MK_LBUTTON);
            mouse(WM_LBUTTONUP, eleventh);
        })
        .check([] { EXPECT_EQ(selectionOf(kName), std::make_pair(0, 10)); })
        .advance(1000)
        .then([&] {
            // A plain click first sets the fixed end at 0; the press with Shift then moves the
            // other end to 10. The clock is advanced between the gestures of this test so that a
            // press at the same place is not taken as part of a double click.
            mouse(WM_LBUTTONDOWN, first);
            mouse(WM_LBUTTONUP, first);
            mouse(WM_LBUTTONDOWN, eleventh, MK_SHIFT);
            mouse(WM_LBUTTONUP, eleventh);
        })
        .check([] { EXPECT_EQ(selectionOf(kName), std::make_pair(0, 10)) << "Shift+click extends the selection"; })
        .advance(1000)
        .then([&] {
            // Two clicks at one place without advancing the clock make a double click. Index 10
            // lies inside Quantity, so the word from 8 to 16 is taken.
            for (int i = 0; i < 2; ++i) {
                mouse(WM_LBUTTONDOWN, eleventh);
                mouse(WM_LBUTTONUP, eleventh);
            }
        })
        .check([] { EXPECT_EQ(selectionOf(kName), std::make_pair(8, 16)); });
    run();
}

using EditMessages = Gallery;

TEST_F(EditMessages, SetSelKeepsItsEndsInsideTheText) {
    struct Case {
        uint16_t start, end;
        int expectedStart, expectedEnd;
    };
    // Positions run from 0 to 16, the length of the text, and values beyond are brought back to
    // 16. The value 0xFFFF is -1 in 16 bits and has a meaning of its own at either end.
    const Case cases[] = {
        {0, 0xFFFF, 0, 16},   // everything
        {3, 1, 1, 3},         // ends in either order
        {5, 100, 5, 16},      // an end beyond the text
        {20, 30, 16, 16},
        {0xFFFF, 4, 16, 16},  // start -1: no selection, the caret stays
    };
    display.check([&] {
        for (const Case& c : cases) {
            // Each case starts with the caret at 16 and nothing selected. The last case depends on
            // this, because a start of -1 leaves the caret where it was.
            send(kName, EM_SETSEL, 0, MAKELPARAM(0, 0));
            send(kName, EM_SETSEL, 0, MAKELPARAM(16, 16));
            // The low word carries the start and the high word the end.
            send(kName, EM_SETSEL, 0, MAKELPARAM(c.start, c.end));
            EXPECT_EQ(selectionOf(kName), std::make_pair(c.expectedStart, c.expectedEnd)) << c.start << "," << c.end;
        }
    });
    run();
}

TEST_F(EditMessages, ReplaceSetTextAndTheModifyFlag) {
    display.check([] {
        EXPECT_EQ(send(kName, EM_GETMODIFY), 0);
        // Selects "Price", the five characters that the next message replaces.
        send(kName, EM_SETSEL, 0, MAKELPARAM(0, 5));
        forgetNotifications();
        sendText(kName, EM_REPLACESEL, 0, "Cost");
        EXPECT_EQ(textOf(kName), "Cost * Quantity");
        // The caret ends up behind the inserted text: four characters from 0.
        EXPECT_EQ(selectionOf(kName), std::make_pair(4, 4));
        EXPECT_NE(send(kName, EM_GETMODIFY), 0);
        EXPECT_EQ(notificationsOf(kName), (std::vector<uint16_t>{EN_UPDATE, EN_CHANGE}));

        // WM_SETTEXT on a single-line field: EN_CHANGE, modify flag cleared, caret at 0
        forgetNotifications();
        SetWindowText(item(kName), "Net");
        EXPECT_EQ(send(kName, EM_GETMODIFY), 0);
        EXPECT_EQ(selectionOf(kName), std::make_pair(0, 0));
        EXPECT_EQ(notificationsOf(kName), (std::vector<uint16_t>{EN_UPDATE, EN_CHANGE}));
        EXPECT_EQ(send(kName, WM_GETTEXTLENGTH), 3);

        // a multi-line field sends nothing for WM_SETTEXT, and clears its flag too
        send(kText, EM_SETMODIFY, 1);
        forgetNotifications();
        SetWindowText(item(kText), "one\r\ntwo");
        EXPECT_TRUE(notificationsOf(kText).empty());
        EXPECT_EQ(send(kText, EM_GETMODIFY), 0);
        EXPECT_EQ(send(kText, EM_GETLINECOUNT), 2);

        // undo brings back the text before the last edit
        send(kName, EM_SETSEL, 0, MAKELPARAM(0, 3));
        sendText(kName, EM_REPLACESEL, 0, "Gross");
        EXPECT_NE(send(kName, EM_CANUNDO), 0);
        send(kName, EM_UNDO);
        EXPECT_EQ(textOf(kName), "Net");
    });
    run();
}

TEST_F(EditMessages, TypingSendsUpdateAndChangeAndSetsTheModifyFlag) {
    display.click(Control(kName))
        .press(VK_END)
        .then([] { forgetNotifications(); })
        .type("+1")
        .press(VK_BACK)
        .check([] {
            EXPECT_EQ(textOf(kName), "Price * Quantity+");
            EXPECT_NE(send(kName, EM_GETMODIFY), 0);
            // Two typed characters and one Backspace are three edits, and each sends its own
            // EN_UPDATE followed by EN_CHANGE.
            EXPECT_EQ(notificationsOf(kName),
                      (std::vector<uint16_t>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
        });
    run();
}

TEST_F(EditMessages, TheLimitBoundsTypingAndPastingOnly) {
    display.click(Control(kName))
        .then([] {
            SetWindowText(item(kName), "abc");
            send(kName, EM_LIMITTEXT, 5);
            // Setting the text puts the caret at 0, so it is moved behind "abc" before typing.
            send(kName, EM_SETSEL, 0, MAKELPARAM(3, 3));
            forgetNotifications();
        })
        .type("defg")
        .check([] {
            EXPECT_EQ(textOf(kName), "abcde");
            std::vector<uint16_t> codes = notificationsOf(kName);
            // With 3 of 5 characters used, "d" and "e" fit; "f" and "g" are refused, and each
            // sends its own EN_MAXTEXT.
            EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 2);
            // the program's own texts go in whole
            SetWindowText(item(kName), "123456789");
            EXPECT_EQ(textOf(kName), "123456789");
            send(kName, EM_SETSEL, 0, MAKELPARAM(9, 9));
            // EM_REPLACESEL passes the limit as well: the field already holds 9 characters against
            // a limit of 5 and still takes a tenth.
            sendText(kName, EM_REPLACESEL, 0, "0");
            EXPECT_EQ(textOf(kName), "1234567890");
            // a paste is cut to what fits
            SetWindowText(item(kName), "ab");
            // The field holds 2 of 5 characters, so 3 of the 4 pasted ones go in.
            putOnClipboard("XYZW");
            send(kName, EM_SETSEL, 0, MAKELPARAM(2, 2));
            send(kName, WM_PASTE);
            EXPECT_EQ(textOf(kName), "abXYZ");
            // deleting is always allowed
            SetWindowText(item(kName), "123456789");
            // The text is longer than the limit here, and removing 2 of its 9 characters must work
            // all the same.
            send(kName, EM_SETSEL, 0, MAKELPARAM(0, 2));
            send(kName, WM_CLEAR);
            EXPECT_EQ(textOf(kName), "3456789");
        });
    run();
}

using EditClipboard = Gallery;

// Every step works on the text and clipboard the one before left, so a step cannot be moved on its
// own. Ctrl with C, X and V is tried first, then the older keys: Shift+Delete to cut, Shift+Insert
// to paste and Ctrl+Insert to copy.
TEST_F(EditClipboard, CommandsByMessageAndByKey) {
    display.click(Control(kName))
        .then([] { send(kName, EM_SETSEL, 0, MAKELPARAM(0, 5)); })
        .press('C', MK_CONTROL)
        .check([] {
            // Both are checked because copying must fill the clipboard and leave the text alone.
            EXPECT_EQ(clipboardText(), "Price");
            EXPECT_EQ(textOf(kName), "Price * Quantity");
        })
        .press('X', MK_CONTROL)
        .check([] { EXPECT_EQ(textOf(kName), " * Quantity"); })
        .press(VK_END)
        .press('V', MK_CONTROL)
        .check([] { EXPECT_EQ(textOf(kName), " * QuantityPrice"); })
        .press(VK_HOME)
        .press(VK_RIGHT, MK_SHIFT)
        .press(VK_RIGHT, MK_SHIFT)
        .press(VK_DELETE, MK_SHIFT)   // cut
        .check([] {
            // Home and two Shift+Right select the blank and the star, and the cut moves exactly
            // these to the clipboard. Pasting them at the caret then restores the text.
            EXPECT_EQ(clipboardText(), " *");
            EXPECT_EQ(textOf(kName), " QuantityPrice");
        })
        .press(VK_INSERT, MK_SHIFT)   // paste
        .check([] { EXPECT_EQ(textOf(kName), " * QuantityPrice"); })
        .press(VK_END, MK_SHIFT)
        .press(VK_INSERT, MK_CONTROL)  // copy
        .check([] {
            EXPECT_EQ(clipboardText(), " QuantityPrice");
            // WM_CLEAR deletes the selection without touching the clipboard, which still holds
            // what Ctrl+Insert copied.
            send(kName, WM_CLEAR);
            EXPECT_EQ(textOf(kName), " *");
            EXPECT_EQ(clipboardText(), " QuantityPrice");
            // a single-line field takes the clipboard's text up to its first line break
            putOnClipboard("first\r\nsecond");
            send(kName, WM_PASTE);
            EXPECT_EQ(textOf(kName), " *first");
            // 0 to 0xFFFF selects everything, so the paste replaces the whole text. The multi-line
            // field keeps the line break and what follows it.
            send(kText, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
            send(kText, WM_PASTE);
            EXPECT_EQ(textOf(kText), "first\r\nsecond");
        });
    run();
}

TEST_F(EditClipboard, AReadOnlyFieldCopiesButChangesNothing) {
    display.click(Control(kName))
        .then([] {
            send(kName, EM_SETREADONLY, 1);
            send(kName, EM_SETSEL, 0, MAKELPARAM(0, 5));
            // A known text that differs from the selection: if Ctrl+X copied even though it may
            // not cut, "other" would be gone.
            putOnClipboard("other");
        })
        .type("x")
        .press(VK_DELETE)
        .press('X', MK_CONTROL)
        .check([] {
            EXPECT_EQ(textOf(kName), "Price * Quantity");
            EXPECT_EQ(clipboardText(), "other");
            send(kName, WM_PASTE);
            // Copying stays allowed. That it yields "Price" also shows that the refused keys and
            // the paste left the selection from 0 to 5 in place.
            send(kName, WM_COPY);
            EXPECT_EQ(textOf(kName), "Price * Quantity");
            EXPECT_EQ(clipboardText(), "Price");
            EXPECT_NE(GetWindowLong(item(kName), GWL_STYLE) & ES_READONLY, 0);
            // With the flag off again the same selection can be cut, so the refusals above came
            // from the read-only state.
            send(kName, EM_SETREADONLY, 0);
            send(kName, WM_CUT);
            EXPECT_EQ(textOf(kName), " * Quantity");
        });
    run();
    // Read after the run: at least one beep must have sounded during the steps.
    EXPECT_FALSE(display.beeps().empty());
}

using EditFocus = Gallery;

// The selection is made while the field has the focus, and the click on the list then takes the
// focus away, so both notifications and the hidden selection can be checked together.
TEST_F(EditFocus, FocusNotificationsAndTheHiddenSelection) {
    display.click(Control(kName))
        .then([] { send(kName, EM_SETSEL, 0, MAKELPARAM(0, 5)); })
        .click(Control(gallery::kItems))
        .check([] {
            // The first and last codes are compared, so other notifications may stand between
            // them.
            EXPECT_EQ(notificationsOf(kName).front(), EN_SETFOCUS);
            EXPECT_EQ(notificationsOf(kName).back(), EN_KILLFOCUS);
            // without ES_NOHIDESEL the selection is not drawn while the field has no focus
            for (const w16::DrawOp& op : drawingOf(kName)) {
                // Looks for the fill behind selected text, which must be missing among the items
                // drawn.
                EXPECT_FALSE(op.kind == w16::DrawKind::Fill && op.colour == RGB(0, 0, 128));
            }
            // with it, it is: the multi-line field shows its selection (4 to 11)
            bool highlighted = false;
            for (const w16::DrawOp& op : drawingOf(kText)) {
                // Selected text is drawn as an item of its own in white. "formula" has seven
                // characters, which matches the selection from 4 to 11.
                highlighted |= op.kind == w16::DrawKind::Text && op.text == "formula" && op.colour == RGB(255, 255, 255);
            }
            EXPECT_TRUE(highlighted);
            EXPECT_EQ(viewOf(kText).selectionStart, 4);
            EXPECT_EQ(viewOf(kText).selectionEnd, 11);
        });
    run();
}

using EditMultiLine = Gallery;

TEST_F(EditMultiLine, WrapsAtBlanksAndScrollsWithItsScrollBar) {
    display.check([] {
        HWND text = item(kText);
        int lines = int(send(kText, EM_GETLINECOUNT));
        // Fewer lines would leave the wrapping and scrolling below untested.
        ASSERT_GE(lines, 3);
        RECT client{};
        GetClientRect(text, &client);
        HDC dc = GetDC(text);
        // Text widths depend on the font, so the field's own font is selected for measuring and
        // the previous one is put back before the DC is released.
        HGDIOBJ previous = SelectObject(dc, HGDIOBJ(send(kText, WM_GETFONT)));
        std::string whole = textOf(kText);
        for (int line = 0; line < lines; ++line) {
            int start = int(send(kText, EM_LINEINDEX, WPARAM(line)));
            // EM_LINELENGTH takes the index of a character in the line, not the line number, so
            // the start found just above is passed.
            int length = int(send(kText, EM_LINELENGTH, WPARAM(start)));
            // The wrapped text has no line breaks, so each line after the first must follow a
            // blank.
            if (line > 0) EXPECT_EQ(whole[size_t(start - 1)], ' ') << "line " << line << " starts after a blank";
            std::string shown = whole.substr(size_t(start), size_t(length));
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            // Trailing blanks were taken off first, so just the visible part has to fit. The low
            // word of the extent is the width.
            EXPECT_LE(LOWORD(GetTextExtent(dc, shown.c_str(), int16_t(shown.size()))), client.right - 4);
            char buffer[128] = {};
            uint16_t size = sizeof buffer;
            // EM_GETLINE expects the size of the buffer in its first word, and the text then
            // overwrites it. The result is not relied on to end in a zero byte, so the string
            // below is built with the length.
            std::memcpy(buffer, &size, sizeof size);
            EXPECT_EQ(send(kText, EM_GETLINE, WPARAM(line), reinterpret_cast<LPARAM>(buffer)), length);
            EXPECT_EQ(std::string(buffer, size_t(length)), whole.substr(size_t(start), size_t(length)));
            // The reverse of EM_LINEINDEX: the first character of a line must lead back to that
            // line.
            EXPECT_EQ(send(kText, EM_LINEFROMCHAR, WPARAM(start)), line);
        }
        SelectObject(dc, previous);
        ReleaseDC(text, dc);
        // Lines count from 0, so the number of lines is the first index out of range.
        EXPECT_EQ(send(kText, EM_LINEINDEX, WPARAM(lines)), -1);

        // the scroll range: the lines less the lines that can be seen whole
        w16::WindowView view = viewOf(kText);
        TEXTMETRIC tm{};
        HDC measuring = CreateCompatibleDC(0);
        SelectObject(measuring, HGDIOBJ(send(kText, WM_GETFONT)));
        GetTextMetrics(measuring, &tm);
        DeleteDC(measuring);
        // The client area is in screen coordinates; taking off the window's top makes it
        // comparable with op.y.
        int clientBottom = view.client.bottom - view.rect.top;
        int shown = 0;
        std::vector<int16_t> rows;
        for (const w16::DrawOp& op : view.displayList) {
            // Counts the different heights at which text was drawn, not the items, because a line
            // with a selection in it is drawn in several pieces. A row cut off at the bottom does
            // not count as shown.
            if (op.kind == w16::DrawKind::Text && op.y + tm.tmHeight <= clientBottom &&
                std::find(rows.begin(), rows.end(), op.y) == rows.end()) {
                rows.push_back(op.y);
            }
        }
        shown = int(rows.size());
        ASSERT_LT(shown, lines);
        // This is the largest first visible line: with 5 lines and 3 shown, for example, it would
        // be 2, which brings the last line to the bottom.
        EXPECT_EQ(view.scrollMax, lines - shown);
        EXPECT_EQ(send(kText, EM_GETFIRSTVISIBLELINE), 0);
        // The low word is the number of lines to scroll down.
        EXPECT_NE(send(kText, EM_LINESCROLL, 0, MAKELPARAM(1, 0)), 0);
        EXPECT_EQ(send(kText, EM_GETFIRSTVISIBLELINE), 1);
        send(kText, WM_VSCROLL, SB_BOTTOM);
        EXPECT_EQ(send(kText, EM_GETFIRSTVISIBLELINE), lines - shown);
        send(kText, WM_VSCROLL, SB_LINEUP);
        EXPECT_EQ(viewOf(kText).scrollPos, lines - shown - 1);
        // The low word is the thumb position, so 0 goes back to the first line.
        send(kText, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(0, 0));
        EXPECT_EQ(send(kText, EM_GETFIRSTVISIBLELINE), 0);
        // the caret's line comes into view
        send(kText, EM_SETSEL, 0, MAKELPARAM(0xFFFE, 0xFFFE));
        EXPECT_EQ(send(kText, EM_GETFIRSTVISIBLELINE), lines - shown);
    });
    run();
}

TEST_F(EditMultiLine, EnterAndArrowsBetweenLines) {
    display.click(Control(kText))
        .then([] { SetWindowText(item(kText), "ab\r\ncdef"); })
        .press(VK_END, MK_CONTROL)
        .press(VK_UP)
        .check([] { EXPECT_EQ(selectionOf(kText), std::make_pair(2, 2)); })
        .press(VK_DOWN, MK_SHIFT)   // back to the column the caret came from
        .check([] { EXPECT_EQ(selectionOf(kText), std::make_pair(2, 8)); })
        .press(VK_LEFT)   // collapses to the selection's start, the column of line 0
        .press(VK_UP)
        .press(VK_DOWN)
        .check([] { EXPECT_EQ(selectionOf(kText), std::make_pair(6, 6)); })
        .press(VK_HOME)
        .press(VK_LEFT)   // over the line break at once
        .check([] { EXPECT_EQ(selectionOf(kText), std::make_pair(2, 2)); })
        .then([] { EXPECT_NE(send(kText, WM_GETDLGCODE) & DLGC_WANTALLKEYS, 0); });
    run();
}

}  // namespace
}  // namespace controls_test
