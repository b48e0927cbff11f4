// gdi_objects.cpp - the table of device contexts and drawing objects: stock objects,
// brushes, fonts, bitmaps from named device-independent-bitmap resources, selection and
// deletion, and the system colours.
#include <algorithm>
#include <cstring>
#include <deque>

#include "platform/windows/fonts.h"
#include "platform/windows/gdi.h"

namespace w16::layer {
namespace {

// Handles start above the system colour numbers, which a class background or FillRect
// may give as COLOR_ index + 1.
constexpr HGDIOBJ kFirstGdiHandle = 0x0100;
constexpr int kStockCount = 18;

struct GdiTable {
    std::vector<GdiObject> objects;    // index = handle - kFirstGdiHandle
    std::deque<uint16_t> freeSlots;    // given out again oldest first
    HGDIOBJ stock[kStockCount] = {};
    HGDIOBJ defaultBitmap = 0;
    uint32_t dcs = 0;
};
GdiTable& gdi() {
    static GdiTable* t = new GdiTable;
    return *t;
}

HGDIOBJ allocate(GdiKind kind) {
    GdiTable& t = gdi();
    uint16_t slot;
    if (!t.freeSlots.empty() && (t.freeSlots.size() > 256 || t.objects.size() >= 0xFE00)) {
        slot = t.freeSlots.front();
        t.freeSlots.pop_front();
    } else if (t.objects.size() < 0xFE00) {
        slot = uint16_t(t.objects.size());
        t.objects.emplace_back();
    } else {
        return 0;
    }
    t.objects[slot] = GdiObject{};
    t.objects[slot].kind = kind;
    if (kind == GdiKind::DeviceContext) ++t.dcs;
    return HGDIOBJ(kFirstGdiHandle + slot);
}

void release(HGDIOBJ h) {
    GdiTable& t = gdi();
    GdiObject& o = t.objects[h - kFirstGdiHandle];
    if (o.kind == GdiKind::DeviceContext) --t.dcs;
    o = GdiObject{};
    t.freeSlots.push_back(uint16_t(h - kFirstGdiHandle));
}

HGDIOBJ makeBrush(COLORREF colour, bool none) {
    HGDIOBJ h = allocate(GdiKind::Brush);
    if (h == 0) return 0;
    GdiObject* o = FindGdi(h, GdiKind::Brush);
    o->colour = colour;
    o->nullBrush = none;
    return h;
}

HGDIOBJ makeFont(const LOGFONT& lf) {
    HGDIOBJ h = allocate(GdiKind::Font);
    if (h == 0) return 0;
    GdiObject* o = FindGdi(h, GdiKind::Font);
    o->logFont = lf;
    o->face = FaceForLogFont(lf);
    return h;
}

HGDIOBJ makeBitmap(std::unique_ptr<BitmapData> data) {
    HGDIOBJ h = allocate(GdiKind::Bitmap);
    if (h == 0) return 0;
    data->serial = NextSerial();
    FindGdi(h, GdiKind::Bitmap)->bitmap = std::move(data);
    return h;
}

void makeStock() {
    GdiTable& t = gdi();
    if (t.stock[WHITE_BRUSH] != 0) return;
    const COLORREF brushes[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    for (int i = WHITE_BRUSH; i <= BLACK_BRUSH; ++i) t.stock[i] = makeBrush(brushes[i], false);
    t.stock[NULL_BRUSH] = makeBrush(0, true);
    LOGFONT system{};
    system.lfHeight = 16;
    system.lfWeight = FW_BOLD;
    std::strcpy(system.lfFaceName, "System");
    t.stock[SYSTEM_FONT] = makeFont(system);
    auto one = std::make_unique<BitmapData>();
    one->width = one->height = 1;
    one->pixels.assign(1, 0);
    t.defaultBitmap = makeBitmap(std::move(one));
    for (HGDIOBJ h : t.stock) {
        if (h != 0) t.objects[h - kFirstGdiHandle].stock = true;
    }
    t.objects[t.defaultBitmap - kFirstGdiHandle].stock = true;
}

uint32_t readLe(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// A device-independent bitmap: BITMAPINFOHEADER, colour table, rows (bottom-up unless the
// height is negative) padded to 4 bytes; 1, 4, 8, 24 and 32 bits per pixel, uncompressed.
std::unique_ptr<BitmapData> readDib(const uint8_t* bytes, uint32_t size) {
    if (size < 40 || readLe(bytes, 4) < 40) return nullptr;
    uint32_t header = readLe(bytes, 4);
    int32_t width = int32_t(readLe(bytes + 4, 4)), height = int32_t(readLe(bytes + 8, 4));
    uint32_t bits = readLe(bytes + 14, 2), compression = readLe(bytes + 16, 4), used = readLe(bytes + 32, 4);
    bool topDown = height < 0;
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || compression != 0) return nullptr;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return nullptr;
    uint32_t colours = bits <= 8 ? (used != 0 ? used : 1u << bits) : 0;
    if (colours > 256 || header > size || colours * 4 > size - header) return nullptr;
    const uint8_t* table = bytes + header;
    const uint8_t* pixels = table + colours * 4;
    uint32_t stride = ((uint32_t(width) * bits + 31) / 32) * 4;
    if (uint64_t(stride) * uint32_t(height) > uint64_t(size - header - colours * 4)) return nullptr;
    auto out = std::make_unique<BitmapData>();
    out->width = int16_t(width);
    out->height = int16_t(height);
    out->pixels.resize(size_t(width) * size_t(height));
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* src = pixels + stride * uint32_t(topDown ? row : height - 1 - row);
        for (int32_t x = 0; x < width; ++x) {
            COLORREF c;
            if (bits <= 8) {
                uint32_t bitPos = uint32_t(x) * bits;
                uint32_t index = (src[bitPos / 8] >> (8 - bits - bitPos % 8)) & ((1u << bits) - 1);
                const uint8_t* q = index < colours ? table + index * 4 : table;
                c = RGB(q[2], q[1], q[0]);
            } else {
                const uint8_t* q = src + uint32_t(x) * (bits / 8);
                c = RGB(q[2], q[1], q[0]);
            }
            out->pixels[size_t(row) * size_t(width) + size_t(x)] = c;
        }
    }
    return out;
}

HDC makeDc(DeviceContext dc) {
    makeStock();
    HGDIOBJ h = allocate(GdiKind::DeviceContext);
    if (h == 0) return 0;
    GdiTable& t = gdi();
    dc.font = t.stock[SYSTEM_FONT];
    dc.brush = t.stock[WHITE_BRUSH];
    dc.bitmap = dc.memory ? t.defaultBitmap : 0;
    auto owned = std::make_unique<DeviceContext>(dc);
    for (HGDIOBJ selected : {owned->font, owned->brush, owned->bitmap}) {
        if (selected != 0) ++t.objects[selected - kFirstGdiHandle].selections;
    }
    t.objects[h - kFirstGdiHandle].dc = std::move(owned);
    return h;
}

void releaseDc(HDC h) {
    DeviceContext* dc = FindDc(h);
    if (dc == nullptr) return;
    for (HGDIOBJ selected : {dc->font, dc->brush, dc->bitmap}) {
        if (GdiObject* o = selected != 0 ? &gdi().objects[selected - kFirstGdiHandle] : nullptr)
            --o->selections;
    }
    release(h);
}

}  // namespace

GdiObject* FindGdi(HGDIOBJ h, GdiKind kind) {
    GdiTable& t = gdi();
    if (h < kFirstGdiHandle || size_t(h - kFirstGdiHandle) >= t.objects.size()) return nullptr;
    GdiObject& o = t.objects[h - kFirstGdiHandle];
    return o.kind == kind ? &o : nullptr;
}

DeviceContext* FindDc(HDC h) {
    GdiObject* o = FindGdi(h, GdiKind::DeviceContext);
    return o != nullptr ? o->dc.get() : nullptr;
}

uint16_t FaceOfDc(const DeviceContext& dc) {
    GdiObject* font = FindGdi(dc.font, GdiKind::Font);
    return font != nullptr ? font->face : SystemFace();
}

BitmapData* BitmapOfDc(const DeviceContext& dc) {
    GdiObject* b = dc.memory ? FindGdi(dc.bitmap, GdiKind::Bitmap) : nullptr;
    return b != nullptr ? b->bitmap.get() : nullptr;
}

HDC CreateWindowDC(Window& w, bool paint, RECT clipInClient) {
    RECT client = ClientInWindow(w);
    DeviceContext dc;
    dc.window = w.hwnd;
    dc.paint = paint;
    dc.origin = POINT{client.left, client.top};
    RECT clip = clipInClient;
    OffsetRect(&clip, client.left, client.top);
    if (!IntersectRect(&dc.clip, &clip, &client)) dc.clip = RECT{};
    return makeDc(dc);
}

void ReleaseWindowDC(HDC h) {
    DeviceContext* dc = FindDc(h);
    if (dc != nullptr && !dc->memory) releaseDc(h);
}

HFONT SystemFont() {
    makeStock();
    return gdi().stock[SYSTEM_FONT];
}

uint32_t LiveDcCount() { return gdi().dcs; }

GdiCounts LiveGdiCounts() {
    GdiCounts counts;
    for (const GdiObject& o : gdi().objects) {
        if (o.stock) continue;
        if (o.kind == GdiKind::Font) ++counts.fonts;
        if (o.kind == GdiKind::Bitmap) ++counts.bitmaps;
        if (o.kind == GdiKind::Brush) ++counts.brushes;
    }
    return counts;
}

COLORREF SystemColour(int index) {
    static const COLORREF colours[] = {
        0xC0C0C0, 0x808000, 0x800000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000,
        0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0xFFFFFF, 0x800000, 0xFFFFFF, 0xC0C0C0,
        0x808080, 0x808080, 0x000000, 0x000000, 0xFFFFFF};
    return index >= 0 && index < int(std::size(colours)) ? colours[index] : 0;
}

COLORREF BrushColour(HBRUSH brush, bool& none) {
    none = false;
    if (brush >= 1 && brush <= 21) return SystemColour(brush - 1);
    GdiObject* o = FindGdi(brush, GdiKind::Brush);
    if (o == nullptr || o->nullBrush) {
        none = true;
        return 0;
    }
    return o->colour;
}

}  // namespace w16::layer

using namespace w16;
using namespace w16::layer;

namespace w16 {

bool BitmapPixelsOf(uint16_t bitmapId, BitmapPixels& out) {
    GdiObject* o = FindGdi(bitmapId, GdiKind::Bitmap);
    if (o == nullptr || o->bitmap == nullptr) return false;
    out.width = o->bitmap->width;
    out.height = o->bitmap->height;
    out.serial = o->bitmap->serial;
    out.pixels = o->bitmap->pixels;
    return true;
}

}  // namespace w16

extern "C" {

HDC GetDC(HWND hwnd) {
    if (hwnd == 0) return makeDc(DeviceContext{});
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    RECT c = ClientInWindow(*w);
    return CreateWindowDC(*w, false, RECT{0, 0, int16_t(c.right - c.left), int16_t(c.bottom - c.top)});
}

int16_t ReleaseDC(HWND, HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || dc->memory || dc->paint) return 0;
    releaseDc(hdc);
    return 1;
}

HDC CreateCompatibleDC(HDC) {
    DeviceContext dc;
    dc.memory = true;
    return makeDc(dc);
}

int16_t DeleteDC(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || !dc->memory) return 0;
    releaseDc(hdc);
    return 1;
}

HGDIOBJ GetStockObject(int16_t index) {
    makeStock();
    return index >= 0 && index < kStockCount ? gdi().stock[index] : 0;
}

HBRUSH CreateSolidBrush(COLORREF colour) { return makeBrush(colour & 0xFFFFFF, false); }

HFONT CreateFontIndirect(const LOGFONT* lf) { return lf != nullptr ? makeFont(*lf) : 0; }

HBITMAP LoadBitmap(HINSTANCE instance, const char* name) {
    uint32_t size = 0;
    const void* data = w16::FindNamedResource(instance, RT_BITMAP, name, &size);
    if (data == nullptr) return 0;
    std::unique_ptr<BitmapData> bitmap = readDib(static_cast<const uint8_t*>(data), size);
    return bitmap != nullptr ? makeBitmap(std::move(bitmap)) : 0;
}

// An object selected into a device context cannot be deleted (the result is 0); stock
// objects are never deleted.
int16_t DeleteObject(HGDIOBJ h) {
    GdiTable& t = gdi();
    if (h < kFirstGdiHandle || size_t(h - kFirstGdiHandle) >= t.objects.size()) return 0;
    GdiObject& o = t.objects[h - kFirstGdiHandle];
    if (o.kind == GdiKind::None || o.kind == GdiKind::DeviceContext) return 0;
    if (o.stock) return 1;
    if (o.selections > 0) return 0;
    release(h);
    return 1;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    DeviceContext* dc = FindDc(hdc);
    GdiTable& t = gdi();
    if (dc == nullptr || h < kFirstGdiHandle || size_t(h - kFirstGdiHandle) >= t.objects.size()) return 0;
    GdiObject& o = t.objects[h - kFirstGdiHandle];
    HGDIOBJ* slot = nullptr;
    if (o.kind == GdiKind::Brush) slot = &dc->brush;
    if (o.kind == GdiKind::Font) slot = &dc->font;
    if (o.kind == GdiKind::Bitmap && dc->memory) slot = &dc->bitmap;
    if (slot == nullptr) return 0;
    HGDIOBJ old = *slot;
    if (old != 0) --t.objects[old - kFirstGdiHandle].selections;
    ++o.selections;
    *slot = h;
    return old;
}

int16_t GetObject(HGDIOBJ h, int16_t size, void* out) {
    if (out == nullptr || size <= 0) return 0;
    if (GdiObject* b = FindGdi(h, GdiKind::Bitmap)) {
        BITMAP bm{0, b->bitmap->width, b->bitmap->height, int16_t((b->bitmap->width + 1) & ~1), 1, 8, nullptr};
        int16_t n = std::min<int16_t>(size, int16_t(sizeof bm));
        std::memcpy(out, &bm, size_t(n));
        return n;
    }
    if (GdiObject* f = FindGdi(h, GdiKind::Font)) {
        int16_t n = std::min<int16_t>(size, int16_t(sizeof(LOGFONT)));
        std::memcpy(out, &f->logFont, size_t(n));
        return n;
    }
    return 0;
}

COLORREF GetSysColor(int16_t index) { return SystemColour(index); }

}  // extern "C"
