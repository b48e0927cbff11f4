// countries.h - the two country settings the formatting tests use: United States
// conventions and a day-month-year country with a comma as decimal character.
#pragma once

#include <cstdio>

#include "platform/platform.h"
#include "w16.h"

namespace countries {

template <size_t N>
inline void setText(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text);
}

inline W16COUNTRY unitedStates() { return w16::UnitedStatesCountry(); }

// Day-month-year with dots, a 24-hour clock with leading zeros, "," as decimal character,
// "." for thousands, the amount before " €", and month names that are not all ASCII.
inline W16COUNTRY germany() {
    static const char* const months[12] = {"Januar", "Februar", "M\xc3\xa4rz", "April",   "Mai",      "Juni",
                                           "Juli",   "August",  "September",   "Oktober", "November", "Dezember"};
    static const char* const shortMonths[12] = {"Jan", "Feb", "M\xc3\xa4r", "Apr", "Mai", "Jun",
                                                "Jul", "Aug", "Sep",        "Okt", "Nov", "Dez"};
    static const char* const days[7] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    static const char* const shortDays[7] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    W16COUNTRY c{};
    c.iDate = 1;
    setText(c.sDate, ".");
    setText(c.sTime, ":");
    setText(c.sShortDate, "dd.MM.yyyy");
    setText(c.sLongDate, "dddd, d. MMMM yyyy");
    c.iTime = 1;
    c.iTLZero = 1;
    setText(c.s1159, "");
    setText(c.s2359, "");
    setText(c.sDecimal, ",");
    setText(c.sThousand, ".");
    c.iDigits = 2;
    c.iLzero = 1;
    setText(c.sCurrency, "\xe2\x82\xac");
    c.iCurrency = 3;
    c.iCurrDigits = 2;
    c.iNegCurr = 5;
    for (int i = 0; i < 12; ++i) {
        setText(c.sMonth[i], months[i]);
        setText(c.sMonthShort[i], shortMonths[i]);
    }
    for (int i = 0; i < 7; ++i) {
        setText(c.sDay[i], days[i]);
        setText(c.sDayShort[i], shortDays[i]);
    }
    return c;
}

// Sets the system's country settings for the life of the object.
class SystemCountry {
public:
    explicit SystemCountry(const W16COUNTRY& country) { W16SETCOUNTRY(&country); }
    ~SystemCountry() { W16SETCOUNTRY(nullptr); }
    SystemCountry(const SystemCountry&) = delete;
    SystemCountry& operator=(const SystemCountry&) = delete;
};

}  // namespace countries
