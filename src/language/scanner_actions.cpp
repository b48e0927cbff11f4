// scanner_actions.cpp - what the scanner does with the text of each rule: keywords, unit
// words and quantifiers among the words, keyword items of two words, the name and string
// checks, Number conversion, date-time validation, and the copies of token texts that
// the tree builder takes over from the current container's item store.
//
// Decisions of this scanner:
//  - a single byte is alphabetic (a name character on single-byte systems) when it is an
//    ASCII letter or a letter of the Windows ANSI code page (0x8A, 0x8C, 0x8E, 0x9A, 0x9C,
//    0x9E, 0x9F, 0xAA, 0xB5, 0xBA, 0xC0-0xFF except 0xD7 and 0xF7), as the system's
//    character test answers on that code page;
//  - a two-word candidate is looked up among the keyword items before its copy is made:
//    a candidate that is no keyword item costs no allocation.
#include "language/scanner_actions.h"

#include <strings.h>

#include <array>
#include <cstring>

#include "common/library.h"
#include "functions/date_literal.h"
#include "outside/kitlib/kitlib.h"
#include "store/items.h"
#include "zef21.h"

namespace zef {
namespace {

bool isLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

constexpr bool isAlphabetic(uint8_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    switch (c) {
        case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
        case 0xAA: case 0xB5: case 0xBA: return true;
        default: return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}

constexpr bool isNamePunctuation(uint8_t c) { return c == '@' || c == '#' || c == '$' || c == '_' || c == '.'; }

// The name characters of single-byte systems, by byte.
constexpr auto kSingleByteNameChar = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = (c >= '0' && c <= '9') || isNamePunctuation(uint8_t(c)) || isAlphabetic(uint8_t(c));
    }
    return table;
}();

bool isTrailByte(uint8_t c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// The end of a name in mode 1: spaces, then a "(" that ends the text.
int checkCallEnd(const char* text, int at) {
    int j = at;
    while (text[j] == ' ') ++j;
    return text[j] == '(' && text[j + 1] == '\0' ? -1 : at;
}

int checkSingleByteName(const char* text, int mode) {
    for (int i = 0; text[i] != '\0'; ++i) {
        auto c = uint8_t(text[i]);
        if (kSingleByteNameChar[c]) continue;
        if (mode == 1 && (c == ' ' || c == '(')) return checkCallEnd(text, i);
        return c == '|' && text[i + 1] == '\0' ? -2 : i;
    }
    return -1;
}

int checkDoubleByteName(const char* text, int mode) {
    for (int i = 0; text[i] != '\0'; ++i) {
        auto c = uint8_t(text[i]);
        if (kit::isLeadByte(c)) {
            if (text[i + 1] == '\0') return i;
            if (!isTrailByte(uint8_t(text[i + 1]))) return i + 1;
            ++i;
            continue;
        }
        if (kit::mayStandInName(c) || isNamePunctuation(c) || isLetter(c) || isDigit(c)) continue;
        if (mode == 1 && (c == ' ' || c == '(')) return checkCallEnd(text, i);
        return i;
    }
    return -1;
}

// String check: -1 valid, 0 reject. Only double-byte systems can meet a quote that is the
// second byte of a character.
int checkString(const char* text, int length) {
    if (!kit::isDoubleByteCodePage() || length == 2) return -1;
    for (int i = 1; i < length;) {
        if (kit::isLeadByte(uint8_t(text[i]))) {
            i += 2;
        } else if ((text[i] == '\\' || text[i] == '\'') && text[i + 1] == '\'') {
            i += 2;
        } else if (text[i] == '\'') {
            return i == length - 1 ? -1 : 0;
        } else {
            ++i;
        }
    }
    return 0;
}

// Copies n characters of a text, terminated, into the current container's item store;
// returns the copy's address, nullptr when it cannot be stored.
char* storeCopy(ExpressionContainer* c, const char* text, int n, LocalHandle& h) {
    if (c == nullptr || (h = w16::LocalAlloc(c->itemStore, w16::LMEM_FIXED, uint32_t(n) + 1)) == 0) return nullptr;
    auto* p = static_cast<char*>(w16::LocalAddress(c->itemStore, h));
    std::memcpy(p, text, size_t(n));
    p[n] = '\0';
    return p;
}

void release(ExpressionContainer* c, LocalHandle h) { w16::LocalFree(c->itemStore, h); }

// Stores the text as the token's copy; the token, or NOMEMORY.
int stored(ExpressionContainer* c, const char* text, int n, TokenValue& value, int token) {
    return storeCopy(c, text, n, value.stored) != nullptr ? token : kTokNoMemory;
}

int badCharAt(TokenValue& value, int offset) {
    value.start = uint16_t(value.start + offset);
    value.length = 1;
    return kTokBadChar;
}

// The unit word of a word (DAY, MONTH, ... with or without a final S), 0 when it is none.
uint16_t unitWordOf(const char* text) {
    static constexpr struct {
        const char* word;
        uint16_t unit;
    } kUnits[] = {{"DAY", 1}, {"MONTH", 2}, {"YEAR", 4}, {"HOUR", 8}, {"MINUTE", 16}, {"SECOND", 32}};
    char upper[8], last[8];
    switch (text[0]) {  // most words are no unit word: spare them the copy
        case 'D': case 'd': case 'M': case 'm': case 'Y': case 'y': case 'H': case 'h': case 'S': case 's': break;
        default: return 0;
    }
    if (kit::byteLength(text) >= int(sizeof upper)) return 0;  // longer than any unit word
    std::strcpy(upper, text);
    kit::toUpper(upper);
    kit::right(last, upper, 1);
    if (kit::textEqual(last, "S")) {
        kit::left(last, upper, kit::charLength(upper) - 1);
        std::strcpy(upper, last);
    }
    for (const auto& u : kUnits) {
        if (std::strcmp(upper, u.word) == 0) return u.unit;
    }
    return 0;
}

int word(ExpressionContainer* c, uint16_t flags, const char* text, int length, TokenValue& value) {
    if (length == 3 && strcasecmp(text, "AND") == 0) return kTokAnd;
    int token = stored(c, text, length, value, kTokName);
    if (token == kTokNoMemory) return token;
    if (!(flags & ZEF_FLAG_NODATEARITH)) {
        if (uint16_t unit = unitWordOf(text)) {
            scannerState().unitWord = unit;
            release(c, value.stored);
            value.stored = 0;
            return kTokUnit;
        }
    }
    if ((flags & ZEF_FLAG_QUANTIFIERS) && length > 0) {
        uint16_t quantifier = strcasecmp(text, "DISTINCT") == 0 ? 1 : strcasecmp(text, "ALL") == 0 ? 2 : 0;
        if (quantifier != 0) {
            scannerState().quantifier = quantifier;
            release(c, value.stored);
            value.stored = 0;
            return kTokQuantifier;
        }
    }
    return token;
}

int twoWordName(ExpressionContainer* c, const char* text, int length, TokenValue& value) {
    if (scannerState().nameValidation || c == nullptr || findKeywordItem(*c, text) == 0) return kActionReject;
    return stored(c, text, length, value, kTokName);
}

int identifier(ExpressionContainer* c, const char* text, int length, TokenValue& value) {
    int check = checkName(text, 0);
    if (check >= 0) return badCharAt(value, check);
    if (check == -2) return kActionReject;
    return stored(c, text, length, value, kTokName);
}

int number(ExpressionContainer* c, const char* text, TokenValue& value) {
    if (c == nullptr) return kTokNoMemory;
    LocalHandle h = w16::LocalAlloc(c->itemStore, w16::LMEM_FIXED, sizeof(kit::Number));
    if (h == 0) return kTokNoMemory;
    kit::fromText(static_cast<uint8_t*>(w16::LocalAddress(c->itemStore, h)), text);
    value.stored = h;
    return kTokNumber;
}

int dateTime(ExpressionContainer* c, uint16_t flags, const char* text, int length, TokenValue& value) {
    if (flags & ZEF_FLAG_RANGES) {
        kit::Number scratch;
        if (!convertDateLiteral(text, scratch)) {
            ScannerState& s = scannerState();
            if (!s.dateFailed) {
                s.dateFailed = true;
                s.failedStart = value.start;
                s.failedLength = uint16_t(length);
            }
            return kActionReject;
        }
    }
    return stored(c, text, length, value, kTokDate);
}

int string(ExpressionContainer* c, const char* text, int length, TokenValue& value) {
    if (checkString(text, length) >= 0) return kActionReject;
    return stored(c, text + 1, length - 2, value, kTokString);
}

int functionName(ExpressionContainer* c, const char* text, int length, TokenValue& value) {
    int check = checkName(text, 1);
    if (check >= 0) return badCharAt(value, check);
    char* copy = storeCopy(c, text, length - 1, value.stored);
    if (copy == nullptr) return kTokNoMemory;
    kit::trimRight(copy, copy);
    return kTokFuncName;
}

}  // namespace

int checkName(const char* text, int mode) {
    return kit::isDoubleByteCodePage() ? checkDoubleByteName(text, mode) : checkSingleByteName(text, mode);
}

namespace {

// The actions of the rules that look at or store their text. Kept out of runAction so
// that the frequent blanks and single characters do not pay for the set-up these need.
[[gnu::noinline]] int textAction(ExpressionContainer* c, uint16_t flags, int rule, const char* text, int length,
                                 TokenValue& value) {
    switch (rule) {
        case 0: return word(c, flags, text, length, value);
        case 1: return twoWordName(c, text, length, value);
        case 2: return stored(c, text, length, value, kTokConstName);
        case 3: return identifier(c, text, length, value);
        case 4: case 5: case 6: return number(c, text, value);
        case 7: case 8: return dateTime(c, flags, text, length, value);
        case 9: return string(c, text, length, value);
        default: return functionName(c, text, length, value);
    }
}

}  // namespace

int runAction(ExpressionContainer* c, int rule, const char* text, int length, TokenValue& value) {
    uint16_t flags = c != nullptr ? c->creationFlags : 0;
    switch (rule) {
        case 11: return kTokConcat;
        case 12: return text[0] == '%' && !(flags & ZEF_FLAG_PERCENT) ? int(kTokBadChar) : uint8_t(text[0]);
        case 13: return kActionSkip;
        default: return rule >= 0 && rule <= 10 ? textAction(c, flags, rule, text, length, value) : int(kTokBadChar);
    }
}

void quoteAsLiteral(const char* text, char* out) {
    *out++ = '\'';
    for (; *text != '\0'; ++text) {
        if (kit::isLeadByte(uint8_t(*text)) && text[1] != '\0') {
            *out++ = *text++;
        } else if (*text == '\'') {
            *out++ = '\'';
        }
        *out++ = *text;
    }
    *out++ = '\'';
    *out = '\0';
}

}  // namespace zef
