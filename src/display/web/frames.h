// frames.h - the screen as the pages receive it.
//
// On the layer's thread the display hands every snapshot to the Frames; each visible
// window whose paint serial moved is encoded once, as JSON. A page is sent, in each frame,
// only what changed since its last frame: the windows it has not seen in their present
// state, the handles of windows that went, the z-order when it moved, the font faces and
// bitmaps it has not had yet, and the help topic when it changed. A page that connects has
// seen nothing, so its first frame is the whole screen: a reloaded page shows the present
// state at once.
//
// Frame (one JSON object; every member optional):
//   screen  [width, height]
//   order   [hwnd, ...]              visible windows, bottom to top, parents before children
//   windows [window, ...]            windows new or changed
//   gone    [hwnd, ...]
//   fonts   {"index": {size, bold, italic, underline, ascent, descent}}
//   bitmaps [{id, width, height, rgba (base64)}]
//   help    topic object, or null when the help closed
// Window: h hwnd, p parent, o owner, id, cls class, base standard class, text, style, r and
// c the window and client rectangles (screen pixels, [left, top, right, bottom]), en
// enabled, reach input may reach it, focus, active, modal, sel [start, end], check, list
// {count, top, current, entries [[index, text, selected, [rect]]]}, caret [rect] or
// absent, scroll [min, max, pos] with WS_VSCROLL, ops the display list (see page/draw.js).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "display/web/layer_link.h"

namespace w16web {

// What one page has been sent so far.
struct PageView {
    bool screenSent = false;
    std::map<HWND, uint64_t> windows;  // hwnd -> paint serial sent
    std::vector<HWND> order;
    std::set<uint16_t> fonts;
    std::map<uint16_t, uint64_t> bitmaps;  // id -> pixel serial sent
    uint64_t helpVersion = 0;
};

class Frames {
public:
    // Layer's thread.
    void update(const w16::Screen& screen, LayerLink& layer);
    // A help topic as JSON, or "null" when the help closed.
    void setHelp(std::string topicJson);

    // The frame that brings a page up to date, and records it as sent; empty when the page
    // has seen everything.
    std::string frameFor(PageView& page) const;

private:
    struct Encoded {
        uint64_t serial = 0;
        std::string json;
    };
    struct EncodedBitmap {
        uint64_t serial = 0;
        std::string json;
    };
    void noteResources(const w16::WindowView& view, LayerLink& layer);

    int16_t width_ = 0, height_ = 0;
    std::map<HWND, Encoded> windows_;
    std::vector<HWND> order_;
    std::map<uint16_t, std::string> fonts_;
    std::map<uint16_t, EncodedBitmap> bitmaps_;
    std::string help_ = "null";
    uint64_t helpVersion_ = 0;
};

// One window as the page reads it (see above).
std::string EncodeWindow(const w16::WindowView& view);

}  // namespace w16web
