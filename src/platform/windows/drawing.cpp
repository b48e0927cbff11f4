// drawing.cpp - what is drawn with a device context: rectangles, text (TextOut, DrawText
// with alignment, word breaks and '&' prefixes), bitmaps, the text and background colours
// and the map modes. On a window's context every call adds operations to the window's
// display list (window coordinates, clipped); on a memory context it changes the pixels
// of the selected bitmap where it can (fills, inversions, bitmap copies).
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/windows/fonts.h"
#include "platform/windows/gdi.h"

namespace w16::layer {
namespace {

// Logical units per inch of the fixed map modes (MM_LOMETRIC ... MM_TWIPS); 0: pixels.
int unitsPerInch(int16_t mode) {
    switch (mode) {
        case MM_LOMETRIC: return 254;
        case MM_HIMETRIC: return 2540;
        case MM_LOENGLISH: return 100;
        case MM_HIENGLISH: return 1000;
        case MM_TWIPS: return 1440;
        default: return 0;
    }
}

void record(DeviceContext& dc, DrawOp&& op) {
    Window* w = TargetWindow(dc);
    if (w == nullptr) return;
    if (op.kind != DrawKind::Text && !IntersectRect(&op.clip, &op.rect, &dc.clip)) return;
    op.clip = dc.clip;
    w->clientOps.push_back(std::move(op));
    Recorded(*w, dc);
}

DrawOp rectOp(DrawKind kind, RECT r, COLORREF colour) {
    DrawOp op;
    op.kind = kind;
    op.rect = r;
    op.colour = colour;
    return op;
}

// The pixels of a memory context's bitmap that r (logical) covers, clipped to it.
template <class F>
void forPixels(DeviceContext& dc, const RECT& r, F f) {
    BitmapData* b = BitmapOfDc(dc);
    if (b == nullptr) return;
    RECT bounds{0, 0, b->width, b->height}, hit;
    RECT device = ToWindow(dc, r);
    if (!IntersectRect(&hit, &device, &bounds)) return;
    for (int16_t y = hit.top; y < hit.bottom; ++y) {
        for (int16_t x = hit.left; x < hit.right; ++x) f(b->pixels[size_t(y) * size_t(b->width) + size_t(x)]);
    }
    b->serial = NextSerial();
}

DrawOp textOp(DeviceContext& dc, POINT at, std::string_view text, uint16_t face) {
    DrawOp op;
    op.kind = DrawKind::Text;
    op.x = at.x;
    op.y = at.y;
    op.font = face;
    op.text.assign(text);
    TextOffsets(face, text, op.offsets);
    op.colour = dc.textColour;
    op.background = dc.backColour;
    op.opaque = dc.backMode == OPAQUE;
    return op;
}

struct Line {
    std::string text;
    int underline = -1;   // the character to underline, or -1
    int32_t width = 0;
};

// Removes '&' prefixes: "&&" is one '&', '&' before a character underlines it.
Line withoutPrefixes(std::string_view text, bool prefixes) {
    Line line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (prefixes && text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&') line.underline = int(line.text.size());
        }
        line.text += text[i];
    }
    return line;
}

// Breaks a paragraph into lines no wider than width, between words where it can; a word
// wider than the line is broken where it no longer fits, so no text is lost.
void wrap(const Line& para, uint16_t face, int32_t width, std::vector<Line>& out) {
    const fonts::SizeMetrics& m = MetricsOf(face);
    const std::string& s = para.text;
    size_t start = 0;
    do {
        int32_t w = 0;
        size_t end = start, lastSpace = std::string::npos;
        while (end < s.size()) {
            int32_t cw = CharWidth(m, s[end]);
            if (s[end] == ' ') lastSpace = end;
            if (w + cw > width && s[end] != ' ' && end > start) break;
            w += cw;
            ++end;
        }
        size_t next = end;
        if (end < s.size() && lastSpace != std::string::npos && lastSpace > start) {
            end = lastSpace;
            next = lastSpace + 1;
        }
        size_t trimmed = end;
        while (trimmed > start && s[trimmed - 1] == ' ') --trimmed;
        Line line;
        line.text = s.substr(start, trimmed - start);
        if (para.underline >= int(start) && para.underline < int(trimmed)) line.underline = para.underline - int(start);
        out.push_back(std::move(line));
        while (next < s.size() && s[next] == ' ' && next > start) ++next;
        start = next;
    } while (start < s.size());
}

std::vector<Line> layoutLines(std::string_view text, uint16_t format, uint16_t face, int32_t width) {
    std::vector<Line> lines;
    bool prefixes = !(format & DT_NOPREFIX);
    if (format & DT_SINGLELINE) {
        lines.push_back(withoutPrefixes(text, prefixes));
    } else {
        size_t start = 0;
        while (true) {
            size_t end = text.find_first_of("\r\n", start);
            Line para = withoutPrefixes(text.substr(start, end == std::string_view::npos ? end : end - start), prefixes);
            if (format & DT_WORDBREAK) {
                wrap(para, face, width, lines);
            } else {
                lines.push_back(std::move(para));
            }
            if (end == std::string_view::npos) break;
            start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
    }
    for (Line& line : lines) line.width = TextWidth(face, line.text);
    return lines;
}

}  // namespace

Window* TargetWindow(const DeviceContext& dc) { return dc.window != 0 ? Find(dc.window) : nullptr; }

void Recorded(Window& w, const DeviceContext&) {
    Touch(w);
    // Drawing that never replaces the list (GetDC, partial paints) is bounded: past the
    // limit the whole window is painted again, which starts a fresh list.
    if (w.clientOps.size() > kDisplayListLimit && !w.needsPaint) InvalidateWhole(w, true);
}

POINT ToWindow(const DeviceContext& dc, int16_t x, int16_t y) {
    int upi = unitsPerInch(dc.mapMode);
    if (upi != 0) {
        x = int16_t(int32_t(x) * 96 / upi);
        y = int16_t(-int32_t(y) * 96 / upi);
    }
    return POINT{int16_t(x + dc.origin.x), int16_t(y + dc.origin.y)};
}

RECT ToWindow(const DeviceContext& dc, const RECT& r) {
    POINT a = ToWindow(dc, r.left, r.top), b = ToWindow(dc, r.right, r.bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace w16::layer

using namespace w16;
using namespace w16::layer;

extern "C" {

int16_t FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || rect == nullptr) return 0;
    bool none;
    COLORREF colour = BrushColour(brush, none);
    if (none) return 1;
    if (dc->memory) {
        forPixels(*dc, *rect, [colour](COLORREF& p) { p = colour; });
    } else {
        record(*dc, rectOp(DrawKind::Fill, ToWindow(*dc, *rect), colour));
    }
    return 1;
}

void FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || rect == nullptr || dc->memory) return;
    bool none;
    COLORREF colour = BrushColour(brush, none);
    if (!none) record(*dc, rectOp(DrawKind::Frame, ToWindow(*dc, *rect), colour));
}

void InvertRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || rect == nullptr) return;
    if (dc->memory) {
        forPixels(*dc, *rect, [](COLORREF& p) { p = ~p & 0xFFFFFF; });
    } else {
        record(*dc, rectOp(DrawKind::Invert, ToWindow(*dc, *rect), 0));
    }
}

void DrawFocusRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || rect == nullptr || dc->memory) return;
    record(*dc, rectOp(DrawKind::FocusRect, ToWindow(*dc, *rect), 0));
}

int16_t TextOut(HDC hdc, int16_t x, int16_t y, const char* text, int16_t count) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || text == nullptr) return 0;
    size_t n = count < 0 ? std::strlen(text) : size_t(count);
    if (!dc->memory) record(*dc, textOp(*dc, ToWindow(*dc, x, y), std::string_view(text, n), FaceOfDc(*dc)));
    return 1;
}

int16_t DrawText(HDC hdc, const char* text, int16_t count, RECT* rect, uint16_t format) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || text == nullptr || rect == nullptr) return 0;
    size_t n = count < 0 ? std::strlen(text) : size_t(count);
    uint16_t face = FaceOfDc(*dc);
    int16_t lineHeight = CellHeight(face);
    std::vector<Line> lines = layoutLines(std::string_view(text, n), format, face, rect->right - rect->left);
    int16_t height = int16_t(lineHeight * int16_t(lines.size()));
    if (format & DT_CALCRECT) {
        int32_t widest = 0;
        for (const Line& line : lines) widest = std::max(widest, line.width);
        rect->right = int16_t(rect->left + widest);
        rect->bottom = int16_t(rect->top + height);
        return height;
    }
    if (dc->memory) return height;
    int16_t y = rect->top;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) y = int16_t(rect->top + (rect->bottom - rect->top - lineHeight) / 2);
    if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) y = int16_t(rect->bottom - lineHeight);
    RECT savedClip = dc->clip;
    if (!(format & DT_NOCLIP)) {
        RECT box = ToWindow(*dc, *rect);
        if (!IntersectRect(&dc->clip, &savedClip, &box)) dc->clip = RECT{};
    }
    const fonts::SizeMetrics& m = MetricsOf(face);
    for (const Line& line : lines) {
        int16_t x = rect->left;
        if (format & DT_CENTER) x = int16_t(rect->left + (rect->right - rect->left - line.width) / 2);
        if (format & DT_RIGHT) x = int16_t(rect->right - line.width);
        DrawOp op = textOp(*dc, ToWindow(*dc, x, y), line.text, face);
        if (line.underline >= 0) {
            int16_t ux = int16_t(op.x + op.offsets[size_t(line.underline)]);
            int16_t uw = int16_t(op.offsets[size_t(line.underline) + 1] - op.offsets[size_t(line.underline)]);
            int16_t uy = int16_t(op.y + m.ascent + 1);
            DrawOp underline = rectOp(DrawKind::Fill, RECT{ux, uy, int16_t(ux + uw), int16_t(uy + 1)}, dc->textColour);
            record(*dc, std::move(op));
            record(*dc, std::move(underline));
        } else {
            record(*dc, std::move(op));
        }
        y = int16_t(y + lineHeight);
    }
    dc->clip = savedClip;
    return height;
}

uint32_t GetTextExtent(HDC hdc, const char* text, int16_t count) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || text == nullptr) return 0;
    size_t n = count < 0 ? std::strlen(text) : size_t(count);
    uint16_t face = FaceOfDc(*dc);
    return uint32_t(MAKELONG(TextWidth(face, std::string_view(text, n)), CellHeight(face)));
}

int16_t GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || tm == nullptr) return 0;
    FillTextMetrics(FaceOfDc(*dc), *tm);
    return 1;
}

int16_t GetDeviceCaps(HDC, int16_t index) {
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY: return 96;
        case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
        case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
        case BITSPIXEL: return 8;
        case PLANES: return 1;
        case NUMCOLORS: return 256;
        default: return 0;
    }
}

int16_t BitBlt(HDC hdc, int16_t x, int16_t y, int16_t width, int16_t height, HDC source, int16_t sx,
               int16_t sy, uint32_t rop) {
    DeviceContext* dc = FindDc(hdc);
    DeviceContext* src = FindDc(source);
    if (dc == nullptr || src == nullptr || rop != SRCCOPY || !src->memory) return 0;
    BitmapData* from = BitmapOfDc(*src);
    if (from == nullptr) return 0;
    POINT s = ToWindow(*src, sx, sy);
    if (!dc->memory) {
        DrawOp op = rectOp(DrawKind::Bitmap, ToWindow(*dc, RECT{x, y, int16_t(x + width), int16_t(y + height)}), 0);
        op.bitmap = src->bitmap;
        op.sourceX = s.x;
        op.sourceY = s.y;
        record(*dc, std::move(op));
        return 1;
    }
    BitmapData* to = BitmapOfDc(*dc);
    if (to == nullptr) return 0;
    POINT d = ToWindow(*dc, x, y);
    for (int16_t row = 0; row < height; ++row) {
        int fy = s.y + row, ty = d.y + row;
        if (fy < 0 || ty < 0 || fy >= from->height || ty >= to->height) continue;
        for (int16_t col = 0; col < width; ++col) {
            int fx = s.x + col, tx = d.x + col;
            if (fx < 0 || tx < 0 || fx >= from->width || tx >= to->width) continue;
            to->pixels[size_t(ty) * size_t(to->width) + size_t(tx)] = from->pixels[size_t(fy) * size_t(from->width) + size_t(fx)];
        }
    }
    to->serial = NextSerial();
    return 1;
}

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) return 0;
    return std::exchange(dc->textColour, colour & 0xFFFFFF);
}

COLORREF SetBkColor(HDC hdc, COLORREF colour) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) return 0;
    return std::exchange(dc->backColour, colour & 0xFFFFFF);
}

int16_t SetBkMode(HDC hdc, int16_t mode) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->backMode, mode);
}

int16_t SetMapMode(HDC hdc, int16_t mode) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    return std::exchange(dc->mapMode, mode);
}

int16_t GetMapMode(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc != nullptr ? dc->mapMode : 0;
}

// Device pixels (relative to the context's origin) to logical units.
int16_t DPtoLP(HDC hdc, POINT* points, int16_t count) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || points == nullptr) return 0;
    int upi = unitsPerInch(dc->mapMode);
    for (int16_t i = 0; i < count && upi != 0; ++i) {
        points[i].x = int16_t(int32_t(points[i].x) * upi / 96);
        points[i].y = int16_t(-int32_t(points[i].y) * upi / 96);
    }
    return 1;
}

}  // extern "C"
