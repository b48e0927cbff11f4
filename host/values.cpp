// values.cpp - reading and writing the engine's Number and DateTime values as text.
#include "values.h"

#include <cctype>
#include <cstring>

namespace zefhost {

// Codes above 255 without a case of their own are all called Keyword.
const char* typeName(int16_t dataType) {
    switch (dataType) {
    case DT_NUMBER: return "Number";
    case DT_DATETIME: return "DateTime";
    case DT_STRING: return "String";
    case DT_KEYWORD: return "Keyword";
    case DT_ANY: return "Any";
    case DT_ANYSTAR: return "Any (or *)";
    default: return dataType > 255 ? "Keyword" : "invalid";
    }
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::optional<ColumnType> typeFromName(std::string_view name) {
    if (equalsIgnoringCase(name, "Number")) return ColumnType::Number;
    if (equalsIgnoringCase(name, "DateTime")) return ColumnType::DateTime;
    if (equalsIgnoringCase(name, "String")) return ColumnType::String;
    return std::nullopt;
}

// Strips blanks and tabs only: a line break stays and makes a Number text fail.
std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Plain decimal notation → the form KITNUMFROMTEXT reads; false when text is not a Number.
bool normaliseNumberText(std::string_view text, std::string& normalised) {
    // " +.50E+03 " comes out as "0.50e03": plus signs are dropped, a missing integer part becomes
    // 0 and the exponent letter is made small. When the result is false, normalised may hold a
    // part of the text.
    text = trimBlanks(text);
    normalised.clear();
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-') normalised.push_back('-');
        ++pos;
    }
    const std::size_t intStart = pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    std::string_view intPart = text.substr(intStart, pos - intStart);
    std::string_view fracPart;
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t fracStart = ++pos;
        while (pos < text.size() && isDigit(text[pos])) ++pos;
        fracPart = text.substr(fracStart, pos - fracStart);
    }
    // Refuses "-" and ".", which have no digit, while "5." passes and becomes "5".
    if (intPart.empty() && fracPart.empty()) return false;
    normalised.append(intPart.empty() ? std::string_view("0") : intPart);
    if (!fracPart.empty()) {
        normalised.push_back('.');
        normalised.append(fracPart);
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        normalised.push_back('e');
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            if (text[pos] == '-') normalised.push_back('-');
            ++pos;
        }
        const std::size_t expStart = pos;
        while (pos < text.size() && isDigit(text[pos])) ++pos;
        if (pos == expStart) return false;
        normalised.append(text.substr(expStart, pos - expStart));
    }
    // Anything left over refuses the whole text, as in "12abc" or "1,5".
    return pos == text.size();
}

// An ISO 8601 text joins its date and time with a T (2024-03-31T14:05:00), which the
// date reader does not take: the T becomes a blank. It is a T with a digit on either
// side and nothing but digits and date separators before it.
void joinIsoTime(char* text, std::size_t length) {
    // Starts at 1 and stops one short of the end, so both neighbours of a T exist. In
    // 2024-03-31T14:05:00 the T is found at index 10.
    for (std::size_t i = 1; i + 1 < length; ++i) {
        if (text[i] == 'T' || text[i] == 't') {
            if (isDigit(text[i - 1]) && isDigit(text[i + 1])) text[i] = ' ';
            return;
        }
        // Ends the scan at the first other character, so the T in 12-OCT-2024 is not reached: the
        // O stops it.
        if (!isDigit(text[i]) && text[i] != '-' && text[i] != '/' && text[i] != '.') return;
    }
}

}  // namespace

// An empty or blank text is the null value and succeeds, so true does not mean that there is a
// number. A first byte of 0 marks null.
bool numberFromText(std::string_view text, Value13& value) {
    value.fill(0);
    if (trimBlanks(text).empty()) return true;
    std::string normalised;
    if (!normaliseNumberText(text, normalised)) return false;
    // A magnitude beyond the Number range converts to the null Number: not a value.
    return KITNUMFROMTEXT(value.data(), normalised.c_str()) != 0 && value[0] != 0;
}

// Like numberFromText, takes a blank text as null and returns true for it.
bool dateFromText(std::string_view text, Value13& value) {
    value.fill(0);
    text = trimBlanks(text);
    if (text.empty()) return true;
    // The reader would stop at an embedded zero and accept the text before it as the whole date.
    if (text.find('\0') != std::string_view::npos) return false;
    // The engine's reader takes a zero-terminated text: dates fit the buffer on the stack.
    char small[64];
    std::string large;
    char* copy = small;
    // Up to 63 characters fit in small with their terminator. A longer text goes to large, where
    // the zero written below falls on the string's own terminator.
    if (text.size() >= sizeof small) {
        large.resize(text.size());
        copy = large.data();
    }
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    joinIsoTime(copy, text.size());
    void* args[] = {copy};
    // Success is read from the value, not from the call: the first byte was set to 0 above and is
    // other than 0 only once a date has been written.
    FUNSTRTODATE(0, 0, ZEF_VALUE_SIZE, value.data(), "StrToDate", args);
    return value[0] != 0;
}

std::string numberToText(const uint8_t* number) {
    char buffer[160];  // the longest plain notation: a sign, 22 digits and 127 zeros
    const int16_t length = KITNUMTOTEXT(number, buffer, sizeof buffer);
    return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

namespace {

// The defaulted comparison goes through the members in the order declared, so they must stay from
// the largest unit to the smallest.
struct DateKey {
    int16_t year, month, day, hour, minute, second;
    int32_t fraction;
    auto operator<=>(const DateKey&) const = default;
};
// Byte 0 holds the length of the encoded date and the content starts at byte 1. Comparing the
// decoded fields keeps the order independent of the encoding.
DateKey dateKey(const Value13& v) {
    DATETIMEREC r;
    DECDATEDECODE(v.data() + 1, v[0], &r);
    return {r.year, r.month, r.day, r.hour, r.minute, r.second, r.fraction};
}

// Fills from the right with leading zeros: 7 in 2 digits gives "07". value must not be negative,
// and digits may be at most 8, the size of buffer.
void appendDigits(std::string& text, int value, int digits) {
    char buffer[8];
    for (int i = digits - 1; i >= 0; --i, value /= 10) buffer[i] = static_cast<char>('0' + value % 10);
    text.append(buffer, static_cast<std::size_t>(digits));
}

}  // namespace

// Every type but Number is compared as a DateTime, so Strings must not come here; keyLess compares
// those by their text.
bool valueLess(ColumnType type, const Value13& a, const Value13& b) {
    return type == ColumnType::Number ? KITNUMCOMPARE(a.data(), b.data()) < 0 : dateKey(a) < dateKey(b);
}

// Writes only as much as the value needs: 2024-03-31, 2024-03-31 14:05:00 or 2024-03-31
// 14:05:00.250000. A null date gives an empty text.
std::string dateToText(const uint8_t* date) {
    std::string text;
    if (date[0] == 0) return text;
    DATETIMEREC r;
    DECDATEDECODE(date + 1, date[0], &r);
    appendDigits(text, r.year, 4);
    text += '-';
    appendDigits(text, r.month, 2);
    text += '-';
    appendDigits(text, r.day, 2);
    // A DateTime at exactly midnight is therefore written like a plain date.
    if (r.hour == 0 && r.minute == 0 && r.second == 0 && r.fraction == 0) return text;
    text += ' ';
    appendDigits(text, r.hour, 2);
    text += ':';
    appendDigits(text, r.minute, 2);
    text += ':';
    appendDigits(text, r.second, 2);
    if (r.fraction == 0) return text;
    text += '.';
    // Six digits keep the leading zeros that give the fraction its size: 5 is written as .000005.
    appendDigits(text, static_cast<int>(r.fraction), 6);
    return text;
}

}  // namespace zefhost
