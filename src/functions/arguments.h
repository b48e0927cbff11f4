// arguments.h - what every built-in does with its argument array and its result block:
// reading Number, DateTime and String slots, and making room for a String result.
//
// An empty slot (an argument that yielded no value) reads as the null Number, the null
// date, or the empty text: a String built-in treats an argument whose value procedure
// failed like an empty String, so that no built-in reads through a missing slot.
#pragma once

#include <cstdint>
#include <cstring>

#include "evaluator/values.h"
#include "outside/kitlib/kitlib.h"
#include "zef21.h"

namespace zef::builtins {

// The 13-byte value in slot i, or nullptr when the array or the slot is empty.
inline const uint8_t* valueArg(void** args, int i) {
    return args == nullptr ? nullptr : static_cast<const uint8_t*>(args[i]);
}

// A Number slot read as a count, position or length: a null Number (as toInteger reads
// it) counts as 0, and the integer is taken as its low 16 bits. Counts are nearly always
// small whole Numbers kept with exponent 0 (the layout of kitlib.h): a coefficient below
// 65,536 is read here, every other Number by toInteger.
inline int16_t countArg(void** args, int i) {
    const uint8_t* n = valueArg(args, i);
    if (n != nullptr && n[0] == 12 && n[1] <= 1 && n[2] == 0) {
        uint64_t beyond16Bits;  // coefficient bytes 2 to 9
        std::memcpy(&beyond16Bits, n + 5, sizeof beyond16Bits);
        if (beyond16Bits == 0) {
            int32_t coefficient = n[3] | n[4] << 8;
            return int16_t(n[1] != 0 ? -coefficient : coefficient);
        }
    }
    return int16_t(kit::toInteger(n));
}

// The text in slot i; the empty text for an empty slot.
inline const char* textArg(void** args, int i) {
    const char* text = args == nullptr ? nullptr : static_cast<const char*>(args[i]);
    return text == nullptr ? "" : text;
}

// A DateTime slot holds a date unless it is empty or its length byte is 0.
inline bool isNullDate(const uint8_t* date) { return date == nullptr || date[0] == 0; }

// The choice of StrIFF, NumberIFF and DateIFF by the sign of the Number in slot 0: the
// slot of the argument to copy, 1 when negative, 2 when zero or null, 3 when positive.
int slotBySign(void** args);

// Writes a 13-byte value into the result block.
void setValue(void* result, const uint8_t* value);
void setNullValue(void* result);

// Makes sure the String result block holds `room` bytes, growing it in place when the
// capacity is smaller; false when it cannot be grown. A room below 1 asks for 1. A capacity
// of 0 or less gives no room, so a host block that is not the engine's takes nothing.
inline bool makeRoom(void* result, int16_t capacity, int32_t room) {
    if (room < 1) room = 1;
    if (capacity > 0 && room <= capacity) return true;
    return values::growString(result, uint32_t(room));
}
// Makes room for a text with its terminator and copies it into the result.
bool setText(void* result, int16_t capacity, const char* text);

// n characters' worth of bytes (doubled on a double-byte code page).
inline int32_t bytesForChars(int32_t n) { return kit::isDoubleByteCodePage() ? 2 * n : n; }

}  // namespace zef::builtins
