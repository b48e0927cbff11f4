// gdi.h - device contexts and drawing objects (brushes, fonts, bitmaps), named by 16-bit
// handles of one table. A window's device context records what is drawn with it into the
// window's display list; a memory device context draws into its bitmap's pixels.
#pragma once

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
    std::unique_ptr<DeviceContext> dc;
    uint32_t selections = 0;          // device contexts that have it selected
};

GdiObject* FindGdi(HGDIOBJ, GdiKind);
DeviceContext* FindDc(HDC);
uint16_t FaceOfDc(const DeviceContext&);
BitmapData* BitmapOfDc(const DeviceContext&);
// The display list a context draws into, or nullptr (a memory or screen context, or a
// window that has gone).
Window* TargetWindow(const DeviceContext&);
void Recorded(Window&, const DeviceContext&);  // after adding to its display list
// Logical coordinates of a context to window coordinates (device pixels + origin).
POINT ToWindow(const DeviceContext&, int16_t x, int16_t y);
RECT ToWindow(const DeviceContext&, const RECT&);

}  // namespace w16::layer
