// Statics: alignment, word wrap, the '&' mnemonic, new texts, greying, the dialog code.
#include "gallery_fixture.h"

namespace controls_test {
namespace {

// The static child of the active dialog with that text.
HWND staticWithText(const std::string& text) {
    // Compares whole window texts and not classes, so the '&' belongs in the argument and the
    // first child with that text wins. Callers check for 0, the answer when none has it.
    for (HWND c = GetWindow(GetActiveWindow(), GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
        char buffer[128] = {};
        GetWindowText(c, buffer, sizeof buffer);
        if (buffer == text) return c;
    }
    return 0;
}

// Keeps the order of the display list; the tests rely on one operation for each line of text
// drawn.
std::vector<w16::DrawOp> textsOf(HWND hwnd) {
    std::vector<w16::DrawOp> out;
    for (const w16::DrawOp& op : drawingOf(hwnd)) {
        if (op.kind == w16::DrawKind::Text) out.push_back(op);
    }
    return out;
}

using Statics = Gallery;

TEST_F(Statics, AlignWrapAndMarkTheMnemonic) {
    display.check([] {
        HWND name = staticWithText("&Name:");
        ASSERT_NE(name, 0);
        EXPECT_EQ(SendMessage(name, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
        std::vector<w16::DrawOp> texts = textsOf(name);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "Name:") << "the '&' is not shown";
        w16::WindowView view = *test_support::ViewOf(name);
        // Drawing positions count from the window's own corner, so left-aligned text starts at the
        // client area's offset within the window.
        EXPECT_EQ(texts[0].x, view.client.left - view.rect.left) << "left aligned";
        bool underline = false;   // a one-pixel line under the N
        for (const w16::DrawOp& op : view.displayList) {
            // offsets[1] is where the second character starts, so the line has to span exactly the
            // N.
            underline |= op.kind == w16::DrawKind::Fill && op.rect.bottom - op.rect.top == 1 &&
                         op.rect.left == texts[0].x && op.rect.right == texts[0].x + texts[0].offsets[1];
        }
        EXPECT_TRUE(underline);

        HWND right = staticWithText("Right-aligned");
        ASSERT_NE(right, 0);
        w16::WindowView rightView = *test_support::ViewOf(right);
        std::vector<w16::DrawOp> rightTexts = textsOf(right);
        ASSERT_EQ(rightTexts.size(), 1u);
        // offsets.back() is the width of the whole text.
        EXPECT_EQ(rightTexts[0].x + rightTexts[0].offsets.back(), rightView.client.right - rightView.rect.left);

        HWND centred = staticWithText("A centred static");
        ASSERT_NE(centred, 0);
        w16::WindowView centredView = *test_support::ViewOf(centred);
        std::vector<w16::DrawOp> centredTexts = textsOf(centred);
        ASSERT_EQ(centredTexts.size(), 1u);
        int left = centredTexts[0].x - (centredView.client.left - centredView.rect.left);
        int rest = (centredView.client.right - centredView.client.left) - left - centredTexts[0].offsets.back();
        // An odd spare pixel cannot be split: 101 pixels with 50 of text leave 25 and 26.
        EXPECT_LE(std::abs(left - rest), 1);

        HWND wrapped = staticWithText("A left static whose text wraps onto a second line.");
        ASSERT_NE(wrapped, 0);
        std::vector<w16::DrawOp> lines = textsOf(wrapped);
        ASSERT_GE(lines.size(), 2u);
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) EXPECT_GT(lines[i].y, lines[i - 1].y);
            // The space at a line break may be drawn with its line. It is removed and one space is
            // put between lines, so the comparison holds wherever the breaks fall.
            std::string line = lines[i].text;
            while (!line.empty() && line.back() == ' ') line.pop_back();
            joined += (i > 0 ? " " : "") + line;
        }
        EXPECT_EQ(joined, "A left static whose text wraps onto a second line.");

        // SS_NOPREFIX shows the '&'
        HWND plain = CreateWindow("STATIC", "A&B", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 60, 16,
                                  GetActiveWindow(), 0, 0, nullptr);
        // Paints now; without it the display list could still lack the text when it is read.
        UpdateWindow(plain);
        ASSERT_EQ(textsOf(plain).size(), 1u);
        EXPECT_EQ(textsOf(plain)[0].text, "A&B");
        DestroyWindow(plain);

        // a new text is drawn; a disabled static is grey
        SetWindowText(name, "N&ew:");
        EnableWindow(name, FALSE);
        UpdateWindow(name);
        // The handle found earlier still serves, although "&Name:" is no longer the window's text.
        // A single text operation shows that the repaint replaced the old drawing.
        std::vector<w16::DrawOp> after = textsOf(name);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].text, "New:");
        EXPECT_EQ(after[0].colour, RGB(128, 128, 128));
    });
    run();
}

}  // namespace
}  // namespace controls_test
