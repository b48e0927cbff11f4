// formatting_date_writer.cpp - writing a broken-down date-time as text (39), by a date
// picture or by the country's conventions; the validity test of date pictures (41) and
// the widest text a picture can produce (93).
#include <algorithm>

#include "formatting_text.h"
#include "pictures.h"

namespace kit {
namespace {

bool isLeapYear(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

bool isValidRecord(const DATETIMEREC& r) {
    constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (r.year < 1 || r.year > 9999 || r.month < 1 || r.month > 12 || r.day < 1) return false;
    int monthDays = r.month == 2 && isLeapYear(r.year) ? 29 : days[r.month - 1];
    return r.day <= monthDays && r.hour >= 0 && r.hour <= 23 && r.minute >= 0 && r.minute <= 59 && r.second >= 0 &&
           r.second <= 59 && r.fraction >= 0 && r.fraction <= 999999;
}

// 0 Sunday ... 6 Saturday, by the days since 1 March of year 0 of the Gregorian calendar.
int weekDayOf(const DATETIMEREC& r) {
    int32_t year = r.year - (r.month <= 2 ? 1 : 0);
    int32_t era = year / 400;
    int32_t yearOfEra = year - era * 400;
    int32_t monthFromMarch = r.month > 2 ? r.month - 3 : r.month + 9;
    int32_t dayOfYear = (153 * monthFromMarch + 2) / 5 + r.day - 1;
    int32_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    int32_t days = era * 146097 + dayOfEra;  // 0 is 1 March of year 0, a Wednesday
    return int((days + 3) % 7);
}

std::string_view markerText(const DATETIMEREC& r, const W16COUNTRY& country) {
    return r.hour < 12 ? fieldText(country.s1159) : fieldText(country.s2359);
}

int hourOnClock(int hour, bool twelveHours) {
    if (!twelveHours) return hour;
    return hour % 12 == 0 ? 12 : hour % 12;
}

// Whether a picture is valid, and whether it holds an AM/PM marker (hh and h then count
// 1-12), in one reading.
bool readPicture(std::string_view picture, bool& twelveHours) {
    twelveHours = false;
    return scanDatePicture(picture, [&](DateElement element, std::string_view) {
        if (element == DateElement::marker || element == DateElement::markerLower) twelveHours = true;
        return true;
    });
}

// Whether a piece of picture that starts outside quotes holds an AM/PM marker. Without
// quotes, a marker's text in a valid picture is always the marker (no field ends in 'A'
// or 'a'), and an invalid picture is not written anyway; so only pieces with quotes need
// a reading of their own.
bool holdsMarker(std::string_view picture) {
    for (size_t i = 0; i < picture.size(); ++i) {
        char c = picture[i];
        if (c == '\'') {
            bool twelveHours;
            readPicture(picture, twelveHours);
            return twelveHours;
        }
        if (c != 'A' && c != 'a') continue;
        std::string_view rest = picture.substr(i);
        if (rest.starts_with("AMPM") || rest.starts_with("AM/PM") || rest.starts_with("am/pm")) return true;
    }
    return false;
}

// Writes the record by a picture; false when the picture is invalid. Whether hh and h
// count 1-12 is settled at the first of them, from the markers before it and the rest
// of the picture after it, so that pictures without them need no second look.
bool writeByPicture(Output& out, std::string_view picture, const DATETIMEREC& r, const W16COUNTRY& country) {
    bool markerSeen = false;
    int twelveHours = -1;  // not yet known
    auto clockHour = [&](std::string_view field) {
        if (twelveHours < 0) {
            size_t after = size_t(field.data() - picture.data()) + field.size();
            twelveHours = markerSeen || holdsMarker(picture.substr(after)) ? 1 : 0;
        }
        return hourOnClock(r.hour, twelveHours == 1);
    };
    return scanDatePicture(picture, [&](DateElement element, std::string_view text) {
        switch (element) {
            case DateElement::literal: out.put(text); break;
            case DateElement::year4: out.putNumber(r.year, 4); break;
            case DateElement::year2: out.putNumber(r.year % 100, 2); break;
            case DateElement::monthName: out.put(fieldText(country.sMonth[r.month - 1])); break;
            case DateElement::monthAbbr: out.put(fieldText(country.sMonthShort[r.month - 1])); break;
            case DateElement::month2: out.putNumber(r.month, 2); break;
            case DateElement::month1: out.putNumber(r.month, 1); break;
            case DateElement::dayName: out.put(fieldText(country.sDay[weekDayOf(r)])); break;
            case DateElement::dayAbbr: out.put(fieldText(country.sDayShort[weekDayOf(r)])); break;
            case DateElement::day2: out.putNumber(r.day, 2); break;
            case DateElement::day1: out.putNumber(r.day, 1); break;
            case DateElement::hour24: out.putNumber(r.hour, 2); break;
            case DateElement::hour2: out.putNumber(clockHour(text), 2); break;
            case DateElement::hour1: out.putNumber(clockHour(text), 1); break;
            case DateElement::minute2: out.putNumber(r.minute, 2); break;
            case DateElement::minute1: out.putNumber(r.minute, 1); break;
            case DateElement::second2: out.putNumber(r.second, 2); break;
            case DateElement::second1: out.putNumber(r.second, 1); break;
            case DateElement::marker:
                markerSeen = true;
                out.put(markerText(r, country));
                break;
            case DateElement::markerLower:
                markerSeen = true;
                for (char c : markerText(r, country)) out.put(lowerAscii(c));
                break;
        }
        return true;
    });
}

void writeCountryDate(Output& out, const DATETIMEREC& r, const W16COUNTRY& country) {
    Output byPicture = out;
    if (writeByPicture(byPicture, fieldText(country.sShortDate), r, country)) {
        out = byPicture;
        return;
    }
    // A short date picture that cannot be read: the numbers in the country's order.
    std::string_view separator = fieldText(country.sDate);
    struct Part {
        int32_t value;
        int width;
    };
    const Part month{r.month, 1}, day{r.day, 1}, year{r.year, 4};
    const Part parts[3][3] = {{month, day, year}, {day, month, year}, {year, month, day}};
    const Part(&order)[3] = parts[country.iDate == 1 || country.iDate == 2 ? country.iDate : 0];
    for (int i = 0; i < 3; ++i) {
        if (i > 0) out.put(separator);
        out.putNumber(order[i].value, order[i].width);
    }
}

void writeCountryTime(Output& out, const DATETIMEREC& r, const W16COUNTRY& country) {
    bool twelveHours = country.iTime != 1;
    std::string_view separator = fieldText(country.sTime);
    out.putNumber(hourOnClock(r.hour, twelveHours), country.iTLZero == 1 ? 2 : 1);
    out.put(separator);
    out.putNumber(r.minute, 2);
    out.put(separator);
    out.putNumber(r.second, 2);
    if (r.fraction != 0) {
        char digits[6];
        int32_t f = r.fraction;
        for (int i = 5; i >= 0; --i, f /= 10) digits[i] = char('0' + f % 10);
        int n = 6;
        while (digits[n - 1] == '0') --n;
        out.put('.');
        out.put(std::string_view(digits, size_t(n)));
    }
    std::string_view marker = markerText(r, country);
    if (twelveHours && !marker.empty()) {
        out.put(' ');
        out.put(marker);
    }
}

template <size_t N>
size_t widestOf(const char (*texts)[N], int count) {
    size_t widest = 0;
    for (int i = 0; i < count; ++i) widest = std::max(widest, fieldText(texts[i]).size());
    return widest;
}

}  // namespace

bool formatDateTime(FormatContext& context) {
    Output out(context.output, context.outputSize);
    const DATETIMEREC& r = context.dateTime;
    if (context.kind < kindTime || context.kind > kindDateTime || !isValidRecord(r)) {
        out.fail();
        return out.finish();
    }
    CountryInUse country(context);
    if (context.useCountry == 0 && context.datePicture != nullptr && context.datePicture[0] != 0) {
        if (!writeByPicture(out, context.datePicture, r, *country)) out.fail();
        return out.finish();
    }
    if (context.kind != kindTime) writeCountryDate(out, r, *country);
    if (context.kind == kindDateTime && (context.flags & flagDateOnly) == 0) out.put(' ');
    if (context.kind == kindTime || (context.kind == kindDateTime && (context.flags & flagDateOnly) == 0))
        writeCountryTime(out, r, *country);
    return out.finish();
}

bool isValidDatePicture(const char* picture) {
    bool twelveHours;
    return picture != nullptr && readPicture(picture, twelveHours);
}

int widestDateText(const FormatContext& context, int previous) {
    if (context.datePicture == nullptr) return previous;
    CountryInUse country(context);
    size_t width = 0;
    bool valid = scanDatePicture(context.datePicture, [&](DateElement element, std::string_view literal) {
        switch (element) {
            case DateElement::literal: width += literal.size(); break;
            case DateElement::year4: width += 4; break;
            case DateElement::monthName: width += widestOf(country->sMonth, 12); break;
            case DateElement::monthAbbr: width += widestOf(country->sMonthShort, 12); break;
            case DateElement::dayName: width += widestOf(country->sDay, 7); break;
            case DateElement::dayAbbr: width += widestOf(country->sDayShort, 7); break;
            case DateElement::marker:
            case DateElement::markerLower:
                width += std::max(fieldText(country->s1159).size(), fieldText(country->s2359).size());
                break;
            default: width += 2; break;
        }
        return true;
    });
    return valid && int(width) > previous ? int(width) : previous;
}

}  // namespace kit
