// screen_png.cpp - rasterises a snapshot's display lists and writes PNG files.
#include "screen_png.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

namespace w16::picture {
namespace {

// Replays the display lists of a snapshot's visible windows into a pixel buffer and encodes the
// result with libpng. DrawScreen sizes the image to the wanted part and paints the windows in
// their stored order, so later ones cover earlier ones. Drawing code works in screen coordinates
// throughout; Canvas alone subtracts the image's origin. Its clip starts empty and is set anew
// before each operation, which keeps writes inside the buffer. Text goes through a glyph cache
// that lives for one DrawScreen call.
constexpr uint32_t kDesktop = 0x008080;  // the platform's teal desktop

// COLORREF keeps red in its lowest byte, the image in its third, so red and blue change places:
// RGB(0, 128, 192) is 0x00C08000 and becomes 0x0080C0.
uint32_t rgbOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Code page 1252 positions 0x80-0x9F; 0 for the positions the code page leaves empty.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Outside 0x80-0x9F the code page agrees with Unicode, so the byte is its own code point: 0x80
// gives 0x20AC, 0xE9 stays 0xE9. Empty positions give 0, which Glyphs::get leaves blank.
uint32_t unicodeOf(uint8_t c) { return c >= 0x80 && c < 0xA0 ? kHighControls[c - 0x80] : c; }

// left runs right from the pen and top runs up from the baseline to the first row. coverage holds
// rows * width bytes without padding, 0 for untouched and 255 for fully covered. The default value
// draws nothing.
struct Glyph {
    int left = 0, top = 0, width = 0, rows = 0;
    std::vector<uint8_t> coverage;
};

// Glyphs of the layer's face, rendered without hinting as the layer measured them.
class Glyphs {
public:
    Glyphs() {
        // Without FreeType the object still works: faceOf returns null and glyphs come out empty,
        // so a picture lacks its characters but keeps the rest.
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~Glyphs() {
        // Faces belong to the library and must be released first; FT_Done_FreeType would destroy
        // those still open and leave these handles dangling.
        for (FT_Face face : faces_) {
            if (face != nullptr) FT_Done_Face(face);
        }
        if (library_ != nullptr) FT_Done_FreeType(library_);
    }
    // A copy would release the same FreeType handles a second time.
    Glyphs(const Glyphs&) = delete;
    Glyphs& operator=(const Glyphs&) = delete;

    const Glyph& get(bool bold, int pixels, uint8_t c) {
        auto key = std::make_tuple(bold, pixels, c);
        auto found = cache_.find(key);
        if (found != cache_.end()) return found->second;
        // The entry is made before rendering, so a character that can't be rendered is remembered
        // as empty and not tried again. The returned reference stays valid as the cache grows,
        // because std::map doesn't move its elements.
        Glyph& glyph = cache_[key];
        FT_Face face = faceOf(bold);
        uint32_t u = unicodeOf(c);
        // The size is set on each miss because one face serves all pixel sizes; width 0 means the
        // same as the height. Control characters are left blank.
        if (face == nullptr || u < 0x20 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) != 0 ||
            FT_Load_Char(face, u, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER) != 0) {
            return glyph;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        glyph.left = face->glyph->bitmap_left;
        glyph.top = face->glyph->bitmap_top;
        glyph.width = int(bitmap.width);
        glyph.rows = int(bitmap.rows);
        glyph.coverage.resize(size_t(glyph.width) * size_t(glyph.rows));
        for (int y = 0; y < glyph.rows; ++y) {
            // FreeType's rows may be padded, so source and copy advance differently: with width 5
            // and pitch 8, row 2 starts at byte 16 there and at 10 in coverage.
            const uint8_t* row = bitmap.buffer + y * bitmap.pitch;
            std::copy(row, row + glyph.width, glyph.coverage.begin() + y * glyph.width);
        }
        return glyph;
    }

private:
    // Opens a face at its first use. FreeType reads from the given memory without copying it, so
    // the font bytes must outlive the face. After a failure the slot is null again and the next
    // cache miss retries.
    FT_Face faceOf(bool bold) {
        FT_Face& face = faces_[bold ? 1 : 0];
        if (face == nullptr && library_ != nullptr) {
            std::span<const uint8_t> file = FontFile(bold);
            if (FT_New_Memory_Face(library_, file.data(), FT_Long(file.size()), 0, &face) != 0) face = nullptr;
        }
        return face;
    }

    FT_Library library_ = nullptr;
    FT_Face faces_[2] = {nullptr, nullptr};
    std::map<std::tuple<bool, int, uint8_t>, Glyph> cache_;
};

// right and bottom lie just outside the box, so the width is right - left.
struct Box {
    int left, top, right, bottom;
    bool empty() const { return right <= left || bottom <= top; }
};

// Boxes that don't meet give a reversed one: 0..10 and 20..30 make left 20, right 10. empty()
// reports it, and loops from left to right don't run.
Box intersect(Box a, Box b) {
    return Box{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
}

Box boxOf(const RECT& r, int dx, int dy) { return Box{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Keeps a reference to the image, which must outlive the canvas and keep its size, since pixel()
// computes its index from the width.
class Canvas {
public:
    Canvas(Image& image, int originX, int originY) : image_(image), originX_(originX), originY_(originY) {}

    // Replaces the previous clip rather than narrowing it. Cutting to the image's bounds here is
    // what lets pixel() index without a check; a new drawing method must respect clip_ too.
    void setClip(Box clip) { clip_ = intersect(clip, Box{originX_, originY_, originX_ + image_.width, originY_ + image_.height}); }
    void fill(Box box, uint32_t colour) {
        Box b = intersect(box, clip_);
        for (int y = b.top; y < b.bottom; ++y) {
            for (int x = b.left; x < b.right; ++x) pixel(x, y) = colour;
        }
    }
    void frame(Box b, uint32_t colour) {
        // The corners are painted twice, which is harmless for a plain colour, unlike in
        // focusFrame.
        fill({b.left, b.top, b.right, b.top + 1}, colour);
        fill({b.left, b.bottom - 1, b.right, b.bottom}, colour);
        fill({b.left, b.top, b.left + 1, b.bottom}, colour);
        fill({b.right - 1, b.top, b.right, b.bottom}, colour);
    }
    void invert(Box box) {
        Box b = intersect(box, clip_);
        for (int y = b.top; y < b.bottom; ++y) {
            for (int x = b.left; x < b.right; ++x) pixel(x, y) ^= 0xFFFFFF;
        }
    }
    // The platform's focus frame: every other pixel of the frame inverted.
    void focusFrame(Box b) {
        for (int x = b.left; x < b.right; ++x) {
            invertDot(x, b.top);
            // In a frame one pixel high, the top and bottom rows are the same; without the test
            // its dots would be inverted twice and vanish.
            if (b.bottom - 1 > b.top) invertDot(x, b.bottom - 1);
        }
        // The sides leave out the first and last rows, whose corners the horizontal edges have
        // already handled.
        for (int y = b.top + 1; y < b.bottom - 1; ++y) {
            invertDot(b.left, y);
            if (b.right - 1 > b.left) invertDot(b.right - 1, y);
        }
    }
    void blend(int x, int y, uint32_t colour, uint8_t alpha) {
        if (alpha == 0 || x < clip_.left || x >= clip_.right || y < clip_.top || y >= clip_.bottom) return;
        uint32_t& p = pixel(x, y);
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            uint32_t under = (p >> shift) & 0xFF, over = (colour >> shift) & 0xFF;
            // Each channel is mixed separately and rounded: white over black at alpha 128 gives
            // (255 * 128 + 127) / 255 = 128. Alpha 255 yields exactly the new colour, which set()
            // relies on.
            out |= ((over * alpha + under * (255 - alpha) + 127) / 255) << shift;
        }
        p = out;
    }
    void set(int x, int y, uint32_t colour) { blend(x, y, colour, 255); }

private:
    void invertDot(int x, int y) {
        // The dots follow the parity of the screen position, not of the frame's corner, so
        // cropping the picture doesn't shift the pattern and a second identical frame erases the
        // first.
        if (((x + y) & 1) != 0 || x < clip_.left || x >= clip_.right || y < clip_.top || y >= clip_.bottom) return;
        pixel(x, y) ^= 0xFFFFFF;
    }
    uint32_t& pixel(int x, int y) {
        return image_.pixels[size_t(y - originY_) * size_t(image_.width) + size_t(x - originX_)];
    }

    Image& image_;
    int originX_, originY_;
    Box clip_{0, 0, 0, 0};
};

void drawText(Canvas& canvas, Glyphs& glyphs, const DrawOp& op, int dx, int dy) {
    FontFace face = FontFaceOf(op.font);
    int x = op.x + dx, y = op.y + dy;
    // The last offset serves as the width of the whole text, for the background and the underline.
    int width = op.offsets.empty() ? 0 : op.offsets.back();
    // The ground has to come first, as the glyphs' soft edges are blended with whatever lies
    // beneath them.
    if (op.opaque) canvas.fill({x, y, x + width, y + face.ascent + face.descent}, rgbOf(op.background));
    uint32_t colour = rgbOf(op.colour);
    int baseline = y + face.ascent;
    for (size_t i = 0; i < op.text.size(); ++i) {
        const Glyph& glyph = glyphs.get(face.bold, face.pixelSize, uint8_t(op.text[i]));
        // A character without an offset falls back to the start of the text. Vertically, y 10 with
        // ascent 12 puts the baseline at 22, and a glyph with top 9 starts at row 13.
        int penX = x + (i < op.offsets.size() ? op.offsets[i] : 0) + glyph.left;
        int penY = baseline - glyph.top;
        for (int row = 0; row < glyph.rows; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                canvas.blend(penX + column, penY + row, colour, glyph.coverage[size_t(row * glyph.width + column)]);
            }
        }
    }
    if (face.underline) canvas.fill({x, baseline + 1, x + width, baseline + 2}, colour);
}

// Copies pixel for pixel, without scaling: with sourceX 10 and the target's left edge at 100,
// column 103 shows source column 13. Target pixels beyond the bitmap keep what was there; a bitmap
// whose pixels can't be had is skipped.
void drawBitmap(Canvas& canvas, const DrawOp& op, int dx, int dy) {
    BitmapPixels bitmap;
    if (!BitmapPixelsOf(op.bitmap, bitmap)) return;
    Box to = boxOf(op.rect, dx, dy);
    for (int y = to.top; y < to.bottom; ++y) {
        int sy = op.sourceY + (y - to.top);
        if (sy < 0 || sy >= bitmap.height) continue;
        for (int x = to.left; x < to.right; ++x) {
            int sx = op.sourceX + (x - to.left);
            if (sx < 0 || sx >= bitmap.width) continue;
            canvas.set(x, y, rgbOf(bitmap.pixels[size_t(sy) * size_t(bitmap.width) + size_t(sx)]));
        }
    }
}

void drawWindow(Canvas& canvas, Glyphs& glyphs, const WindowView& view) {
    Box window = boxOf(view.rect, 0, 0);
    int dx = view.rect.left, dy = view.rect.top;
    for (const DrawOp& op : view.displayList) {
        // Operations are stored relative to the window's top left corner, hence dx and dy. The
        // clip also includes the window's own rectangle, so an operation can't paint outside it.
        canvas.setClip(intersect(window, boxOf(op.clip, dx, dy)));
        switch (op.kind) {
        case DrawKind::Fill: canvas.fill(boxOf(op.rect, dx, dy), rgbOf(op.colour)); break;
        case DrawKind::Frame: canvas.frame(boxOf(op.rect, dx, dy), rgbOf(op.colour)); break;
        case DrawKind::Text: drawText(canvas, glyphs, op, dx, dy); break;
        case DrawKind::Bitmap: drawBitmap(canvas, op, dx, dy); break;
        case DrawKind::Invert: canvas.invert(boxOf(op.rect, dx, dy)); break;
        case DrawKind::FocusRect: canvas.focusFrame(boxOf(op.rect, dx, dy)); break;
        }
    }
}

}  // namespace

Image DrawScreen(const Screen& screen, const RECT* area) {
    Box whole{0, 0, screen.width, screen.height};
    // An area reaching over the edge is cut to the screen, so the image can be smaller than asked
    // for: a left edge of -6 becomes 0. An area wholly outside gives an image of size 0, which
    // WritePng refuses.
    Box part = area != nullptr ? intersect(whole, boxOf(*area, 0, 0)) : whole;
    Image image;
    if (part.empty()) return image;
    image.width = part.right - part.left;
    image.height = part.bottom - part.top;
    image.pixels.assign(size_t(image.width) * size_t(image.height), kDesktop);
    Canvas canvas(image, part.left, part.top);
    Glyphs glyphs;
    for (const WindowView& view : screen.windows) {
        if (view.visible) drawWindow(canvas, glyphs, view);
    }
    return image;
}

bool WritePng(const Image& image, const std::string& path, std::string* error) {
    auto fail = [&](const char* why) {
        if (error != nullptr) *error = why;
        return false;
    };
    // Tested before the file is opened, because opening for writing would empty an existing
    // picture.
    if (image.width <= 0 || image.height <= 0) return fail("the image is empty");
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return fail("the file cannot be written");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Covers the failure of either allocation; png_destroy_write_struct accepts a null writer.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return fail("no memory for the PNG writer");
    }
    // Built before setjmp, so a jump back from libpng doesn't skip its destructor.
    std::vector<uint8_t> row(size_t(image.width) * 3);
    // libpng reports errors by jumping back here, where setjmp then returns non-zero. Any failing
    // call below, such as a write to a full disk, therefore ends in this branch; the file closes
    // itself on return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail("the PNG file could not be written");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.at(x, y);
            // PNG wants the bytes in the order red, green, blue: the desktop's 0x008080 becomes 0,
            // 128, 128.
            row[size_t(x) * 3] = uint8_t(p >> 16);
            row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
            row[size_t(x) * 3 + 2] = uint8_t(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool DrawScreenToPng(const Screen& screen, const std::string& path, const RECT* area, std::string* error) {
    return WritePng(DrawScreen(screen, area), path, error);
}

}  // namespace w16::picture
