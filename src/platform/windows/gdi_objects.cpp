// gdi_objects.cpp - the table of device contexts and drawing objects: stock objects,
// brushes, fonts, bitmaps from named device-independent-bitmap resources, selection and
// deletion, and the system colours.
#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <utility>

#include "platform/windows/fonts.h"
#include "platform/windows/gdi.h"
#include "platform/windows/rectangles.h"

namespace w16::layer {
namespace {

constexpr int kStockCount = 18;

struct GdiTable {
    std::vector<GdiObject> objects;    // index = handle - kFirstGdiHandle
    std::deque<uint16_t> freeSlots;    // given out again oldest first
    HGDIOBJ stock[kStockCount] = {};
    HGDIOBJ defaultBitmap = 0;
    uint16_t systemFace = 0;           // the face of the stock SYSTEM_FONT
    uint32_t dcs = 0;
    // Deleted bitmaps whose pixels display lists still show, by handle: the handle's slot
    // is free again when the pixels go.
    std::unordered_map<HBITMAP, const BitmapData*> deletedShown;
};
GdiTable& gdi() {
    static GdiTable* t = [] {
        auto made = new GdiTable;
        gdiObjects = &made->objects;
        return made;
    }();
    return *t;
}

// A free slot is as a new GdiObject: release() cleared it.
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
    t.objects[slot].kind = kind;
    return HGDIOBJ(kFirstGdiHandle + slot);
}

void release(HGDIOBJ h) {
    GdiTable& t = gdi();
    GdiObject& o = t.objects[h - kFirstGdiHandle];
    if (o.kind == GdiKind::DeviceContext) {
        --t.dcs;
        ++contextChanges;
    }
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

// Frees a bitmap's pixels once neither the bitmap nor any display list has them; the handle
// of a bitmap that was deleted while they were shown is given out again only then.
struct PixelsGone {
    void operator()(BitmapData* pixels) const {
        GdiTable& t = gdi();
        if (t.deletedShown.erase(pixels->name) != 0) t.freeSlots.push_back(uint16_t(pixels->name - kFirstGdiHandle));
        delete pixels;
    }
};

HGDIOBJ makeBitmap(std::unique_ptr<BitmapData> data) {
    HGDIOBJ h = allocate(GdiKind::Bitmap);
    if (h == 0) return 0;
    data->name = h;
    data->serial = NextSerial();
    FindGdi(h, GdiKind::Bitmap)->bitmap = std::shared_ptr<BitmapData>(data.release(), PixelsGone{});
    return h;
}

// DeleteObject of a bitmap: the handle is dead at once; its slot is free when the pixels go,
// at once when no display list shows them.
void deleteBitmap(GdiTable& t, HBITMAP h) {
    GdiObject& o = t.objects[h - kFirstGdiHandle];
    std::shared_ptr<BitmapData> pixels = std::move(o.bitmap);
    o = GdiObject{};
    t.deletedShown[h] = pixels.get();
}

void makeStockObjects(GdiTable& t) {
    const COLORREF brushes[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    for (int i = WHITE_BRUSH; i <= BLACK_BRUSH; ++i) t.stock[i] = makeBrush(brushes[i], false);
    t.stock[NULL_BRUSH] = makeBrush(0, true);
    LOGFONT system{};
    system.lfHeight = 16;
    system.lfWeight = FW_BOLD;
    std::strcpy(system.lfFaceName, "System");
    t.stock[SYSTEM_FONT] = makeFont(system);
    t.systemFace = t.objects[t.stock[SYSTEM_FONT] - kFirstGdiHandle].face;
    auto one = std::make_unique<BitmapData>();
    one->width = one->height = 1;
    one->pixels.assign(1, 0);
    t.defaultBitmap = makeBitmap(std::move(one));
    for (HGDIOBJ h : t.stock) {
        if (h != 0) t.objects[h - kFirstGdiHandle].stock = true;
    }
    t.objects[t.defaultBitmap - kFirstGdiHandle].stock = true;
}

// The table, with its stock objects made.
GdiTable& stocked() {
    GdiTable& t = gdi();
    if (t.stock[WHITE_BRUSH] == 0) makeStockObjects(t);
    return t;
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

// Makes the context of a slot that allocate() or a window's paints took: a new context
// (a memory context if asked) with the stock font and brush selected, and a memory
// context's one-pixel bitmap.
DeviceContext& startDc(GdiTable& t, HDC h, bool memory) {
    GdiObject& o = t.objects[h - kFirstGdiHandle];
    o.kind = GdiKind::DeviceContext;
    ++t.dcs;
    ++contextChanges;
    DeviceContext& dc = o.dc;
    dc = DeviceContext{};
    dc.memory = memory;
    dc.font = t.stock[SYSTEM_FONT];
    dc.face = t.systemFace;
    dc.brush = t.stock[WHITE_BRUSH];
    ++t.objects[dc.font - kFirstGdiHandle].selections;
    ++t.objects[dc.brush - kFirstGdiHandle].selections;
    if (memory) {
        dc.bitmap = t.defaultBitmap;
        ++t.objects[dc.bitmap - kFirstGdiHandle].selections;
    }
    return dc;
}

// A new memory context, or a screen context (GetDC(0)).
HDC makeDc(bool memory) {
    GdiTable& t = stocked();
    HGDIOBJ h = allocate(GdiKind::None);
    if (h != 0) startDc(t, h, memory);
    return h;
}

// Ends a context: what it had selected is free of it, and its slot is as a new one. A
// context always has a font and a brush selected; a memory context also a bitmap.
void closeDc(GdiTable& t, DeviceContext& dc) {
    --t.objects[dc.font - kFirstGdiHandle].selections;
    --t.objects[dc.brush - kFirstGdiHandle].selections;
    if (dc.bitmap != 0) --t.objects[dc.bitmap - kFirstGdiHandle].selections;
}

void releaseDc(HDC h, DeviceContext& dc) {
    closeDc(gdi(), dc);
    release(h);
}

}  // namespace

std::vector<GdiObject>* gdiObjects = nullptr;
uint64_t contextChanges = 0;

BitmapData* BitmapOfDc(const DeviceContext& dc) {
    GdiObject* b = dc.memory ? FindGdi(dc.bitmap, GdiKind::Bitmap) : nullptr;
    return b != nullptr ? b->bitmap.get() : nullptr;
}

// A window's paints take the handle its paints had before, when no paint holds it: a
// window's paints reuse one handle and its slot, which stays out of the free list while the
// window lives.
HDC CreateWindowDC(Window& w, bool paint, const RECT& client, const RECT& clipInClient) {
    GdiTable& t = stocked();
    HDC h = paint ? w.paintDc : HDC(0);
    if (h == 0 || t.objects[h - kFirstGdiHandle].kind != GdiKind::None) {
        h = allocate(GdiKind::None);
        if (h == 0) return 0;
        if (paint && w.paintDc == 0) w.paintDc = h;
    }
    DeviceContext& dc = startDc(t, h, false);
    dc.window = w.hwnd;
    dc.paint = paint;
    dc.origin = POINT{client.left, client.top};
    Intersect(dc.clip, Offset(clipInClient, client.left, client.top), client);
    return h;
}

void ReleaseWindowDC(HDC h) {
    DeviceContext* dc = FindDc(h);
    if (dc == nullptr || dc->memory) return;
    Window* w = Find(dc->window);
    if (w == nullptr || w->paintDc != h) {
        releaseDc(h, *dc);
        return;
    }
    // the slot stays the window's: only its kind says that the handle is dead
    GdiTable& t = gdi();
    closeDc(t, *dc);
    --t.dcs;
    ++contextChanges;
    t.objects[h - kFirstGdiHandle].kind = GdiKind::None;
}

void ForgetPaintDc(Window& w) {
    GdiTable& t = gdi();
    if (w.paintDc != 0 && t.objects[w.paintDc - kFirstGdiHandle].kind == GdiKind::None)
        t.freeSlots.push_back(uint16_t(w.paintDc - kFirstGdiHandle));
    w.paintDc = 0;
}

HGDIOBJ SelectOn(DeviceContext& dc, HGDIOBJ h) {
    GdiObject* o = GdiSlot(h);
    if (o == nullptr) return 0;
    HGDIOBJ* slot;
    switch (o->kind) {
        case GdiKind::Brush: slot = &dc.brush; break;
        case GdiKind::Font:
            slot = &dc.font;
            dc.face = o->face;
            break;
        case GdiKind::Bitmap:
            if (!dc.memory) return 0;
            slot = &dc.bitmap;
            break;
        default: return 0;
    }
    // what a context has selected lives while it is selected: its slot is at hand
    HGDIOBJ old = std::exchange(*slot, h);
    if (old != 0) --(*gdiObjects)[old - kFirstGdiHandle].selections;
    ++o->selections;
    return old;
}

HFONT SystemFont() { return stocked().stock[SYSTEM_FONT]; }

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

}  // namespace w16::layer

using namespace w16;
using namespace w16::layer;

namespace w16 {

bool BitmapPixelsOf(uint16_t bitmapId, BitmapPixels& out) {
    const BitmapData* pixels = nullptr;
    if (GdiObject* o = FindGdi(bitmapId, GdiKind::Bitmap)) {
        pixels = o->bitmap.get();
    } else if (auto shown = gdi().deletedShown.find(bitmapId); shown != gdi().deletedShown.end()) {
        pixels = shown->second;
    }
    if (pixels == nullptr) return false;
    out.width = pixels->width;
    out.height = pixels->height;
    out.serial = pixels->serial;
    out.pixels = pixels->pixels;
    return true;
}

}  // namespace w16

extern "C" {

HDC GetDC(HWND hwnd) {
    if (hwnd == 0) return makeDc(false);
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    RECT c = ClientInWindow(*w);
    return CreateWindowDC(*w, false, c, SizeOf(c));
}

int16_t ReleaseDC(HWND, HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || dc->memory || dc->paint) return 0;
    releaseDc(hdc, *dc);
    return 1;
}

HDC CreateCompatibleDC(HDC) { return makeDc(true); }

int16_t DeleteDC(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || !dc->memory) return 0;
    releaseDc(hdc, *dc);
    return 1;
}

HGDIOBJ GetStockObject(int16_t index) {
    GdiTable& t = stocked();
    return index >= 0 && index < kStockCount ? t.stock[index] : 0;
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
    GdiObject* slot = GdiSlot(h);
    if (slot == nullptr) return 0;
    GdiObject& o = *slot;
    if (o.kind == GdiKind::None || o.kind == GdiKind::DeviceContext) return 0;
    if (o.stock) return 1;
    if (o.selections > 0) return 0;
    if (o.kind == GdiKind::Bitmap) {
        deleteBitmap(gdi(), h);
    } else {
        release(h);
    }
    return 1;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    DeviceContext* dc = FindDc(hdc);
    return dc != nullptr ? SelectOn(*dc, h) : 0;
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
