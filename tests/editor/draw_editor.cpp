// draw_editor.cpp - draws the Formula Editor as a user sees it into a PNG file (the
// picture of the README): a container of orders with the modes offered, a set being
// written in the Set editor, and the "Values" window open on a data item, a value picked.
//
//   draw_editor docs/formula-editor.png
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "item_record.h"
#include "scripted_display.h"
#include "screen_png.h"
#include "zef21.h"

namespace {

int16_t value(EC, HEXP, int16_t, void*, const char*) { return 1; }

int16_t listValues(EC, const char*, HWND list, int16_t, int16_t*) {
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const char* v : {"Berlin", "Lisbon", "Madrid", "Oslo", "Paris"}) {
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(v));
    }
    return 1;
}

EC ordersContainer() {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, ZEF_FLAG_RANGES);
    ZEFPROC entry = reinterpret_cast<ZEFPROC>(&value);
    for (const char* name : {"Qty", "Price", "Discount"}) test_support::addDataItem(ec, name, DT_NUMBER, entry);
    test_support::addDataItem(ec, "City", DT_STRING, entry);
    test_support::addDataItem(ec, "Ordered", DT_DATETIME, entry);
    FUNDEFINEFUNCTIONS(ec);
    const char* const formulas[][2] = {
        {"Amount", "Qty * Price"},
        {"Net", "Amount() * (1 - Discount / 100)"},
        {"LargeOrders", "1000 AND 100000"},
        {"Capitals", "'Berlin', 'Lisbon', 'Paris'"},
    };
    for (const auto& f : formulas) {
        ZEFERROR error{};
        int16_t type = 0;
        ZEFPARSESTRING(ec, f[1], f[0], &error, &type);
    }
    ZEFSETLISTVALUESCALLBACK(ec, &listValues);
    return ec;
}

// The screen rectangle that holds every visible top-level window, with a small margin.
RECT shownWindows(const w16::Screen& screen) {
    RECT area{INT16_MAX, INT16_MAX, 0, 0};
    for (const w16::WindowView& view : screen.windows) {
        if (view.parent != 0 || !view.visible) continue;
        area.left = std::min(area.left, view.rect.left);
        area.top = std::min(area.top, view.rect.top);
        area.right = std::max(area.right, view.rect.right);
        area.bottom = std::max(area.bottom, view.rect.bottom);
    }
    InflateRect(&area, 8, 8);
    area.left = std::max<int16_t>(area.left, 0);
    area.top = std::max<int16_t>(area.top, 0);
    return area;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_editor FILE.png\n");
        return 2;
    }
    EC ec = ordersContainer();
    bool written = false;
    std::string error;
    {
        test_support::ScriptedDisplay screen;
        screen.doubleClickEntry(test_support::Control("Set Editor - [ New Set ]", 106), "City")
            .clickEntry(test_support::Control("City - Values", 100), "Paris")
            .idle()
            .then([&] {
                w16::Screen snapshot = test_support::Snapshot();
                RECT area = shownWindows(snapshot);
                written = w16::picture::DrawScreenToPng(snapshot, argv[1], &area, &error);
            });
        ZEFBUILDEXPRESSIONOFTYPE(0, ec, 0, 0, 1, "City");
    }
    ZEFDESTROYEC(ec);
    if (!written) std::fprintf(stderr, "draw_editor: %s\n", error.c_str());
    return written ? 0 : 1;
}
