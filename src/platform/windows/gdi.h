// gdi.h - device contexts and drawing objects (brushes, fonts, bitmaps), named by 16-bit
// handles of one table. A window's device context records what is drawn with it into the
// window's display list; a memory device context draws into its bitmap's pixels.
#pragma once

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/windows/layer.h"
#include "platform/windows/rectangles.h"

namespace w16::layer {

enum class GdiKind : uint8_t { None, DeviceContext, Brush, Font, Bitmap };

// The pixels of a bitmap, shared by the bitmap object and by every display list that
// copied from it: a window keeps showing what was copied into it after DeleteObject, and the
// bitmap's handle names the pixels (BitmapPixelsOf), and is not given out again, until no
// display list shows them.
struct BitmapData {
    HBITMAP name = 0;                 // the handle of the bitmap they are the pixels of
    int16_t width = 0, height = 0;
    std::vector<COLORREF> pixels;     // rows top to bottom
    uint64_t serial = 0;
};

struct DeviceContext {
    HWND window = 0;                  // 0: a memory or screen context
    bool paint = false;               // made by BeginPaint
    bool memory = false;
    POINT origin{};                   // the client area's origin, window coordinates
    RECT clip{};                      // window coordinates
    HGDIOBJ font = 0, brush = 0, bitmap = 0;
    uint16_t face = 0;                // the selected font's face
    COLORREF textColour = 0x000000, backColour = 0xFFFFFF;
    int16_t backMode = OPAQUE;
    int16_t mapMode = MM_TEXT;
};

struct GdiObject {
    GdiKind kind = GdiKind::None;
    bool stock = false;
    COLORREF colour = 0;              // brushes
    bool nullBrush = false;
    LOGFONT logFont{};                // fonts
    uint16_t face = 0;
    std::shared_ptr<BitmapData> bitmap;
    DeviceContext dc;                 // device contexts
    uint32_t selections = 0;          // device contexts that have it selected
};

// Handles start above the system colour numbers, which a class background or FillRect
// may give as COLOR_ index + 1.
constexpr HGDIOBJ kFirstGdiHandle = 0x0100;

// The objects by handle (gdi_objects.cpp), index = handle - kFirstGdiHandle: null until
// the first object is made. Every drawing call looks up its context and objects, so the
// lookups are inline.
extern std::vector<GdiObject>* gdiObjects;
inline GdiObject* GdiSlot(HGDIOBJ h) {     // the slot a handle names, live or not, or nullptr
    if (gdiObjects == nullptr || h < kFirstGdiHandle || size_t(h - kFirstGdiHandle) >= gdiObjects->size())
        return nullptr;
    return &(*gdiObjects)[h - kFirstGdiHandle];
}
inline GdiObject* FindGdi(HGDIOBJ h, GdiKind kind) {
    GdiObject* o = GdiSlot(h);
    return o != nullptr && o->kind == kind ? o : nullptr;
}
inline DeviceContext* FindDc(HDC h) {
    GdiObject* o = FindGdi(h, GdiKind::DeviceContext);
    return o != nullptr ? &o->dc : nullptr;
}
// The colour a brush paints (a stock or solid brush, or a system colour number + 1);
// none for the null brush and for what is no brush.
inline COLORREF BrushColour(HBRUSH brush, bool& none) {
    none = false;
    if (brush >= 1 && brush <= 21) return SystemColour(brush - 1);
    GdiObject* o = FindGdi(brush, GdiKind::Brush);
    if (o == nullptr || o->nullBrush) {
        none = true;
        return 0;
    }
    return o->colour;
}
// SelectObject on a context already looked up.
HGDIOBJ SelectOn(DeviceContext&, HGDIOBJ);
inline uint16_t FaceOfDc(const DeviceContext& dc) { return dc.face; }
BitmapData* BitmapOfDc(const DeviceContext&);
// The display list a context draws into, or nullptr (a memory or screen context, or a
// window that has gone).
inline Window* TargetWindow(const DeviceContext& dc) { return dc.window != 0 ? Find(dc.window) : nullptr; }
// Logical coordinates of a context to window coordinates (device pixels + origin).
POINT ScaledToWindow(const DeviceContext&, int16_t x, int16_t y);
inline POINT ToWindow(const DeviceContext& dc, int16_t x, int16_t y) {
    if (dc.mapMode != MM_TEXT) return ScaledToWindow(dc, x, y);
    return POINT{int16_t(x + dc.origin.x), int16_t(y + dc.origin.y)};
}
inline RECT ToWindow(const DeviceContext& dc, const RECT& r) {
    POINT a = ToWindow(dc, r.left, r.top), b = ToWindow(dc, r.right, r.bottom);
    return Normalised(RECT{a.x, a.y, b.x, b.y});
}
// After adding to a window's display list. Drawing that never replaces the list (GetDC,
// partial paints) is bounded: past the limit the whole window is painted again, which
// starts a fresh list.
inline void Recorded(Window& w) {
    Touch(w);
    if (w.clientOps.size() > kDisplayListLimit && !w.needsPaint) InvalidateWhole(w, true);
}
// An operation of that kind over rect in the colour, clipped to clip (window coordinates
// both), added to the window's list; nullptr when rect lies outside the clip. Every fill and
// frame of the controls' paints and every underline comes here: both forms are always
// inline, since a call of each would cost about as much as what they do.
[[gnu::always_inline]] inline RecordedOp* RecordRect(Window& w, const RECT& clip, DrawKind kind, const RECT& rect,
                                                     COLORREF colour) {
    if (!Overlap(rect, clip)) return nullptr;
    RecordedOp& op = w.clientOps.add(kind);
    op.clip = clip;
    op.rect = rect;
    op.colour = colour;
    Recorded(w);
    return &op;
}
// The same on a window's context (rect in window coordinates); nullptr also when the
// context draws into no window.
[[gnu::always_inline]] inline RecordedOp* RecordRect(DeviceContext& dc, DrawKind kind, const RECT& rect,
                                                     COLORREF colour) {
    Window* w = TargetWindow(dc);
    return w != nullptr ? RecordRect(*w, dc.clip, kind, rect, colour) : nullptr;
}
// Filling and framing in a colour (rect logical): FillRect and FrameRect with their brush's
// colour, and the standard controls, which paint in colours rather than with brushes. A
// memory context's bitmap takes a fill in its pixels; a frame is drawn on a window's
// context only.
void FillPixels(DeviceContext&, const RECT&, COLORREF);
inline void FillSolid(DeviceContext& dc, const RECT& rect, COLORREF colour) {
    if (dc.memory) {
        FillPixels(dc, rect, colour);
    } else {
        RecordRect(dc, DrawKind::Fill, ToWindow(dc, rect), colour);
    }
}
inline void FrameSolid(DeviceContext& dc, const RECT& rect, COLORREF colour) {
    if (!dc.memory) RecordRect(dc, DrawKind::Frame, ToWindow(dc, rect), colour);
}

// TextOut and DrawText on a context already looked up, for the whole text given.
void TextOutOn(DeviceContext&, int16_t x, int16_t y, std::string_view text);
int16_t DrawTextOn(DeviceContext&, std::string_view text, RECT& rect, uint16_t format);

// Filling and framing in colours on one context, as the layer's own controls paint: what
// the operations need of the context and its window is looked up once, and again only
// after contextChanges moved, so that an operation costs little more than writing it.
// Rectangles are logical and not empty.
class Canvas {
public:
    explicit Canvas(HDC dc) : dc_(dc) {}
    void fill(const RECT& rect, COLORREF colour) { draw(DrawKind::Fill, rect, colour); }
    void frame(const RECT& rect, COLORREF colour) { draw(DrawKind::Frame, rect, colour); }

private:
    // inline in the painter's fill and frame, which are little more than this
    [[gnu::always_inline]] void draw(DrawKind kind, const RECT& rect, COLORREF colour) {
        if (seen_ != contextChanges) lookUp();
        if (window_ != nullptr) {
            // a rectangle that is not empty stays in order when it is only moved (one whose
            // edge is moved past the 16-bit range is left out, by the clip, as empty)
            RECT r = scaled_ ? ToWindow(*FindDc(dc_), rect) : Offset(rect, origin_.x, origin_.y);
            RecordRect(*window_, clip_, kind, r, colour);
        } else if (memory_ && kind == DrawKind::Fill) {
            FillPixels(*FindDc(dc_), rect, colour);
        }
    }
    void lookUp();

    HDC dc_;
    uint64_t seen_ = ~uint64_t(0);
    Window* window_ = nullptr;    // the window the context draws into, or nullptr
    bool memory_ = false;
    bool scaled_ = false;         // a map mode other than MM_TEXT
    POINT origin_{};
    RECT clip_{};
};

}  // namespace w16::layer
