// screen.h - what a display reads of the window layer: every window with its identity,
// state and last display list, the layer's font, and the pixels of its bitmaps.
//
// A display (the scripted display of the tests, the web display, the PNG drawing tool)
// shows the screen from a snapshot that it takes on the layer's thread, normally inside
// its idle callback, after the layer has painted. Nothing here sends a message or changes
// a window: taking a snapshot is invisible to window procedures.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace w16 {

// ---------------------------------------------------------------------------------------
// Fonts. The layer has one sans-serif face (Liberation Sans, regular and bold, from Debian's
// fonts-liberation2) that stands in for "MS Sans Serif", "Helv" and the system font. Text
// is measured with the face's advance widths at integer pixel sizes, from a table made at
// build time from the font files; a display draws each character at the position the layer
// computed, with the same font files (FontFile), so that what the layer measured is what
// is seen. Text is single-byte, code page 1252.
// ---------------------------------------------------------------------------------------
struct FontFace {
    uint8_t pixelSize = 0;     // em size in pixels (a CSS font-size in px)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int16_t ascent = 0, descent = 0;               // pixels; ascent + descent = cell height
    int16_t internalLeading = 0, externalLeading = 0;
};
// The face that a display font index names (DrawOp::font); a default face for an unknown
// index.
W16INTERNAL FontFace FontFaceOf(uint16_t fontIndex);
// The bytes of the font file of the regular (bold = false) or bold face.
W16INTERNAL std::span<const uint8_t> FontFile(bool bold);
// The face's family name ("Liberation Sans").
W16INTERNAL const char* FontFaceName();

// ---------------------------------------------------------------------------------------
// Bitmaps: the pixels of a live bitmap (LoadBitmap, a memory DC's bitmap), 0x00bbggrr per
// pixel, rows top to bottom. `serial` changes whenever the pixels do.
// ---------------------------------------------------------------------------------------
struct BitmapPixels {
    int16_t width = 0, height = 0;
    uint64_t serial = 0;
    std::vector<COLORREF> pixels;  // width * height
};
// False when no live bitmap has that id.
W16INTERNAL bool BitmapPixelsOf(uint16_t bitmapId, BitmapPixels& out);

// ---------------------------------------------------------------------------------------
// Display lists. Every paint of a window (its own WM_PAINT, a standard control's paint,
// WM_DRAWITEM drawing of an owner-drawn entry, GetDC drawing) is recorded as drawing
// operations; with the frame the layer draws (border, caption, scroll bar, the dimming of
// a disabled window is the display's own) they are what the window shows. Coordinates are
// pixels relative to the top-left corner of the window rectangle (not of the client area);
// every operation is clipped to `clip`, in the same coordinates.
// ---------------------------------------------------------------------------------------
enum class DrawKind : uint8_t {
    Fill,        // rect filled with colour
    Frame,       // a one-pixel frame just inside rect, in colour
    Text,        // text with its first character cell's top-left at (x, y)
    Bitmap,      // bitmap pixels (sourceX, sourceY) .. + size copied to rect
    Invert,      // rect inverted
    FocusRect,   // dotted focus frame just inside rect
};
struct DrawOp {
    DrawKind kind = DrawKind::Fill;
    RECT rect{};                 // Fill, Frame, Invert, FocusRect: the rectangle; Bitmap: the destination
    RECT clip{};                 // every kind
    COLORREF colour = 0;         // Fill, Frame: the colour; Text: the text colour
    COLORREF background = 0;     // Text: the background colour when opaque
    bool opaque = false;         // Text: the character cells are filled with the background first
    int16_t x = 0, y = 0;        // Text: where the text starts
    uint16_t font = 0;           // Text: FontFaceOf(font)
    std::string text;            // Text: the characters (code page 1252)
    std::vector<int16_t> offsets;  // Text: x of each character relative to x, and one more entry: the width
    uint16_t bitmap = 0;         // Bitmap: BitmapPixelsOf(bitmap)
    int16_t sourceX = 0, sourceY = 0;  // Bitmap
};

// ---------------------------------------------------------------------------------------
// Snapshots.
// ---------------------------------------------------------------------------------------
struct ListEntryView {
    int16_t index = 0;
    std::string text;
    bool selected = false;
    RECT rect{};                 // screen pixels, clipped to the list's client area
};
struct WindowView {
    HWND hwnd = 0;
    HWND parent = 0;             // 0 for a top-level window
    HWND owner = 0;              // top-level windows: the owner, or 0
    uint16_t id = 0;             // control id (GetDlgCtrlID)
    std::string className;       // as registered ("KXEdit21", "BorDlgKXDialog21", "EDIT", ...)
    std::string baseClass;       // the standard class it is built on ("EDIT", "LISTBOX", "BUTTON",
                                 // "STATIC", "COMBOBOX", "DIALOG"), or empty
    std::string text;            // the window text; an edit's whole text
    uint32_t style = 0;
    RECT rect{};                 // screen pixels
    RECT client{};               // the client area, screen pixels
    bool visible = false;        // the window and all its ancestors are visible
    bool enabled = false;        // the window itself is enabled
    bool reachable = false;      // input may reach it: enabled, its ancestors enabled, and not
                                 // behind a modal dialog
    bool focus = false;          // it is the focus window
    bool active = false;         // top-level windows: the active one
    bool modal = false;          // a dialog that runs a modal loop
    // control state: -1 when the control has none of that kind
    int32_t selectionStart = -1, selectionEnd = -1;  // edit controls
    int16_t check = -1;          // buttons of check and radio kinds (and the KX option buttons): 0, 1, 2
    int16_t entryCount = -1, topIndex = -1, currentIndex = -1;  // list and combo boxes
    std::vector<ListEntryView> entries;  // list boxes: the entries that can be seen
    bool caretShown = false;     // the caret is in this window and visible (the display makes it blink)
    RECT caret{};                // screen pixels
    int16_t scrollMin = 0, scrollMax = 0, scrollPos = 0;  // vertical scroll bar, when WS_VSCROLL
    uint64_t paintSerial = 0;    // changes whenever display list, rect or state changes
    std::vector<DrawOp> displayList;
};
struct Screen {
    int16_t width = 0, height = 0;
    // Top-level windows from the bottom of the z-order to the top, each followed by its
    // descendants (children in z-order from bottom to top, depth first).
    std::vector<WindowView> windows;
};
W16INTERNAL void TakeSnapshot(Screen& out);

// Counters of live objects, for leak tests.
struct LiveCounts {
    uint32_t windows = 0, classes = 0, dcs = 0, fonts = 0, bitmaps = 0, brushes = 0,
             timers = 0, procInstances = 0, caretOwners = 0, hooks = 0;
};
W16INTERNAL LiveCounts CountLiveObjects();
// MessageBeep calls so far (their types, oldest first).
W16INTERNAL std::vector<uint16_t> BeepsSoFar();

// For a display's idle callback: waits until W16INPUT is called (from any thread) or the
// time passes (-1: no limit). True when input is waiting to be taken.
W16INTERNAL bool WaitForInput(int32_t timeoutMs);

}  // namespace w16
