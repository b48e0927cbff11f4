// gdi.h - device contexts and drawing objects (brushes, fonts, bitmaps), named by 16-bit
// handles of one table. A window's device context records what is drawn with it into the
// window's display list; a memory device context draws into its bitmap's pixels.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/windows/layer.h"

namespace w16::layer {

enum class GdiKind : uint8_t { None, DeviceContext, Brush, Font, Bitmap };

struct BitmapData {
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
    std::unique_ptr<BitmapData> bitmap;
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
inline GdiObject* FindGdi(HGDIOBJ h, GdiKind kind) {
    if (gdiObjects == nullptr || h < kFirstGdiHandle || size_t(h - kFirstGdiHandle) >= gdiObjects->size())
        return nullptr;
    GdiObject& o = (*gdiObjects)[h - kFirstGdiHandle];
    return o.kind == kind ? &o : nullptr;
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
inline uint16_t FaceOfDc(const DeviceContext& dc) { return dc.face; }
BitmapData* BitmapOfDc(const DeviceContext&);
// The display list a context draws into, or nullptr (a memory or screen context, or a
// window that has gone).
inline Window* TargetWindow(const DeviceContext& dc) { return dc.window != 0 ? Find(dc.window) : nullptr; }
void Recorded(Window&, const DeviceContext&);  // after adding to its display list
// Filling and framing in a colour (rect logical): FillRect and FrameRect with their brush's
// colour, and the standard controls, which paint in colours rather than with brushes. A
// frame is drawn on a window's context only.
void FillSolid(DeviceContext&, const RECT&, COLORREF);
void FrameSolid(DeviceContext&, const RECT&, COLORREF);
// Logical coordinates of a context to window coordinates (device pixels + origin).
POINT ScaledToWindow(const DeviceContext&, int16_t x, int16_t y);
inline POINT ToWindow(const DeviceContext& dc, int16_t x, int16_t y) {
    if (dc.mapMode != MM_TEXT) return ScaledToWindow(dc, x, y);
    return POINT{int16_t(x + dc.origin.x), int16_t(y + dc.origin.y)};
}
inline RECT ToWindow(const DeviceContext& dc, const RECT& r) {
    POINT a = ToWindow(dc, r.left, r.top), b = ToWindow(dc, r.right, r.bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace w16::layer
