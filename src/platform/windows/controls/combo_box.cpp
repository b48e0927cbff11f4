// combo_box.cpp - the COMBOBOX class as a drop-down list (CBS_DROPDOWNLIST): a field that
// shows the chosen entry, with a button that drops a list of the entries down.
//
// The height that the window is created with is the height of field and dropped list
// together; the window itself keeps the field's height (the font's height and a margin)
// and the list, while dropped, is a LISTBOX popup owned by the combo box's top-level
// window, just below the field. While the list is down the combo box keeps the focus and
// the mouse (capture): moving over the list marks the entry under the mouse, releasing
// the button on an entry chooses it and closes the list, a click elsewhere closes it;
// Up, Down, Page Up, Page Down, Home and End move in the list, Enter chooses, Escape
// closes without a change. With the list closed the same keys change the chosen entry at
// once. F4 and Alt+Down or Alt+Up drop the list and close it again; a character chooses
// the next entry that starts with it. CBN_SELCHANGE tells the parent of every change that
// the user made (never of CB_SETCURSEL or CB_SELECTSTRING); CBN_DROPDOWN and CBN_CLOSEUP
// of the list, CBN_SETFOCUS and CBN_KILLFOCUS of the focus. Entries keep the order of
// list boxes (CBS_SORT sorts them); CB_LIMITTEXT has nothing to limit and answers TRUE.
// A display sees the entries of the dropped list, with its top index, on the list's own
// window; the combo box's view has the count, the chosen entry and its text.
#include <algorithm>
#include <cstring>

#include "platform/windows/controls/control_support.h"
#include "platform/windows/controls/controls.h"
#include "platform/windows/controls/list_entries.h"

namespace w16::controls {
namespace {

constexpr int16_t kFieldMargin = 6;   // field height beyond the font's
constexpr int16_t kTextMargin = 3;

class ComboBox final : public WindowObject {
public:
    explicit ComboBox(HWND hwnd) : hwnd_(hwnd) {}
    LRESULT handle(uint16_t message, WPARAM wParam, LPARAM lParam);
    void describe(WindowView& view) const override;

private:
    bool alive() const { return GetWindowObject(hwnd_) == this; }
    void create();
    void fitFieldHeight();
    RECT buttonRect() const;

    // entries
    LRESULT add(LPARAM text);
    LRESULT insert(WPARAM index, LPARAM text);
    LRESULT erase(WPARAM index);
    void reset();
    LRESULT getText(WPARAM index, LPARAM buffer) const;
    std::string_view selectedText() const;
    void choose(int index, bool byUser);

    // the dropped list
    void drop(bool down);
    void refillList();
    int listEntryAt(POINT screen, bool& inList, bool& inScrollBar) const;
    void scrollBarClick(POINT screen);
    void buttonDown(POINT client);
    void mouseMove(POINT client);
    void buttonUp(POINT client);

    void keyDown(uint16_t key);
    void typeAhead(char c);
    void focusChanged(bool focused);

    void paint();
    void paintButton(Painter& painter, const RECT& button);
    void invalidate() { InvalidateRect(hwnd_, nullptr, TRUE); }

    HWND hwnd_;
    uint32_t style_ = 0;
    ControlFont font_;
    ListEntries entries_;
    int selected_ = -1;
    bool focused_ = false;
    HWND list_ = 0;
    bool trackingList_ = false;
    int16_t droppedHeight_ = 0;   // field and list, as created
};

std::string_view textOf(LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    return text == nullptr ? std::string_view() : std::string_view(text);
}

// WS_VSCROLL of a combo box is its list's: the field itself has no scroll bar.
void ComboBox::create() {
    style_ = windowStyle(hwnd_);
    if (style_ & WS_VSCROLL) SetWindowLong(hwnd_, GWL_STYLE, int32_t(style_ & ~uint32_t(WS_VSCROLL)));
    RECT window{};
    GetWindowRect(hwnd_, &window);
    droppedHeight_ = int16_t(window.bottom - window.top);
    fitFieldHeight();
}

void ComboBox::fitFieldHeight() {
    RECT window{};
    GetWindowRect(hwnd_, &window);
    int16_t height = int16_t(textMetricsOf(font_.handle()).tmHeight + kFieldMargin);
    if (window.bottom - window.top == height) return;
    SetWindowPos(hwnd_, 0, 0, 0, int16_t(window.right - window.left), height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT ComboBox::buttonRect() const {
    RECT client = clientRect(hwnd_);
    int16_t width = std::min<int16_t>(GetSystemMetrics(SM_CXVSCROLL), int16_t(client.right / 2));
    return RECT{int16_t(client.right - 1 - width), 1, int16_t(client.right - 1), int16_t(client.bottom - 1)};
}

LRESULT ComboBox::add(LPARAM text) {
    int index = entries_.add(textOf(text), 0, (style_ & CBS_SORT) != 0);
    if (index < 0) return CB_ERRSPACE;
    if (selected_ >= index) ++selected_;
    refillList();
    return index;
}

LRESULT ComboBox::insert(WPARAM wParam, LPARAM text) {
    int index = entries_.insert(signedWord(wParam), textOf(text), 0);
    if (index == ListEntries::kNoSpace) return CB_ERRSPACE;
    if (index < 0) return CB_ERR;
    if (selected_ >= index) ++selected_;
    refillList();
    return index;
}

LRESULT ComboBox::erase(WPARAM wParam) {
    int index = signedWord(wParam);
    if (!entries_.valid(index)) return CB_ERR;
    entries_.erase(index);
    if (selected_ == index) {
        selected_ = -1;
        invalidate();
    } else if (selected_ > index) {
        --selected_;
    }
    refillList();
    return entries_.count();
}

void ComboBox::reset() {
    entries_.clear();
    selected_ = -1;
    refillList();
    invalidate();
}

LRESULT ComboBox::getText(WPARAM wParam, LPARAM buffer) const {
    int index = signedWord(wParam);
    if (!entries_.valid(index) || buffer == 0) return CB_ERR;
    const std::string& text = entries_.at(index).text;
    std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
    return LRESULT(text.size());
}

std::string_view ComboBox::selectedText() const {
    return entries_.valid(selected_) ? std::string_view(entries_.at(selected_).text) : std::string_view();
}

void ComboBox::choose(int index, bool byUser) {
    if (!entries_.valid(index)) index = -1;
    if (index == selected_) return;
    selected_ = index;
    if (list_ != 0) SendMessage(list_, LB_SETCURSEL, WPARAM(index), 0);
    invalidate();
    if (byUser) notifyParent(hwnd_, CBN_SELCHANGE);
}

void ComboBox::refillList() {
    if (list_ == 0) return;
    SendMessage(list_, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < entries_.count(); ++i) {
        SendMessage(list_, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(entries_.at(i).text.c_str()));
    }
    SendMessage(list_, LB_SETCURSEL, WPARAM(selected_), 0);
}

HWND topLevelOf(HWND hwnd) {
    while (hwnd != 0 && (windowStyle(hwnd) & WS_CHILD)) hwnd = GetParent(hwnd);
    return hwnd;
}

void ComboBox::drop(bool down) {
    if (down == (list_ != 0)) return;
    if (!down) {
        HWND list = list_;
        list_ = 0;
        trackingList_ = false;
        if (GetCapture() == hwnd_) ReleaseCapture();
        DestroyWindow(list);
        invalidate();
        notifyParent(hwnd_, CBN_CLOSEUP);
        return;
    }
    notifyParent(hwnd_, CBN_DROPDOWN);
    if (!alive()) return;
    RECT window{};
    GetWindowRect(hwnd_, &window);
    int16_t height = int16_t(std::max<int>(droppedHeight_ - (window.bottom - window.top),
                                           textMetricsOf(font_.handle()).tmHeight + 2));
    uint32_t listStyle = WS_POPUP | WS_BORDER | LBS_NOINTEGRALHEIGHT | (style_ & WS_VSCROLL);
    list_ = CreateWindow("LISTBOX", "", listStyle, window.left,
                         window.bottom, int16_t(window.right - window.left), height, topLevelOf(hwnd_), 0,
                         HINSTANCE(GetWindowWord(hwnd_, GWW_HINSTANCE)), nullptr);
    if (list_ == 0) return;
    setComboOwner(list_, hwnd_);
    SendMessage(list_, WM_SETFONT, font_.handle(), 0);
    refillList();
    ShowWindow(list_, SW_SHOWNA);
    SetCapture(hwnd_);
    invalidate();
}

// The entry of the dropped list under a screen point, and where the point is.
int ComboBox::listEntryAt(POINT screen, bool& inList, bool& inScrollBar) const {
    inList = inScrollBar = false;
    RECT window{};
    GetWindowRect(list_, &window);
    if (!PtInRect(&window, screen)) return -1;
    POINT point = screen;
    ScreenToClient(list_, &point);
    RECT client = clientRect(list_);
    if (!PtInRect(&client, point)) {
        inScrollBar = point.x >= client.right;
        return -1;
    }
    inList = true;
    int16_t height = int16_t(std::max<LRESULT>(1, SendMessage(list_, LB_GETITEMHEIGHT, 0, 0)));
    int index = int(SendMessage(list_, LB_GETTOPINDEX, 0, 0)) + point.y / height;
    return entries_.valid(index) ? index : -1;
}

void ComboBox::scrollBarClick(POINT screen) {
    POINT point = screen;
    ScreenToClient(list_, &point);
    RECT client = clientRect(list_);
    int16_t arrow = GetSystemMetrics(SM_CXVSCROLL);
    uint16_t code = point.y < arrow                     ? SB_LINEUP
                    : point.y >= client.bottom - arrow  ? SB_LINEDOWN
                    : point.y < client.bottom / 2       ? SB_PAGEUP
                                                        : SB_PAGEDOWN;
    SendMessage(list_, WM_VSCROLL, code, 0);
}

void ComboBox::buttonDown(POINT client) {
    if (list_ == 0) {
        if (!focused_) SetFocus(hwnd_);
        if (alive()) drop(true);
        return;
    }
    POINT screen = client;
    ClientToScreen(hwnd_, &screen);
    bool inList, inScrollBar;
    int index = listEntryAt(screen, inList, inScrollBar);
    if (inScrollBar) return scrollBarClick(screen);
    if (!inList) return drop(false);
    trackingList_ = true;
    if (index >= 0) SendMessage(list_, LB_SETCURSEL, WPARAM(index), 0);
}

void ComboBox::mouseMove(POINT client) {
    if (list_ == 0) return;
    POINT screen = client;
    ClientToScreen(hwnd_, &screen);
    bool inList, inScrollBar;
    int index = listEntryAt(screen, inList, inScrollBar);
    if (index >= 0) SendMessage(list_, LB_SETCURSEL, WPARAM(index), 0);
}

void ComboBox::buttonUp(POINT client) {
    if (list_ == 0 || !trackingList_) return;
    trackingList_ = false;
    POINT screen = client;
    ClientToScreen(hwnd_, &screen);
    bool inList, inScrollBar;
    int index = listEntryAt(screen, inList, inScrollBar);
    if (index < 0) return;
    drop(false);
    if (alive()) choose(index, true);
}

void ComboBox::keyDown(uint16_t key) {
    if (key == VK_F4) return drop(list_ == 0);
    if (list_ != 0) {
        if (key == VK_RETURN) {
            int index = int(SendMessage(list_, LB_GETCURSEL, 0, 0));
            drop(false);
            if (alive()) choose(index, true);
        } else if (key == VK_ESCAPE) {
            drop(false);
        } else {
            SendMessage(list_, WM_KEYDOWN, key, 0);
        }
        return;
    }
    int count = entries_.count();
    if (count == 0) return;
    int from = selected_;
    int to;
    switch (key) {
    case VK_UP: to = from - 1; break;
    case VK_DOWN: to = from + 1; break;
    case VK_PRIOR: to = from - 8; break;
    case VK_NEXT: to = from + 8; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return;
    }
    choose(std::clamp(to, 0, count - 1), true);
}

void ComboBox::typeAhead(char c) {
    int start = list_ != 0 ? int(SendMessage(list_, LB_GETCURSEL, 0, 0)) : selected_;
    int found = entries_.findPrefix(start, std::string_view(&c, 1));
    if (found < 0) return;
    if (list_ != 0) {
        SendMessage(list_, LB_SETCURSEL, WPARAM(found), 0);
    } else {
        choose(found, true);
    }
}

void ComboBox::focusChanged(bool focused) {
    if (!focused) drop(false);
    if (!alive()) return;
    focused_ = focused;
    invalidate();
    notifyParent(hwnd_, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

void ComboBox::paintButton(Painter& painter, const RECT& button) {
    painter.fill(button, kFace);
    painter.raisedEdge(button, list_ != 0);
    // a downward triangle in the middle, a row shorter on each side per line
    int16_t width = int16_t(std::max(3, (button.right - button.left) / 2 - 1) | 1);
    int16_t x = int16_t(button.left + (button.right - button.left - width) / 2 + (list_ != 0 ? 1 : 0));
    int16_t y = int16_t(button.top + (button.bottom - button.top - (width + 1) / 2) / 2 + (list_ != 0 ? 1 : 0));
    COLORREF colour = IsWindowEnabled(hwnd_) ? kBlack : kShadow;
    for (int16_t row = 0; row < (width + 1) / 2; ++row) {
        painter.fill({int16_t(x + row), int16_t(y + row), int16_t(x + width - row), int16_t(y + row + 1)}, colour);
    }
}

void ComboBox::paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd_, &ps);
    {
        Painter painter(dc, font_.handle());
        RECT client = clientRect(hwnd_);
        painter.frame(client, kBlack);
        RECT field = client;
        field = layer::Inflated(field, -1, -1);
        RECT button = buttonRect();
        field.right = button.left;
        painter.fill(field, kWhite);
        paintButton(painter, button);
        RECT textRect = field;
        textRect = layer::Inflated(textRect, -2, -2);
        bool highlighted = focused_ && list_ == 0;
        if (highlighted) painter.fill(textRect, kHighlight);
        COLORREF colour = !IsWindowEnabled(hwnd_) ? kShadow : highlighted ? kHighlightText : kBlack;
        RECT textArea = textRect;
        textArea.left = int16_t(textArea.left + kTextMargin - 2);
        painter.drawText(selectedText(), textArea, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, colour);
        if (highlighted) DrawFocusRect(dc, &textRect);
    }
    EndPaint(hwnd_, &ps);
}

void ComboBox::describe(WindowView& view) const {
    view.baseClass = "COMBOBOX";
    view.text = std::string(selectedText());
    view.entryCount = int16_t(entries_.count());
    view.currentIndex = int16_t(selected_);
}

LRESULT ComboBox::handle(uint16_t message, WPARAM wParam, LPARAM lParam) {
    POINT point{signedWord(LOWORD(lParam)), signedWord(HIWORD(lParam))};
    switch (message) {
    case WM_CREATE: create(); return 0;
    case WM_DESTROY:
        drop(false);
        return 0;
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETTEXT: return copyWindowText(selectedText(), wParam, lParam);
    case WM_GETTEXTLENGTH: return LRESULT(selectedText().size());
    case WM_SETFONT:
        font_.set(HFONT(wParam));
        fitFieldHeight();
        if (list_ != 0) SendMessage(list_, WM_SETFONT, wParam, lParam);
        if (LOWORD(lParam)) invalidate();
        return 0;
    case WM_GETFONT: return font_.handle();
    case WM_ENABLE:
        if (!wParam) drop(false);
        invalidate();
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (list_ != 0 ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS: focusChanged(true); return 0;
    case WM_KILLFOCUS: focusChanged(false); return 0;
    case WM_KEYDOWN: keyDown(wParam); return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            drop(list_ == 0);
            return 0;
        }
        return DefWindowProc(hwnd_, message, wParam, lParam);
    case WM_CHAR:
        if (wParam > 0x20 && wParam < 0x100) typeAhead(char(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: buttonDown(point); return 0;
    case WM_MOUSEMOVE: mouseMove(point); return 0;
    case WM_LBUTTONUP: buttonUp(point); return 0;
    case WM_MOUSEWHEEL:
        if (list_ != 0) SendMessage(list_, message, wParam, lParam);
        return 0;
    case CB_LIMITTEXT: return TRUE;
    case CB_ADDSTRING: return add(lParam);
    case CB_INSERTSTRING: return insert(wParam, lParam);
    case CB_DELETESTRING: return erase(wParam);
    case CB_RESETCONTENT: reset(); return 0;
    case CB_GETCOUNT: return entries_.count();
    case CB_GETCURSEL: return selected_;
    case CB_GETLBTEXT: return getText(wParam, lParam);
    case CB_GETLBTEXTLEN: {
        int index = signedWord(wParam);
        return entries_.valid(index) ? LRESULT(entries_.at(index).text.size()) : CB_ERR;
    }
    case CB_FINDSTRING: return entries_.findPrefix(signedWord(wParam), textOf(lParam));
    case CB_FINDSTRINGEXACT: return entries_.findExact(signedWord(wParam), textOf(lParam));
    case CB_SELECTSTRING: {
        int found = entries_.findPrefix(signedWord(wParam), textOf(lParam));
        if (found >= 0) choose(found, false);
        return found;
    }
    case CB_SETCURSEL: {
        int index = signedWord(wParam);
        choose(index, false);
        return entries_.valid(index) ? index : CB_ERR;
    }
    case CB_SHOWDROPDOWN: drop(wParam != 0); return TRUE;
    default: return DefWindowProc(hwnd_, message, wParam, lParam);
    }
}

}  // namespace

LRESULT comboBoxProc(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return controlObject<ComboBox>(hwnd).handle(message, wParam, lParam);
}

}  // namespace w16::controls
