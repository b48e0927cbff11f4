// text_coding.h - the layer's texts (code page 1252) as the page's (UTF-8) and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace w16web {

// Every byte becomes one character: 0x80-0x9F as code page 1252 has them (the five bytes
// it leaves undefined as the control characters of the same number), the rest as Latin-1.
std::string Utf8FromCp1252(std::string_view text);
// The byte of a character, or nothing when code page 1252 has no such character.
std::optional<uint8_t> Cp1252FromCodePoint(uint32_t codePoint);
// A UTF-8 text as code page 1252; characters it cannot hold are left out.
std::string Cp1252FromUtf8(std::string_view text);

}  // namespace w16web
