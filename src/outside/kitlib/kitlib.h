// kitlib.h - the tools library as the engine uses it: text operations on single-byte
// text, decimal Numbers and (formatting.h) the formatting context. The ordinal of each
// operation in the original tools library is given in its comment.
//
// Text decisions of this platform:
//  - the code page is single-byte: no byte is a lead byte, character length = byte length;
//  - a blank is a space or a tab (trims, first non-blank);
//  - a word starts at a letter that follows a character that is not a letter or digit
//    (proper case);
//  - letters are the ASCII letters; case changes touch only them;
//  - text equality (74) compares exactly, case included;
//  - find (64) gives the 0-based byte position of the pattern, -1 when it is absent (an
//    empty pattern is found at 0).
#pragma once

#include <cstdint>

#include "kitlib21.h"

#define KITINTERNAL __attribute__((visibility("default")))

namespace kit {

// --- code page -------------------------------------------------------------------------
KITINTERNAL bool isDoubleByteCodePage();            // 51: false here
KITINTERNAL bool isLeadByteAt(const char* p);       // 48
KITINTERNAL bool isLeadByte(uint8_t byte);          // 156
KITINTERNAL bool mayStandInName(uint8_t byte);      // 157: letters, digits and bytes >= 0x80

// --- texts (dest buffers are the caller's, large enough) --------------------------------
KITINTERNAL int byteLength(const char* text);                       // 66
KITINTERNAL int charLength(const char* text);                       // 56
KITINTERNAL void copyBytes(char* dest, const char* src, int n);     // 57: n bytes, no terminator
// 58, 63, 59: first / last n characters, n characters from start (0-based); terminated.
// A negative n gives the empty text; counts beyond the text take what there is; a
// negative start counts as 0. dest may be src.
KITINTERNAL void left(char* dest, const char* src, int32_t n);
KITINTERNAL void right(char* dest, const char* src, int32_t n);
KITINTERNAL void mid(char* dest, const char* src, int32_t start, int32_t n);
KITINTERNAL void properCase(char* dest, const char* src);           // 60
KITINTERNAL void trim(char* dest, const char* src);                 // 61: both ends
KITINTERNAL void trimRight(char* dest, const char* src);            // 73 (dest may equal src)
KITINTERNAL const char* firstNonBlank(const char* text);            // 52
KITINTERNAL void toUpper(char* text);                               // 54, in place
KITINTERNAL void toLower(char* text);                               // 55, in place
// 62: text with n characters at start (0-based) replaced by repl; start beyond the end
// appends, n beyond the end replaces the rest.
KITINTERNAL void replace(char* dest, const char* text, const char* repl, int start, int n);
KITINTERNAL int find(const char* text, const char* pattern);        // 64
KITINTERNAL const char* findChar(const char* text, char ch);        // 71: nullptr when absent
KITINTERNAL bool textEqual(const char* a, const char* b);           // 74
KITINTERNAL bool prefixEqual(const char* a, const char* b, int n);  // 76: first n characters
KITINTERNAL const char* skipChars(const char* text, int n);         // 79: stops at the end
// 77: skips leading separators, then copies the word (up to the next separator or the
// end) into out (at most outSize - 1 bytes, terminated) and returns the number of bytes
// consumed (separators and word).
KITINTERNAL int nextWord(char* out, int outSize, const char* text, const char* separators);

// --- Numbers ---------------------------------------------------------------------------
// A Number is 13 bytes: byte 0 the length, 0 for null and 12 for every other value, then
//   byte 1      sign: 0 positive, 1 negative (zero is written positive; a negative zero
//               from elsewhere equals zero);
//   byte 2      exponent, signed: the value is coefficient * 10^exponent;
//   bytes 3-12  coefficient, unsigned 80-bit little-endian, below 10^22.
// Values are not normalised: 1.5 may be 15e-1 or 150e-2, and both compare equal; texts
// and arithmetic keep the digits they were given (1.50 stays 150e-2). Magnitudes run from
// 1e-99 to 9.999...e99 (the leading digit's exponent is -99 to 99).
//
// Arithmetic is exact when the exact result fits 22 significant digits and is rounded to
// 22 digits, half away from zero, otherwise. A result of 1e100 or more in magnitude is
// null; one below 1e-99 becomes zero (there are no smaller values). A null operand gives
// a null result. Blocks that this library did not write (another length, a sign byte
// other than 0 or 1, a coefficient of 10^22 or more) count as null everywhere. Results
// may be the same block as an operand.
using Number = uint8_t[13];

KITINTERNAL void add(uint8_t* result, const uint8_t* a, const uint8_t* b);       // 106
KITINTERNAL void subtract(uint8_t* result, const uint8_t* a, const uint8_t* b);  // 107
KITINTERNAL void multiply(uint8_t* result, const uint8_t* a, const uint8_t* b);  // 108
KITINTERNAL void divide(uint8_t* result, const uint8_t* a, const uint8_t* b);    // 109: b zero gives null
KITINTERNAL void negate(uint8_t* number);                                        // 110: null stays null
KITINTERNAL int compare(const uint8_t* a, const uint8_t* b);  // 111: <0, 0, >0; null sorts below every value, two nulls are equal
// 112: toward zero to `places` digits after the point, in place; negative places clear
// digits before it (-2: to hundreds). The precision argument of the original is not taken.
KITINTERNAL void truncate(uint8_t* number, int places);
// 140: likewise, half away from zero (2.5 -> 3, -2.5 -> -3); a rounding up beyond the
// range gives null.
KITINTERNAL void round(uint8_t* result, const uint8_t* number, int places);
KITINTERNAL bool isZero(const uint8_t* number);               // 114: false for null
KITINTERNAL bool isNull(const uint8_t* number);               // 128: also for nullptr
KITINTERNAL void setNull(uint8_t* number);                    // 129: all 13 bytes 0
KITINTERNAL void setZero(uint8_t* number);                    // 130
KITINTERNAL int32_t toInteger(const uint8_t* number);         // 117: toward zero, saturated; null 0
KITINTERNAL void fromInteger(uint8_t* result, int32_t value); // 122, 124
// 115: the double nearest the value (correctly rounded); null 0.
KITINTERNAL double toDouble(const uint8_t* number);
// 121: the shortest decimal that reads back as the same double (0.1 gives 0.1), rounded
// to 22 digits; NaN, infinities and magnitudes of 1e100 or more give null.
KITINTERNAL void fromDouble(uint8_t* result, double value);
// 125: digits with an optional point and exponent ("12", "1.5", ".5", "5.", "1.5E+3",
// "2e-4"), an optional leading '-' or '+', nothing before or after (no blanks); more than
// 22 significant digits round half away from zero. False (result null) for anything else
// and for a value of 1e100 or more; a value below 1e-99 reads as zero. "-0" is zero.
KITINTERNAL bool fromText(uint8_t* result, const char* text);
// Plain notation of the exact value: optional '-', digits, and '.' with the fraction only
// when it is not zero, without trailing zeros or exponent ("0", "1234.5", "-0.001").
// Returns the length written; the buffer is always terminated when size > 0 and a text
// that does not fit is cut. Null gives "" and 0. A buffer of 160 bytes holds any text.
KITINTERNAL int toText(const uint8_t* number, char* buffer, int size);

}  // namespace kit
