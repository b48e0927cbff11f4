// frame.cpp - the non-client area that the layer draws for a window: border or dialog
// frame, caption with its close box, vertical scroll bar with arrows and thumb; where each
// lies, what a point in it hits, and the frame's drawing operations.
#include <algorithm>

#include "platform/windows/fonts.h"
#include "platform/windows/layer.h"

namespace w16::layer {
namespace {

// Turns a window's style bits and rect into the rectangles of its frame parts, and those into
// drawing operations and hit codes. FrameThickness feeds FrameInsetsFor, which fixes the client
// rectangle; the scroll bar and its thumb are placed from that, the close box from the insets.
// RebuildFrame and HitTest use the same geometry functions, so what is drawn and what a point hits
// agree. These rectangles are in window coordinates, with 0,0 at the window's top left corner;
// ScreenOrigin ties them to the screen.
constexpr int16_t kCloseBox = 15;

DrawOp fill(RECT r, COLORREF colour, RECT clip) {
    DrawOp op;
    op.kind = DrawKind::Fill;
    op.rect = r;
    op.clip = clip;
    op.colour = colour;
    return op;
}

DrawOp frame(RECT r, COLORREF colour, RECT clip) {
    DrawOp op = fill(r, colour, clip);
    op.kind = DrawKind::Frame;
    return op;
}

DrawOp centredText(const std::string& text, uint16_t face, RECT box, COLORREF colour, RECT clip) {
    DrawOp op;
    op.kind = DrawKind::Text;
    op.text = text;
    op.font = face;
    op.colour = colour;
    TextOffsets(face, text, op.offsets);
    // The last offset is the whole text width, present even for empty text. In a box from 0 to
    // 100, text 40 wide starts at 30; text 140 wide starts at -20 and loses both ends to the clip
    // below.
    op.x = int16_t(box.left + (box.right - box.left - op.offsets.back()) / 2);
    op.y = int16_t(box.top + (box.bottom - box.top - CellHeight(face)) / 2);
    op.clip = clip;
    IntersectRect(&op.clip, &clip, &box);
    return op;
}

// A small arrow head pointing up or down, centred in box, as rows of fills.
void arrow(std::vector<DrawOp>& ops, RECT box, bool up, RECT clip) {
    int16_t cx = int16_t((box.left + box.right) / 2), cy = int16_t((box.top + box.bottom) / 2);
    for (int16_t row = 0; row < 4; ++row) {
        // Row 0 is the tip, one pixel wide, and row 3 the base, seven wide. Pointing up, the rows
        // run down from cy - 2; pointing down, they run up from cy + 1.
        int16_t y = int16_t(up ? cy - 2 + row : cy + 1 - row);
        ops.push_back(fill(RECT{int16_t(cx - row), y, int16_t(cx + row + 1), int16_t(y + 1)}, kBlack, clip));
    }
}

void drawScrollBar(const Window& w, std::vector<DrawOp>& ops, RECT clip) {
    RECT bar = VerticalScrollBar(w);
    if (bar.right <= bar.left) return;
    ops.push_back(fill(bar, 0xE0E0E0, clip));
    ops.push_back(frame(bar, kBlack, clip));
    RECT up{bar.left, bar.top, bar.right, int16_t(bar.top + kScrollWidth)};
    RECT down{bar.left, int16_t(bar.bottom - kScrollWidth), bar.right, bar.bottom};
    for (RECT box : {up, down}) {
        ops.push_back(fill(box, kFace, clip));
        ops.push_back(frame(box, kBlack, clip));
    }
    arrow(ops, up, true, clip);
    arrow(ops, down, false, clip);
    // The thumb is empty when there is no range to scroll or no room for it; the bar and its
    // arrows are still drawn.
    RECT thumb = ScrollThumb(w);
    if (thumb.bottom > thumb.top) {
        ops.push_back(fill(thumb, kFace, clip));
        ops.push_back(frame(thumb, kBlack, clip));
    }
}

void drawCaption(const Window& w, std::vector<DrawOp>& ops, RECT clip) {
    // The left inset is the bare frame thickness, since a caption enlarges the top inset alone.
    int16_t t = FrameInsets(w).left;
    int16_t width = int16_t(w.rect.right - w.rect.left);
    RECT band{t, t, int16_t(width - t), int16_t(t + kCaption - 1)};
    // Activate marks the frames of both windows dirty because this colour choice depends on the
    // active window.
    bool active = Focus().active == w.hwnd;
    ops.push_back(fill(band, active ? kActiveCaption : kWhite, clip));
    ops.push_back(fill(RECT{band.left, int16_t(band.bottom - 1), band.right, band.bottom}, kBlack, clip));
    RECT textBox = band;
    textBox.bottom = int16_t(textBox.bottom - 1);
    RECT close = CloseBox(w);
    if (close.right > close.left) {
        // The title is centred in what the close box leaves free, so the two never overlap.
        textBox.right = close.left;
        ops.push_back(fill(close, kFace, clip));
        ops.push_back(frame(close, kBlack, clip));
        ops.push_back(centredText("\xD7", SystemFace(), close, kBlack, clip));
    }
    ops.push_back(centredText(w.text, SystemFace(), textBox, active ? kWhite : kBlack, clip));
}

}  // namespace

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a plain border or
// dialog frame has no caption.
bool HasCaption(uint32_t style) { return (style & WS_CAPTION) == WS_CAPTION; }

int16_t FrameThickness(uint32_t style) {
    if (style & WS_THICKFRAME) return kThickFrame;
    // A captioned window has both bits and falls through to the thin border; WS_DLGFRAME counts
    // here only without WS_BORDER.
    if ((style & (WS_DLGFRAME | WS_BORDER)) == WS_DLGFRAME) return kDialogFrame;
    if (style & WS_BORDER) return kBorder;
    return 0;
}

Insets FrameInsetsFor(uint32_t style, bool dialogFrame) {
    int16_t t = dialogFrame ? kDialogFrame : FrameThickness(style);
    Insets in{t, t, t, t};
    if (HasCaption(style)) in.top = int16_t(in.top + kCaption - 1);
    return in;
}

Insets FrameInsets(const Window& w) { return FrameInsetsFor(w.style, w.dialogFrame); }

// The inverse of ClientInWindow for a window large enough for its frame: a change to the insets or
// scroll bar space in one must be matched in the other.
RECT WindowForClient(uint32_t style, bool dialogFrame, RECT client) {
    Insets in = FrameInsetsFor(style, dialogFrame);
    RECT r{int16_t(client.left - in.left), int16_t(client.top - in.top), int16_t(client.right + in.right),
           int16_t(client.bottom + in.bottom)};
    if (style & WS_VSCROLL) r.right = int16_t(r.right + kScrollWidth);
    if (style & WS_HSCROLL) r.bottom = int16_t(r.bottom + kScrollWidth);
    return r;
}

RECT ClientInWindow(const Window& w) {
    Insets in = FrameInsets(w);
    int16_t width = int16_t(w.rect.right - w.rect.left), height = int16_t(w.rect.bottom - w.rect.top);
    RECT c{in.left, in.top, int16_t(width - in.right), int16_t(height - in.bottom)};
    if (w.style & WS_VSCROLL) c.right = int16_t(c.right - kScrollWidth);
    if (w.style & WS_HSCROLL) c.bottom = int16_t(c.bottom - kScrollWidth);
    // A window smaller than its frame gets an empty client area, not an inverted one.
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    return c;
}

// A child's rect is relative to its parent's client area, so this and ClientOrigin call each other
// up the parent chain until a top-level window, whose rect is already in screen coordinates. A
// parent that is not found counts as origin 0,0.
POINT ScreenOrigin(const Window& w) {
    if (w.parent == 0) return POINT{w.rect.left, w.rect.top};
    Window* p = Find(w.parent);
    POINT o = p != nullptr ? ClientOrigin(*p) : POINT{0, 0};
    return POINT{int16_t(o.x + w.rect.left), int16_t(o.y + w.rect.top)};
}

POINT ClientOrigin(const Window& w) {
    POINT o = ScreenOrigin(w);
    RECT c = ClientInWindow(w);
    return POINT{int16_t(o.x + c.left), int16_t(o.y + c.top)};
}

RECT ScreenRect(const Window& w) {
    POINT o = ScreenOrigin(w);
    return RECT{o.x, o.y, int16_t(o.x + w.rect.right - w.rect.left), int16_t(o.y + w.rect.bottom - w.rect.top)};
}

RECT VerticalScrollBar(const Window& w) {
    if (!(w.style & WS_VSCROLL)) return RECT{};
    RECT c = ClientInWindow(w);
    return RECT{c.right, c.top, int16_t(c.right + kScrollWidth), c.bottom};
}

RECT ScrollThumb(const Window& w) {
    RECT bar = VerticalScrollBar(w);
    // The travel of the thumb's top edge: the bar less two arrow boxes and the thumb's own height.
    // With a range of 0 to 100 and a track of 200, position 25 puts the thumb 50 pixels below the
    // up arrow.
    int16_t track = int16_t(bar.bottom - bar.top - 3 * kScrollWidth);
    if (bar.right <= bar.left || w.scrollMax <= w.scrollMin || track <= 0) return RECT{};
    int32_t pos = std::clamp<int32_t>(w.scrollPos, w.scrollMin, w.scrollMax) - w.scrollMin;
    int16_t top = int16_t(bar.top + kScrollWidth + pos * track / (w.scrollMax - w.scrollMin));
    return RECT{bar.left, top, bar.right, int16_t(top + kScrollWidth)};
}

// The position whose thumb would start at y (window coordinates).
int16_t ScrollPositionAt(const Window& w, int16_t y) {
    RECT bar = VerticalScrollBar(w);
    int16_t track = int16_t(bar.bottom - bar.top - 3 * kScrollWidth);
    if (track <= 0 || w.scrollMax <= w.scrollMin) return w.scrollMin;
    int32_t offset = std::clamp<int32_t>(y - bar.top - kScrollWidth, 0, track);
    // Adding half the track rounds to the nearest position: with a range of 0 to 10 and a track of
    // 100, offset 24 gives 2 and offset 26 gives 3.
    return int16_t(w.scrollMin + (offset * (w.scrollMax - w.scrollMin) + track / 2) / track);
}

RECT CloseBox(const Window& w) {
    if (w.parent != 0 || !HasCaption(w.style) || !(w.style & WS_SYSMENU)) return RECT{};
    Insets in = FrameInsets(w);
    int16_t t = int16_t(in.left);
    // The box sits two pixels inside the frame: in a window 200 wide with a frame of 1, it spans
    // 182 to 197.
    int16_t right = int16_t(w.rect.right - w.rect.left - t - 2);
    return RECT{int16_t(right - kCloseBox), int16_t(t + 2), right, int16_t(t + 2 + kCloseBox)};
}

int16_t HitTest(const Window& w, POINT screen) {
    POINT o = ScreenOrigin(w);
    POINT p{int16_t(screen.x - o.x), int16_t(screen.y - o.y)};
    RECT whole{0, 0, int16_t(w.rect.right - w.rect.left), int16_t(w.rect.bottom - w.rect.top)};
    if (!PtInRect(&whole, p)) return HTNOWHERE;
    RECT client = ClientInWindow(w);
    if (PtInRect(&client, p)) return HTCLIENT;
    // Tested before the caption, because the close box lies within the caption's band and would
    // otherwise report HTCAPTION.
    RECT close = CloseBox(w);
    if (PtInRect(&close, p)) return HTCLOSE;
    RECT bar = VerticalScrollBar(w);
    if (PtInRect(&bar, p)) return HTVSCROLL;
    if (HasCaption(w.style) && p.y < FrameInsets(w).top && p.y >= FrameInsets(w).left) return HTCAPTION;
    if ((w.style & WS_HSCROLL) && p.y >= client.bottom) return HTHSCROLL;
    return HTBORDER;
}

void RebuildFrame(Window& w) {
    w.frameOps.clear();
    w.frameDirty = false;
    int16_t width = int16_t(w.rect.right - w.rect.left), height = int16_t(w.rect.bottom - w.rect.top);
    RECT whole{0, 0, width, height};
    int16_t t = FrameInsets(w).left;
    if (t > 0) w.frameOps.push_back(frame(whole, kBlack, whole));
    // Nested rings inside the black outline, the innermost in shadow: a thickness of 4 gives
    // black, face, face, shadow, and a thickness of 1 the outline alone.
    for (int16_t i = 1; i < t; ++i) {
        RECT band{i, i, int16_t(width - i), int16_t(height - i)};
        w.frameOps.push_back(frame(band, i == t - 1 ? kShadow : kFace, whole));
    }
    if (HasCaption(w.style)) drawCaption(w, w.frameOps, whole);
    drawScrollBar(w, w.frameOps, whole);
    if (w.style & WS_HSCROLL) {
        RECT c = ClientInWindow(w);
        RECT bar{c.left, c.bottom, c.right, int16_t(c.bottom + kScrollWidth)};
        w.frameOps.push_back(fill(bar, 0xE0E0E0, whole));
        w.frameOps.push_back(frame(bar, kBlack, whole));
    }
}

}  // namespace w16::layer
