// date_writer_test.cpp - writing date-times by picture and by the country's conventions,
// picture validity, the widest text of a picture, round trips through the country's own
// format, and the switch to another country.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "countries.h"
#include "outside/kitlib/formatting.h"

namespace {

// Takes the parts year first and stores them in the struct's own order, month, day, year. The
// casts are required because a braced list refuses to narrow an int. Values are not checked, which
// lets the failure tests build February 29, 1995 or month 13.
DATETIMEREC record(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int f = 0) {
    return DATETIMEREC{int16_t(mo), int16_t(d), int16_t(y), int16_t(h), int16_t(mi), int16_t(s), f};
}

// Compares the fraction as well, so a round trip that loses 500 millionths of a second is noticed.
bool sameRecord(const DATETIMEREC& a, const DATETIMEREC& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.fraction == b.fraction;
}

// Formats with the context's country block and a picture.
std::string byPicture(const char* picture, const DATETIMEREC& r, const W16COUNTRY& country = countries::unitedStates()) {
    char out[102];
    kit::FormatContext context;
    kit::initContext(context);
    context.kind = kit::kindDateTime;
    context.useCountry = 0;
    context.country = country;
    context.datePicture = picture;
    context.inputPicture = picture;
    context.dateTime = r;
    context.output = out;
    context.outputSize = sizeof out;
    // A marker that no expected text equals, so a failed call cannot be mistaken for an empty
    // result.
    if (!kit::formatDateTime(context)) return "<failed>";
    // The conversion to std::string copies the characters up to the terminator before the local
    // buffer goes away.
    return out;
}

// Formats by the system's country conventions.
std::string byCountry(int16_t kind, const DATETIMEREC& r, uint8_t flags = 0) {
    char out[100];
    kit::FormatContext context;
    kit::initContext(context);
    context.kind = kind;
    // The block in the context stays as initContext left it; a SystemCountry in the calling test
    // supplies the conventions.
    context.useCountry = 1;
    context.flags = flags;
    context.dateTime = r;
    context.output = out;
    context.outputSize = sizeof out;
    if (!kit::formatDateTime(context)) return "<failed>";
    return out;
}

struct PictureCase {
    const char* picture;
    // Held by value, so a case can be built from a temporary returned by record().
    DATETIMEREC when;
    const char* expected;
};

// Shows the picture alone, so cases that share one, such as the three with "dddd", look alike in a
// failure message; the expected text tells them apart.
std::ostream& operator<<(std::ostream& os, const PictureCase& c) { return os << '"' << c.picture << '"'; }

class DatePictureFormat : public testing::TestWithParam<PictureCase> {};

TEST_P(DatePictureFormat, WritesAsTheLettersSay) {
    const PictureCase& c = GetParam();
    // byPicture returns a std::string, so this compares characters and not two pointers.
    EXPECT_EQ(byPicture(c.picture, c.when), c.expected);
}

// The hour is past noon, which makes the 12-hour and 24-hour forms differ: 10 against 22.
const DATETIMEREC evening = record(1995, 12, 31, 22, 30, 5);  // a Sunday
// Month, day, hour, minute and second are single digits, which shows whether a field pads with a
// zero.
const DATETIMEREC morning = record(2005, 3, 7, 9, 5, 3);      // a Monday

// Doubled letters pad to two digits and single ones do not: "MM/dd/yy" gives 03/07/05, "M-d-yyyy"
// gives 3-7-2005. Capital M is the month, small m the minute. The meaning of "hh" depends on the
// rest of the picture: 22:30 is written as 10 when AMPM is present and as 22 when it is not, while
// "hhhh" is used for the 24-hour clock.
INSTANTIATE_TEST_SUITE_P(Catalog, DatePictureFormat, testing::Values(
    PictureCase{"yyyy-MM-dd", evening, "1995-12-31"},
    PictureCase{"hhhh:mm:ss", evening, "22:30:05"},
    PictureCase{"yyyy-MM-dd-hhhh.mm.ss", evening, "1995-12-31-22.30.05"},
    PictureCase{"MMM dd yyyy", evening, "Dec 31 1995"},
    PictureCase{"hhhh.mm.ss", morning, "09.05.03"},
    PictureCase{"M-d-yyyy", morning, "3-7-2005"},
    PictureCase{"MM/dd/yy", morning, "03/07/05"},
    PictureCase{"MMM d yyyy", morning, "Mar 7 2005"},
    PictureCase{"hh:mm:ssAMPM", evening, "10:30:05PM"},
    PictureCase{"hh:mm:ssAMPM", morning, "09:05:03AM"},
    PictureCase{"yyyy/MM/dd", morning, "2005/03/07"},
    PictureCase{"dd-MMM-yyyy", morning, "07-Mar-2005"},
    PictureCase{"MMM dd yyyy hhhh.mm.ss", evening, "Dec 31 1995 22.30.05"},
    PictureCase{"M-d-yyyy hhhh.mm.ss", morning, "3-7-2005 09.05.03"},
    PictureCase{"yyyy-MM-dd hhhh:mm:ss", evening, "1995-12-31 22:30:05"},
    PictureCase{"MMM d yyyy hh:mm:ssAMPM", morning, "Mar 7 2005 09:05:03AM"},
    PictureCase{"M-d-yyyy hhhh:mm:ss", evening, "12-31-1995 22:30:05"},
    PictureCase{"yyyy-MM-dd hh:mm:ss", evening, "1995-12-31 22:30:05"},
    PictureCase{"dd-MMM-yyyy hh:mm:ssAMPM", evening, "31-Dec-1995 10:30:05PM"}));

// An AM/PM marker turns the hours on both sides of it to the 12-hour clock, as in "AMPM h:mm" and
// "h:mm AM/PM h", but the same letters inside quotes are plain text and leave hour 22 alone.
// Midnight is 0 without a marker and 12 with one. A doubled quote writes one quote, inside or
// outside quoted text. The weekday is worked out from the date, back to year 1.
INSTANTIATE_TEST_SUITE_P(Fields, DatePictureFormat, testing::Values(
    PictureCase{"dddd, MMMM d, yyyy", evening, "Sunday, December 31, 1995"},
    PictureCase{"ddd dd", morning, "Mon 07"},
    PictureCase{"dddd", record(2000, 2, 29), "Tuesday"},
    PictureCase{"dddd", record(1900, 1, 1), "Monday"},
    PictureCase{"dddd", record(1, 1, 1), "Monday"},
    PictureCase{"h:m:s am/pm", morning, "9:5:3 am"},
    PictureCase{"h AM/PM", record(2000, 1, 1, 0, 0), "12 AM"},
    PictureCase{"h AM/PM", record(2000, 1, 1, 12, 0), "12 PM"},
    PictureCase{"h:mm", record(2000, 1, 1, 0, 7), "0:07"},
    PictureCase{"yyyy yy", record(5, 1, 1), "0005 05"},
    PictureCase{"'Year' yyyy", evening, "Year 1995"},
    PictureCase{"hh 'o''clock'", evening, "22 o'clock"},
    PictureCase{"yyyy''MM", evening, "1995'12"},
    PictureCase{"[yyyy]", evening, "[1995]"},
    PictureCase{"AMPM h:mm", evening, "PM 10:30"},
    PictureCase{"hh 'AMPM'", evening, "22 AMPM"},
    PictureCase{"hh 'x' AMPM", evening, "10 x PM"},
    PictureCase{"h:mm AM/PM h", record(2000, 1, 1, 13, 5), "1:05 PM 1"}));

TEST(DateFormat, ContextCountryNamesAndFailures) {
    EXPECT_EQ(byPicture("d. MMMM yyyy (ddd)", record(1995, 3, 3), countries::germany()), "3. M\xc3\xa4rz 1995 (Fr)");
    EXPECT_EQ(byPicture("yyy", evening), "<failed>");
    // The whole record is checked, not just the fields the picture prints: "yyyy" would need no
    // more than the year, yet February 29 in a common year fails the call.
    EXPECT_EQ(byPicture("yyyy", record(1995, 2, 29)), "<failed>");
    EXPECT_EQ(byPicture("yyyy", record(1995, 13, 1)), "<failed>");
    EXPECT_EQ(byPicture("hhhh", record(1995, 1, 1, 24)), "<failed>");
    // One past the largest fraction, 999999 millionths.
    EXPECT_EQ(byPicture("hhhh", record(1995, 1, 1, 1, 0, 0, 1000000)), "<failed>");
}

TEST(DateFormat, CountryConventions) {
    countries::SystemCountry system{countries::unitedStates()};
    EXPECT_EQ(byCountry(kit::kindDate, evening), "12/31/1995");
    EXPECT_EQ(byCountry(kit::kindTime, evening), "10:30:05 PM");
    EXPECT_EQ(byCountry(kit::kindDateTime, morning), "3/7/2005 9:05:03 AM");
    // The flag drops the time from a date-time, leaving the text that the date kind would give.
    EXPECT_EQ(byCountry(kit::kindDateTime, morning, kit::flagDateOnly), "3/7/2005");
    // The fraction goes between the seconds and the marker and loses its trailing zeros, so 250000
    // millionths become ".25".
    EXPECT_EQ(byCountry(kit::kindTime, record(2000, 1, 1, 0, 0, 1, 250000)), "12:00:01.25 AM");
    EXPECT_EQ(byCountry(0, evening), "<failed>");
    EXPECT_EQ(byCountry(4, evening), "<failed>");
}

// A short date picture that cannot be read gives the numbers in the country's order.
TEST(DateFormat, UnreadableShortDatePicture) {
    W16COUNTRY country = countries::germany();
    // A year of three letters is not a valid field. The fallback keeps the German order and dots
    // but not the padding of "dd": the 7th of March becomes 7.3.2005, not 07.03.2005.
    countries::setText(country.sShortDate, "dd.MM.yyy");
    countries::SystemCountry system{country};
    EXPECT_EQ(byCountry(kit::kindDate, morning), "7.3.2005");
}

TEST(DateFormat, NeverWritesPastTheOutputSize) {
    const std::string full = "Sunday, December 31, 1995 22:30:05";
    // The text has 34 characters and needs a terminator, so sizes 0 to 34 must fail and 35, the
    // last one tried, must succeed.
    for (int size = 0; size <= int(full.size()) + 1; ++size) {
        char out[64];
        // '#' does not occur in the text, so a byte that changed beyond the given size shows up in
        // the check below.
        std::memset(out, '#', sizeof out);
        kit::FormatContext context;
        kit::initContext(context);
        context.kind = kit::kindDateTime;
        context.country = countries::unitedStates();
        context.datePicture = "dddd, MMMM d, yyyy hhhh:mm:ss";
        context.dateTime = evening;
        context.output = out;
        context.outputSize = size;
        bool written = kit::formatDateTime(context);
        EXPECT_EQ(written, size > int(full.size())) << size;
        // With size 0 there is no room even for a terminator, and reading the buffer as a string
        // would run through the fill characters past its end.
        if (size > 0) {
            // A text that does not fit must leave the empty text and not a cut-off one.
            EXPECT_EQ(std::string(out), written ? full : "") << size;
        }
        for (int i = std::max(size, 1); i < int(sizeof out); ++i) ASSERT_EQ(out[i], '#') << size;
    }
}

TEST(DatePictureValidity, Table) {
    // A picture needs at least one field outside quotes; separators and quoted text may surround
    // it.
    for (const char* valid : {"yyyy-MM-dd", "hhhh:mm:ss", "yyyy-MM-dd-hhhh.mm.ss", "MMM dd yyyy", "hhhh.mm.ss",
                              "M-d-yyyy", "MM/dd/yy", "MMM d yyyy", "hh:mm:ssAMPM", "yyyy/MM/dd", "dd-MMM-yyyy",
                              "MMM d yyyy hh:mm:ssAMPM", "dd-MMM-yyyy hh:mm:ssAMPM", "yyyyMMdd", "h:m:s am/pm",
                              "hh AM/PM", "dddd, MMMM d", "'at' hhhh", "s"})
        EXPECT_TRUE(kit::isValidDatePicture(valid)) << valid;
    // Runs of letters must have a length that names a field: y takes 2 or 4, h takes 1, 2 or 4,
    // and m and s at most 2. Capital H and Y, an unquoted T, a lone AM, a mixed-case marker and an
    // unclosed quote are refused too.
    for (const char* invalid : {"", "---", "'yyyy'", "yyy", "yyyyy", "MMMMM", "ddddd", "hhh", "mmm", "sss", "HH:mm",
                                "YYYY", "yyyy T", "hh:mm AM", "yyyy 'open", "ampm", "Am/Pm"})
        EXPECT_FALSE(kit::isValidDatePicture(invalid)) << invalid;
    EXPECT_FALSE(kit::isValidDatePicture(nullptr));
}

TEST(DatePictureWidth, Table) {
    kit::FormatContext context;
    kit::initContext(context);
    context.country = countries::unitedStates();
    struct Case {
        const char* picture;
        // The least result: the function returns the larger of this and the picture's width, so
        // calls can be chained over several pictures.
        int previous;
        int widest;
    };
    // Names count with their longest form: "MMMM d, yyyy" is September (9), a blank, two digits, a
    // comma and a blank, and four digits, 18 in all. Numbers count two digits even for "M" and
    // "d". Quotes add no width, so "'week' d" is 7, and the invalid "yyy" leaves the previous 5
    // standing.
    for (const Case& c : {Case{"yyyy-MM-dd", 0, 10}, Case{"yyyy-MM-dd", 12, 12}, Case{"M/d/yy", 0, 8},
                          Case{"MMMM d, yyyy", 0, 18}, Case{"MMM", 0, 3}, Case{"dddd", 0, 9}, Case{"ddd", 0, 3},
                          Case{"hh:mm:ssAMPM", 0, 10}, Case{"'week' d", 0, 7}, Case{"yyy", 5, 5}}) {
        context.datePicture = c.picture;
        EXPECT_EQ(kit::widestDateText(context, c.previous), c.widest) << c.picture;
    }
    context.datePicture = "MMMM";
    context.country = countries::germany();
    EXPECT_EQ(kit::widestDateText(context, 0), 9);  // "September"
    context.datePicture = nullptr;
    EXPECT_EQ(kit::widestDateText(context, 4), 4);
}

// Expects a month from 1 to 12, which is used as an index without a check.
int daysInMonth(int month, int year) {
    constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 1900 divides by 100 but not by 400, so its February has 28 days; 2000 divides by 400 and
    // gets 29.
    bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : days[month - 1];
}

// Every day of a few years and times across a day, written by the country's own
// conventions and read back, give the same record.
void roundTrip() {
    // 1930 and 2029 are the ends of the two-digit year window, 1996 and 2000 are leap years, and
    // 1900 is a century year without a leap day.
    for (int year : {1900, 1930, 1996, 2000, 2029}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= daysInMonth(month, year); ++day) {
                const DATETIMEREC date = record(year, month, day);
                const std::string text = byCountry(kit::kindDate, date);
                kit::FormatContext context;
                kit::initContext(context);
                context.kind = kit::kindDate;
                context.useCountry = 1;
                // The context keeps a pointer into text, so the string has to stay alive and
                // unchanged until the parse is done.
                context.input = text.c_str();
                // A failed write is caught here as well, since "<failed>" does not read as a date.
                ASSERT_TRUE(kit::parseDateTime(context)) << text;
                ASSERT_TRUE(sameRecord(context.dateTime, date)) << text;
            }
        }
    }
    // Steps of 7 share no factor with 60, so the seconds run through all their values without
    // trying all 86400 times.
    for (int second = 0; second < 24 * 3600; second += 7) {
        // 45297, for example, is 12:34:57 and divides by 3, so it has no fraction. Other times get
        // 500 millionths, which must be written as .0005: leading zeros lost there would read back
        // as half a second.
        DATETIMEREC when = record(1996, 2, 29, second / 3600, second / 60 % 60, second % 60, second % 3 == 0 ? 0 : 500);
        const std::string text = byCountry(kit::kindDateTime, when);
        kit::FormatContext context;
        kit::initContext(context);
        context.kind = kit::kindDateTime;
        context.useCountry = 1;
        context.input = text.c_str();
        ASSERT_TRUE(kit::parseDateTime(context)) << text;
        ASSERT_TRUE(sameRecord(context.dateTime, when)) << text;
    }
}

TEST(DateRoundTrip, UnitedStates) {
    countries::SystemCountry system{countries::unitedStates()};
    roundTrip();
}

TEST(DateRoundTrip, DayMonthYearCountry) {
    // Day-first order. If writing and reading disagreed about it, days up to 12 would still parse
    // but with day and month swapped, which the record comparison catches.
    countries::SystemCountry system{countries::germany()};
    roundTrip();
}

}  // namespace
