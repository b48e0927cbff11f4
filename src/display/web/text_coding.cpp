// text_coding.cpp - code page 1252 to UTF-8 and back.
#include "display/web/text_coding.h"

namespace w16web {

namespace {

// The characters of the bytes 0x80 to 0x9F.
constexpr uint16_t highControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes one to three bytes, so the code point must not exceed 0xFFFF; the table and the single
// bytes stay below that. The euro sign 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace

std::string Utf8FromCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        appendUtf8(out, byte >= 0x80 && byte < 0xA0 ? highControls[byte - 0x80] : byte);
    }
    return out;
}

std::optional<uint8_t> Cp1252FromCodePoint(uint32_t codePoint) {
    // These characters have their own number as their byte. 0x80 to 0x9F must go through the
    // table: 0x81 is found there, but 0x80 is not, as that byte is the euro sign.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<uint8_t>(codePoint);
    for (uint8_t i = 0; i < 32; ++i)
        if (highControls[i] == codePoint) return static_cast<uint8_t>(0x80 + i);
    return std::nullopt;
}

std::string Cp1252FromUtf8(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        // The lead's top bits give the length: 110 two bytes, 1110 three, 11110 four. A
        // continuation byte gives 0, and a sequence cut off by the end of the text is skipped byte
        // by byte.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            ++i;  // a stray byte: not a character
            continue;
        }
        // The mask drops the length bits: for three bytes 0x7F >> 3 is 0x0F, so E2 leaves 2, and
        // 82 AC then complete it to 0x20AC.
        uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + static_cast<std::size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // After a broken sequence only the lead is skipped, so that C3 41 loses C3 but keeps the
        // letter A.
        i += valid ? static_cast<std::size_t>(length) : 1;
        if (!valid) continue;
        if (const auto byte = Cp1252FromCodePoint(codePoint)) out += static_cast<char>(*byte);
    }
    return out;
}

}  // namespace w16web
