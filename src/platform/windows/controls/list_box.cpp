// list_box.cpp - the LISTBOX class: single-selection lists of texts or owner-drawn
// entries of fixed height, with their scroll bar, keyboard, mouse and notifications.
//
// Notifications (LBN_SELCHANGE, LBN_DBLCLK, LBN_SETFOCUS, LBN_KILLFOCUS) go to the parent
// only with LBS_NOTIFY, and LBN_SELCHANGE only for a selection that the user made with
// the mouse or the keyboard. An owner-drawn list (LBS_OWNERDRAWFIXED) asks its parent
// for the entry height once, with WM_MEASUREITEM while it is created; it paints with
// WM_DRAWITEM and ODA_DRAWENTIRE for every entry it shows and, when only the selection
// or the focus of entries changes, with ODA_SELECT and ODA_FOCUS for just those entries
// at once. The vertical scroll range runs from 0 to the number of entries less the
// entries that fit, so the top index never leaves an empty last page.
#include <algorithm>
#include <cstring>

#include "platform/windows/controls/control_support.h"
#include "platform/windows/controls/controls.h"
#include "platform/windows/controls/list_entries.h"

namespace w16::controls {
namespace {

// Runs a single-selection list as a message-driven object: listBoxProc() finds the window's
// ListBox and handle() passes the message on. Messages that edit entries change entries_ first and
// then bring the selection, the caret entry, the top index and the scroll bar into line with it.
// Keyboard, mouse and selection messages meet in select(), which scrolls, redraws and, last,
// notifies the parent. Owner-drawn lists can redraw single entries at once, while text lists
// invalidate the window and wait for paint(). A list given a combo owner sends no notifications
// and does not take the focus on a click.
constexpr int16_t kTextMargin = 2;

class ListBox final : public WindowObject {
public:
    explicit ListBox(HWND hwnd) : hwnd_(hwnd) {}
    LRESULT handle(uint16_t message, WPARAM wParam, LPARAM lParam);
    void describe(WindowView& view) const override;
    void entriesChanged();
    void setComboOwner(HWND combo) { comboOwner_ = combo; }

private:
    // creation, font and geometry
    void create();
    void measureOwnerDrawnEntries();
    void fitIntegralHeight();
    int16_t fullyShown() const;
    int16_t clientHeight() const;
    RECT entryRect(int index) const;
    int entryAt(int16_t y) const;
    void updateScrollBar();
    void setTop(int top);
    bool scrollIntoView(int index);

    // entries
    LRESULT addString(LPARAM text, bool sorted);
    LRESULT insertString(WPARAM index, LPARAM text);
    LRESULT deleteString(WPARAM index);
    void resetContent();
    LRESULT getText(WPARAM index, LPARAM buffer) const;
    std::string_view textOf(LPARAM lParam) const;
    void afterInsertion(int index);

    // selection
    void select(int index, bool byUser);
    void selectIncrementally(int index);
    uint16_t stateOf(int index) const;
    void drawEntryNow(int index, uint16_t action);
    LRESULT findString(WPARAM start, LPARAM text, bool exact) const;

    // input
    void keyDown(uint16_t key);
    void typeAhead(char c);
    void buttonDown(int16_t y, bool doubleClick);
    void mouseMove(int16_t y);
    void vscroll(uint16_t code, uint16_t position);
    void focusChanged(bool focused);

    void paint();
    void paintTextEntry(Painter& painter, int index, const RECT& rect);
    void invalidate() { InvalidateRect(hwnd_, nullptr, TRUE); }
    void notify(uint16_t code);
    // Tells whether the window still carries this object. buttonDown() asks after calls that send
    // messages, as their handlers can destroy the window.
    bool alive() const { return GetWindowObject(hwnd_) == this; }

    HWND hwnd_;
    uint32_t style_ = 0;
    ControlFont font_;
    ListEntries entries_;
    // -1 means that no entry is selected; caret_ keeps its place then, so the keyboard has
    // somewhere to start.
    int selected_ = -1;
    int caret_ = 0;   // the entry with the focus frame
    int top_ = 0;
    // Divides the client height in fullyShown() and entryAt(), so it must not become 0.
    int16_t itemHeight_ = 16;
    bool focused_ = false;
    // Set from a button press until the button is released or the focus is lost; mouse moves
    // select entries only in that time.
    bool tracking_ = false;
    HWND comboOwner_ = 0;
};

bool ownerDrawn(uint32_t style) { return (style & LBS_OWNERDRAWFIXED) != 0; }

// The order matters: the style decides whether the parent is asked, the font height is the
// proposal it gets, and the final height is needed to fit the window and to work out the scroll
// range.
void ListBox::create() {
    style_ = windowStyle(hwnd_);
    itemHeight_ = textMetricsOf(font_.handle()).tmHeight;
    if (ownerDrawn(style_)) measureOwnerDrawnEntries();
    fitIntegralHeight();
    updateScrollBar();
}

void ListBox::measureOwnerDrawnEntries() {
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = uint16_t(GetDlgCtrlID(hwnd_));
    measure.itemWidth = uint16_t(clientRect(hwnd_).right);
    measure.itemHeight = uint16_t(itemHeight_);
    HWND parent = GetParent(hwnd_);
    // SendMessage returns after the parent has handled the message, so the structure can live on
    // the stack. A parent that leaves it alone keeps the proposed font height.
    if (parent != 0) SendMessage(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    // Heights outside 1 to 255 are ignored, the same limits that LB_SETITEMHEIGHT applies.
    if (measure.itemHeight > 0 && measure.itemHeight <= 255) itemHeight_ = int16_t(measure.itemHeight);
}

// Rounds the client height down to whole entries, but not below one. A client height of 100 with
// entries of 16 gives 6 rows and 96 pixels; if the window is 102 high, the frame is 2 and the new
// window height 98.
void ListBox::fitIntegralHeight() {
    if ((style_ & LBS_NOINTEGRALHEIGHT) || comboOwner_ != 0 || itemHeight_ <= 0) return;
    RECT window{}, client = clientRect(hwnd_);
    GetWindowRect(hwnd_, &window);
    int16_t rows = int16_t(std::max(1, client.bottom / itemHeight_));
    int16_t wanted = int16_t(rows * itemHeight_);
    if (wanted == client.bottom) return;
    // SetWindowPos takes the size of the whole window, so the part outside the client area is
    // added back.
    int16_t frame = int16_t((window.bottom - window.top) - client.bottom);
    SetWindowPos(hwnd_, 0, 0, 0, int16_t(window.right - window.left), int16_t(wanted + frame),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int16_t ListBox::clientHeight() const { return clientRect(hwnd_).bottom; }

// Counts whole rows only: 100 / 16 gives 6, although paint() also draws the cut-off seventh. The
// minimum of 1 lets a very low list still scroll entry by entry.
int16_t ListBox::fullyShown() const { return int16_t(std::max(1, clientHeight() / itemHeight_)); }

RECT ListBox::entryRect(int index) const {
    int16_t top = int16_t((index - top_) * itemHeight_);
    return RECT{0, top, clientRect(hwnd_).right, int16_t(top + itemHeight_)};
}

int ListBox::entryAt(int16_t y) const {
    // Negative y must be turned away before the division, which rounds toward zero: -5 / 16 is 0
    // and would hit the top entry.
    if (y < 0 || y >= clientHeight()) return -1;
    int index = top_ + y / itemHeight_;
    return entries_.valid(index) ? index : -1;
}

void ListBox::updateScrollBar() {
    if (!(style_ & WS_VSCROLL)) return;
    // With 20 entries and 6 shown the last top index is 14, which puts entry 19 in the bottom row.
    int16_t last = int16_t(std::max(0, entries_.count() - fullyShown()));
    // The range goes first and without a redraw, because SetScrollPos keeps the position inside
    // the current range and then redraws the bar once.
    SetScrollRange(hwnd_, SB_VERT, 0, last, FALSE);
    SetScrollPos(hwnd_, SB_VERT, int16_t(top_), TRUE);
}

void ListBox::setTop(int top) {
    top = std::clamp(top, 0, std::max(0, entries_.count() - fullyShown()));
    if (top == top_) return;
    top_ = top;
    updateScrollBar();
    invalidate();
}

// Scrolls no further than needed. With top 0 and 6 rows, index 8 gives top 3, so 3 to 8 show. The
// result tells select() that the whole window is already to be repainted.
bool ListBox::scrollIntoView(int index) {
    int before = top_;
    if (index < top_) {
        setTop(index);
    } else if (index >= top_ + fullyShown()) {
        setTop(index - fullyShown() + 1);
    }
    return top_ != before;
}

void ListBox::entriesChanged() {
    // Clamped here and not through setTop(), which returns without a repaint when the top index
    // stays the same.
    top_ = std::clamp(top_, 0, std::max(0, entries_.count() - fullyShown()));
    updateScrollBar();
    invalidate();
}

std::string_view ListBox::textOf(LPARAM lParam) const {
    const char* text = reinterpret_cast<const char*>(lParam);
    // A null pointer counts as an empty text.
    return text == nullptr ? std::string_view() : std::string_view(text);
}

// Entries of an owner-drawn list without LBS_HASSTRINGS are their lParam, kept as item data.
LRESULT ListBox::addString(LPARAM text, bool sorted) {
    bool strings = !ownerDrawn(style_) || (style_ & LBS_HASSTRINGS);
    // Sorting needs both the caller's wish and LBS_SORT. Entries without strings are appended
    // unsorted, having no text to compare.
    int index = strings ? entries_.add(textOf(text), 0, sorted && (style_ & LBS_SORT))
                        : entries_.add({}, uint32_t(text), false);
    // A negative result is an error code: selection and caret stay as they are and the caller gets
    // the code.
    if (index >= 0) afterInsertion(index);
    return index;
}

LRESULT ListBox::insertString(WPARAM index, LPARAM text) {
    bool strings = !ownerDrawn(style_) || (style_ & LBS_HASSTRINGS);
    // Inserts at the given place even with LBS_SORT. The index that comes back, not the requested
    // one, is used to shift the selection.
    int at = strings ? entries_.insert(signedWord(index), textOf(text), 0)
                     : entries_.insert(signedWord(index), {}, uint32_t(text));
    if (at >= 0) afterInsertion(at);
    return at;
}

void ListBox::afterInsertion(int index) {
    // Keeps the selection on the same entry: with 3 selected, an insertion at 1 makes it 4. No
    // selection, -1, is below every valid index and stays.
    if (selected_ >= index) ++selected_;
    // The first entry of an empty list must not push the caret from 0 to 1, where there is no
    // entry.
    if (caret_ >= index && entries_.count() > 1) ++caret_;
    updateScrollBar();
    invalidate();
}

LRESULT ListBox::deleteString(WPARAM wParam) {
    int index = signedWord(wParam);
    if (!entries_.valid(index)) return LB_ERR;
    entries_.erase(index);
    // Deleting the selected entry leaves nothing selected, and the parent gets no LBN_SELCHANGE
    // for it.
    if (selected_ == index) {
        selected_ = -1;
    } else if (selected_ > index) {
        --selected_;
    }
    if (caret_ > index) --caret_;
    // If the caret's own entry goes, the caret lands on the one that moves up; behind the last it
    // steps back. Deleting entry 4 of 5 takes it from 4 to 3, and an emptied list leaves it at 0.
    caret_ = std::clamp(caret_, 0, std::max(0, entries_.count() - 1));
    top_ = std::clamp(top_, 0, std::max(0, entries_.count() - fullyShown()));
    updateScrollBar();
    invalidate();
    return entries_.count();
}

void ListBox::resetContent() {
    entries_.clear();
    selected_ = -1;
    caret_ = 0;
    top_ = 0;
    updateScrollBar();
    invalidate();
}

// The caller's buffer must hold the text and its terminating zero, since no size is passed in;
// LB_GETTEXTLEN gives the length without the zero. For entries without strings the item data is
// copied instead.
LRESULT ListBox::getText(WPARAM wParam, LPARAM buffer) const {
    int index = signedWord(wParam);
    if (!entries_.valid(index) || buffer == 0) return LB_ERR;
    const ListEntries::Entry& entry = entries_.at(index);
    if (ownerDrawn(style_) && !(style_ & LBS_HASSTRINGS)) {
        std::memcpy(reinterpret_cast<void*>(buffer), &entry.data, sizeof entry.data);
        return sizeof entry.data;
    }
    std::memcpy(reinterpret_cast<char*>(buffer), entry.text.c_str(), entry.text.size() + 1);
    return LRESULT(entry.text.size());
}

LRESULT ListBox::findString(WPARAM start, LPARAM text, bool exact) const {
    // Without strings the lParam is the value to look for, and exact makes no difference.
    if (ownerDrawn(style_) && !(style_ & LBS_HASSTRINGS)) return entries_.findData(signedWord(start), uint32_t(text));
    return exact ? entries_.findExact(signedWord(start), textOf(text))
                 : entries_.findPrefix(signedWord(start), textOf(text));
}

// Reads the current members, which is why selectIncrementally() changes them for a moment before
// it draws.
uint16_t ListBox::stateOf(int index) const {
    uint16_t state = 0;
    if (index == selected_ && index >= 0) state |= ODS_SELECTED;
    if (focused_ && index == caret_) state |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd_)) state |= ODS_DISABLED;
    return state;
}

void ListBox::drawEntryNow(int index, uint16_t action) {
    // The row at top_ + fullyShown() is let through because it may be partly visible. An index of
    // -1, meaning no entry, ends here too, so callers need not test for it.
    if (!entries_.valid(index) || index < top_ || index > top_ + fullyShown()) return;
    HDC dc = GetDC(hwnd_);
    {
        Painter painter(dc, font_.handle());
        sendDrawItem(hwnd_, ODT_LISTBOX, int16_t(index), action, stateOf(index), dc, entryRect(index),
                     entries_.at(index).data);
    }
    ReleaseDC(hwnd_, dc);
}

// An owner-drawn list that shows both entries draws only what changed: the focus leaves
// the old entry, the old entry is deselected, the new one selected, the focus arrives.
void ListBox::selectIncrementally(int index) {
    int oldSelected = selected_, oldCaret = caret_;
    // Clearing the selection with -1 leaves the caret where it was.
    int newCaret = index >= 0 ? index : caret_;
    bool caretMoves = focused_ && oldCaret != newCaret;
    if (caretMoves) {
        // With the focus flag off, stateOf() reports the old entry without ODS_FOCUS. The caret
        // then goes to -1 so that the two selection draws carry no focus either.
        focused_ = false;
        drawEntryNow(oldCaret, ODA_FOCUS);
        focused_ = true;
        caret_ = -1;
    }
    if (oldSelected != index) {
        // Going from 2 to 5 with the focus sends four draws: 2 loses the focus, 2 is drawn
        // unselected, 5 is drawn selected, and 5 gets the focus. selected_ must be -1 for the
        // second and 5 for the third.
        selected_ = -1;
        drawEntryNow(oldSelected, ODA_SELECT);
        selected_ = index;
        drawEntryNow(index, ODA_SELECT);
    }
    // Set before the last draw, as stateOf() compares the index with caret_.
    caret_ = newCaret;
    if (caretMoves) drawEntryNow(newCaret, ODA_FOCUS);
}

// Common path for user input and messages. An invalid index clears the selection, and byUser
// decides whether the parent may hear of the change.
void ListBox::select(int index, bool byUser) {
    if (!entries_.valid(index)) index = -1;
    int oldSelected = selected_;
    bool scrolled = index >= 0 && scrollIntoView(index);
    // An entry that is selected but lacks the caret still goes on, so that the caret moves to it.
    if (index == selected_ && (index < 0 || index == caret_)) {
        // nothing changes but the view
    } else if (ownerDrawn(style_) && !scrolled && IsWindowVisible(hwnd_)) {
        selectIncrementally(index);
    } else {
        selected_ = index;
        if (index >= 0) caret_ = index;
        invalidate();
    }
    // Comes last, so a parent that asks for LB_GETCURSEL in its handler gets the new index.
    // Choosing the same entry again is not reported.
    if (byUser && oldSelected != index && index >= 0) notify(LBN_SELCHANGE);
}

void ListBox::notify(uint16_t code) {
    if (comboOwner_ == 0 && (style_ & LBS_NOTIFY)) notifyParent(hwnd_, code);
}

void ListBox::keyDown(uint16_t key) {
    int count = entries_.count();
    if (count == 0) return;
    int from = selected_ >= 0 ? selected_ : std::min(caret_, count - 1);
    // One row less than fits, so that a page step keeps an entry in view as a landmark.
    int page = std::max(1, fullyShown() - 1);
    int to;
    switch (key) {
    // Without a selection, the first Up or Down selects the caret entry itself instead of moving
    // past it.
    case VK_UP: to = selected_ >= 0 ? from - 1 : from; break;
    case VK_DOWN: to = selected_ >= 0 ? from + 1 : from; break;
    case VK_PRIOR: to = from - page; break;
    case VK_NEXT: to = from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return;
    }
    // Steps past either end stop there: with 20 entries and a page of 5, Page Down from 17 gives
    // 22 and selects 19.
    select(std::clamp(to, 0, count - 1), true);
}

void ListBox::typeAhead(char c) {
    if (ownerDrawn(style_) && !(style_ & LBS_HASSTRINGS)) return;
    // As with LB_FINDSTRING, the start is the entry before the first one examined. Repeating a
    // letter therefore moves on from the selection, while caret_ - 1 lets the caret entry match.
    int found = entries_.findPrefix(selected_ >= 0 ? selected_ : caret_ - 1, std::string_view(&c, 1));
    if (found >= 0) select(found, true);
}

// Takes the focus first, then the mouse, then selects. The capture brings in moves outside the
// window, which mouseMove() needs for scrolling.
void ListBox::buttonDown(int16_t y, bool doubleClick) {
    if (comboOwner_ == 0) SetFocus(hwnd_);
    if (!alive()) return;
    SetCapture(hwnd_);
    tracking_ = true;
    int index = entryAt(y);
    if (index >= 0) select(index, true);
    // Sent after select(), so LBN_SELCHANGE arrives before LBN_DBLCLK. The parent may have
    // destroyed the window while handling the former, hence the second test.
    if (doubleClick && index >= 0 && alive()) notify(LBN_DBLCLK);
}

// Dragging past an edge selects the entry just beyond the view, and select() scrolls to it. With
// top 0 and 6 rows, a move below the window selects 6 and makes the top 1; further scrolling needs
// further mouse moves.
void ListBox::mouseMove(int16_t y) {
    if (!tracking_) return;
    if (y < 0) {
        select(std::max(0, top_ - 1), true);
    } else if (y >= clientHeight()) {
        select(std::min(entries_.count() - 1, top_ + fullyShown()), true);
    } else if (int index = entryAt(y); index >= 0) {
        select(index, true);
    }
}

void ListBox::vscroll(uint16_t code, uint16_t position) {
    // setTop() lowers the result to the start of the last page, so the entry count is enough as a
    // limit here.
    setTop(scrolledTo(code, position, top_, std::max(1, fullyShown() - 1), entries_.count()));
}

void ListBox::focusChanged(bool focused) {
    // Losing the focus ends a drag, because the button release may then go to another window.
    if (!focused && tracking_) {
        tracking_ = false;
        ReleaseCapture();
    }
    // Must change before the draw below, since stateOf() takes ODS_FOCUS from it.
    focused_ = focused;
    if (ownerDrawn(style_) && IsWindowVisible(hwnd_)) {
        // drawEntryNow() refuses an empty list, so paint() has to show its focus with entry -1.
        if (entries_.count() == 0) {
            invalidate();
        } else {
            drawEntryNow(caret_, ODA_FOCUS);
        }
    } else {
        invalidate();
    }
    notify(focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void ListBox::paintTextEntry(Painter& painter, int index, const RECT& rect) {
    bool selected = index == selected_;
    // A disabled list uses grey text even for the selected entry, which still gets its highlight
    // background.
    COLORREF colour = !IsWindowEnabled(hwnd_) ? kShadow : selected ? kHighlightText : kBlack;
    if (selected) painter.fill(rect, kHighlight);
    painter.text(kTextMargin, rect.top, entries_.at(index).text, colour);
    // The focus frame comes last because it inverts the pixels it covers and a later fill would
    // wipe it out.
    if (focused_ && index == caret_) DrawFocusRect(painter.dc(), &rect);
}

void ListBox::paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd_, &ps);
    {
        Painter painter(dc, font_.handle());
        RECT client = clientRect(hwnd_);
        // Fills the whole client area, as WM_ERASEBKGND leaves the background to this method.
        painter.fill(client, kWhite);
        for (int index = top_; index < entries_.count(); ++index) {
            int16_t top = int16_t((index - top_) * itemHeight_);
            // Tests the row's top and not its bottom, so a last row that fits only in part is
            // still drawn.
            if (top >= client.bottom) break;
            RECT rect{0, top, client.right, int16_t(top + itemHeight_)};
            if (ownerDrawn(style_)) {
                sendDrawItem(hwnd_, ODT_LISTBOX, int16_t(index), ODA_DRAWENTIRE, stateOf(index), dc, rect,
                             entries_.at(index).data);
            } else {
                paintTextEntry(painter, index, rect);
            }
        }
        // An empty list has no entry to carry the focus, so the frame goes to the place of the
        // first row; owner-drawn lists get item -1 for it.
        if (entries_.count() == 0 && focused_) {
            if (ownerDrawn(style_)) {
                sendDrawItem(hwnd_, ODT_LISTBOX, -1, ODA_FOCUS, ODS_FOCUS, dc, entryRect(0), 0);
            } else {
                RECT first = entryRect(0);
                DrawFocusRect(dc, &first);
            }
        }
    }
    EndPaint(hwnd_, &ps);
}

void ListBox::describe(WindowView& view) const {
    view.baseClass = "LISTBOX";
    view.entryCount = int16_t(entries_.count());
    view.topIndex = int16_t(top_);
    view.currentIndex = int16_t(selected_);
    RECT client = clientRect(hwnd_);
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    bool strings = !ownerDrawn(style_) || (style_ & LBS_HASSTRINGS);
    for (int index = top_; index < entries_.count(); ++index) {
        RECT rect = entryRect(index);
        // The test needs the unclipped rectangle; after it the rectangle is cut to the client area
        // and moved to screen coordinates.
        if (rect.top >= client.bottom) break;
        IntersectRect(&rect, &rect, &client);
        OffsetRect(&rect, origin.x, origin.y);
        view.entries.push_back(ListEntryView{int16_t(index), strings ? entries_.at(index).text : std::string(),
                                             index == selected_, rect});
    }
}

LRESULT ListBox::handle(uint16_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: create(); return 0;
    case WM_PAINT: paint(); return 0;
    // Reports the background as erased, which saves a separate fill before paint() and the flicker
    // that goes with it.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        font_.set(HFONT(wParam));
        // Owner-drawn entries keep the height their parent gave, whatever the font.
        if (!ownerDrawn(style_)) {
            itemHeight_ = textMetricsOf(font_.handle()).tmHeight;
            fitIntegralHeight();
        }
        updateScrollBar();
        if (LOWORD(lParam)) invalidate();
        return 0;
    case WM_GETFONT: return font_.handle();
    case WM_SIZE: updateScrollBar(); invalidate(); return 0;
    case WM_ENABLE: invalidate(); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: focusChanged(true); return 0;
    case WM_KILLFOCUS: focusChanged(false); return 0;
    case WM_KEYDOWN: keyDown(wParam); return 0;
    case WM_CHAR:
        // Leaves out the space and the control characters, so Enter, Tab and Backspace start no
        // search.
        if (wParam > 0x20 && wParam < 0x100) typeAhead(char(wParam));
        return 0;
    case WM_LBUTTONDOWN: buttonDown(signedWord(HIWORD(lParam)), false); return 0;
    case WM_LBUTTONDBLCLK: buttonDown(signedWord(HIWORD(lParam)), true); return 0;
    case WM_MOUSEMOVE: mouseMove(signedWord(HIWORD(lParam))); return 0;
    case WM_LBUTTONUP:
        if (tracking_) {
            tracking_ = false;
            ReleaseCapture();
        }
        return 0;
    case WM_MOUSEWHEEL: setTop(top_ - wheelLines(wParam)); return 0;
    case WM_VSCROLL: vscroll(wParam, LOWORD(lParam)); return 0;
    case LB_ADDSTRING: return addString(lParam, true);
    case LB_INSERTSTRING: return insertString(wParam, lParam);
    case LB_DELETESTRING: return deleteString(wParam);
    case LB_RESETCONTENT: resetContent(); return 0;
    case LB_SETSEL: return LB_ERR;  // single selection only
    case LB_SETCURSEL: {
        int index = signedWord(wParam);
        select(index, false);
        // An index of -1 clears the selection and still returns LB_ERR, which is the documented
        // answer to that request.
        return entries_.valid(index) ? index : LB_ERR;
    }
    case LB_GETSEL: {
        int index = signedWord(wParam);
        return entries_.valid(index) ? (index == selected_ ? 1 : 0) : LB_ERR;
    }
    case LB_GETCURSEL: return selected_;
    case LB_GETTEXT: return getText(wParam, lParam);
    case LB_GETTEXTLEN: {
        int index = signedWord(wParam);
        if (!entries_.valid(index)) return LB_ERR;
        // Without strings the length is the 4 bytes of item data that getText() copies.
        return ownerDrawn(style_) && !(style_ & LBS_HASSTRINGS) ? 4 : LRESULT(entries_.at(index).text.size());
    }
    case LB_GETCOUNT: return entries_.count();
    case LB_SELECTSTRING: {
        LRESULT found = findString(wParam, lParam, false);
        // Not a user's choice, so the parent gets no LBN_SELCHANGE.
        if (found >= 0) select(int(found), false);
        return found;
    }
    case LB_FINDSTRING: return findString(wParam, lParam, false);
    case LB_FINDSTRINGEXACT: return findString(wParam, lParam, true);
    case LB_GETTOPINDEX: return top_;
    case LB_SETTOPINDEX: {
        int index = signedWord(wParam);
        // Index 0 is accepted for an empty list, so resetting the view works without entries.
        if (!entries_.valid(index) && !(index == 0 && entries_.count() == 0)) return LB_ERR;
        setTop(index);
        return 0;
    }
    case LB_GETITEMRECT: {
        int index = signedWord(wParam);
        if (!entries_.valid(index) || lParam == 0) return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = entryRect(index);
        return 1;
    }
    case LB_GETITEMDATA: {
        int index = signedWord(wParam);
        return entries_.valid(index) ? LRESULT(entries_.at(index).data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
        int index = signedWord(wParam);
        if (!entries_.valid(index)) return LB_ERR;
        entries_.setData(index, uint32_t(lParam));
        return 1;
    }
    case LB_SETITEMHEIGHT: {
        int16_t height = signedWord(LOWORD(lParam));
        if (height <= 0 || height > 255) return LB_ERR;
        itemHeight_ = height;
        fitIntegralHeight();
        // A new height changes how many rows fit, so the top index and the scroll range must be
        // worked out again.
        entriesChanged();
        return 0;
    }
    case LB_GETITEMHEIGHT: return itemHeight_;
    default: return DefWindowProc(hwnd_, message, wParam, lParam);
    }
}

}  // namespace

LRESULT listBoxProc(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return controlObject<ListBox>(hwnd).handle(message, wParam, lParam);
}

// Does nothing if the window has no ListBox object.
void setComboOwner(HWND list, HWND combo) {
    if (ListBox* box = WindowObjectAs<ListBox>(list)) box->setComboOwner(combo);
}

}  // namespace w16::controls

namespace w16 {

// For code that changes a list's entries without going through its messages. A window without a
// ListBox object is just repainted.
void ListBoxEntriesChanged(HWND hwnd) {
    if (auto* box = WindowObjectAs<controls::ListBox>(hwnd)) {
        box->entriesChanged();
    } else {
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

}  // namespace w16
