// font_tables.h - the measurements of the layer's one face, made at build time by
// tools/fontgen from the font files that are embedded with them.
#pragma once

#include <cstdint>
#include <span>

namespace w16::fonts {

constexpr int kMinPixels = 6;
constexpr int kMaxPixels = 40;

struct SizeMetrics {
    int16_t ascent, descent;          // pixels above and below the base line
    int16_t internalLeading;          // ascent + descent - the em size
    int16_t externalLeading;
    int16_t averageWidth;             // the face's average character width at this size
    uint8_t widths[256];              // advance of each code page 1252 character
};

extern const char kFaceName[];
extern const SizeMetrics kRegular[kMaxPixels - kMinPixels + 1];
extern const SizeMetrics kBold[kMaxPixels - kMinPixels + 1];
std::span<const uint8_t> RegularFile();
std::span<const uint8_t> BoldFile();

}  // namespace w16::fonts
