// scanner_stand_in.cpp - a small hand-written scanner with the interface of
// language/scanner.h, and a date-literal check, built into the library only while the
// table-driven scanner and the date conversion are not (see language/parser.cmake). Every
// definition is weak: the real ones take their place as soon as they are linked.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/library.h"
#include "functions/date_literal.h"
#include "language/scanner.h"
#include "outside/kitlib/kitlib.h"
#include "store/container.h"
#include "store/items.h"

// Splits a formula text into tokens and checks date literals. resetScanner must come first, as it
// sets the text and the container; each nextToken call then skips blanks, chooses a branch by the
// first character and, except at the end of the text, finishes in token(). Progress is kept in
// `scan`, and the value, unit and quantifier in `state`, both at file level, so one text can be
// scanned at a time. Names, strings, numbers and dates are copied into the container's item store
// and travel as handles.
#define WEAK __attribute__((weak))

namespace zef {
namespace {

// Holds the caller's pointer and no copy, so the text must stay valid until the last token is
// read. `read` may run ahead of `pos`, because it counts the character looked at after a token.
struct StandIn {
    const char* text = "";
    int length = 0;
    int pos = 0;
    int read = 0;
    int last = 0;
    bool ended = false;
} scan;

ScannerState state;

// The cast matters for characters above 127: where char is signed they are negative, and isalpha
// is undefined for such values.
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Characters up to `end` have been read, and the one after it as well.
int token(int token, int start, int end, LocalHandle stored) {
    // The count never falls and stops at length + 1, the terminating zero. In «n b» the b ends at
    // 3, so read is min(4, 4) = 4, and 4 less the token length 1 gives the error start 3.
    scan.read = std::max(scan.read, std::min(end + 1, scan.length + 1));
    scan.last = end - start;
    scan.pos = end;
    state.value = {uint16_t(start), uint16_t(end - start), stored};
    return token;
}

// Copies the text into the item store and passes the handle on in the token. A full store turns
// the token into kTokNoMemory with the same position and handle 0. Nothing in the scanner frees
// the copy.
int storedToken(int kind, int start, int end, const char* text) {
    ExpressionContainer& c = *containerOf(state.container);
    LocalHandle h = storeText(c.itemStore, text);
    if (h == 0) return token(kTokNoMemory, start, end, 0);
    return token(kind, start, end, h);
}

int word(int start, int end) {
    std::string text(scan.text + start, scan.text + end);
    uint16_t flags = containerOf(state.container)->creationFlags;
    std::string upper = text;
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    if (upper == "AND") return token(kTokAnd, start, end, 0);
    if (!(flags & ZEF_FLAG_NODATEARITH)) {
        std::string unit = upper;
        // Drops one plural S, so DAYS matches DAY. The word «s» becomes empty, matches no unit and
        // goes on as a name.
        if (!unit.empty() && unit.back() == 'S') unit.pop_back();
        static const char* kUnits[] = {"DAY", "MONTH", "YEAR", "HOUR", "MINUTE", "SECOND"};
        for (int i = 0; i < 6; ++i) {
            if (unit == kUnits[i]) {
                // One bit for each unit: DAY is 1, MONTH 2, YEAR 4, up to SECOND with 32.
                state.unitWord = uint16_t(1 << i);
                return token(kTokUnit, start, end, 0);
            }
        }
    }
    if (flags & ZEF_FLAG_QUANTIFIERS) {
        if (upper == "DISTINCT") state.quantifier = 1;
        if (upper == "ALL") state.quantifier = 2;
        if (upper == "DISTINCT" || upper == "ALL") return token(kTokQuantifier, start, end, 0);
    }
    return storedToken(kTokName, start, end, text.c_str());
}

int number(int start) {
    int p = start;
    while (std::isdigit(static_cast<unsigned char>(scan.text[p]))) ++p;
    // A point belongs to the number only if a digit follows: «1.5» is one token, while «1.» ends
    // before the point.
    if (scan.text[p] == '.' && std::isdigit(static_cast<unsigned char>(scan.text[p + 1]))) {
        ++p;
        while (std::isdigit(static_cast<unsigned char>(scan.text[p]))) ++p;
    }
    ExpressionContainer& c = *containerOf(state.container);
    LocalHandle h = w16::LocalAlloc(c.itemStore, w16::LMEM_FIXED | w16::LMEM_ZEROINIT, 13);
    if (h == 0) return token(kTokNoMemory, start, p, 0);
    std::string text(scan.text + start, scan.text + p);
    kit::fromText(static_cast<uint8_t*>(w16::LocalAddress(c.itemStore, h)), text.c_str());
    return token(kTokNumber, start, p, h);
}

// digits/digits/digits: a date-time candidate, checked when the container asks for it.
int dateOrNumber(int start) {
    int p = start, parts = 0;
    while (true) {
        int q = p;
        while (std::isdigit(static_cast<unsigned char>(scan.text[q]))) ++q;
        if (q == p) break;
        ++parts;
        p = q;
        if (parts == 3 || scan.text[p] != '/') break;
        ++p;
    }
    // Fewer than three groups make no date. number() starts again at the first digit, so «1/2»
    // yields 1 and leaves the slash for the next call.
    if (parts != 3) return number(start);
    std::string text(scan.text + start, scan.text + p);
    if (containerOf(state.container)->creationFlags & ZEF_FLAG_RANGES) {
        uint8_t scratch[13];
        if (!convertDateLiteral(text.c_str(), scratch)) {
            // Keeps the first failure with the whole literal's position, then goes on with its
            // first number. So «12/45/1995» is read as two divisions, while «12/45/1995 +» can
            // still be reported as a bad date at 0, length 10.
            if (!state.dateFailed) {
                state.dateFailed = true;
                state.failedStart = uint16_t(start);
                state.failedLength = uint16_t(p - start);
            }
            return number(start);
        }
    }
    return storedToken(kTokDate, start, p, text.c_str());
}

int stringLiteral(int start) {
    int p = start + 1;
    while (scan.text[p] != 0) {
        // Both escaped forms are tested before the single quote, which would otherwise end 'it''s'
        // after «it».
        if (scan.text[p] == '\'' && scan.text[p + 1] == '\'') p += 2;
        else if (scan.text[p] == '\\' && scan.text[p + 1] == '\'') p += 2;
        else if (scan.text[p] == '\'') break;
        else ++p;
    }
    if (scan.text[p] != '\'') return token(kTokBadChar, start, start + 1, 0);
    // The stored text loses its outer quotes but keeps the escapes as written; the token's length
    // still counts both quotes.
    std::string text(scan.text + start + 1, scan.text + p);
    return storedToken(kTokString, start, p + 1, text.c_str());
}

}  // namespace

WEAK ScannerState& scannerState() { return state; }

WEAK bool setUpScanner(const void*, uint32_t) { return true; }

// Starts both records afresh. This also clears the unit, quantifier and failed date that an
// earlier, broken-off parse may have left.
WEAK void resetScanner(const char* text, EC container, bool nameValidation) {
    scan = StandIn{text, int(std::strlen(text))};
    state = ScannerState{};
    state.container = container;
    state.nameValidation = nameValidation;
}

WEAK int nextToken() {
    const char* t = scan.text;
    int p = scan.pos;
    while (t[p] == ' ' || t[p] == '\t' || t[p] == '\r' || t[p] == '\n') ++p;
    if (t[p] == 0) {
        // The end does not pass through token(), so the last length stays that of the token
        // before: «n +» gives 4 - 1 = 3 as the error start.
        scan.read = scan.length + 1;
        scan.pos = p;
        return kTokEnd;
    }
    if (isNameStart(t[p])) {
        int e = p, parts = 1;
        while (isNameChar(t[e]) || (t[e] == '.' && isNameStart(t[e + 1]))) {
            // A name may have three parts; the point before a fourth is itself returned as a bad
            // character.
            if (t[e] == '.' && ++parts > 3) return token(kTokBadChar, e, e + 1, 0);
            ++e;
        }
        int q = e;
        while (t[q] == ' ') ++q;
        // A name followed by a parenthesis, even after spaces, is a call. The token covers the
        // parenthesis, so «NUM1(» has length 5, but the stored name does not.
        if (t[q] == '(') {
            std::string name(t + p, t + e);
            return storedToken(kTokFuncName, p, q + 1, name.c_str());
        }
        return word(p, e);
    }
    if (t[p] == '@' && isNameStart(t[p + 1])) {
        int e = p + 1;
        while (isNameChar(t[e])) ++e;
        std::string name(t + p, t + e);
        return storedToken(kTokConstName, p, e, name.c_str());
    }
    if (std::isdigit(static_cast<unsigned char>(t[p]))) return dateOrNumber(p);
    if (t[p] == '\'') return stringLiteral(p);
    if (t[p] == '|' && t[p + 1] == '|') return token(kTokConcat, p, p + 2, 0);
    // These tokens are their own character codes, which is why '+' appears as 43 in printed trees.
    // strchr would also match a zero, but the end of the text was handled above.
    if (std::strchr("%()*+,-/<=>{}", t[p]) != nullptr) return token(static_cast<unsigned char>(t[p]), p, p + 1, 0);
    return token(kTokBadChar, p, p + 1, 0);
}

WEAK int charactersRead() { return scan.read; }

WEAK int lastTokenLength() { return scan.last; }

// Doubles each quote, so it's becomes 'it''s'. The caller's buffer needs up to twice the text
// length plus 3, for the outer quotes and the zero.
WEAK void quoteAsLiteral(const char* text, char* out) {
    *out++ = '\'';
    for (; *text; ++text) {
        if (*text == '\'') *out++ = '\'';
        *out++ = *text;
    }
    *out++ = '\'';
    *out = 0;
}

// Month/day/year with a valid day of the month.
WEAK bool convertDateLiteral(const char* text, uint8_t* result) {
    int month = 0, day = 0, year = 0;
    if (std::sscanf(text, "%d/%d/%d", &month, &day, &year) != 3) return false;
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked first because it indexes the table: 13/45/1995 stops there, 12/45/1995
    // at the day.
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
    std::memset(result, 0, 13);
    return true;
}

}  // namespace zef
