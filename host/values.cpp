// values.cpp - reading and writing the engine's Number and DateTime values as text.
#include "values.h"

#include <cstdio>
#include <cctype>
#include <cstring>

namespace zefhost {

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

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1 to maxDigits digits at text[pos]; false when there are none or too many.
bool readDigits(std::string_view text, std::size_t& pos, int minDigits, int maxDigits, int& value) {
    int count = 0;
    value = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        if (++count > maxDigits) return false;
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return count >= minDigits;
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Plain decimal notation → the form KITNUMFROMTEXT reads; false when text is not a Number.
bool normaliseNumberText(std::string_view text, std::string& normalised) {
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
    return pos == text.size();
}

// ISO-like date and time → the broken-down record; false when text is not a valid date.
bool parseDateText(std::string_view text, DATETIMEREC& record) {
    text = trimBlanks(text);
    std::size_t pos = 0;
    int year, month, day, hour = 0, minute = 0, second = 0, fraction = 0;
    if (!readDigits(text, pos, 4, 4, year) || pos >= text.size()) return false;
    const char separator = text[pos];
    if (separator != '-' && separator != '/') return false;
    ++pos;
    if (!readDigits(text, pos, 1, 2, month) || pos >= text.size() || text[pos] != separator) return false;
    ++pos;
    if (!readDigits(text, pos, 1, 2, day)) return false;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') return false;
        ++pos;
        if (!readDigits(text, pos, 1, 2, hour) || pos >= text.size() || text[pos] != ':') return false;
        ++pos;
        if (!readDigits(text, pos, 2, 2, minute)) return false;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!readDigits(text, pos, 2, 2, second)) return false;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                const std::size_t start = pos;
                if (!readDigits(text, pos, 1, 6, fraction)) return false;
                for (std::size_t digits = pos - start; digits < 6; ++digits) fraction *= 10;
            }
        }
        if (pos != text.size() || hour > 23 || minute > 59 || second > 59) return false;
    }
    record = DATETIMEREC{static_cast<int16_t>(month), static_cast<int16_t>(day), static_cast<int16_t>(year),
                         static_cast<int16_t>(hour),  static_cast<int16_t>(minute), static_cast<int16_t>(second),
                         fraction};
    return true;
}

}  // namespace

bool numberFromText(std::string_view text, Value13& value) {
    value.fill(0);
    if (trimBlanks(text).empty()) return true;
    std::string normalised;
    if (!normaliseNumberText(text, normalised)) return false;
    // A magnitude beyond the Number range converts to the null Number: not a value.
    return KITNUMFROMTEXT(value.data(), normalised.c_str()) != 0 && value[0] != 0;
}

bool dateFromText(std::string_view text, Value13& value) {
    value.fill(0);
    if (trimBlanks(text).empty()) return true;
    DATETIMEREC record;
    if (!parseDateText(text, record)) return false;
    value[0] = DECDATEENCODE(value.data() + 1, &record);
    return value[0] != 0;
}

std::string numberToText(const uint8_t* number) {
    char buffer[64];
    const int16_t length = KITNUMTOTEXT(number, buffer, sizeof buffer);
    return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::string dateToText(const uint8_t* date) {
    if (date[0] == 0) return std::string();
    DATETIMEREC r;
    DECDATEDECODE(date + 1, date[0], &r);
    char buffer[96];
    if (r.hour == 0 && r.minute == 0 && r.second == 0 && r.fraction == 0)
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", r.year, r.month, r.day);
    else if (r.fraction == 0)
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", r.year, r.month, r.day, r.hour,
                      r.minute, r.second);
    else
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%06d", r.year, r.month, r.day,
                      r.hour, r.minute, r.second, static_cast<int>(r.fraction));
    return buffer;
}

}  // namespace zefhost
