// resources_test.cpp - the dialog templates and bitmaps of ZEF21 against the dialogs'
// layouts: every control with its id, class, text, position, size and style bits, and
// exactly the tab stops and group starts of each dialog; the bitmaps' sizes, colours and
// ground.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/library.h"
#include "platform/windows/screen.h"

namespace {

// Reads the library's dialog templates and bitmaps straight from its resources and compares them
// with values written into the tests; no dialog is opened. readTemplate walks the raw bytes of a
// template through a Reader and returns a Template whose controls keep the order they are stored
// in. expectFrame then checks the outer window, and expectControls pairs the controls with the
// expected rows by position. Bitmaps take a separate path through pixelsOf, and their tests count
// colours. A change to a dialog's layout therefore needs the same change in the table here.
struct Control {
    int16_t id;
    std::string className;
    std::string text;
    int16_t x, y, cx, cy;
    uint32_t style;
};

// The header of a template and its controls. The point size has a default because it, like the
// face, is read only when the style has DS_SETFONT.
struct Template {
    uint32_t style;
    int16_t x, y, cx, cy;
    std::string className, caption, face;
    uint16_t points = 0;
    std::vector<Control> controls;
};

// A forward-only cursor over bytes it does not own, so the bytes must outlive it. Each read moves
// it on, which means that fields must be read in exactly the order they are stored: one skipped or
// extra read shifts everything after it.
class Reader {
public:
    Reader(const uint8_t* p, uint32_t size) : p_(p), end_(p + size) {}
    // Past the end this gives 0 after recording a failure, so a short template yields wrong values
    // and a failed test, not a read outside the resource.
    uint8_t u8() { return ok(1) ? *p_++ : 0; }
    uint16_t u16() { return uint16_t(u8() | (u8() << 8)); }
    uint32_t u32() { return u16() | (uint32_t(u16()) << 16); }
    // Takes a zero-ended string. The loop also stops at the end of the bytes, so a missing
    // terminator cannot run on.
    std::string text() {
        std::string out;
        while (ok(1) && *p_ != 0) out += char(*p_++);
        // Steps over the terminator; without it the next field would start one byte early. An
        // empty string still takes this one byte.
        u8();
        return out;
    }
    bool atEnd() const { return p_ == end_; }

private:
    // Records the failure but does not stop the test, so the callers must act on the answer.
    bool ok(uint32_t n) {
        EXPECT_LE(p_ + n, end_) << "template ends early";
        return p_ + n <= end_;
    }
    const uint8_t* p_;
    const uint8_t* end_;
};

// Decodes a whole template in stored order: style, control count, frame, three strings, the
// optional font, then the controls.
Template readTemplate(const char* name) {
    uint32_t size = 0;
    // The size sets the Reader's end, and the check after the last control expects the template to
    // fill it exactly.
    const void* bytes = w16::FindNamedResource(zef::library().instance, RT_DIALOG, name, &size);
    EXPECT_NE(bytes, nullptr) << name;
    Template t;
    // Nothing to parse: the failure is already recorded, and the empty control list stops
    // expectControls at its size check.
    if (bytes == nullptr) return t;
    Reader r(static_cast<const uint8_t*>(bytes), size);
    t.style = r.u32();
    int count = r.u8();
    t.x = int16_t(r.u16());
    t.y = int16_t(r.u16());
    t.cx = int16_t(r.u16());
    t.cy = int16_t(r.u16());
    EXPECT_EQ(r.text(), "");  // no menu
    t.className = r.text();
    t.caption = r.text();
    // The font fields are present only with this bit. Reading them without it would take the first
    // control's position for a point size.
    if (t.style & DS_SETFONT) {
        t.points = r.u16();
        t.face = r.text();
    }
    for (int i = 0; i < count; ++i) {
        Control c;
        c.x = int16_t(r.u16());
        c.y = int16_t(r.u16());
        c.cx = int16_t(r.u16());
        c.cy = int16_t(r.u16());
        c.id = int16_t(r.u16());
        c.style = r.u32();
        c.className = r.text();
        c.text = r.text();
        // The byte after the text is the length of extra creation data. It has to be 0 because no
        // such data is skipped here, and the next control would be read from the middle of it.
        EXPECT_EQ(r.u8(), 0);
        t.controls.push_back(c);
    }
    // Bytes left over mean that the count or a field's width was misread, even if each value
    // looked plausible.
    EXPECT_TRUE(r.atEnd()) << name;
    return t;
}

// A control as the dialog's layout has it: the style bits named here must be set.
struct Expected {
    // The id -1 is shared by several labels and boxes, so an id alone does not name a row.
    int16_t id;
    const char* className;
    const char* text;
    int16_t x, y, cx, cy;
    uint32_t bits;
};

// Compares by position, so the order of the rows matters as well as their content. Tab stops and
// group starts are checked both ways: a control with the bit but not in the set fails, and so does
// one in the set without the bit.
void expectControls(const Template& t, const std::vector<Expected>& expected, const std::set<int16_t>& tabStops,
                    const std::set<int16_t>& groups) {
    // Has to come first and end the function, since the loop indexes both lists by the same
    // number.
    ASSERT_EQ(t.controls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Control& c = t.controls[i];
        const Expected& e = expected[i];
        // The text is added because -1 repeats; a failure then reads, for example, "-1 Edit".
        SCOPED_TRACE(std::to_string(e.id) + " " + e.text);
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.className, e.className);
        EXPECT_EQ(c.text, e.text);
        EXPECT_EQ(c.x, e.x);
        EXPECT_EQ(c.y, e.y);
        EXPECT_EQ(c.cx, e.cx);
        EXPECT_EQ(c.cy, e.cy);
        // Only the named bits are demanded and others may be set too; a row with 0 asks nothing
        // here.
        EXPECT_EQ(c.style & e.bits, e.bits);
        EXPECT_EQ(c.style & (WS_CHILD | WS_VISIBLE), uint32_t(WS_CHILD | WS_VISIBLE));
        EXPECT_EQ((c.style & WS_TABSTOP) != 0, tabStops.count(c.id) != 0);
        EXPECT_EQ((c.style & WS_GROUP) != 0, groups.count(c.id) != 0);
    }
}

// What the dialogs have in common, the class, font and frame style, is fixed here; position, size,
// caption and initial visibility differ and come from the caller.
void expectFrame(const Template& t, int16_t x, int16_t y, int16_t cx, int16_t cy, const char* caption, bool visible) {
    EXPECT_EQ(t.x, x);
    EXPECT_EQ(t.y, y);
    EXPECT_EQ(t.cx, cx);
    EXPECT_EQ(t.cy, cy);
    EXPECT_EQ(t.caption, caption);
    EXPECT_EQ(t.className, "BorDlgKXDialog21");
    EXPECT_EQ(t.points, 8);
    EXPECT_EQ(t.face, "MS SANS SERIF");
    uint32_t frame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // WS_CAPTION is made of two bits, so the comparison is with the full mask; a test for non-zero
    // would pass with just one of them.
    EXPECT_EQ(t.style & frame, frame);
    EXPECT_EQ((t.style & WS_VISIBLE) != 0, visible);
}

// The control classes as the templates spell them. They are compared as exact strings, case
// included.
constexpr const char* kStatic = "KXStatic21";
constexpr const char* kEdit = "KXEdit21";
constexpr const char* kList = "KXListBox21";
constexpr const char* kButton = "KXCommandButton21";
constexpr const char* kOption = "KXOptionButton21";
constexpr const char* kGroup = "KXGroupBox21";

// Some controls share a place: buttons 132 and 133 both lie at 106,177 with the same size, and so
// do the labels 138 and 137 at 126,46. The equal coordinates are intended in the table and are no
// copying slip.
TEST(Templates, FormulaEditor) {
    Template t = readTemplate("EXPBILD");
    expectFrame(t, 9, 10, 300, 273, "Formula Editor", false);
    // ES_NOHIDESEL keeps the selection visible while the focus is on another control, such as a
    // list or a button.
    const uint32_t multi = ES_MULTILINE | WS_VSCROLL | WS_BORDER | ES_NOHIDESEL;
    // Of the operators only 108 is a tab stop, and of the numeric pad only 127. Each also starts a
    // group, so Tab goes to the first button and the arrow keys move among the rest. Moving either
    // row in the template changes where its group begins.
    expectControls(t,
                   {
                       {-1, kStatic, "FORMULA_TEXT", 0, 0, 0, 0, 0},
                       {100, kEdit, "", -1, -1, 301, 45, multi},
                       {138, kStatic, "Editor &Mode", 126, 46, 51, 8, SS_CENTER},
                       {134, kOption, "Formula|formula|0x00c0c0c0", 105, 57, 31, 24, 0},
                       {135, kOption, "Range|range|0x00c0c0c0", 136, 57, 31, 24, 0},
                       {136, kOption, "Set|set|0x00c0c0c0", 167, 57, 31, 24, 0},
                       {-1, kStatic, "Data &Items", 26, 46, 51, 8, SS_CENTER},
                       {106, kList, "", 9, 57, 81, 85, LBS_SORT | LBS_NOTIFY},
                       {137, kStatic, "Form&ulas", 126, 46, 51, 8, SS_CENTER},
                       {114, kList, "", 106, 57, 89, 85, LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
                       {-1, kStatic, "&Functions", 223, 46, 51, 8, SS_CENTER},
                       {107, kList, "", 208, 57, 79, 85, LBS_SORT | LBS_NOTIFY},
                       {-1, kGroup, "Edit", 9, 138, 60, 75, 0},
                       {103, kButton, "Cu&t", 25, 147, 26, 14, 0},
                       {102, kButton, "&Copy", 25, 163, 26, 14, 0},
                       {104, kButton, "&Paste", 25, 179, 26, 14, 0},
                       {131, kButton, "C&lear", 25, 195, 26, 14, 0},
                       {117, kButton, "&Select Formula", 106, 145, 90, 14, 0},
                       {118, kButton, "S&how Formula Text...", 106, 161, 90, 14, 0},
                       {132, kButton, "&Apply changes", 106, 177, 90, 14, 0},
                       {133, kButton, "Data Item &Values Dialog...", 106, 177, 90, 14, 0},
                       {115, kStatic, "For&mula Name", 104, 193, 93, 10, SS_CENTER},
                       {101, kEdit, "", 80, 205, 139, 12, ES_AUTOHSCROLL},
                       {1, kButton, "OK", 9, 225, 42, 14, BS_DEFPUSHBUTTON},
                       {2, kButton, "Cancel", 57, 225, 42, 14, 0},
                       {116, kButton, "&Delete", 105, 225, 42, 14, 0},
                       {105, kButton, "(...)", 153, 225, 42, 14, 0},
                       {113, kGroup, "Operators", 232, 138, 51, 38, 0},
                       {108, kButton, "+", 242, 151, 14, 11, 0},
                       {109, kButton, "-", 258, 151, 14, 11, 0},
                       {110, kButton, "*", 242, 163, 14, 11, 0},
                       {111, kButton, "/", 258, 163, 14, 11, 0},
                       {112, kButton, "||", 250, 174, 14, 11, 0},
                       {119, kGroup, "Numeric Pad", 226, 188, 62, 60, 0},
                       {127, kButton, "7", 235, 200, 14, 11, 0},
                       {128, kButton, "8", 250, 200, 14, 11, 0},
                       {129, kButton, "9", 266, 200, 14, 11, 0},
                       {124, kButton, "4", 235, 211, 14, 11, 0},
                       {125, kButton, "5", 250, 211, 14, 11, 0},
                       {126, kButton, "6", 266, 211, 14, 11, 0},
                       {121, kButton, "1", 235, 223, 14, 11, 0},
                       {122, kButton, "2", 250, 223, 14, 11, 0},
                       {123, kButton, "3", 266, 223, 14, 11, 0},
                       {120, kButton, "0", 242, 234, 14, 11, 0},
                       {130, kButton, ".", 258, 234, 14, 11, 0},
                       {139, kEdit, "", -1, 255, 301, 28, ES_MULTILINE | WS_BORDER},
                   },
                   {100, 101, 106, 107, 114, 103, 102, 104, 131, 117, 118, 132, 133, 1, 2, 116, 105, 134, 135, 136, 108, 127},
                   {101, 103, 108, 127, 134, 135, 136});
}

// Both windows are visible from the template on, unlike the editor and the error dialogs. The edit
// runs from -1 to 181 in a frame 180 wide, so it covers the whole width and its border falls
// outside.
TEST(Templates, FormulaTextAndValues) {
    Template view = readTemplate("EXPTEXTVIEW");
    expectFrame(view, 150, 100, 180, 50, "Formula Text", true);
    expectControls(view, {{100, kEdit, "", -1, -1, 182, 52, ES_MULTILINE | WS_VSCROLL | WS_BORDER}}, {100}, {});
    Template values = readTemplate("LISTVALUES");
    expectFrame(values, 20, 100, 100, 70, "Values", true);
    expectControls(values,
                   {{-1, kStatic, "Values", 0, 0, 0, 0, 0},
                    {100, kList, "", 5, 5, 90, 60, LBS_SORT | LBS_NOTIFY | WS_BORDER | WS_VSCROLL}},
                   {100}, {});
}

// The two dialogs use the same ids and places for the text and the message. The second is taller,
// 135 against 89, and its OK button moves from 71 down to 114 to clear the extra label, which ends
// at 79 + 25 = 104.
TEST(Templates, ErrorDialogs) {
    Template error = readTemplate("DLGERROR");
    expectFrame(error, 58, 22, 202, 89, "Formula Information", false);
    expectControls(error,
                   {{200, kEdit, "", -1, -1, 203, 39, ES_MULTILINE | ES_NOHIDESEL},
                    {201, kStatic, "", 1, 44, 200, 24, SS_CENTER},
                    {202, kButton, "OK", 81, 71, 43, 14, BS_DEFPUSHBUTTON}},
                   {}, {});
    Template load = readTemplate("DLGFERROR");
    expectFrame(load, 58, 22, 202, 135, "Formula Information", false);
    expectControls(load,
                   {{200, kEdit, "", -1, -1, 203, 39, ES_MULTILINE | ES_NOHIDESEL},
                    {201, kStatic, "", 1, 44, 200, 24, SS_CENTER},
                    {202, kButton, "OK", 80, 114, 43, 14, BS_DEFPUSHBUTTON},
                    {-1, kStatic,
                     "The above error occured while loading, please correct the error to continue loading formulas.", 1,
                     79, 200, 25, SS_CENTER}},
                   {}, {});
}

// A bitmap as the layer holds it once loaded.
w16::BitmapPixels pixelsOf(const char* name) {
    HBITMAP bitmap = LoadBitmap(zef::library().instance, name);
    w16::BitmapPixels pixels;
    EXPECT_TRUE(w16::BitmapPixelsOf(bitmap, pixels)) << name;
    // Pairs with the LoadBitmap above, so the caller gets pixels and has no GDI object to free.
    DeleteObject(bitmap);
    return pixels;
}

// The pictures are stacked in one bitmap, 11 rows each, which makes 44 rows.
TEST(Bitmaps, ModeButtonsHoldFourPicturesOnALightGreyGround) {
    struct Case {
        const char* name;
        COLORREF ink;
    } cases[] = {{"FORMULA", RGB(0xD0, 0, 0)}, {"RANGE", RGB(0, 0, 0xD0)}, {"SET", RGB(0, 0x80, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w16::BitmapPixels p = pixelsOf(c.name);
        // The size is asserted before any pixel is indexed, because the sums below assume 40
        // pixels to a row. A failure ends the whole test, so later bitmaps are not looked at.
        ASSERT_EQ(p.width, 40);
        ASSERT_EQ(p.height, 44);
        for (int picture = 0; picture < 4; ++picture) {
            int inked = 0;
            // Leaves out the first and last row of each picture, and the next loop the outer
            // columns: picture 2 starts at row 22 and is counted over rows 23 to 31.
            for (int y = picture * 11 + 1; y < picture * 11 + 10; ++y) {
                for (int x = 1; x < 39; ++x) inked += p.pixels[size_t(y * 40 + x)] == c.ink;
            }
            // the first three pictures show the symbol in its colour, the last one greyed
            EXPECT_EQ(inked > 20, picture < 3) << picture;
            // Samples one ground pixel near the left edge, in the sixth row of the picture: for
            // picture 1 that is row 16, column 3, index 643.
            EXPECT_EQ(p.pixels[size_t((picture * 11 + 5) * 40 + 3)], RGB(0xC0, 0xC0, 0xC0)) << picture;
        }
    }
}

// The marks are 14 by 10, so 140 pixels in all.
TEST(Bitmaps, ListMarksAreWhiteLettersOnColouredSquares) {
    struct Case {
        const char* name;
        COLORREF square;
    } cases[] = {{"FORMULAL", RGB(0xD0, 0, 0)}, {"RANGEL", RGB(0, 0, 0xD0)}, {"SETL", RGB(0, 0x80, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w16::BitmapPixels p = pixelsOf(c.name);
        ASSERT_EQ(p.width, 14);
        ASSERT_EQ(p.height, 10);
        int white = 0;
        int square = 0;
        for (COLORREF pixel : p.pixels) {
            white += pixel == RGB(0xFF, 0xFF, 0xFF);
            square += pixel == c.square;
        }
        // The two colours differ, so no pixel counts twice, and a sum of 140 proves that there is
        // no third colour.
        EXPECT_EQ(white + square, 140);
        EXPECT_GT(white, 15);
        // The corner must belong to the square, which rules out a mark with the two colours
        // exchanged.
        EXPECT_EQ(p.pixels[0], c.square);
    }
}

}  // namespace
