// The display lists of the control gallery, in the states a user brings it to (focus moved,
// entries chosen, the combo box dropped, a button held down, controls disabled, a message
// box over it, drawing outside a paint, everything painted again), written out field by
// field and compared with the lists
// recorded in gallery_display_lists.txt. Any change to what the layer or a control
// paints shows here as the first line that differs; the lists drawn now are written to
// gallery_display_lists.actual.txt in the working directory for a closer look.
#include "gallery_fixture.h"

#include <fstream>
#include <sstream>

namespace controls_test {
namespace {

using gallery::kChoice;
using gallery::kFormulas;
using gallery::kItems;
using gallery::kName;
using gallery::kSpan;
using gallery::kSums;
using gallery::kText;

void writeRect(std::ostream& out, const RECT& r) {
    out << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
}

// A bitmap is named by the pixels it shows (handles depend on what ran before).
void writePixels(std::ostream& out, uint16_t bitmap) {
    w16::BitmapPixels pixels;
    if (!w16::BitmapPixelsOf(bitmap, pixels)) {
        out << "none";
        return;
    }
    uint64_t hash = 14695981039346656037ull;
    for (COLORREF p : pixels.pixels) hash = (hash ^ p) * 1099511628211ull;
    out << pixels.width << 'x' << pixels.height << ':' << std::hex << hash << std::dec;
}

void writeOp(std::ostream& out, const w16::DrawOp& op) {
    out << "  " << int(op.kind) << " rect=";
    writeRect(out, op.rect);
    out << " clip=";
    writeRect(out, op.clip);
    out << std::hex << " colour=" << op.colour << " background=" << op.background << std::dec
        << " opaque=" << op.opaque << " at=" << op.x << ',' << op.y << " font=" << op.font << " text=\"" << op.text
        << "\" offsets=";
    for (int16_t offset : op.offsets) out << offset << ' ';
    out << "bitmap=";
    if (op.kind == w16::DrawKind::Bitmap) writePixels(out, op.bitmap);
    out << " source=" << op.sourceX << ',' << op.sourceY << '\n';
}

void writeScreen(std::ostream& out, const std::string& state) {
    out << "== " << state << '\n';
    for (const w16::WindowView& view : test_support::Snapshot().windows) {
        if (!view.visible) continue;
        out << view.className << " id=" << int16_t(view.id) << " rect=";
        writeRect(out, view.rect);
        out << " text=\"" << view.text << "\"\n";
        for (const w16::DrawOp& op : view.displayList) writeOp(out, op);
    }
}

std::vector<std::string> linesOf(std::istream& in) {
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

using DisplayLists = Gallery;

TEST_F(DisplayLists, AreThoseRecorded) {
    std::ostringstream drawn;
    auto record = [&drawn](std::string state) { return [&drawn, state] { writeScreen(drawn, state); }; };
    display.check(record("opened"))
        .click(Control(kText))
        .press(VK_END, MK_CONTROL)
        .type(" more")
        .check(record("multi-line edit typed into and scrolled"))
        .clickEntry(Control(kItems), "Date")
        .press(VK_DOWN)
        .clickEntry(Control(kFormulas), "Total")
        .check(record("entries chosen"))
        .click(Control(kChoice))
        .check(record("combo box dropped"))
        .click(Control(kChoice))
        .click(Control(kSpan))
        .keyDown(VK_SPACE)
        .check(record("option button held down"))
        .keyUp(VK_SPACE)
        .then([] {
            EnableWindow(item(kSums), FALSE);
            EnableWindow(item(kName), FALSE);
            EnableWindow(item(kItems), FALSE);
        })
        .check(record("controls disabled"))
        .then([] {
            HDC dc = GetDC(item(kText));
            SetBkMode(dc, TRANSPARENT);
            TextOut(dc, 3, 2, "drawn outside a paint", -1);
            RECT line{0, 10, 40, 11};
            FillRect(dc, &line, HBRUSH(GetStockObject(GRAY_BRUSH)));
            ReleaseDC(item(kText), dc);
            RECT part{0, 0, 30, 12};
            InvalidateRect(item(kName), &part, TRUE);
        })
        .check(record("drawn with GetDC, partly painted again"))
        .then([] { InvalidateRect(0, nullptr, TRUE); })
        .check(record("everything painted again"))
        .then([] { MessageBox(GetActiveWindow(), "Keep the changes to the formula?", "Gallery", MB_YESNOCANCEL | MB_ICONEXCLAMATION); })
        .check(record("message box"))
        .answer(IDNO);
    run();

    std::ofstream(std::string("gallery_display_lists.actual.txt")) << drawn.str();
    std::ifstream recordedFile(GALLERY_DISPLAY_LISTS);
    ASSERT_TRUE(recordedFile) << GALLERY_DISPLAY_LISTS;
    std::istringstream drawnText(drawn.str());
    std::vector<std::string> recorded = linesOf(recordedFile), now = linesOf(drawnText);
    for (size_t i = 0; i < std::min(recorded.size(), now.size()); ++i) {
        ASSERT_EQ(now[i], recorded[i]) << "line " << i + 1;
    }
    EXPECT_EQ(now.size(), recorded.size());
}

}  // namespace
}  // namespace controls_test
