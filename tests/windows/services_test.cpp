// The clipboard, help requests without a display, and module handles.
#include "layer_fixture.h"

#include <cstring>

namespace {

using namespace layer_test;

// Calls the clipboard, help and module functions directly, without creating a window. The
// clipboard test follows one memory block from allocation through SetClipboardData to its release,
// and compares the count of global blocks before and after. The other tests check return values
// for hits, misses and a short buffer.
class Services : public LayerTest {};

TEST_F(Services, TheClipboardHoldsOneTextBlockThatItFrees) {
    uint32_t blocks = w16::GlobalBlockCount();
    EXPECT_EQ(SetClipboardData(CF_TEXT, 1), 0) << "not open";
    ASSERT_TRUE(OpenClipboard(0));
    EXPECT_FALSE(OpenClipboard(0)) << "open once";
    EmptyClipboard();
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(text), "hello", 6);
    GlobalUnlock(text);
    // Success hands the block over to the clipboard, so the test never frees text itself;
    // EmptyClipboard does.
    EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
    EXPECT_EQ(SetClipboardData(2, text), 0) << "CF_TEXT only";
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0) << "closed";
    OpenClipboard(0);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), "hello");
    GlobalUnlock(text);
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(w16::GlobalBlockCount(), blocks) << "emptying freed the block";
}

TEST_F(Services, HelpWithoutADisplayIsNothing) {
    EXPECT_EQ(WinHelp(0, "ARGUS21.HLP", HELP_CONTEXT, 400), 0);
    EXPECT_EQ(WinHelp(0, nullptr, HELP_QUIT, 0), 0);
}

TEST_F(Services, TheHostProgramsModuleHasItsRealPath) {
    HINSTANCE host = GetModuleHandle(nullptr);
    EXPECT_NE(host, 0);
    EXPECT_EQ(GetModuleHandle(nullptr), host);
    char path[512];
    int16_t n = GetModuleFileName(host, path, sizeof path);
    ASSERT_GT(n, 0);
    EXPECT_EQ(path[0], '/');
    // Holds as long as the test program's file name contains windows_tests.
    EXPECT_NE(std::strstr(path, "windows_tests"), nullptr);
    EXPECT_NE(GetModuleHandle("WINDOWS_TESTS"), 0) << "by name, without regard to case";
    char small[4];
    // Room for three characters and the terminating zero, which the result does not count.
    EXPECT_EQ(GetModuleFileName(host, small, sizeof small), 3);
    EXPECT_EQ(GetModuleHandle("NoSuchModule"), 0);
}

}  // namespace
