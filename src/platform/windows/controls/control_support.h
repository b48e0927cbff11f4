// control_support.h - what the standard controls share: their window objects, the
// notifications to the parent, the control's font, the colours and 3-D edges of their
// look, and a painter.
//
// Every standard control keeps its state in a C++ object attached to its window
// (window_object.h); the object is made when the window receives its first message and
// goes with the window after WM_NCDESTROY. Controls paint only in WM_PAINT (or, for the
// owner-drawn entries and buttons, on a GetDC context when only the selection or the
// focus of one entry changed), so a superclass that draws its own look (the tools
// library's option button) sees every paint.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/windows/gdi.h"
#include "platform/windows/window_object.h"

namespace w16::controls {

// ---- colours of the look (0x00bbggrr) ----
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFace = RGB(192, 192, 192);       // button faces
constexpr COLORREF kShadow = RGB(128, 128, 128);     // lower-right edges; grey (disabled) text
constexpr COLORREF kHighlight = RGB(0, 0, 128);      // the background of selected text and entries
constexpr COLORREF kHighlightText = RGB(255, 255, 255);

// ---- messages and words ----
inline int16_t signedWord(uintptr_t value) { return int16_t(uint16_t(value)); }
inline uint32_t windowStyle(HWND hwnd) { return uint32_t(GetWindowLong(hwnd, GWL_STYLE)); }
inline bool isKeyDown(int16_t virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }
// The lines a WM_MOUSEWHEEL scrolls (wParam: the wheel's turn, 120 a notch; up positive):
// three a notch, negative down the text.
inline int wheelLines(WPARAM turn) { return signedWord(turn) * 3 / 120; }
// BM_GETSTATE's bits beside the check state.
constexpr uint16_t kButtonPushed = 0x0004;
constexpr uint16_t kButtonFocused = 0x0008;
// WM_COMMAND to the parent: wParam the control id, lParam MAKELONG(control, code).
W16INTERNAL void notifyParent(HWND control, uint16_t code);

// The object of a control's window, made on the control's first message. The controls'
// classes are final, so the object is recognised by its exact type, which is cheaper to
// test on every message than a cast through the hierarchy.
template <class T>
T& controlObject(HWND hwnd) {
    static_assert(std::is_final_v<T>);
    WindowObject* attached = GetWindowObject(hwnd);
    if (attached != nullptr && typeid(*attached) == typeid(T)) return static_cast<T&>(*attached);
    auto made = std::make_unique<T>(hwnd);
    T& object = *made;
    SetWindowObject(hwnd, std::move(made));
    return object;
}

// The window text that the layer keeps (not the control's own copy): what CreateWindow
// or a template gave.
W16INTERNAL std::string layerWindowText(HWND hwnd);

// WM_GETTEXT's copy: at most size - 1 characters and a terminator; the characters copied.
W16INTERNAL LRESULT copyWindowText(std::string_view text, WPARAM size, LPARAM buffer);

// ---- fonts ----
// The font of WM_SETFONT, or the system font (WM_GETFONT answers 0 for it).
class ControlFont {
public:
    HFONT handle() const { return font_; }
    HFONT forDrawing() const { return font_ != 0 ? font_ : HFONT(GetStockObject(SYSTEM_FONT)); }
    void set(HFONT font) { font_ = font; }

private:
    HFONT font_ = 0;
};

// Character advances of one font, taken once from the layer's text measurement, so that
// the edit control places its caret and wraps its lines where the layer draws.
struct FontMetrics {
    int16_t height = 0;        // cell height (tmHeight)
    int16_t averageWidth = 0;  // tmAveCharWidth
    int16_t widths[256]{};
    W16INTERNAL int16_t width(std::string_view text) const;
};
W16INTERNAL FontMetrics measureFont(HFONT font);
W16INTERNAL TEXTMETRIC textMetricsOf(HFONT font);

// A control that keeps a copy of its window text for painting (buttons, statics): its
// handling of creation, WM_SETTEXT, WM_SETFONT, WM_GETFONT, WM_ENABLE and
// WM_ERASEBKGND (the paint draws everything).
class TextControl : public WindowObject {
public:
    explicit TextControl(HWND hwnd) : hwnd_(hwnd) {}

protected:
    // True when the message was one of those; result is its answer.
    W16INTERNAL bool handleCommon(uint16_t message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void invalidate() { InvalidateRect(hwnd_, nullptr, TRUE); }

    HWND hwnd_;
    uint32_t style_ = 0;
    ControlFont font_;
    std::string text_;
};

// The top line or entry after a WM_VSCROLL of the code (and thumb position), from the
// current one, a page's step and the last one allowed.
int scrolledTo(uint16_t code, uint16_t position, int current, int page, int last);

// ---- painting ----
// Draws on a context with the control's font selected, in colours (no brushes), and puts
// the context's font back when it goes.
class W16INTERNAL Painter {
public:
    Painter(HDC dc, HFONT font);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    HDC dc() const { return dc_; }
    void fill(const RECT& rect, COLORREF colour);
    void frame(const RECT& rect, COLORREF colour);
    // A raised 3-D edge two pixels wide just inside rect (white above and left, grey below
    // and right), or, pressed, a grey line above and left.
    void raisedEdge(const RECT& rect, bool pressed);
    // A sunken field edge: grey and black above and left, white and light grey below and right.
    void sunkenEdge(const RECT& rect);
    void text(int16_t x, int16_t y, std::string_view text, COLORREF colour);
    // DrawText with the format's flags; returns the height drawn.
    int16_t drawText(std::string_view text, RECT rect, uint16_t format, COLORREF colour);
    RECT measureText(std::string_view text, RECT rect, uint16_t format);

private:
    HDC dc_;
    HGDIOBJ previousFont_ = 0;
    layer::Canvas canvas_;
};

// The client rectangle of a window.
W16INTERNAL RECT clientRect(HWND hwnd);
// The rectangle of the focus frame around a text drawn in rect with the format.
W16INTERNAL RECT focusRectAround(Painter& painter, std::string_view text, const RECT& rect, uint16_t format);

// WM_DRAWITEM to the owner of an owner-drawn list box entry or button, on dc (which has
// the control's font selected).
W16INTERNAL void sendDrawItem(HWND control, uint16_t controlType, int16_t itemId, uint16_t action, uint16_t state,
                  HDC dc, const RECT& rect, uint32_t itemData);

}  // namespace w16::controls
