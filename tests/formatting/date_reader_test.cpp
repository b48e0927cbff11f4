// date_reader_test.cpp - reading date-time texts by kind: the shapes the formula scanner
// lets through, the country's order and names, two-digit years and impossible values.
#include <gtest/gtest.h>

#include <optional>

#include "countries.h"
#include "outside/kitlib/formatting.h"

// Prints a record for the failure messages below. It sits outside the unnamed namespace because
// gtest streams the value from inside its own templates, where argument-dependent lookup has to
// find the operator. Numbers come out unpadded, and the last one counts millionths: a record read
// from "10:30:45.5" prints as 10:30:45.500000, while a fraction of 5 would print as .5.
static std::ostream& operator<<(std::ostream& os, const DATETIMEREC& r) {
    return os << r.year << '-' << r.month << '-' << r.day << ' ' << r.hour << ':' << r.minute << ':' << r.second << '.'
              << r.fraction;
}

namespace {

// Expected values in reading order, year first. DATETIMEREC itself begins with month, day, year,
// so filling it from a braced list in this order would put the parts in the wrong fields.
struct Record {
    int year, month, day, hour, minute, second, fraction;
};

// The expected Record is the left operand, so comparisons below are written expected ==
// context.dateTime. The fraction and the time fields count too: a date read without a time must
// leave zeros there.
bool operator==(const Record& a, const DATETIMEREC& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.fraction == b.fraction;
}

struct ParseCase {
    // 1 reads a time, 2 a date and 3 a date with a time; the three suites below are grouped by it.
    int16_t kind;
    const char* text;
    std::optional<Record> expected;  // nullopt: the text is refused
};

// gtest calls this to show the parameter of a failing case; without it the struct would be dumped
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const ParseCase& c) { return os << c.kind << " \"" << c.text << '"'; }

class DateReaderTest : public testing::TestWithParam<ParseCase> {
protected:
    // As a fixture member it is built before the test body and lives until after it, so the
    // country is in place while the reader runs. It gives the month-day-year order and the English
    // names the tables count on.
    countries::SystemCountry system{countries::unitedStates()};
};

TEST_P(DateReaderTest, ReadsOrRefuses) {
    const ParseCase& c = GetParam();
    kit::FormatContext context;
    kit::initContext(context);
    context.kind = c.kind;
    // Takes the conventions from the system's country and not from context.country.
    context.useCountry = 1;
    context.input = c.text;
    bool read = kit::parseDateTime(context);
    // Has to stop the test on a mismatch: if a text that should be refused is read after all,
    // going on would dereference an empty optional below.
    ASSERT_EQ(read, c.expected.has_value());
    if (read) {
        // Written as a truth test with the record streamed by hand, since Record has no output
        // operator and EXPECT_EQ would show it as bytes.
        EXPECT_TRUE(*c.expected == context.dateTime) << context.dateTime;
    }
}

// The time parts default to zero, which is what a date without a time must yield. Time cases pass
// 1900, 1, 1 explicitly, the date the reader fills in when the text has none.
constexpr Record at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int f = 0) { return {y, mo, d, h, mi, s, f}; }
constexpr std::nullopt_t refused = std::nullopt;

// Numbers follow the country's order, but a text starting with a three- or four-digit year is read
// year first: "995/12/31" is the year 995. Two-digit years turn over between 29 and 30, so
// "1/1/29" gives 2029 and "1/1/30" gives 1930. Separators may differ within one text, yet a
// doubled one or a blank after one is refused. Impossible days are refused and not carried over:
// 2/29 exists in 1996 and 2000 but not in 1995 or 1900.
INSTANTIATE_TEST_SUITE_P(Dates, DateReaderTest, testing::Values(
    ParseCase{2, "12/31/1995", at(1995, 12, 31)},
    ParseCase{2, "  12/31/1995\t", at(1995, 12, 31)},
    ParseCase{2, "1.2.1995", at(1995, 1, 2)},
    ParseCase{2, "12\\31\\1995", at(1995, 12, 31)},
    ParseCase{2, "12;31;1995", at(1995, 12, 31)},
    ParseCase{2, "1995-12-31", at(1995, 12, 31)},
    ParseCase{2, "1995/12/31", at(1995, 12, 31)},
    ParseCase{2, "995/12/31", at(995, 12, 31)},
    ParseCase{2, "12/31/95", at(1995, 12, 31)},
    ParseCase{2, "1/1/29", at(2029, 1, 1)},
    ParseCase{2, "1/1/30", at(1930, 1, 1)},
    ParseCase{2, "1/1/00", at(2000, 1, 1)},
    ParseCase{2, "1-1-1990", at(1990, 1, 1)},
    ParseCase{2, "01-01-90", at(1990, 1, 1)},
    ParseCase{2, "2/29/1996", at(1996, 2, 29)},
    ParseCase{2, "2/29/2000", at(2000, 2, 29)},
    ParseCase{2, "Dec 31, 1995", at(1995, 12, 31)},
    ParseCase{2, "dec 31,1995", at(1995, 12, 31)},
    ParseCase{2, "DECEMBER 31 1995", at(1995, 12, 31)},
    ParseCase{2, "JAN 1 1990", at(1990, 1, 1)},
    ParseCase{2, "31 Dec 1995", at(1995, 12, 31)},
    ParseCase{2, "31 December, 1995", at(1995, 12, 31)},
    ParseCase{2, "31-Dec-1995", at(1995, 12, 31)},
    ParseCase{2, "01-JAN-1990", at(1990, 1, 1)},
    ParseCase{2, "1995-Dec-31", at(1995, 12, 31)},
    ParseCase{2, "31-Dec-95", at(1995, 12, 31)},
    ParseCase{2, "13/45/1995", refused},
    ParseCase{2, "4/31/1995", refused},
    ParseCase{2, "2/29/1995", refused},
    ParseCase{2, "2/29/1900", refused},
    ParseCase{2, "0/1/1995", refused},
    ParseCase{2, "1/0/1995", refused},
    ParseCase{2, "1/1/0000", refused},
    ParseCase{2, "1/1/10000", refused},
    ParseCase{2, "001/1/1995", refused},
    ParseCase{2, "12/31-1995", at(1995, 12, 31)},
    ParseCase{2, "12:31:1995", at(1995, 12, 31)},
    ParseCase{2, "31-Dec/1995", at(1995, 12, 31)},
    ParseCase{2, "31--Dec-1995", refused},
    ParseCase{2, "12/ 31/1995", refused},
    ParseCase{2, "Foo 31, 1995", refused},
    ParseCase{2, "Dec 31 , 1995", refused},
    ParseCase{2, "Dec 32, 1995", refused},
    ParseCase{2, "12/31/1995 10:30", refused},
    ParseCase{2, "12/31/", refused},
    ParseCase{2, "", refused},
    ParseCase{2, "   ", refused}));

// With a marker the hour must be 1 to 12: "12:12:12AM" becomes hour 0, "12:00 PM" stays 12, and
// "0:30 AM" and "13:00 PM" are refused. A lone "10" is refused, while "10 PM" is enough because
// the marker shows that it is a time. The fraction is scaled to millionths, so ".5" gives 500000,
// and a seventh digit is refused, not rounded.
INSTANTIATE_TEST_SUITE_P(Times, DateReaderTest, testing::Values(
    ParseCase{1, "10:30", at(1900, 1, 1, 10, 30)},
    ParseCase{1, "9:05:07", at(1900, 1, 1, 9, 5, 7)},
    ParseCase{1, "12.12.12", at(1900, 1, 1, 12, 12, 12)},
    ParseCase{1, "10:30:45.5", at(1900, 1, 1, 10, 30, 45, 500000)},
    ParseCase{1, "10:30:45.123456", at(1900, 1, 1, 10, 30, 45, 123456)},
    ParseCase{1, "23:59:59", at(1900, 1, 1, 23, 59, 59)},
    ParseCase{1, "10:30PM", at(1900, 1, 1, 22, 30)},
    ParseCase{1, "10:30 pm", at(1900, 1, 1, 22, 30)},
    ParseCase{1, "12:12:12AM", at(1900, 1, 1, 0, 12, 12)},
    ParseCase{1, "12:00 PM", at(1900, 1, 1, 12, 0)},
    ParseCase{1, "10 PM", at(1900, 1, 1, 22, 0)},
    ParseCase{1, "10", refused},
    ParseCase{1, "25:00", refused},
    ParseCase{1, "24:00", refused},
    ParseCase{1, "10:60", refused},
    ParseCase{1, "10:30:60", refused},
    ParseCase{1, "0:30 AM", refused},
    ParseCase{1, "13:00 PM", refused},
    ParseCase{1, "10:30:45.1234567", refused},
    ParseCase{1, "10:30:", refused},
    ParseCase{1, "10:30 XM", refused},
    ParseCase{1, "10:30 PMX", refused},
    ParseCase{1, "12/31/1995 10:30", refused}));

// The time is required and the date may be missing: "10:30" falls on 1900-01-01, but "12/31/1995"
// alone is refused. One blank, '-' or ':' may join the two parts; two dashes or nothing between
// them are refused. The kind settles ambiguous texts: "10:30:45" is a time under kind 3, but under
// kind 2 it is month 10, day 30, year 45, hence 1945.
INSTANTIATE_TEST_SUITE_P(DatesAndTimes, DateReaderTest, testing::Values(
    ParseCase{3, "12/31/1995 10:30 PM", at(1995, 12, 31, 22, 30)},
    ParseCase{3, "12/31/1995 10:30:45.25", at(1995, 12, 31, 10, 30, 45, 250000)},
    ParseCase{3, "1995-12-31-10.30.45", at(1995, 12, 31, 10, 30, 45)},
    ParseCase{3, "1990-01-01-12:12:12", at(1990, 1, 1, 12, 12, 12)},
    ParseCase{3, "1990-01-01 12.12.12", at(1990, 1, 1, 12, 12, 12)},
    ParseCase{3, "JAN 1 1990 12.12.12", at(1990, 1, 1, 12, 12, 12)},
    ParseCase{3, "Jan 1 1990 12:12:12AM", at(1990, 1, 1, 0, 12, 12)},
    ParseCase{3, "01-JAN-1990 12:12:12AM", at(1990, 1, 1, 0, 12, 12)},
    ParseCase{3, "Dec 31, 1995 11 PM", at(1995, 12, 31, 23, 0)},
    ParseCase{3, "31 Dec 1995 10:30", at(1995, 12, 31, 10, 30)},
    ParseCase{3, "1-1-1990 12.12.12", at(1990, 1, 1, 12, 12, 12)},
    ParseCase{3, "10:30", at(1900, 1, 1, 10, 30)},
    ParseCase{3, "10:30:45", at(1900, 1, 1, 10, 30, 45)},
    ParseCase{2, "10:30:45", at(1945, 10, 30)},
    ParseCase{3, "1995-12-31:10:30", at(1995, 12, 31, 10, 30)},
    ParseCase{3, "10 PM", at(1900, 1, 1, 22, 0)},
    ParseCase{3, "12/31/1995", refused},
    ParseCase{3, "12/31/1995 10", refused},
    ParseCase{3, "12/31/199510:30", refused},
    ParseCase{3, "13/45/1995 10:30", refused},
    ParseCase{3, "12/31/1995 25:00", refused},
    ParseCase{3, "12/31/1995--10:30", refused}));

TEST(DateReader, KindsOtherThanDatesAreRefused) {
    kit::FormatContext context;
    kit::initContext(context);
    context.input = "12/31/1995";
    for (int16_t kind : {0, 4, 5, 6, 7}) {
        context.kind = kind;
        EXPECT_FALSE(kit::parseDateTime(context)) << kind;
    }
    // Back to a valid kind, so that the missing input alone can cause the refusal.
    context.kind = kit::kindDate;
    context.input = nullptr;
    EXPECT_FALSE(kit::parseDateTime(context));
}

// With the use-country flag 0 the context's block decides the order and the names, and
// an input picture that names the three parts overrides the block's order.
TEST(DateReader, ContextCountryAndInputPicture) {
    // The system stays American while the block is German, so a reader that looked at the wrong
    // one would fail the month name and the day order below.
    countries::SystemCountry system{countries::unitedStates()};
    kit::FormatContext context;
    kit::initContext(context);
    context.kind = kit::kindDate;
    context.useCountry = 0;
    context.country = countries::germany();
    context.input = "3 M\xc3\xa4rz 1995";
    ASSERT_TRUE(kit::parseDateTime(context));
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_TRUE((Record{1995, 3, 3, 0, 0, 0, 0} == context.dateTime));
    context.input = "3 March 1995";
    // The English name is unknown to the German block, even though the system's country would
    // accept it.
    EXPECT_FALSE(kit::parseDateTime(context));
    // Both numbers are valid months, so the order decides the result: day 5 of month 4 by the
    // block, month 5 once the picture puts MM first. The dots are accepted although that picture
    // is written with slashes.
    context.input = "05.04.1995";
    ASSERT_TRUE(kit::parseDateTime(context));
    EXPECT_EQ(context.dateTime.month, 4);
    context.inputPicture = "MM/dd/yyyy";
    ASSERT_TRUE(kit::parseDateTime(context));
    EXPECT_EQ(context.dateTime.month, 5);
    context.inputPicture = "hh:mm";  // names no date part: the block's order stays
    ASSERT_TRUE(kit::parseDateTime(context));
    EXPECT_EQ(context.dateTime.month, 4);
}

TEST(DateReader, YearMonthDayCountry) {
    W16COUNTRY country = countries::unitedStates();
    // Year-month-day order. It lets a two-digit year stand first: "95/12/31" would have month 95
    // in the American order, and in "95-Dec-31" the 95 is the year and not the day.
    country.iDate = 2;
    countries::SystemCountry system{country};
    kit::FormatContext context;
    kit::initContext(context);
    context.kind = kit::kindDate;
    context.useCountry = 1;
    context.input = "95/12/31";
    ASSERT_TRUE(kit::parseDateTime(context));
    EXPECT_TRUE((Record{1995, 12, 31, 0, 0, 0, 0} == context.dateTime));
    context.input = "95-Dec-31";
    ASSERT_TRUE(kit::parseDateTime(context));
    EXPECT_TRUE((Record{1995, 12, 31, 0, 0, 0, 0} == context.dateTime));
}

}  // namespace
