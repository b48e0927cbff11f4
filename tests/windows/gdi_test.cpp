// GDI: the face and its sizes, text measurement and DrawText, objects and their
// selection, bitmaps and memory contexts, map modes.
#include "layer_fixture.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "scripted_display.h"

namespace {

using namespace layer_test;

// Most cases here either measure on the screen's context or look at the display list that drawn()
// brings back, where text, fills and bitmaps can be compared as data instead of pixels.
class Gdi : public LayerTest {
protected:
    // Draws with f on a window's context and returns the display list it recorded.
    template <class F>
    std::vector<w16::DrawOp> drawn(F f) {
        // A new window for each call, so the list holds nothing from an earlier drawing and the
        // cases can count its entries exactly.
        HWND h = popup();
        HDC dc = GetDC(h);
        f(dc);
        ReleaseDC(h, dc);
        std::vector<w16::DrawOp> ops;
        w16::Screen screen;
        w16::TakeSnapshot(screen);
        for (auto& v : screen.windows) {
            // The list is copied out of the snapshot before the window is destroyed. If the window
            // were not in the snapshot, the result would be empty.
            if (v.hwnd == h) ops = v.displayList;
        }
        DestroyWindow(h);
        return ops;
    }
    static HFONT dialogFont(uint8_t weight = 0) {
        LOGFONT lf{};
        // Eight points at 96 pixels per inch, rounded by adding half of 72: (768 + 36) / 72 = 11.
        // The minus sign asks for an em size, not a cell height.
        lf.lfHeight = int16_t(-(8 * 96 + 36) / 72);
        // The weight is given in hundreds, so 7 means 700, and 0 stands for normal. The caller
        // owns the font and must select it out of its context before deleting it.
        lf.lfWeight = weight != 0 ? weight * 100 : FW_NORMAL;
        std::strcpy(lf.lfFaceName, "MS SANS SERIF");
        return CreateFontIndirect(&lf);
    }
};

TEST_F(Gdi, TheDialogFontGivesThePlatformsBaseUnitsAndTheEditorsLabelsFit) {
    HDC dc = GetDC(0);
    HFONT font = dialogFont();
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The 52 letters over 26 give twice the average width, and adding 1 before halving rounds it.
    // A total of 286 to 337 pixels gives 11 or 12, and both lead to 6.
    int16_t baseX = int16_t((LOWORD(GetTextExtent(dc, letters, 52)) / 26 + 1) / 2);
    EXPECT_EQ(baseX, 6);
    EXPECT_EQ(tm.tmHeight, 13);
    // The widest labels of the Formula Editor in their buttons and statics (dialog units),
    // less a button's frame.
    struct Label {
        const char* text;
        int du;
    } labels[] = {{"Data Item Values Dialog...", 90}, {"Show Formula Text...", 90}, {"List Data Item Values", 90},
                  {"Editor Mode", 51}, {"Formula Name", 93}, {"Data Items", 51}};
    for (const Label& l : labels) {
        int width = LOWORD(GetTextExtent(dc, l.text, int16_t(std::strlen(l.text))));
        // Units become pixels by base/4, rounded down: 90 units are 135 pixels and 51 units are
        // 76, which leaves "Editor Mode" at most 70 for its text.
        EXPECT_LE(width + 6, l.du * baseX / 4) << l.text;
    }
    // The font has to leave the context first, as an object still selected cannot be deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(0, dc);
}

TEST_F(Gdi, FontHeightsAreEmSizesOrCellHeights) {
    HDC dc = GetDC(0);
    struct Case {
        int16_t height;
        int16_t weight;
        // Negative heights name the em size and positive ones the whole cell, so 13 gives an em of
        // 11. Extreme sizes are held to a range: -100 comes out as 40 and -1 as 6.
        int16_t expectedEm;
    } cases[] = {{-11, FW_NORMAL, 11}, {-20, FW_BOLD, 20}, {13, FW_NORMAL, 11}, {-100, FW_NORMAL, 40}, {-1, FW_NORMAL, 6}};
    for (const Case& c : cases) {
        LOGFONT lf{};
        lf.lfHeight = c.height;
        lf.lfWeight = c.weight;
        HFONT f = CreateFontIndirect(&lf);
        SelectObject(dc, f);
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        // The cell less its internal leading is the em size, the one measure that can be compared
        // for both kinds of request.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.expectedEm) << c.height;
        if (c.height > 0) {
            EXPECT_LE(tm.tmHeight, c.height);
        }
        EXPECT_EQ(tm.tmWeight, c.weight);
        LOGFONT back{};
        EXPECT_EQ(GetObject(f, sizeof back, &back), int16_t(sizeof back));
        // GetObject returns the height that was asked for, not the one chosen: the font asked for
        // with -100 still says -100.
        EXPECT_EQ(back.lfHeight, c.height);
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
    ReleaseDC(0, dc);
    EXPECT_EQ(GetDeviceCaps(0, LOGPIXELSY), 96);
}

TEST_F(Gdi, DrawTextAlignsBreaksAndUnderlinesPrefixes) {
    std::vector<w16::DrawOp> ops = drawn([](HDC dc) {
        RECT r{0, 0, 100, 40};
        DrawText(dc, "&Save", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        DrawText(dc, "a&&b", -1, &r, DT_RIGHT | DT_SINGLELINE);
        DrawText(dc, "&x", -1, &r, DT_NOPREFIX | DT_SINGLELINE);
    });
    // Three texts and a single underline. The doubled ampersand and the one under DT_NOPREFIX must
    // add no fill of their own.
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].text, "Save");
    // The offsets are running positions from the start of the text, so the last one is its full
    // width and offsets[1] is where the first letter ends.
    EXPECT_EQ(ops[0].x, (100 - ops[0].offsets.back()) / 2);
    EXPECT_EQ(ops[0].y, (40 - 16) / 2) << "the system font's cell is 16 pixels";
    EXPECT_EQ(ops[1].kind, w16::DrawKind::Fill) << "the underline of S";
    EXPECT_EQ(ops[1].rect.left, ops[0].x);
    EXPECT_EQ(ops[1].rect.right, ops[0].x + ops[0].offsets[1]);
    EXPECT_EQ(ops[2].text, "a&b");
    EXPECT_EQ(ops[2].x + ops[2].offsets.back(), 100);
    EXPECT_EQ(ops[3].text, "&x");
    EXPECT_EQ(ops[0].clip.right, 100) << "DrawText clips to its rectangle";
}

// A text whose rectangle is empty shows nothing and is not recorded; its height is still
// that of its lines. DT_NOCLIP draws it all the same.
TEST_F(Gdi, TextsInAnEmptyRectangleAreLeftOut) {
    int16_t heights[3] = {};
    std::vector<w16::DrawOp> ops = drawn([&heights](HDC dc) {
        // Left and right are equal, so the rectangle is 30 pixels high but has no width, and that
        // is enough to make it empty.
        RECT empty{10, 10, 10, 40};
        heights[0] = DrawText(dc, "one", -1, &empty, DT_SINGLELINE);
        heights[1] = DrawText(dc, "ab", -1, &empty, DT_WORDBREAK);
        heights[2] = DrawText(dc, "shown", -1, &empty, DT_NOCLIP | DT_SINGLELINE);
    });
    EXPECT_EQ(heights[0], 16);
    EXPECT_EQ(heights[1], 32) << "a line for each character";
    EXPECT_EQ(heights[2], 16);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].text, "shown");
}

TEST_F(Gdi, WordBreaksAndCalcRect) {
    HDC dc = GetDC(0);
    HFONT font = dialogFont();
    SelectObject(dc, font);
    int16_t space = LOWORD(GetTextExtent(dc, "aaa bbb", 7));
    // One pixel too narrow for two words, so the three words take a line each: 3 * 13 = 39.
    RECT r{0, 0, int16_t(space - 1), 0};
    EXPECT_EQ(DrawText(dc, "aaa bbb ccc", -1, &r, DT_WORDBREAK | DT_CALCRECT), 13 * 3);
    EXPECT_EQ(r.bottom, 39);
    // DT_CALCRECT also pulls the right edge in, from the width offered to that of the widest line.
    EXPECT_EQ(r.right, LOWORD(GetTextExtent(dc, "aaa", 3))) << "the widest line";
    RECT narrow{0, 0, 5, 0};
    EXPECT_EQ(DrawText(dc, "abc", -1, &narrow, DT_WORDBREAK | DT_CALCRECT), 13 * 3) << "a long word is broken";
    RECT lines{0, 0, 500, 0};
    // The pair \r\n counts as one break and a bare \n as another, which makes three lines; with
    // DT_SINGLELINE below, the same pair breaks nothing.
    EXPECT_EQ(DrawText(dc, "one\r\ntwo\nthree", -1, &lines, DT_CALCRECT), 39);
    RECT single{0, 0, 500, 0};
    EXPECT_EQ(DrawText(dc, "one\r\ntwo", -1, &single, DT_CALCRECT | DT_SINGLELINE), 13);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    ReleaseDC(0, dc);
}

// A word-broken text of one paragraph keeps to one line while it fits, whatever the
// prefixes and trailing spaces; each line is centred on its own width at its own row. The
// texts laid out in no width at all are drawn unclipped: clipped to their rectangle,
// nothing of them would show.
TEST_F(Gdi, WordBrokenLinesAtTheEdgeOfFitting) {
    // No font is selected, so the widths are those of the system font, the same one drawn() uses.
    // GetTextExtent counts an ampersand like any other character, so the widths below are taken
    // from the texts as shown.
    HDC measuring = GetDC(0);
    auto width = [measuring](const char* text) { return int16_t(LOWORD(GetTextExtent(measuring, text, -1))); };
    // Both numbers count from 0 in the text as drawn: {1, 1} for "ab c&d" is the d of the second
    // line, "cd".
    struct Underline {
        size_t line = 0, character = 0;
        bool operator==(const Underline&) const = default;
    };
    // The cases sit on both sides of the limit: an exact fit stays on one line, one pixel less
    // breaks it. Trailing spaces are dropped and do not count. An ampersand before such a space
    // goes with it, while one at the very end is shown.
    struct Case {
        const char* text;
        int16_t width;
        std::vector<std::string> lines;
        std::vector<Underline> underlines;
    } cases[] = {
        {"ab cd", width("ab cd"), {"ab cd"}, {}},
        {"ab cd", int16_t(width("ab cd") - 1), {"ab", "cd"}, {}},
        {"ab cd ", width("ab cd"), {"ab cd"}, {}},
        {"ab cd ", width("ab cd "), {"ab cd"}, {}},
        {"ab cd  ", int16_t(width("ab cd") - 1), {"ab", "cd"}, {}},
        {"&ab cd", width("ab cd"), {"ab cd"}, {{0, 0}}},
        {"ab c&d", int16_t(width("ab cd") - 1), {"ab", "cd"}, {{1, 1}}},
        {"a&&b cd", width("a&b cd"), {"a&b cd"}, {}},
        {"ab cd& ", width("ab cd "), {"ab cd"}, {}},
        {"ab cd&", width("ab cd&"), {"ab cd&"}, {}},
        {"a", 0, {"a"}, {}},
        {"ab", 0, {"a", "b"}, {}},
        {"", 10, {""}, {}},
    };
    ReleaseDC(0, measuring);
    for (const Case& c : cases) {
        std::vector<w16::DrawOp> ops = drawn([&c](HDC dc) {
            RECT r{0, 0, c.width, 100};
            DrawText(dc, c.text, -1, &r, DT_CENTER | DT_WORDBREAK | (c.width == 0 ? DT_NOCLIP : 0));
        });
        std::vector<std::string> lines;
        std::vector<Underline> underlines;
        const w16::DrawOp* line = nullptr;
        // An underline follows the text it belongs to, so the walk remembers the last text and
        // measures each fill against it.
        for (const w16::DrawOp& op : ops) {
            if (op.kind == w16::DrawKind::Text) {
                // The number of lines gathered so far is the row of this one, so the second line
                // must lie at 16.
                EXPECT_EQ(op.y, 16 * int(lines.size())) << c.text;
                EXPECT_EQ(op.x, (c.width - op.offsets.back()) / 2) << c.text;
                if (c.width != 0) EXPECT_EQ(op.clip.right, c.width) << c.text;
                lines.push_back(op.text);
                line = &op;
                continue;
            }
            ASSERT_NE(line, nullptr) << c.text;
            // The fill's left edge, taken relative to the line, must be one of its character
            // positions. The index of that position is the underlined character.
            auto at = std::find(line->offsets.begin(), line->offsets.end(), int16_t(op.rect.left - line->x));
            // The last offset is the end of the text and starts no character, so the one found
            // needs another after it, which is the underline's right edge.
            ASSERT_NE(at + 1, line->offsets.end()) << c.text;
            EXPECT_EQ(op.rect.right, line->x + at[1]) << c.text;
            underlines.push_back({lines.size() - 1, size_t(at - line->offsets.begin())});
        }
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(underlines, c.underlines) << c.text;
    }
}

TEST_F(Gdi, ObjectsSelectedCannotBeDeletedAndStockOnesNever) {
    HDC dc = CreateCompatibleDC(0);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dc, brush);
    EXPECT_EQ(old, GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(DeleteObject(brush));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    // Deleting a stock object reports success but does nothing: the next line still gets it.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_NE(GetStockObject(BLACK_BRUSH), 0);
    EXPECT_TRUE(DeleteDC(dc));
}

// A 2 x 2 bitmap of 8 bits per pixel, bottom-up, as tools/rc writes them.
std::vector<uint8_t> dib() {
    // A 40-byte header, 256 colours of 4 bytes and two rows, each with 2 pixel bytes padded to 4:
    // 1072 bytes. What is not written stays 0, including the padding and the compression field.
    std::vector<uint8_t> b(40 + 256 * 4 + 2 * 4, 0);
    auto put = [&](size_t at, uint32_t v, int n) {
        // Writes the low n bytes of v, lowest first, so 0xFF0000 becomes 00 00 FF 00, which is red
        // in the table's byte order.
        for (int i = 0; i < n; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put(0, 40, 4);
    put(4, 2, 4);
    put(8, 2, 4);
    put(12, 1, 2);
    put(14, 8, 2);
    put(40 + 4 * 1, 0xFF0000, 4);  // index 1: red (bytes blue, green, red, 0)
    put(40 + 4 * 2, 0x00FF00, 4);  // index 2: green
    size_t rows = 40 + 256 * 4;
    b[rows + 0] = 1;  // bottom row: red, green
    b[rows + 1] = 2;
    b[rows + 4] = 2;  // top row: green, red
    b[rows + 5] = 1;
    return b;
}

// A module with the bitmap TINY of dib().
HINSTANCE tinyModule() {
    // The resource entry points into these bytes, so they are static and made before it. The
    // module is registered on the first call, and later calls return the same handle.
    static const std::vector<uint8_t> bytes = dib();
    static const w16::NamedResource resources[] = {{RT_BITMAP, "TINY", bytes.data(), uint32_t(bytes.size())}};
    static const HINSTANCE module = [] {
        HINSTANCE m = w16::RegisterModule("bitmaps.test", {}, {});
        w16::AddNamedResources(m, resources);
        return m;
    }();
    return module;
}

// Top row first, the reverse of the order in which dib() stores its rows.
const std::vector<COLORREF> kTinyPixels{RGB(0, 255, 0), RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0)};

TEST_F(Gdi, BitmapsFromResourcesAndCopiesBetweenContexts) {
    HINSTANCE module = tinyModule();
    // The lower-case name finds TINY: resource names are matched without regard to case.
    HBITMAP bitmap = LoadBitmap(module, "tiny");
    ASSERT_NE(bitmap, 0);
    EXPECT_EQ(LoadBitmap(module, "NONE"), 0);
    BITMAP bm;
    EXPECT_EQ(GetObject(bitmap, sizeof bm, &bm), int16_t(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 2);
    EXPECT_EQ(bm.bmHeight, 2);
    w16::BitmapPixels pixels;
    ASSERT_TRUE(w16::BitmapPixelsOf(bitmap, pixels));
    EXPECT_EQ(pixels.pixels, kTinyPixels);

    std::vector<w16::DrawOp> ops = drawn([&](HDC dc) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, bitmap);
        EXPECT_TRUE(BitBlt(dc, 5, 6, 2, 2, memory, 0, 0, SRCCOPY));
        SelectObject(memory, old);
        DeleteDC(memory);
    });
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, w16::DrawKind::Bitmap);
    // The list names the bitmap by its handle, and one copy makes one entry.
    EXPECT_EQ(ops[0].bitmap, bitmap);
    EXPECT_EQ(ops[0].rect.left, 5);

    HBITMAP copy = LoadBitmap(module, "TINY");
    HDC from = CreateCompatibleDC(0), to = CreateCompatibleDC(0);
    SelectObject(from, bitmap);
    SelectObject(to, copy);
    HBRUSH white = HBRUSH(GetStockObject(WHITE_BRUSH));
    RECT all{0, 0, 2, 2};
    FillRect(to, &all, white);
    // Takes the green pixel at the source's top left to column 1 of the top row, so just index 1
    // of the white bitmap changes.
    BitBlt(to, 1, 0, 1, 1, from, 0, 0, SRCCOPY);
    ASSERT_TRUE(w16::BitmapPixelsOf(copy, pixels));
    EXPECT_EQ(pixels.pixels, (std::vector<COLORREF>{0xFFFFFF, RGB(0, 255, 0), 0xFFFFFF, 0xFFFFFF}));
    // The contexts go first, because the two bitmaps are still selected in them and could not be
    // deleted otherwise.
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(copy);
    DeleteObject(bitmap);
}

// A window that was given a bitmap keeps showing it after the bitmap is deleted: its pixels
// live, under the bitmap's handle, until the window's list no longer shows them (a full
// paint replaced it, or the window went), while the bitmap object itself is gone at once.
TEST_F(Gdi, ABitmapCopiedToAWindowStaysShownAfterItIsDeleted) {
    for (bool destroyWindow : {false, true}) {
        SCOPED_TRACE(destroyWindow ? "window destroyed" : "window painted again");
        HWND h = popup();
        UpdateWindow(h);
        // Counted before the bitmap is loaded, so the same number after DeleteObject means that
        // the object is gone although its pixels are still shown.
        uint32_t bitmaps = w16::CountLiveObjects().bitmaps;
        HBITMAP bitmap = LoadBitmap(tinyModule(), "TINY");
        HDC dc = GetDC(h);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(dc, 3, 4, 2, 2, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(h, dc);
        EXPECT_TRUE(DeleteObject(bitmap));
        EXPECT_EQ(w16::CountLiveObjects().bitmaps, bitmaps) << "the bitmap object is gone";
        BITMAP bm;
        EXPECT_EQ(GetObject(bitmap, sizeof bm, &bm), 0) << "its handle is dead";

        std::optional<w16::WindowView> view = test_support::ViewOf(h);
        ASSERT_TRUE(view);
        ASSERT_EQ(view->displayList.back().kind, w16::DrawKind::Bitmap);
        EXPECT_EQ(view->displayList.back().bitmap, bitmap);
        w16::BitmapPixels pixels;
        ASSERT_TRUE(w16::BitmapPixelsOf(bitmap, pixels)) << "the window still shows it";
        EXPECT_EQ(pixels.pixels, kTinyPixels);
        // Each brush is deleted at once, so its handle is free for the next. Over 600 rounds a
        // handle wrongly taken as free would have many chances to come up.
        for (int i = 0; i < 600; ++i) {
            HBRUSH brush = CreateSolidBrush(COLORREF(i));
            EXPECT_NE(brush, bitmap) << "the handle is not given out while its pixels are shown";
            DeleteObject(brush);
        }

        if (destroyWindow) {
            DestroyWindow(h);
        } else {
            // The whole window is made invalid and painted at once, which replaces the list that
            // held the copy.
            InvalidateRect(h, nullptr, TRUE);
            UpdateWindow(h);
        }
        EXPECT_FALSE(w16::BitmapPixelsOf(bitmap, pixels)) << "no list shows the pixels any more";
        if (!destroyWindow) DestroyWindow(h);
    }
}

TEST_F(Gdi, MapModesAreKeptAndConvertLogicalUnits) {
    HDC dc = GetDC(0);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    POINT p[1] = {{96, 48}};
    // In MM_TEXT a unit is a pixel, so the point comes back unchanged and can serve again for the
    // next mode.
    DPtoLP(dc, p, 1);
    EXPECT_EQ(p[0].x, 96);
    EXPECT_EQ(SetMapMode(dc, MM_LOENGLISH), MM_TEXT);
    DPtoLP(dc, p, 1);
    EXPECT_EQ(p[0].x, 100) << "an inch is 96 pixels";
    // MM_LOENGLISH counts hundredths of an inch with y growing upwards: 96 * 100 / 96 = 100
    // across, and 48 pixels down become -50.
    EXPECT_EQ(p[0].y, -50);
    EXPECT_EQ(GetMapMode(dc), MM_LOENGLISH);
    ReleaseDC(0, dc);
}

}  // namespace
