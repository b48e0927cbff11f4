// static_control.cpp - the STATIC class: text left, centred or right with word wrap (or
// on one line for SS_SIMPLE and SS_LEFTNOWORDWRAP), '&' marking the underlined mnemonic
// unless SS_NOPREFIX, and the filled and framed rectangles. Statics draw on their
// parent's ground, take no input (HTTRANSPARENT) and are skipped by the dialog manager's
// Tab (DLGC_STATIC); a disabled static's text is grey.
#include "platform/windows/controls/control_support.h"
#include "platform/windows/controls/controls.h"

namespace w16::controls {
namespace {

constexpr uint32_t kTypeMask = 0x1F;

class StaticControl final : public TextControl {
public:
    explicit StaticControl(HWND hwnd) : TextControl(hwnd) {}
    LRESULT handle(uint16_t message, WPARAM wParam, LPARAM lParam);
    void describe(WindowView& view) const override { view.baseClass = "STATIC"; }

private:
    void paint();
    uint16_t textFormat() const;
};

uint16_t StaticControl::textFormat() const {
    uint16_t format = (style_ & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    switch (style_ & kTypeMask) {
    case SS_CENTER: return format | DT_CENTER | DT_WORDBREAK;
    case SS_RIGHT: return format | DT_RIGHT | DT_WORDBREAK;
    case SS_SIMPLE: return format | DT_LEFT | DT_SINGLELINE;
    case SS_LEFTNOWORDWRAP: return format | DT_LEFT;
    default: return format | DT_LEFT | DT_WORDBREAK;
    }
}

void StaticControl::paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd_, &ps);
    {
        Painter painter(dc, font_.handle());
        RECT client = clientRect(hwnd_);
        switch (style_ & kTypeMask) {
        case SS_ICON: break;
        case SS_BLACKRECT: painter.fill(client, kBlack); break;
        case SS_GRAYRECT: painter.fill(client, kShadow); break;
        case SS_WHITERECT: painter.fill(client, kWhite); break;
        case SS_BLACKFRAME: painter.frame(client, kBlack); break;
        case SS_GRAYFRAME: painter.frame(client, kShadow); break;
        case SS_WHITEFRAME: painter.frame(client, kWhite); break;
        default:
            painter.drawText(text_, client, textFormat(), IsWindowEnabled(hwnd_) ? kBlack : kShadow);
            break;
        }
    }
    EndPaint(hwnd_, &ps);
}

LRESULT StaticControl::handle(uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result; handleCommon(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_PAINT: paint(); return 0;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProc(hwnd_, message, wParam, lParam);
    }
}

}  // namespace

LRESULT staticProc(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return controlObject<StaticControl>(hwnd).handle(message, wParam, lParam);
}

}  // namespace w16::controls
