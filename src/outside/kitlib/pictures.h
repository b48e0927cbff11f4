// pictures.h - the date and number picture readers that formatting, validation and the
// widest-text measure share (the grammars are described in formatting.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace kit {

enum class DateElement : uint8_t {
    literal,  // text written as it is
    year4, year2,
    monthName, monthAbbr, month2, month1,
    dayName, dayAbbr, day2, day1,
    hour24,   // hhhh
    hour2, hour1,
    minute2, minute1,
    second2, second1,
    marker,       // AMPM, AM/PM
    markerLower,  // am/pm
};

// Calls visit(DateElement, std::string_view text) for each element of the picture in
// order (the text to write for a literal, the picture's own letters for a field; both
// views into the picture) and returns whether the picture is valid. A
// quoted text may arrive in several literal pieces. visit may return false to stop; the
// result is then false.
template <class Visit>
bool scanDatePicture(std::string_view picture, Visit&& visit);

// One section of a number picture.
struct NumberSection {
    std::string_view text;
    int16_t integerPlaces = 0;   // '0' and '#' before the decimal point
    int16_t fractionPlaces = 0;  // '0' and '#' after it
    int16_t lastFractionZero = -1;  // index of the last '0' after the point, -1 none
    int16_t percents = 0;
    bool grouping = false;
};

// Splits a number picture into its one or two sections; false when it is invalid.
bool readNumberPicture(std::string_view picture, NumberSection (&sections)[2], int& count);

// --- the date picture scanner ------------------------------------------------------------

namespace picture_detail {
inline bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The field of a run of n letters c, or literal when there is none.
inline DateElement fieldOf(char c, size_t n) {
    switch (c) {
        case 'y': return n == 4 ? DateElement::year4 : n == 2 ? DateElement::year2 : DateElement::literal;
        case 'M': {
            constexpr DateElement m[] = {DateElement::month1, DateElement::month2, DateElement::monthAbbr,
                                         DateElement::monthName};
            return n >= 1 && n <= 4 ? m[n - 1] : DateElement::literal;
        }
        case 'd': {
            constexpr DateElement d[] = {DateElement::day1, DateElement::day2, DateElement::dayAbbr,
                                         DateElement::dayName};
            return n >= 1 && n <= 4 ? d[n - 1] : DateElement::literal;
        }
        case 'h':
            return n == 4 ? DateElement::hour24 : n == 2 ? DateElement::hour2 : n == 1 ? DateElement::hour1
                                                                                       : DateElement::literal;
        case 'm': return n == 2 ? DateElement::minute2 : n == 1 ? DateElement::minute1 : DateElement::literal;
        case 's': return n == 2 ? DateElement::second2 : n == 1 ? DateElement::second1 : DateElement::literal;
        default: return DateElement::literal;
    }
}
}  // namespace picture_detail

template <class Visit>
bool scanDatePicture(std::string_view picture, Visit&& visit) {
    using namespace picture_detail;
    bool anyField = false;
    size_t i = 0;
    while (i < picture.size()) {
        char c = picture[i];
        if (c == '\'') {
            if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                if (!visit(DateElement::literal, picture.substr(i, 1))) return false;
                i += 2;
                continue;
            }
            // Quoted text up to the closing quote; a doubled quote inside stands for one.
            ++i;
            for (;;) {
                size_t close = picture.find('\'', i);
                if (close == std::string_view::npos) return false;
                if (close > i && !visit(DateElement::literal, picture.substr(i, close - i))) return false;
                if (close + 1 < picture.size() && picture[close + 1] == '\'') {
                    if (!visit(DateElement::literal, picture.substr(close, 1))) return false;
                    i = close + 2;
                    continue;
                }
                i = close + 1;
                break;
            }
            continue;
        }
        if (!isLetter(c)) {
            size_t j = i + 1;
            while (j < picture.size() && !isLetter(picture[j]) && picture[j] != '\'') ++j;
            if (!visit(DateElement::literal, picture.substr(i, j - i))) return false;
            i = j;
            continue;
        }
        std::string_view rest = picture.substr(i);
        if ((c == 'A' || c == 'a') &&
            (rest.starts_with("AMPM") || rest.starts_with("AM/PM") || rest.starts_with("am/pm"))) {
            bool lower = c == 'a';
            size_t length = rest[2] == '/' ? 5 : 4;
            if (!visit(lower ? DateElement::markerLower : DateElement::marker, rest.substr(0, length))) return false;
            i += length;
            anyField = true;
            continue;
        }
        size_t j = i + 1;
        while (j < picture.size() && picture[j] == c) ++j;
        DateElement field = fieldOf(c, j - i);
        if (field == DateElement::literal) return false;
        if (!visit(field, picture.substr(i, j - i))) return false;
        anyField = true;
        i = j;
    }
    return anyField;
}

}  // namespace kit
