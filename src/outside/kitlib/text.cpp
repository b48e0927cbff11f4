// text.cpp - text operations of the tools library on single-byte text.
#include <algorithm>
#include <cstring>

#include "kitlib.h"

namespace kit {
namespace {

// Cuts, trims, recases, joins and searches zero-terminated text, taking one byte as one character.
// Letter tests cover ASCII only and ignore the locale, so bytes from 0x80 up pass through case
// changes untouched. Apart from nextWord, the writing functions get no buffer size: the caller
// must provide room for the result and its terminator. Cutting and trimming move bytes with
// memmove, so dest may be src itself; replace needs a separate buffer.
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Copies n bytes of src from `from` (both clamped to the text) and terminates.
void copyRange(char* dest, const char* src, int32_t from, int32_t n) {
    int32_t len = int32_t(std::strlen(src));
    if (from < 0) from = 0;
    if (from > len) from = len;
    if (n < 0) n = 0;
    // Subtracting avoids the overflow that from + n could cause: with len 5, from 3 and n
    // 2147483647, n becomes 2.
    if (n > len - from) n = len - from;
    std::memmove(dest, src + from, size_t(n));
    dest[n] = 0;
}

}  // namespace

bool isDoubleByteCodePage() { return false; }
bool isLeadByteAt(const char*) { return false; }
bool isLeadByte(uint8_t) { return false; }
bool mayStandInName(uint8_t byte) { return isLetter(char(byte)) || isDigit(char(byte)) || byte >= 0x80; }

int byteLength(const char* text) { return text == nullptr ? 0 : int(std::strlen(text)); }
int charLength(const char* text) { return byteLength(text); }
// Copies raw bytes and adds no terminator; a count of zero or less leaves dest as it was.
void copyBytes(char* dest, const char* src, int n) {
    if (n > 0) std::memmove(dest, src, size_t(n));
}

// Only the first n bytes are looked at: a long text is not measured to cut a short piece.
void left(char* dest, const char* src, int32_t n) {
    size_t kept = n <= 0 ? 0 : strnlen(src, size_t(n));
    std::memmove(dest, src, kept);
    dest[kept] = 0;
}

void right(char* dest, const char* src, int32_t n) {
    int32_t len = int32_t(std::strlen(src));
    if (n < 0) n = 0;
    // A count that reaches the length takes the whole text; otherwise "abcdef" with n 2 starts at
    // 4 and gives "ef".
    copyRange(dest, src, n >= len ? 0 : len - n, n);
}

void mid(char* dest, const char* src, int32_t start, int32_t n) { copyRange(dest, src, start, n); }

void properCase(char* dest, const char* src) {
    bool inWord = false;
    size_t i = 0;
    for (; src[i]; ++i) {
        char c = src[i];
        if (isLetter(c)) {
            dest[i] = inWord ? lower(c) : upper(c);
            inWord = true;
        } else {
            dest[i] = c;
            // A digit keeps the word open, so a letter after it is lowered, while other characters
            // end the word: "3RD o'neil" becomes "3rd O'Neil".
            inWord = isDigit(c);
        }
    }
    dest[i] = 0;
}

void trim(char* dest, const char* src) {
    const char* begin = firstNonBlank(src);
    size_t n = std::strlen(begin);
    while (n > 0 && isBlank(begin[n - 1])) --n;
    std::memmove(dest, begin, n);
    dest[n] = 0;
}

void trimRight(char* dest, const char* src) {
    size_t n = std::strlen(src);
    while (n > 0 && isBlank(src[n - 1])) --n;
    std::memmove(dest, src, n);
    dest[n] = 0;
}

const char* firstNonBlank(const char* text) {
    while (isBlank(*text)) ++text;
    return text;
}

void toUpper(char* text) {
    for (; *text; ++text) *text = upper(*text);
}

void toLower(char* text) {
    for (; *text; ++text) *text = lower(*text);
}

void replace(char* dest, const char* text, const char* repl, int start, int n) {
    int len = int(std::strlen(text));
    if (start < 0) start = 0;
    if (start > len) start = len;
    if (n < 0) n = 0;
    // Keeps the tail length len - start - n from going negative, which as a size_t would become a
    // huge copy.
    if (n > len - start) n = len - start;
    int replLen = int(std::strlen(repl));
    // dest may not overlap the inputs; build front, replacement, rest.
    std::memcpy(dest, text, size_t(start));
    std::memcpy(dest + start, repl, size_t(replLen));
    std::memcpy(dest + start + replLen, text + start + n, size_t(len - start - n));
    // The final length: "abcdef" with start 2, n 3 and "XY" gives "abXYf", 6 - 3 + 2 = 5.
    dest[len - n + replLen] = 0;
}

int find(const char* text, const char* pattern) {
    const char* hit = std::strstr(text, pattern);
    return hit == nullptr ? -1 : int(hit - text);
}

// The terminator is not searched, so looking for a zero byte gives nullptr, unlike strchr.
const char* findChar(const char* text, char ch) {
    for (; *text; ++text) {
        if (*text == ch) return text;
    }
    return nullptr;
}

bool textEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

bool prefixEqual(const char* a, const char* b, int n) { return n <= 0 || std::strncmp(a, b, size_t(n)) == 0; }

const char* skipChars(const char* text, int n) {
    while (n-- > 0 && *text) ++text;
    return text;
}

// Skips leading separators, copies the next word and returns the bytes passed, so a caller can
// advance by the result until the text ends. Both loops test for the terminator first because
// strchr also finds the zero byte of separators, which would carry the first loop past the end.
int nextWord(char* out, int outSize, const char* text, const char* separators) {
    const char* p = text;
    while (*p && std::strchr(separators, *p)) ++p;
    const char* word = p;
    while (*p && !std::strchr(separators, *p)) ++p;
    if (outSize > 0) {
        // Only the copy is cut, not the return value: "  abc+d" with separators " +" and outSize 3
        // stores "ab" but returns 5.
        size_t n = std::min(size_t(p - word), size_t(outSize - 1));
        std::memcpy(out, word, n);
        out[n] = 0;
    }
    return int(p - text);
}

}  // namespace kit
