// The resource compiler's output: dialog templates in the platform's layout and bitmaps
// as device-independent bitmaps, read back as the layer reads them.
#include "dialog_fixture.h"
#include "platform/windows/dialog_template.h"

namespace {

using namespace layer_test;

// Finds resources in the test module by type and name and checks their bytes against expected
// values. The helper returns a pointer to the resource's bytes and puts their length in size, and
// the two belong together. Dialogs go on through ReadDialogTemplate and are compared field by
// field, while the bitmap is read at fixed byte offsets.
const uint8_t* resource(uint16_t type, const char* name, uint32_t& size) {
    return static_cast<const uint8_t*>(w16::FindNamedResource(testModule(), type, name, &size));
}

TEST(ResourceCompiler, DialogTemplatesKeepEveryFieldInTemplateOrder) {
    uint32_t size;
    const uint8_t* bytes = resource(RT_DIALOG, "testdlg", size);
    ASSERT_NE(bytes, nullptr);
    w16::layer::DialogTemplate t;
    ASSERT_TRUE(w16::layer::ReadDialogTemplate(bytes, size, t));
    EXPECT_EQ(t.style, uint32_t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT)) << "FONT adds DS_SETFONT";
    EXPECT_EQ(t.x, 10);
    EXPECT_EQ(t.cy, 120);
    EXPECT_EQ(t.caption, "Test Dialog");
    EXPECT_EQ(t.className, "");
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.face, "MS SANS SERIF");
    ASSERT_EQ(t.items.size(), 10u);
    EXPECT_EQ(t.items[0].id, 0xFFFF) << "-1 for none";
    EXPECT_EQ(t.items[0].text, "&Name");
    EXPECT_EQ(t.items[0].style, uint32_t(WS_CHILD | WS_VISIBLE | SS_LEFT)) << "no implicit tab stop or group";
    EXPECT_EQ(t.items[4].style, uint32_t(WS_CHILD | BS_AUTORADIOBUTTON)) << "NOT WS_VISIBLE";
    EXPECT_EQ(t.items[5].style, uint32_t(WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_GROUP | WS_TABSTOP));
    EXPECT_EQ(t.items[1].className, "TestEdit");
    EXPECT_EQ(t.items[1].cx, 100);
    ASSERT_TRUE(w16::layer::ReadDialogTemplate(resource(RT_DIALOG, "SMALL", size), size, t));
    EXPECT_EQ(t.className, "TestDialogClass");
    // t still held DS_SETFONT from the first dialog, so this also shows that a read replaces the
    // style.
    EXPECT_EQ(t.style & DS_SETFONT, 0u);
    EXPECT_FALSE(w16::layer::ReadDialogTemplate(resource(RT_DIALOG, "SMALL", size), size - 1, t)) << "cut short";
}

TEST(ResourceCompiler, BitmapsAreDibsOfEightBitsBottomUp) {
    uint32_t size;
    const uint8_t* b = resource(RT_BITMAP, "PICTURE", size);
    ASSERT_NE(b, nullptr);
    // Little-endian: the bytes 40, 0, 0, 0 give 40. The top byte is widened before the shift,
    // since a value of 128 or more shifted by 24 would not fit an int.
    auto u32 = [&](size_t at) { return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24); };
    EXPECT_EQ(u32(0), 40u);
    EXPECT_EQ(u32(4), 3u);
    EXPECT_EQ(u32(8), 2u);
    EXPECT_EQ(b[14], 8);
    // 40 + 1024 + 8 is 1072: each row of three pixels takes four bytes. The later reads rely on
    // this length, hence ASSERT.
    ASSERT_EQ(size, 40u + 256 * 4 + 2 * 4) << "rows padded to 4 bytes";
    EXPECT_EQ(b[40 + 4 + 2], 0xFF) << "colour 1 is red (blue, green, red)";
    const uint8_t* rows = b + 40 + 256 * 4;
    EXPECT_EQ((std::vector<int>{rows[0], rows[1], rows[2]}), (std::vector<int>{0, 1, 1})) << "the bottom row first";
    EXPECT_EQ((std::vector<int>{rows[4], rows[5], rows[6]}), (std::vector<int>{1, 0, 0}));
}

}  // namespace
