// button.cpp - the BUTTON class: push and default push buttons, check boxes and radio
// buttons (plain, automatic and three-state), group boxes and owner-drawn buttons.
//
// A button is clicked by the mouse (pressed, then released inside it), by the space key
// (pressed, then released) and by the dialog manager for its mnemonic; the click checks
// or clears an automatic button (an automatic radio button clears the other radio buttons
// of its group) and then sends BN_CLICKED. A double click presses a push button or a
// check box again like a click; a radio or owner-drawn button answers it with
// BN_DOUBLECLICKED. Group boxes take no input: they let the mouse through to what lies
// under them (HTTRANSPARENT).
//
// The look: push buttons are raised grey faces in a black frame with rounded corners,
// the default button's frame two pixels wide, the text centred and shifted while pressed;
// check boxes are white squares with a check mark, radio buttons white circles with a dot,
// both grey inside while pressed, with their text beside them; a group box is a frame with
// its caption set into the top edge. The focus frame surrounds the text. The text of a
// disabled button is grey.
#include <algorithm>
#include <cmath>

#include "platform/windows/controls/control_support.h"
#include "platform/windows/controls/controls.h"

namespace w16::controls {
namespace {

constexpr uint32_t kTypeMask = 0x0F;
constexpr int16_t kMarkSize = 13;
constexpr int16_t kTextGap = 4;

class Button final : public TextControl {
public:
    explicit Button(HWND hwnd) : TextControl(hwnd) {}
    LRESULT handle(uint16_t message, WPARAM wParam, LPARAM lParam);
    void describe(WindowView& view) const override;

private:
    uint32_t type() const { return style_ & kTypeMask; }
    bool isPush() const { return type() == BS_PUSHBUTTON || type() == BS_DEFPUSHBUTTON; }
    bool isCheck() const {
        return type() == BS_CHECKBOX || type() == BS_AUTOCHECKBOX || type() == BS_3STATE ||
               type() == BS_AUTO3STATE;
    }
    bool isRadio() const { return type() == BS_RADIOBUTTON || type() == BS_AUTORADIOBUTTON; }
    bool isGroupBox() const { return type() == BS_GROUPBOX; }
    bool isOwnerDrawn() const { return type() == BS_OWNERDRAW; }
    bool alive() const { return GetWindowObject(hwnd_) == this; }

    LRESULT dialogCode() const;
    void setCheck(WPARAM check);
    void setPushed(bool pushed);
    void setStyle(WPARAM style, bool redraw);
    void click();
    void clearGroup();
    void buttonDown();
    void buttonUp();
    void focusChanged(bool focused);
    void drawOwnerNow(uint16_t action);
    uint16_t ownerState() const;

    void paint();
    void paintPush(Painter& painter, const RECT& client, COLORREF textColour);
    void paintMarked(Painter& painter, const RECT& client, COLORREF textColour);
    void paintCheckMark(Painter& painter, const RECT& box);
    void paintRadioMark(Painter& painter, const RECT& box);
    void paintGroupBox(Painter& painter, const RECT& client, COLORREF textColour);

    uint16_t check_ = 0;
    bool pushed_ = false;
    bool focused_ = false;
    bool tracking_ = false;
    bool spaceDown_ = false;
};

LRESULT Button::dialogCode() const {
    if (isGroupBox()) return DLGC_STATIC;
    if (type() == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (type() == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (isRadio()) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    return DLGC_BUTTON;
}

void Button::setCheck(WPARAM check) {
    if (!isCheck() && !isRadio()) return;
    uint16_t value = check == 0 ? 0 : check == 2 && (type() == BS_3STATE || type() == BS_AUTO3STATE) ? 2 : 1;
    if (value == check_) return;
    check_ = value;
    invalidate();
}

void Button::setPushed(bool pushed) {
    if (pushed == pushed_) return;
    pushed_ = pushed;
    if (isOwnerDrawn()) {
        drawOwnerNow(ODA_SELECT);
    } else {
        invalidate();
        UpdateWindow(hwnd_);
    }
}

// The button's own style bits (the low word) change; the window's stay.
void Button::setStyle(WPARAM style, bool redraw) {
    style_ = (windowStyle(hwnd_) & 0xFFFF0000u) | style;
    SetWindowLong(hwnd_, GWL_STYLE, int32_t(style_));
    if (redraw) invalidate();
}

// Clears the other radio buttons of the group this automatic radio button is in: its
// siblings from the nearest one before it (or itself) with WS_GROUP up to the next one
// with WS_GROUP.
void Button::clearGroup() {
    HWND start = hwnd_;
    while (!(windowStyle(start) & WS_GROUP)) {
        HWND previous = GetWindow(start, GW_HWNDPREV);
        if (previous == 0) break;
        start = previous;
    }
    for (HWND other = start; other != 0; other = GetWindow(other, GW_HWNDNEXT)) {
        if (other != start && (windowStyle(other) & WS_GROUP)) break;
        if (other != hwnd_ && (SendMessage(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) {
            SendMessage(other, BM_SETCHECK, 0, 0);
        }
    }
}

void Button::click() {
    switch (type()) {
    case BS_AUTOCHECKBOX: setCheck(check_ ? 0 : 1); break;
    case BS_AUTO3STATE: setCheck((check_ + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        setCheck(1);
        clearGroup();
        if (!alive()) return;
        break;
    default: break;
    }
    notifyParent(hwnd_, BN_CLICKED);
}

void Button::buttonDown() {
    if (isGroupBox()) return;
    if (!focused_) SetFocus(hwnd_);
    if (!alive()) return;
    SetCapture(hwnd_);
    tracking_ = true;
    setPushed(true);
}

void Button::buttonUp() {
    if (!tracking_) return;
    tracking_ = false;
    ReleaseCapture();
    bool inside = pushed_;
    setPushed(false);
    if (inside) click();
}

void Button::focusChanged(bool focused) {
    focused_ = focused;
    if (!focused) {
        if (tracking_) {
            tracking_ = false;
            ReleaseCapture();
        }
        spaceDown_ = false;
        pushed_ = false;
    }
    if (isOwnerDrawn()) {
        drawOwnerNow(ODA_FOCUS);
    } else {
        invalidate();
    }
}

uint16_t Button::ownerState() const {
    uint16_t state = 0;
    if (pushed_) state |= ODS_SELECTED;
    if (focused_) state |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd_)) state |= ODS_DISABLED;
    return state;
}

void Button::drawOwnerNow(uint16_t action) {
    if (!IsWindowVisible(hwnd_)) return;
    HDC dc = GetDC(hwnd_);
    {
        Painter painter(dc, font_.handle());
        sendDrawItem(hwnd_, ODT_BUTTON, 0, action, ownerState(), dc, clientRect(hwnd_), 0);
    }
    ReleaseDC(hwnd_, dc);
}

void Button::paintPush(Painter& painter, const RECT& client, COLORREF textColour) {
    RECT r = client;
    // the black frame without its corner pixels
    painter.fill({int16_t(r.left + 1), r.top, int16_t(r.right - 1), int16_t(r.top + 1)}, kBlack);
    painter.fill({int16_t(r.left + 1), int16_t(r.bottom - 1), int16_t(r.right - 1), r.bottom}, kBlack);
    painter.fill({r.left, int16_t(r.top + 1), int16_t(r.left + 1), int16_t(r.bottom - 1)}, kBlack);
    painter.fill({int16_t(r.right - 1), int16_t(r.top + 1), r.right, int16_t(r.bottom - 1)}, kBlack);
    r = layer::Inflated(r, -1, -1);
    if (type() == BS_DEFPUSHBUTTON) {
        painter.frame(r, kBlack);
        r = layer::Inflated(r, -1, -1);
    }
    painter.fill(r, kFace);
    painter.raisedEdge(r, pushed_);
    RECT textRect = r;
    textRect = layer::Inflated(textRect, -2, -2);
    if (pushed_) textRect = layer::Offset(textRect, 1, 1);
    constexpr uint16_t format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    painter.drawText(text_, textRect, format, textColour);
    if (focused_) {
        RECT focus = focusRectAround(painter, text_, textRect, format);
        DrawFocusRect(painter.dc(), &focus);
    }
}

void Button::paintCheckMark(Painter& painter, const RECT& box) {
    // a check mark three pixels thick: down to the right, then up to the corner
    static constexpr int8_t kTops[] = {5, 6, 7, 6, 5, 4, 3};
    for (int16_t column = 0; column < int16_t(sizeof kTops); ++column) {
        int16_t x = int16_t(box.left + 3 + column), y = int16_t(box.top + kTops[column]);
        painter.fill({x, y, int16_t(x + 1), int16_t(y + 3)}, kBlack);
    }
}

// Fills a circle inscribed in a square, row by row.
void fillCircle(Painter& painter, const RECT& square, COLORREF colour) {
    int16_t size = int16_t(square.bottom - square.top);
    double radius = size / 2.0;
    for (int16_t row = 0; row < size; ++row) {
        double dy = row + 0.5 - radius;
        double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
        int16_t left = int16_t(square.left + std::lround(radius - half));
        int16_t right = int16_t(square.left + std::lround(radius + half));
        painter.fill({left, int16_t(square.top + row), right, int16_t(square.top + row + 1)}, colour);
    }
}

void Button::paintRadioMark(Painter& painter, const RECT& box) {
    RECT circle{box.left, box.top, int16_t(box.right - 1), int16_t(box.bottom - 1)};
    fillCircle(painter, circle, kBlack);
    circle = layer::Inflated(circle, -1, -1);
    fillCircle(painter, circle, pushed_ ? kFace : kWhite);
    if (check_) {
        circle = layer::Inflated(circle, -3, -3);
        fillCircle(painter, circle, kBlack);
    }
}

void Button::paintMarked(Painter& painter, const RECT& client, COLORREF textColour) {
    int16_t size = int16_t(std::min<int>(kMarkSize, client.bottom - client.top));
    int16_t top = int16_t((client.bottom - client.top - size) / 2);
    bool leftText = (style_ & BS_LEFTTEXT) != 0;
    int16_t left = leftText ? int16_t(client.right - size) : client.left;
    RECT box{left, top, int16_t(left + size), int16_t(top + size)};
    if (isRadio()) {
        paintRadioMark(painter, box);
    } else {
        painter.fill(box, pushed_ || check_ == 2 ? kFace : kWhite);
        painter.frame(box, kBlack);
        if (check_ == 1) paintCheckMark(painter, box);
    }
    RECT textRect = client;
    if (leftText) {
        textRect.right = int16_t(box.left - kTextGap);
    } else {
        textRect.left = int16_t(box.right + kTextGap);
    }
    uint16_t format = DT_VCENTER | DT_SINGLELINE | (leftText ? DT_RIGHT : DT_LEFT);
    painter.drawText(text_, textRect, format, textColour);
    if (focused_ && !text_.empty()) {
        RECT focus = focusRectAround(painter, text_, textRect, format);
        DrawFocusRect(painter.dc(), &focus);
    }
}

void Button::paintGroupBox(Painter& painter, const RECT& client, COLORREF textColour) {
    TEXTMETRIC tm{};
    GetTextMetrics(painter.dc(), &tm);
    int16_t lineY = int16_t(client.top + tm.tmHeight / 2);
    int16_t textLeft = int16_t(client.left + 8);
    RECT textRect{textLeft, client.top, client.right, int16_t(client.top + tm.tmHeight)};
    RECT measured = painter.measureText(text_, textRect, DT_LEFT | DT_SINGLELINE);
    int16_t gapLeft = text_.empty() ? textLeft : int16_t(textLeft - 2);
    int16_t gapRight = text_.empty() ? textLeft : int16_t(measured.right + 2);
    painter.fill({client.left, lineY, gapLeft, int16_t(lineY + 1)}, kBlack);
    painter.fill({std::min(gapRight, client.right), lineY, client.right, int16_t(lineY + 1)}, kBlack);
    painter.fill({client.left, lineY, int16_t(client.left + 1), client.bottom}, kBlack);
    painter.fill({int16_t(client.right - 1), lineY, client.right, client.bottom}, kBlack);
    painter.fill({client.left, int16_t(client.bottom - 1), client.right, client.bottom}, kBlack);
    painter.drawText(text_, textRect, DT_LEFT | DT_SINGLELINE, textColour);
}

void Button::paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd_, &ps);
    {
        Painter painter(dc, font_.handle());
        RECT client = clientRect(hwnd_);
        COLORREF textColour = IsWindowEnabled(hwnd_) ? kBlack : kShadow;
        if (isOwnerDrawn()) {
            sendDrawItem(hwnd_, ODT_BUTTON, 0, ODA_DRAWENTIRE, ownerState(), dc, client, 0);
        } else if (isGroupBox()) {
            paintGroupBox(painter, client, textColour);
        } else if (isCheck() || isRadio()) {
            paintMarked(painter, client, textColour);
        } else {
            paintPush(painter, client, textColour);
        }
    }
    EndPaint(hwnd_, &ps);
}

void Button::describe(WindowView& view) const {
    view.baseClass = "BUTTON";
    if (isCheck() || isRadio()) view.check = int16_t(check_);
}

LRESULT Button::handle(uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result; handleCommon(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_PAINT: paint(); return 0;
    case WM_NCHITTEST: return isGroupBox() ? HTTRANSPARENT : HTCLIENT;
    case WM_GETDLGCODE: return dialogCode();
    case WM_SETFOCUS: focusChanged(true); return 0;
    case WM_KILLFOCUS: focusChanged(false); return 0;
    case WM_LBUTTONDOWN: buttonDown(); return 0;
    case WM_LBUTTONDBLCLK:
        if (isRadio() || isOwnerDrawn()) {
            notifyParent(hwnd_, BN_DOUBLECLICKED);
        } else {
            buttonDown();
        }
        return 0;
    case WM_MOUSEMOVE:
        if (tracking_) {
            POINT point{signedWord(LOWORD(lParam)), signedWord(HIWORD(lParam))};
            RECT client = clientRect(hwnd_);
            setPushed(PtInRect(&client, point) != 0);
        }
        return 0;
    case WM_LBUTTONUP: buttonUp(); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && !spaceDown_ && !isGroupBox()) {
            spaceDown_ = true;
            setPushed(true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && spaceDown_) {
            spaceDown_ = false;
            setPushed(false);
            click();
        }
        return 0;
    case BM_GETCHECK: return isCheck() || isRadio() ? check_ : 0;
    case BM_SETCHECK: setCheck(wParam); return 0;
    case BM_GETSTATE: return check_ | (pushed_ ? kButtonPushed : 0) | (focused_ ? kButtonFocused : 0);
    case BM_SETSTATE: setPushed(wParam != 0); return 0;
    case BM_SETSTYLE: setStyle(wParam, LOWORD(lParam) != 0); return 0;
    default: return DefWindowProc(hwnd_, message, wParam, lParam);
    }
}

}  // namespace

LRESULT buttonProc(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return controlObject<Button>(hwnd).handle(message, wParam, lParam);
}

}  // namespace w16::controls
