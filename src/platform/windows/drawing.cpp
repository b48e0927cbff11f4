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
#include "platform/windows/rectangles.h"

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

// A text operation's position (window coordinates), font and colours: the context's.
// A text is left out only where its clip is empty; a display clips the rest character by
// character.
void setTextLook(RecordedOp& op, const DeviceContext& dc, POINT at) {
    op.x = at.x;
    op.y = at.y;
    op.font = dc.face;
    op.colour = dc.textColour;
    op.background = dc.backColour;
    op.opaque = dc.backMode == OPAQUE;
}

// The pixels of a memory context's bitmap that r (logical) covers, clipped to it.
template <class F>
void forPixels(DeviceContext& dc, const RECT& r, F f) {
    BitmapData* b = BitmapOfDc(dc);
    if (b == nullptr) return;
    RECT bounds{0, 0, b->width, b->height}, hit;
    RECT device = ToWindow(dc, r);
    if (!Intersect(hit, device, bounds)) return;
    for (int16_t y = hit.top; y < hit.bottom; ++y) {
        for (int16_t x = hit.left; x < hit.right; ++x) f(b->pixels[size_t(y) * size_t(b->width) + size_t(x)]);
    }
    b->serial = NextSerial();
}

// A line of a DrawText: a view of the text itself, or of the copy of its paragraph without
// the '&' prefixes.
struct Line {
    std::string_view text;
    int underline = -1;   // the character to underline, or -1
};

// Removes '&' prefixes: "&&" is one '&', '&' before a character underlines it. A paragraph
// with prefixes is copied to the end of `stripped`, which has room for the whole text.
Line withoutPrefixes(std::string_view text, bool prefixes, std::string& stripped) {
    Line line;
    if (!prefixes || text.find('&') == std::string_view::npos) {
        line.text = text;
        return line;
    }
    size_t begin = stripped.size();
    stripped.resize(begin + text.size());
    char* out = stripped.data() + begin;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&') line.underline = int(out - (stripped.data() + begin));
        }
        *out++ = text[i];
    }
    stripped.resize(size_t(out - stripped.data()));
    line.text = std::string_view(stripped).substr(begin);
    return line;
}

// Breaks a paragraph into lines no wider than width, between words where it can; a word
// wider than the line is broken where it no longer fits, so no text is lost.
void wrap(const Line& para, const fonts::SizeMetrics& m, int32_t width, std::vector<Line>& out) {
    std::string_view s = para.text;
    size_t start = 0;
    do {
        int32_t w = 0;
        size_t end = start, lastSpace = std::string_view::npos;
        while (end < s.size()) {
            int32_t cw = CharWidth(m, s[end]);
            if (s[end] == ' ') lastSpace = end;
            if (w + cw > width && s[end] != ' ' && end > start) break;
            w += cw;
            ++end;
        }
        size_t next = end;
        if (end < s.size() && lastSpace != std::string_view::npos && lastSpace > start) {
            end = lastSpace;
            next = lastSpace + 1;
        }
        size_t trimmed = end;
        while (trimmed > start && s[trimmed - 1] == ' ') --trimmed;
        Line& line = out.emplace_back();
        line.text = s.substr(start, trimmed - start);
        if (para.underline >= int(start) && para.underline < int(trimmed)) line.underline = para.underline - int(start);
        while (next < s.size() && s[next] == ' ' && next > start) ++next;
        start = next;
    } while (start < s.size());
}

// Where the paragraph that starts at start ends: its first '\r' or '\n', or npos. (A loop
// of its own: string_view::find_first_of looks each character up in the set by a call.)
size_t paragraphEnd(std::string_view text, size_t start) {
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') return i;
    }
    return std::string_view::npos;
}

// The lines of a DrawText of several lines (paragraphs, broken at words when the format
// asks for it), into `lines`; `stripped` holds the paragraphs that had prefixes removed.
// Both are the caller's, kept between calls for their buffers.
void layoutLines(std::string_view text, uint16_t format, const fonts::SizeMetrics& m, int32_t width,
                 std::string& stripped, std::vector<Line>& lines) {
    lines.clear();
    stripped.clear();
    stripped.reserve(text.size());
    bool prefixes = !(format & DT_NOPREFIX);
    size_t start = 0;
    while (true) {
        size_t end = paragraphEnd(text, start);
        Line para = withoutPrefixes(text.substr(start, end == std::string_view::npos ? end : end - start), prefixes, stripped);
        if (format & DT_WORDBREAK) {
            wrap(para, m, width, lines);
        } else {
            lines.push_back(para);
        }
        if (end == std::string_view::npos) break;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

// A line of a DrawText ready to be drawn: its characters in the window's text store, its
// width, and where its underlined character lies.
struct LaidLine {
    size_t start = 0, length = 0;   // in the store
    int32_t width = 0;
    int32_t underlineLeft = -1;     // the width of the characters before the underlined one; -1: none
    int16_t underlineWidth = 0;
};

// A one-line text without its '&' prefixes, measured on the way; its characters are
// written to out, which has room for the whole text. Every DrawText comes here for each
// of its characters, so the loop does no more than it must.
LaidLine layLine(std::string_view text, bool prefixes, const fonts::SizeMetrics& m, char* out) {
    const int marker = prefixes ? '&' : 0x100;   // what marks a prefix; 0x100 is no character
    int32_t width = 0, underlineLeft = -1;
    int16_t underlineWidth = 0;
    size_t length = 0;
    for (size_t i = 0, n = text.size(); i < n; ++i) {
        char c = text[i];
        if (uint8_t(c) == marker && i + 1 < n) {
            c = text[++i];
            if (c != '&') {
                underlineLeft = width;
                underlineWidth = CharWidth(m, c);
            }
        }
        width += CharWidth(m, c);
        out[length++] = c;
    }
    return LaidLine{0, length, width, underlineLeft, underlineWidth};
}

// The line of a text of one paragraph, laid out in one pass as a single line is, when it is
// the line the general layout gives: always without word breaks; with them when it fits
// (a line's first character never breaks it) and ends in no space (which the word break
// drops). Its characters go to out, which has room for the whole text; false when the
// text needs the general layout.
bool layOnlyLine(std::string_view text, uint16_t format, const fonts::SizeMetrics& m, int32_t width, char* out,
                 LaidLine& line) {
    bool wordBreak = format & DT_WORDBREAK;
    if (paragraphEnd(text, 0) != std::string_view::npos || (wordBreak && text.ends_with(' '))) return false;
    line = layLine(text, !(format & DT_NOPREFIX), m, out);
    return !wordBreak || line.length <= 1 || line.width <= width;
}

// A line of a laid-out paragraph, its characters added to the list's store.
LaidLine storeLine(const Line& line, const fonts::SizeMetrics& m, DisplayList& list) {
    LaidLine laid;
    laid.start = list.textSize();
    laid.length = line.text.size();
    std::memcpy(list.beginText(laid.length), line.text.data(), laid.length);
    list.endText(laid.length);
    laid.width = TextWidth(m, line.text);
    if (line.underline >= 0) {
        laid.underlineLeft = TextWidth(m, line.text.substr(0, size_t(line.underline)));
        laid.underlineWidth = CharWidth(m, line.text[size_t(line.underline)]);
    }
    return laid;
}

// Records a line of a DrawText (its characters in the window's text store) at row y of
// rect, aligned as the format says, its mnemonic underlined.
void recordLine(Window& w, const DeviceContext& dc, const RECT& clip, const RECT& rect, uint16_t format, int16_t y,
                const LaidLine& line, const fonts::SizeMetrics& m) {
    int16_t x = rect.left;
    if (format & DT_CENTER) x = int16_t(rect.left + (rect.right - rect.left - line.width) / 2);
    if (format & DT_RIGHT) x = int16_t(rect.right - line.width);
    POINT at = ToWindow(dc, x, y);
    RecordedOp& op = w.clientOps.add(DrawKind::Text);
    op.clip = clip;
    op.textStart = uint32_t(line.start);
    op.textLength = uint32_t(line.length);
    setTextLook(op, dc, at);
    Recorded(w);
    if (line.underlineLeft >= 0) {
        int16_t ux = int16_t(at.x + line.underlineLeft);
        int16_t uy = int16_t(at.y + m.ascent + 1);
        RecordRect(w, clip, DrawKind::Fill, RECT{ux, uy, int16_t(ux + line.underlineWidth), int16_t(uy + 1)},
                   dc.textColour);
    }
}

// The clip of a DrawText: the context's, within rect unless DT_NOCLIP; false where it is
// empty and nothing of the text would show.
bool textClip(const DeviceContext& dc, const RECT& rect, uint16_t format, RECT& clip) {
    if (format & DT_NOCLIP) {
        clip = dc.clip;
        return !IsEmpty(clip);
    }
    return Intersect(clip, dc.clip, ToWindow(dc, rect));
}

// Inline in full, from the layout to the operations recorded: most texts drawn are single
// lines, and the calls between those steps cost about as much as the steps themselves.
[[gnu::flatten]] int16_t drawSingleLine(DeviceContext& dc, std::string_view text, RECT& rect, uint16_t format) {
    const fonts::SizeMetrics& m = MetricsOf(dc.face);
    int16_t lineHeight = int16_t(m.ascent + m.descent);
    bool prefixes = !(format & DT_NOPREFIX);
    if (format & DT_CALCRECT) {
        static std::string measured;  // DrawText calls nothing that draws text again
        measured.resize(text.size());
        LaidLine line = layLine(text, prefixes, m, measured.data());
        rect.right = int16_t(rect.left + line.width);
        rect.bottom = int16_t(rect.top + lineHeight);
        return lineHeight;
    }
    Window* w = TargetWindow(dc);
    RECT clip;
    if (w == nullptr || !textClip(dc, rect, format, clip)) return lineHeight;
    DisplayList& list = w->clientOps;
    size_t start = list.textSize();
    LaidLine line = layLine(text, prefixes, m, list.beginText(text.size()));
    line.start = start;
    list.endText(line.length);
    int16_t y = rect.top;
    if (format & DT_VCENTER) y = int16_t(rect.top + (rect.bottom - rect.top - lineHeight) / 2);
    if (format & DT_BOTTOM) y = int16_t(rect.bottom - lineHeight);
    recordLine(*w, dc, clip, rect, format, y, line, m);
    return lineHeight;
}

// The general layout: paragraphs, broken at words when the format asks for it.
int16_t drawLaidOutLines(DeviceContext& dc, std::string_view text, RECT& rect, uint16_t format,
                         const fonts::SizeMetrics& m) {
    int16_t lineHeight = int16_t(m.ascent + m.descent);
    // DrawText calls nothing that draws text again: its buffers are kept for the next call
    static std::string stripped;
    static std::vector<Line> lines;
    layoutLines(text, format, m, rect.right - rect.left, stripped, lines);
    int16_t height = int16_t(lineHeight * int16_t(lines.size()));
    if (format & DT_CALCRECT) {
        int32_t widest = 0;
        for (const Line& line : lines) widest = std::max(widest, TextWidth(m, line.text));
        rect.right = int16_t(rect.left + widest);
        rect.bottom = int16_t(rect.top + height);
        return height;
    }
    Window* w = TargetWindow(dc);
    RECT clip;
    if (w == nullptr || !textClip(dc, rect, format, clip)) return height;
    int16_t y = rect.top;
    for (const Line& line : lines) {
        recordLine(*w, dc, clip, rect, format, y, storeLine(line, m, w->clientOps), m);
        y = int16_t(y + lineHeight);
    }
    return height;
}

// Most texts drawn on several lines (a static's label) are one paragraph that fits on its
// line: that line is laid out and recorded in one pass, straight into the store. Inline in
// full as a single line is.
[[gnu::flatten]] int16_t drawLines(DeviceContext& dc, std::string_view text, RECT& rect, uint16_t format) {
    const fonts::SizeMetrics& m = MetricsOf(dc.face);
    Window* w = (format & DT_CALCRECT) ? nullptr : TargetWindow(dc);
    RECT clip;
    LaidLine line;
    if (w == nullptr || !textClip(dc, rect, format, clip) ||
        !layOnlyLine(text, format, m, rect.right - rect.left, w->clientOps.beginText(text.size()), line)) {
        return drawLaidOutLines(dc, text, rect, format, m);
    }
    DisplayList& list = w->clientOps;
    line.start = list.textSize();
    list.endText(line.length);
    recordLine(*w, dc, clip, rect, format, rect.top, line, m);
    return int16_t(m.ascent + m.descent);
}

}  // namespace

void FillPixels(DeviceContext& dc, const RECT& rect, COLORREF colour) {
    forPixels(dc, rect, [colour](COLORREF& p) { p = colour; });
}

// Inline in full as a DrawText is: the operation's recording costs about as much as a call.
[[gnu::flatten]] void TextOutOn(DeviceContext& dc, int16_t x, int16_t y, std::string_view text) {
    Window* w = TargetWindow(dc);
    if (w != nullptr && !IsEmpty(dc.clip)) {
        RecordedOp& op = w->clientOps.add(DrawKind::Text);
        op.clip = dc.clip;
        w->clientOps.setText(op, text);
        setTextLook(op, dc, ToWindow(dc, x, y));
        Recorded(*w);
    }
}

int16_t DrawTextOn(DeviceContext& dc, std::string_view text, RECT& rect, uint16_t format) {
    return (format & DT_SINGLELINE) ? drawSingleLine(dc, text, rect, format) : drawLines(dc, text, rect, format);
}

void Canvas::lookUp() {
    seen_ = contextChanges;
    DeviceContext* dc = FindDc(dc_);
    window_ = dc != nullptr ? TargetWindow(*dc) : nullptr;
    memory_ = dc != nullptr && dc->memory;
    if (dc == nullptr) return;
    scaled_ = dc->mapMode != MM_TEXT;
    origin_ = dc->origin;
    clip_ = dc->clip;
}

POINT ScaledToWindow(const DeviceContext& dc, int16_t x, int16_t y) {
    int upi = unitsPerInch(dc.mapMode);
    if (upi != 0) {
        x = int16_t(int32_t(x) * 96 / upi);
        y = int16_t(-int32_t(y) * 96 / upi);
    }
    return POINT{int16_t(x + dc.origin.x), int16_t(y + dc.origin.y)};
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
    if (!none) FillSolid(*dc, *rect, colour);
    return 1;
}

void FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || rect == nullptr) return;
    bool none;
    COLORREF colour = BrushColour(brush, none);
    if (!none) FrameSolid(*dc, *rect, colour);
}

void InvertRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || rect == nullptr) return;
    if (dc->memory) {
        forPixels(*dc, *rect, [](COLORREF& p) { p = ~p & 0xFFFFFF; });
    } else {
        RecordRect(*dc, DrawKind::Invert, ToWindow(*dc, *rect), 0);
    }
}

void DrawFocusRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || rect == nullptr || dc->memory) return;
    RecordRect(*dc, DrawKind::FocusRect, ToWindow(*dc, *rect), 0);
}

int16_t TextOut(HDC hdc, int16_t x, int16_t y, const char* text, int16_t count) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || text == nullptr) return 0;
    TextOutOn(*dc, x, y, std::string_view(text, count < 0 ? std::strlen(text) : size_t(count)));
    return 1;
}

int16_t DrawText(HDC hdc, const char* text, int16_t count, RECT* rect, uint16_t format) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || text == nullptr || rect == nullptr) return 0;
    return DrawTextOn(*dc, std::string_view(text, count < 0 ? std::strlen(text) : size_t(count)), *rect, format);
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
        RECT to = ToWindow(*dc, RECT{x, y, int16_t(x + width), int16_t(y + height)});
        if (RecordedOp* op = RecordRect(*dc, DrawKind::Bitmap, to, 0)) {
            op->bitmap = src->bitmap;
            op->sourceX = s.x;
            op->sourceY = s.y;
            TargetWindow(*dc)->clientOps.show(FindGdi(src->bitmap, GdiKind::Bitmap)->bitmap);
        }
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
    ++contextChanges;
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
