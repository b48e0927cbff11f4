// block_format.h - the layout of a container block, shared by the writer and the reader.
//
// All integers are little-endian; texts are zero-terminated, an absent text is a lone
// zero byte. A version 3 block holds, in order: the version byte 3; the twenty operator
// texts of the operator table (groups +, -, *, /, ||, slots DataType 0 to 3 in each);
// optionally the data-item section (marker 250, record count, then per data item its
// 85-byte record with the two 32-bit slots zero, followed by its procedure name);
// optionally the expression section (marker 252, expression count, then per expression
// its source text and its name). Version 2 is version 3 with the byte 2. Version 1 has
// 60-byte item records; version 0 has no version byte, 54-byte item records and may hold
// a function section (marker 251) after the data items, which the reader skips.
#pragma once

#include <cstdint>

namespace zef::block {

constexpr uint8_t kVersion = 3;
constexpr int kOperatorTexts = 20;
constexpr uint16_t kDataItemMarker = 250;
constexpr uint16_t kFunctionMarker = 251;
constexpr uint16_t kExpressionMarker = 252;
constexpr uint32_t kSectionHeader = 4;  // marker and count, 16 bits each

// Item records of the versions: 85 bytes (2 and 3), 60 bytes (1), 54 bytes (0).
constexpr uint32_t kRecordSize = 85;
constexpr uint32_t kRecordSizeV1 = 60;
constexpr uint32_t kRecordSizeV0 = 54;
// Offsets in the records of versions 0 and 1.
constexpr uint32_t kOldNameOffset = 12;
constexpr uint32_t kOldNameSize = 40;
constexpr uint32_t kOldFieldsOffset = 52;  // version 1: four 16-bit fields; version 0: one
// A version 0 function record is (9 + p) * 6 bytes, p the parameter count at bytes 52-53.
constexpr uint32_t kOldParamCountOffset = 52;

inline uint16_t readU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline void writeU16(uint8_t* p, uint16_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

}  // namespace zef::block
