// screen_png.h - draws what the window layer shows into a picture, so that a person can
// look at it: every visible window of a snapshot (screen.h) with its display list, its
// texts drawn with the layer's own font files through FreeType at the positions the layer
// measured, written as a PNG file.
//
// Tests and tools take the snapshot on the layer's thread (usually inside their display's
// idle callback) and hand it here; drawing reads only the snapshot, the layer's font
// files and the pixels of the bitmaps it names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/windows/screen.h"

namespace w16::picture {

// Pixels 0x00rrggbb, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The screen as a display shows it, on a plain desktop. With `area` set (screen pixels),
// only that part is drawn (a dialog's window rectangle, say).
Image DrawScreen(const Screen& screen, const RECT* area = nullptr);
// Writes an image as a PNG file; false (with a reason) when it cannot.
bool WritePng(const Image& image, const std::string& path, std::string* error = nullptr);
// Both at once.
bool DrawScreenToPng(const Screen& screen, const std::string& path, const RECT* area = nullptr,
                     std::string* error = nullptr);

}  // namespace w16::picture
