// country.cpp - the system's country settings: set by the host, or read from the user's
// POSIX locale without changing the process locale; C and POSIX give United States
// conventions.
#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform.h"

namespace {

// Keeps two records: the host's, which wins while it is set, and one built from the locale when
// W16GETCOUNTRY first needs it. The locale record starts with United States values, and each
// locale category that is not C or POSIX then overwrites its own fields. A null passed to
// W16SETCOUNTRY drops the host's record and also forces the locale to be read again.
bool hostSettings = false;
W16COUNTRY hostCountry;
// Reading the locale costs tens of microseconds, so the system's settings are read once
// and again only after they are said to have changed.
bool systemRead = false;
W16COUNTRY systemCountry;

// N comes from the field's array type, so longer text is cut to fit and the field always ends in a
// zero. A null text becomes an empty one.
template <size_t N>
void setText(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text != nullptr ? text : "");
}

// Converts a strftime date format into a date picture and tells the order of its fields
// and the separator between them.
void readDateFormat(const char* fmt, W16COUNTRY& c) {
    std::string picture;
    std::string order;
    std::string separator;
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') {
            // Only the first literal character after a date field becomes the separator.
            // "%d.%m.%Y" yields the picture "dd.MM.yyyy", the order "dmy" and the separator ".",
            // so iDate becomes 1.
            if (!order.empty() && separator.empty()) separator = std::string(1, *p);
            picture += *p;
            continue;
        }
        // Flags and modifiers before the letter are skipped, so "%-d" is treated like "%d".
        ++p;
        while (*p == '-' || *p == '_' || *p == '0' || *p == 'E' || *p == 'O') ++p;
        switch (*p) {
            case 'd': picture += "dd"; order += 'd'; break;
            case 'e': picture += "d"; order += 'd'; break;
            case 'm': picture += "MM"; order += 'm'; break;
            case 'b': case 'h': picture += "MMM"; order += 'm'; break;
            case 'B': picture += "MMMM"; order += 'm'; break;
            case 'y': picture += "yy"; order += 'y'; break;
            case 'Y': picture += "yyyy"; order += 'y'; break;
            case 'a': picture += "ddd"; break;
            case 'A': picture += "dddd"; break;
            case 'F': picture += "yyyy-MM-dd"; order += "ymd"; if (separator.empty()) separator = "-"; break;
            case 'D': picture += "MM/dd/yy"; order += "mdy"; if (separator.empty()) separator = "/"; break;
            // A format ending in a bare percent sign: stepping back lets the loop's increment land
            // on the terminator, not beyond it.
            case 0: --p; break;
            default: break;
        }
    }
    // An order that starts with neither "dm" nor "y" counts as month first, even an empty one. The
    // result also indexes longPictures, so it must stay within 0 to 2.
    if (order.rfind("dm", 0) == 0) c.iDate = 1;
    else if (order.rfind("y", 0) == 0) c.iDate = 2;
    else c.iDate = 0;
    // When the format gives no separator or no picture, the value already in the record stays.
    if (!separator.empty()) setText(c.sDate, separator.c_str());
    if (!picture.empty()) setText(c.sShortDate, picture.c_str());
    static const char* const longPictures[3] = {"dddd, MMMM dd, yyyy", "dddd, d MMMM yyyy", "yyyy MMMM d, dddd"};
    setText(c.sLongDate, longPictures[c.iDate]);
}

void readTimeFormat(const char* fmt, W16COUNTRY& c) {
    bool twentyFour = std::strstr(fmt, "%H") || std::strstr(fmt, "%T") || std::strstr(fmt, "%R") || std::strstr(fmt, "%k");
    c.iTime = twentyFour ? 1 : 0;
    c.iTLZero = (std::strstr(fmt, "%H") || std::strstr(fmt, "%T") || std::strstr(fmt, "%R") || std::strstr(fmt, "%I")) ? 1 : 0;
    if (std::strstr(fmt, "%T") || std::strstr(fmt, "%R") || std::strstr(fmt, "%r")) {
        setText(c.sTime, ":");
        return;
    }
    // The separator is the one character directly after an hour field: "%H.%M.%S" gives ".". If
    // the format ends there or another percent sign follows, sTime keeps its earlier value.
    for (const char* p = fmt; p[0] && p[1]; ++p) {
        if (p[0] == '%' && (p[1] == 'H' || p[1] == 'I' || p[1] == 'k' || p[1] == 'l') && p[2] && p[2] != '%') {
            char sep[2] = {p[2], 0};
            setText(c.sTime, sep);
            return;
        }
    }
}

// Maps the POSIX sign position and symbol side to the Windows negative currency form. Position 0
// means parentheses; position 4 puts the sign right after the symbol, so a leading symbol gives
// form 2, as in $-1.1. An unspecified position takes the default branch.
int16_t negativeCurrencyForm(int signPosition, bool symbolFirst) {
    switch (signPosition) {
        case 0: return symbolFirst ? 0 : 4;
        case 1: return symbolFirst ? 1 : 5;
        case 2: return symbolFirst ? 3 : 7;
        case 3: return symbolFirst ? 1 : 6;
        case 4: return symbolFirst ? 2 : 7;
        default: return symbolFirst ? 1 : 5;
    }
}

void fromLocale(W16COUNTRY& c) {
    c = w16::UnitedStatesCountry();
    locale_t loc = newlocale(LC_TIME_MASK | LC_NUMERIC_MASK | LC_MONETARY_MASK, "", static_cast<locale_t>(0));
    // The United States values are already in place, so a failure still leaves a complete record.
    if (loc == static_cast<locale_t>(0)) return;
    // Each category is tested by its own name because they can differ: a C time locale with a
    // German numeric one keeps United States dates but takes the decimal comma.
    const char* name = nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), loc);
    bool plain = name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 ||
                 std::strncmp(name, "C.", 2) == 0;
    if (!plain) {
        readDateFormat(nl_langinfo_l(D_FMT, loc), c);
        readTimeFormat(nl_langinfo_l(T_FMT, loc), c);
        setText(c.s1159, nl_langinfo_l(AM_STR, loc));
        setText(c.s2359, nl_langinfo_l(PM_STR, loc));
        // glibc numbers the month items consecutively, and the day items too, starting with
        // Sunday. That is the same order as the tables in UnitedStatesCountry.
        for (int i = 0; i < 12; ++i) {
            setText(c.sMonth[i], nl_langinfo_l(nl_item(MON_1 + i), loc));
            setText(c.sMonthShort[i], nl_langinfo_l(nl_item(ABMON_1 + i), loc));
        }
        for (int i = 0; i < 7; ++i) {
            setText(c.sDay[i], nl_langinfo_l(nl_item(DAY_1 + i), loc));
            setText(c.sDayShort[i], nl_langinfo_l(nl_item(ABDAY_1 + i), loc));
        }
    }
    const char* numericName = nl_langinfo_l(_NL_LOCALE_NAME(LC_NUMERIC), loc);
    if (numericName != nullptr && std::strcmp(numericName, "C") != 0 && std::strcmp(numericName, "POSIX") != 0 &&
        std::strncmp(numericName, "C.", 2) != 0) {
        setText(c.sDecimal, nl_langinfo_l(RADIXCHAR, loc));
        setText(c.sThousand, nl_langinfo_l(THOUSEP, loc));
    }
    const char* monetaryName = nl_langinfo_l(_NL_LOCALE_NAME(LC_MONETARY), loc);
    if (monetaryName != nullptr && std::strcmp(monetaryName, "C") != 0 && std::strcmp(monetaryName, "POSIX") != 0 &&
        std::strncmp(monetaryName, "C.", 2) != 0) {
        setText(c.sCurrency, nl_langinfo_l(__CURRENCY_SYMBOL, loc));
        // These monetary items point to a single byte holding a number, not to a digit character,
        // hence the dereference and the comparison with 1.
        bool first = *nl_langinfo_l(__P_CS_PRECEDES, loc) == 1;
        bool space = *nl_langinfo_l(__P_SEP_BY_SPACE, loc) == 1;
        // Forms 0 and 1 put the symbol before or after the amount; 2 and 3 do the same with a
        // space. A trailing symbol with a space gives 3.
        c.iCurrency = int16_t(first ? (space ? 2 : 0) : (space ? 3 : 1));
        char digits = *nl_langinfo_l(__FRAC_DIGITS, loc);
        // A locale that does not specify the digits returns CHAR_MAX, which this range rejects, so
        // the default of 2 remains.
        if (digits >= 0 && digits <= 9) c.iCurrDigits = digits;
        c.iNegCurr = negativeCurrencyForm(*nl_langinfo_l(__N_SIGN_POSN, loc), *nl_langinfo_l(__N_CS_PRECEDES, loc) == 1);
    }
    // The texts from nl_langinfo_l belong to the locale object, so it is freed only after setText
    // has copied them.
    freelocale(loc);
}

}  // namespace

namespace w16 {

// Only marks the locale record as stale; the next W16GETCOUNTRY without host settings reads it
// again. Host settings stay in force.
void SystemCountryChanged() { systemRead = false; }

W16COUNTRY UnitedStatesCountry() {
    static const char* const months[12] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    static const char* const days[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    W16COUNTRY c{};
    c.iDate = 0;
    setText(c.sDate, "/");
    setText(c.sTime, ":");
    setText(c.sShortDate, "M/d/yyyy");
    setText(c.sLongDate, "dddd, MMMM dd, yyyy");
    c.iTime = 0;
    c.iTLZero = 0;
    setText(c.s1159, "AM");
    setText(c.s2359, "PM");
    setText(c.sDecimal, ".");
    setText(c.sThousand, ",");
    c.iDigits = 2;
    c.iLzero = 1;
    setText(c.sCurrency, "$");
    c.iCurrency = 0;
    c.iCurrDigits = 2;
    c.iNegCurr = 0;
    for (int i = 0; i < 12; ++i) {
        setText(c.sMonth[i], months[i]);
        // The precision keeps the first three letters, so "September" becomes "Sep".
        std::snprintf(c.sMonthShort[i], sizeof c.sMonthShort[i], "%.3s", months[i]);
    }
    for (int i = 0; i < 7; ++i) {
        setText(c.sDay[i], days[i]);
        std::snprintf(c.sDayShort[i], sizeof c.sDayShort[i], "%.3s", days[i]);
    }
    return c;
}


}  // namespace w16

extern "C" {

void W16SETCOUNTRY(const W16COUNTRY* country) {
    if (country == nullptr) {
        hostSettings = false;
        systemRead = false;
        return;
    }
    // The record is copied, so the caller need not keep its own.
    hostCountry = *country;
    // A text that the host did not end inside its field is cut to the field.
    auto end = [](auto& field) { field[sizeof field - 1] = 0; };
    // Fields are grouped by array size, since one braced list can only hold pointers of a single
    // type. A field of another size needs its own call.
    for (auto* field : {&hostCountry.sDate, &hostCountry.sTime, &hostCountry.sDecimal, &hostCountry.sThousand}) end(*field);
    for (auto* field : {&hostCountry.s1159, &hostCountry.s2359, &hostCountry.sCurrency}) end(*field);
    end(hostCountry.sShortDate);
    end(hostCountry.sLongDate);
    for (auto& name : hostCountry.sMonth) end(name);
    for (auto& name : hostCountry.sMonthShort) end(name);
    for (auto& name : hostCountry.sDay) end(name);
    for (auto& name : hostCountry.sDayShort) end(name);
    hostSettings = true;
}

void W16GETCOUNTRY(W16COUNTRY* country) {
    if (country == nullptr) return;
    if (hostSettings) {
        *country = hostCountry;
        return;
    }
    // The flag is set even if the locale could not be opened, so the fallback values are cached
    // too and not retried on each call.
    if (!systemRead) {
        fromLocale(systemCountry);
        systemRead = true;
    }
    *country = systemCountry;
}

}  // extern "C"
