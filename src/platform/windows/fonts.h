// fonts.h - the layer's one face at its pixel sizes: which face a LOGFONT names, and the
// measurements of text in it. A face index (screen.h's DrawOp::font) is the em size in
// pixels in its low byte, with bold, italic and underline as bits 8, 9 and 10.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/windows/font_tables.h"
#include "w16.h"

namespace w16::layer {

constexpr uint16_t kFaceBold = 0x100, kFaceItalic = 0x200, kFaceUnderline = 0x400;

uint16_t FaceIndex(int emPixels, bool bold, bool italic, bool underline);
uint16_t FaceForLogFont(const LOGFONT&);
const fonts::SizeMetrics& MetricsOf(uint16_t face);
inline int16_t CellHeight(uint16_t face) {
    const fonts::SizeMetrics& m = MetricsOf(face);
    return int16_t(m.ascent + m.descent);
}
inline int16_t CharWidth(const fonts::SizeMetrics& m, char c) { return m.widths[uint8_t(c)]; }
int32_t TextWidth(uint16_t face, std::string_view);
// x of each character relative to the first, and one more entry: the whole width.
void TextOffsets(uint16_t face, std::string_view, std::vector<int16_t>& out);
void FillTextMetrics(uint16_t face, TEXTMETRIC&);
// The face of the system font (SYSTEM_FONT) and of the dialog font of templates that give
// "MS Sans Serif" 8 points.
uint16_t SystemFace();

}  // namespace w16::layer
