// control_support.cpp - notifications, fonts, painting and owner-draw requests of the
// standard controls.
#include "platform/windows/controls/control_support.h"

#include <algorithm>

namespace w16::controls {

void notifyParent(HWND control, uint16_t code) {
    HWND parent = GetParent(control);
    if (parent == 0) return;
    SendMessage(parent, WM_COMMAND, WPARAM(GetDlgCtrlID(control)), MAKELPARAM(control, code));
}

// The text is copied straight into the string, whose terminator takes the copy's.
std::string layerWindowText(HWND hwnd) {
    auto length = DefWindowProc(hwnd, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return {};
    std::string text(size_t(length), '\0');
    auto copied = DefWindowProc(hwnd, WM_GETTEXT, WPARAM(length + 1), reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(copied));
    return text;
}

LRESULT copyWindowText(std::string_view text, WPARAM size, LPARAM buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr || size == 0) return 0;
    size_t n = std::min<size_t>(size - 1, text.size());
    std::copy_n(text.data(), n, out);
    out[n] = 0;
    return LRESULT(n);
}

bool TextControl::handleCommon(uint16_t message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_CREATE:
        style_ = windowStyle(hwnd_);
        text_ = layerWindowText(hwnd_);
        return true;
    case WM_ERASEBKGND: result = 1; return true;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        text_ = text == nullptr ? "" : text;
        invalidate();
        result = DefWindowProc(hwnd_, message, wParam, lParam);
        return true;
    }
    case WM_SETFONT:
        font_.set(HFONT(wParam));
        if (LOWORD(lParam)) invalidate();
        return true;
    case WM_GETFONT: result = font_.handle(); return true;
    case WM_ENABLE: invalidate(); return true;
    default: return false;
    }
}

int scrolledTo(uint16_t code, uint16_t position, int current, int page, int last) {
    switch (code) {
    case SB_LINEUP: return current - 1;
    case SB_LINEDOWN: return current + 1;
    case SB_PAGEUP: return current - page;
    case SB_PAGEDOWN: return current + page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return signedWord(position);
    case SB_TOP: return 0;
    case SB_BOTTOM: return last;
    default: return current;
    }
}

int16_t FontMetrics::width(std::string_view text) const {
    int32_t sum = 0;
    for (char c : text) sum += widths[uint8_t(c)];
    return int16_t(sum > 0x7FFF ? 0x7FFF : sum);
}

namespace {

// A memory context with a font selected, for measuring outside a paint.
class MeasuringContext {
public:
    explicit MeasuringContext(HFONT font) : dc_(CreateCompatibleDC(0)) {
        previous_ = SelectObject(dc_, font != 0 ? font : GetStockObject(SYSTEM_FONT));
    }
    ~MeasuringContext() {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace

TEXTMETRIC textMetricsOf(HFONT font) {
    MeasuringContext context(font);
    TEXTMETRIC tm{};
    GetTextMetrics(context.dc(), &tm);
    return tm;
}

FontMetrics measureFont(HFONT font) {
    FontMetrics metrics;
    MeasuringContext context(font);
    TEXTMETRIC tm{};
    GetTextMetrics(context.dc(), &tm);
    metrics.height = tm.tmHeight;
    metrics.averageWidth = tm.tmAveCharWidth;
    for (int c = 1; c < 256; ++c) {
        char ch = char(c);
        metrics.widths[c] = int16_t(LOWORD(GetTextExtent(context.dc(), &ch, 1)));
    }
    return metrics;
}

// The context is looked up once for the font and the background mode, and once to put the
// font back.
Painter::Painter(HDC dc, HFONT font) : dc_(dc), canvas_(dc) {
    layer::DeviceContext* context = layer::FindDc(dc);
    if (context == nullptr) return;
    previousFont_ = layer::SelectOn(*context, font != 0 ? font : layer::SystemFont());
    context->backMode = TRANSPARENT;
}

Painter::~Painter() {
    if (layer::DeviceContext* context = layer::FindDc(dc_)) layer::SelectOn(*context, previousFont_);
}

void Painter::fill(const RECT& rect, COLORREF colour) {
    if (!layer::IsEmpty(rect)) canvas_.fill(rect, colour & 0xFFFFFF);
}

void Painter::frame(const RECT& rect, COLORREF colour) {
    if (!layer::IsEmpty(rect)) canvas_.frame(rect, colour & 0xFFFFFF);
}

void Painter::raisedEdge(const RECT& r, bool pressed) {
    if (pressed) {
        fill({r.left, r.top, r.right, int16_t(r.top + 1)}, kShadow);
        fill({r.left, r.top, int16_t(r.left + 1), r.bottom}, kShadow);
        return;
    }
    fill({r.left, int16_t(r.bottom - 2), r.right, r.bottom}, kShadow);
    fill({int16_t(r.right - 2), r.top, r.right, r.bottom}, kShadow);
    fill({r.left, r.top, int16_t(r.right - 2), int16_t(r.top + 2)}, kWhite);
    fill({r.left, r.top, int16_t(r.left + 2), int16_t(r.bottom - 2)}, kWhite);
}

void Painter::sunkenEdge(const RECT& r) {
    fill({r.left, r.top, r.right, int16_t(r.top + 1)}, kShadow);
    fill({r.left, r.top, int16_t(r.left + 1), r.bottom}, kShadow);
    fill({r.left, int16_t(r.bottom - 1), r.right, r.bottom}, kWhite);
    fill({int16_t(r.right - 1), r.top, r.right, r.bottom}, kWhite);
    fill({int16_t(r.left + 1), int16_t(r.top + 1), int16_t(r.right - 1), int16_t(r.top + 2)}, kBlack);
    fill({int16_t(r.left + 1), int16_t(r.top + 1), int16_t(r.left + 2), int16_t(r.bottom - 1)}, kBlack);
    fill({int16_t(r.left + 1), int16_t(r.bottom - 2), int16_t(r.right - 1), int16_t(r.bottom - 1)}, kFace);
    fill({int16_t(r.right - 2), int16_t(r.top + 1), int16_t(r.right - 1), int16_t(r.bottom - 1)}, kFace);
}

// The texts are drawn on the context looked up once, in the colour given, which stays the
// context's text colour as SetTextColor would leave it.
void Painter::text(int16_t x, int16_t y, std::string_view text, COLORREF colour) {
    layer::DeviceContext* dc = layer::FindDc(dc_);
    if (text.empty() || dc == nullptr) return;
    dc->textColour = colour & 0xFFFFFF;
    layer::TextOutOn(*dc, x, y, text);
}

int16_t Painter::drawText(std::string_view text, RECT rect, uint16_t format, COLORREF colour) {
    layer::DeviceContext* dc = layer::FindDc(dc_);
    if (dc == nullptr) return 0;
    dc->textColour = colour & 0xFFFFFF;
    return layer::DrawTextOn(*dc, text, rect, format);
}

RECT Painter::measureText(std::string_view text, RECT rect, uint16_t format) {
    if (layer::DeviceContext* dc = layer::FindDc(dc_)) layer::DrawTextOn(*dc, text, rect, uint16_t(format | DT_CALCRECT));
    return rect;
}

RECT clientRect(HWND hwnd) {
    layer::Window* w = layer::Find(hwnd);
    return w != nullptr ? layer::ClientSize(*w) : RECT{};
}

RECT focusRectAround(Painter& painter, std::string_view text, const RECT& rect, uint16_t format) {
    RECT measured = painter.measureText(text, rect, format);
    int16_t width = int16_t(measured.right - measured.left);
    int16_t height = int16_t(measured.bottom - measured.top);
    RECT around = measured;
    if (format & DT_CENTER) {
        around.left = int16_t(rect.left + (rect.right - rect.left - width) / 2);
    } else if (format & DT_RIGHT) {
        around.left = int16_t(rect.right - width);
    }
    around.right = int16_t(around.left + width);
    if (format & DT_VCENTER) {
        around.top = int16_t(rect.top + (rect.bottom - rect.top - height) / 2);
        around.bottom = int16_t(around.top + height);
    }
    around = layer::Inflated(around, 1, 1);
    IntersectRect(&around, &around, &rect);
    return around;
}

void sendDrawItem(HWND control, uint16_t controlType, int16_t itemId, uint16_t action, uint16_t state,
                  HDC dc, const RECT& rect, uint32_t itemData) {
    DRAWITEMSTRUCT item{};
    item.CtlType = controlType;
    item.CtlID = uint16_t(GetDlgCtrlID(control));
    item.itemID = uint16_t(itemId);
    item.itemAction = action;
    item.itemState = state;
    item.hwndItem = control;
    item.hDC = dc;
    item.rcItem = rect;
    item.itemData = itemData;
    HWND parent = GetParent(control);
    if (parent != 0) SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

}  // namespace w16::controls
