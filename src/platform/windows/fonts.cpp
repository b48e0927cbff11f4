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

int32_t TextOffsets(uint16_t face, std::string_view text, std::vector<int16_t>& out) {
    const fonts::SizeMetrics& m = MetricsOf(face);
    out.resize(text.size() + 1);
    int16_t* offset = out.data();
    int32_t x = 0;
    for (char c : text) {
        *offset++ = int16_t(x);
        x += CharWidth(m, c);
    }
    *offset = int16_t(x);
    return x;
}

namespace {

// The widest character of every size of the regular and the bold face, found once.
int16_t widestCharacter(uint16_t face) {
    constexpr int kSizes = fonts::kMaxPixels - fonts::kMinPixels + 1;
    struct Widest {
        int16_t regular[kSizes], bold[kSizes];
    };
    static const Widest widest = [] {
        Widest w{};
        for (int i = 0; i < kSizes; ++i) {
            w.regular[i] = *std::max_element(fonts::kRegular[i].widths, fonts::kRegular[i].widths + 256);
            w.bold[i] = *std::max_element(fonts::kBold[i].widths, fonts::kBold[i].widths + 256);
        }
        return w;
    }();
    int index = std::clamp(int(face & 0xFF), fonts::kMinPixels, fonts::kMaxPixels) - fonts::kMinPixels;
    return (face & kFaceBold) ? widest.bold[index] : widest.regular[index];
}

}  // namespace

void FillTextMetrics(uint16_t face, TEXTMETRIC& tm) {
    const fonts::SizeMetrics& m = MetricsOf(face);
    tm = TEXTMETRIC{};
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmHeight = int16_t(m.ascent + m.descent);
    tm.tmInternalLeading = m.internalLeading;
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = m.averageWidth;
    tm.tmMaxCharWidth = widestCharacter(face);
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
