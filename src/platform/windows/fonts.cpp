// fonts.cpp - the layer's face: LOGFONT to face index, text measurement with the tables
// that tools/fontgen made from the font files, and what displays read of the face.
#include "platform/windows/fonts.h"

#include <algorithm>

#include "platform/windows/screen.h"

namespace w16::layer {

uint16_t FaceIndex(int emPixels, bool bold, bool italic, bool underline) {
    int em = std::clamp(emPixels, fonts::kMinPixels, fonts::kMaxPixels);
    return uint16_t(em | (bold ? kFaceBold : 0) | (italic ? kFaceItalic : 0) | (underline ? kFaceUnderline : 0));
}

const fonts::SizeMetrics& MetricsOf(uint16_t face) {
    int em = std::clamp(int(face & 0xFF), fonts::kMinPixels, fonts::kMaxPixels);
    return (face & kFaceBold) ? fonts::kBold[em - fonts::kMinPixels] : fonts::kRegular[em - fonts::kMinPixels];
}

// A positive height is the cell height: the largest em size whose cell fits it. Zero asks
// for the platform's default, the system font's size.
uint16_t FaceForLogFont(const LOGFONT& lf) {
    bool bold = lf.lfWeight >= 600;
    int em;
    if (lf.lfHeight < 0) {
        em = -lf.lfHeight;
    } else {
        int cell = lf.lfHeight == 0 ? CellHeight(SystemFace()) : lf.lfHeight;
        em = fonts::kMinPixels;
        while (em < fonts::kMaxPixels && CellHeight(FaceIndex(em + 1, bold, false, false)) <= cell) ++em;
    }
    return FaceIndex(em, bold, lf.lfItalic != 0, lf.lfUnderline != 0);
}

int32_t TextWidth(uint16_t face, std::string_view text) {
    const fonts::SizeMetrics& m = MetricsOf(face);
    int32_t width = 0;
    for (char c : text) width += CharWidth(m, c);
    return width;
}

void TextOffsets(uint16_t face, std::string_view text, std::vector<int16_t>& out) {
    const fonts::SizeMetrics& m = MetricsOf(face);
    out.resize(text.size() + 1);
    int16_t x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        out[i] = x;
        x = int16_t(x + CharWidth(m, text[i]));
    }
    out[text.size()] = x;
}

void FillTextMetrics(uint16_t face, TEXTMETRIC& tm) {
    const fonts::SizeMetrics& m = MetricsOf(face);
    tm = TEXTMETRIC{};
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmHeight = int16_t(m.ascent + m.descent);
    tm.tmInternalLeading = m.internalLeading;
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = m.averageWidth;
    tm.tmMaxCharWidth = *std::max_element(m.widths, m.widths + 256);
    tm.tmWeight = (face & kFaceBold) ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = (face & kFaceItalic) != 0;
    tm.tmUnderlined = (face & kFaceUnderline) != 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x80;
    tm.tmBreakChar = 0x20;
    tm.tmPitchAndFamily = FF_SWISS | 0x01;  // variable pitch
    tm.tmCharSet = 0;                       // ANSI
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
}

// The platform's system font: a bold face of 16 pixels' cell height.
uint16_t SystemFace() {
    static const uint16_t face = [] {
        LOGFONT lf{};
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        return FaceForLogFont(lf);
    }();
    return face;
}

}  // namespace w16::layer

namespace w16 {

FontFace FontFaceOf(uint16_t fontIndex) {
    uint16_t face = (fontIndex & 0xFF) == 0 ? layer::SystemFace() : fontIndex;
    const fonts::SizeMetrics& m = layer::MetricsOf(face);
    FontFace f;
    f.pixelSize = uint8_t(std::clamp(int(face & 0xFF), fonts::kMinPixels, fonts::kMaxPixels));
    f.bold = (face & layer::kFaceBold) != 0;
    f.italic = (face & layer::kFaceItalic) != 0;
    f.underline = (face & layer::kFaceUnderline) != 0;
    f.ascent = m.ascent;
    f.descent = m.descent;
    f.internalLeading = m.internalLeading;
    f.externalLeading = m.externalLeading;
    return f;
}

std::span<const uint8_t> FontFile(bool bold) { return bold ? fonts::BoldFile() : fonts::RegularFile(); }

const char* FontFaceName() { return fonts::kFaceName; }

}  // namespace w16
