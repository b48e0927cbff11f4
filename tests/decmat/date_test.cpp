// date_test.cpp - the date library: exact round trip of valid records, serial day
// numbers and week days, normalisation of fields out of range, and the year range.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ostream>
#include <random>

#include "decmat21.h"

// A byte comparison stands for a comparison of fields only because the record has no padding: six
// 16-bit fields and one 32-bit fraction fill exactly the 16 bytes asserted below.
bool operator==(const DATETIMEREC& a, const DATETIMEREC& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::ostream& operator<<(std::ostream& out, const DATETIMEREC& r) {
    return out << r.year << '-' << r.month << '-' << r.day << ' ' << r.hour << ':' << r.minute << ':' << r.second
               << '.' << r.fraction;
}

namespace {

static_assert(sizeof(DATETIMEREC) == 16, "the broken-down record is 16 bytes");

// Arguments come in the order year, month, day, while the record stores month, day, year. The
// explicit int16_t casts are needed because brace initialisation refuses a narrowing conversion
// from int.
DATETIMEREC record(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int32_t fraction = 0) {
    return DATETIMEREC{int16_t(month), int16_t(day), int16_t(year), int16_t(hour), int16_t(minute), int16_t(second),
                       fraction};
}

// Encodes and decodes; the length is 0 when the record encodes as null.
uint8_t roundTrip(const DATETIMEREC& in, DATETIMEREC& out) {
    uint8_t encoded[12];
    uint8_t length = DECDATEENCODE(encoded, &in);
    EXPECT_LE(length, 12);
    // The output is cleared first, so a record that encodes as null leaves all zeros here and no
    // earlier content can pass for a decoded result.
    out = DATETIMEREC{};
    if (length != 0) DECDATEDECODE(encoded, length, &out);
    return length;
}

int daysIn(int year, int month) {
    using namespace std::chrono;
    // The month length comes from std::chrono, which makes the expected value independent of the
    // library under test: February gives 28 for 1900 and 29 for 2000.
    return int(unsigned(year_month_day_last{std::chrono::year{year} / std::chrono::month{unsigned(month)} / last}.day()));
}

TEST(DateRoundTripTest, EveryDayOfChosenYearsComesBackExactly) {
    // The times take both ends of the day, midnight and its last millionth of a second, then an
    // ordinary time and the smallest fraction above zero.
    const DATETIMEREC times[] = {record(0, 0, 0, 0, 0, 0, 0), record(0, 0, 0, 23, 59, 59, 999'999),
                                 record(0, 0, 0, 12, 34, 56, 789'012), record(0, 0, 0, 0, 0, 0, 1)};
    // The years include both limits, the leap years 1600 and 2000, the century years 100, 1900 and
    // 2100 that are not leap years, and the two years on either side of serial zero.
    for (int year : {1, 2, 4, 100, 1600, 1899, 1900, 1904, 1999, 2000, 2001, 2024, 2100, 9999}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= daysIn(year, month); ++day) {
                for (const DATETIMEREC& t : times) {
                    DATETIMEREC in = record(year, month, day, t.hour, t.minute, t.second, t.fraction);
                    DATETIMEREC out;
                    ASSERT_NE(roundTrip(in, out), 0) << in;
                    ASSERT_EQ(out, in);
                }
            }
        }
    }
}

TEST(DateRoundTripTest, EverySecondOfADayComesBackExactly) {
    for (int s = 0; s < 86'400; ++s) {
        // Each second gets its own fraction: the largest product is 86399 * 11 = 950389, so the
        // remainder never wraps and a mix-up between neighbouring seconds would show in the
        // fraction too.
        DATETIMEREC in = record(2000, 2, 29, s / 3600, s / 60 % 60, s % 60, s * 11 % 1'000'000);
        DATETIMEREC out;
        ASSERT_NE(roundTrip(in, out), 0) << in;
        ASSERT_EQ(out, in);
    }
}

TEST(SerialTest, DayZeroIsTheFirstOfJanuary1900) {
    struct Case {
        DATETIMEREC date;
        int32_t serial;
    };
    // Serial 59 for 1 March 1900 is 31 + 28, so 1900 has no 29 February. The value for 2000 is 100
    // * 365 plus the 24 leap days from 1904 to 1996. Dates before 1900 count downwards from -1.
    for (const Case& c : {Case{record(1900, 1, 1), 0}, Case{record(1900, 1, 2), 1}, Case{record(1899, 12, 31), -1},
                          Case{record(1900, 3, 1), 59}, Case{record(2000, 1, 1), 36'524},
                          Case{record(1, 1, 1), -693'595}, Case{record(9999, 12, 31), 2'958'463}}) {
        EXPECT_EQ(DECDATETOSERIAL(&c.date), c.serial) << c.date;
        // The date fields start at zero and the time fields at recognisable values, so the
        // comparison proves that the conversion writes the date and leaves the time as the caller
        // set it.
        DATETIMEREC back = record(0, 0, 0, 7, 8, 9, 10);
        DECSERIALTODATE(c.serial, &back);
        EXPECT_EQ(back, record(c.date.year, c.date.month, c.date.day, 7, 8, 9, 10)) << "time fields stay";
    }
}

// Every serial of the years 1 to 9999 converts back to itself, and consecutive serials
// are consecutive days: the difference of two serials is the days between the dates.
TEST(SerialTest, SerialsAreConsecutiveDaysOverTheWholeRange) {
    DATETIMEREC first = record(1, 1, 1);
    DATETIMEREC last = record(9999, 12, 31);
    DATETIMEREC previous = first;
    // The walk starts at the second day because the first one already serves as the previous date.
    // It visits about 3.65 million serials, each converted to a date and back.
    for (int32_t serial = DECDATETOSERIAL(&first) + 1; serial <= DECDATETOSERIAL(&last); ++serial) {
        DATETIMEREC date{};
        DECSERIALTODATE(serial, &date);
        ASSERT_EQ(DECDATETOSERIAL(&date), serial) << date;
        bool nextDay = date.year == previous.year && date.month == previous.month && date.day == previous.day + 1;
        // A month may end only on its true last day, so a skipped 29 February fails here. The year
        // may change only from month 12 to month 1, as from 1999-12-31 to 2000-01-01.
        bool nextMonth = date.day == 1 && previous.day == daysIn(previous.year, previous.month) &&
                         ((date.year == previous.year && date.month == previous.month + 1) ||
                          (date.year == previous.year + 1 && date.month == 1 && previous.month == 12));
        ASSERT_TRUE(nextDay || nextMonth) << previous << " then " << date;
        previous = date;
    }
    EXPECT_EQ(previous, last);
}

TEST(SerialTest, WeekDayRuleGivesZeroForSaturday) {
    struct Case {
        DATETIMEREC date;
        int weekday;  // 0 Saturday, 1 Sunday ... 6 Friday
    };
    for (const Case& c : {Case{record(1900, 1, 1), 2}, Case{record(2000, 1, 1), 0}, Case{record(1969, 7, 20), 1},
                          Case{record(2024, 12, 25), 4}, Case{record(2026, 12, 22), 3},
                          Case{record(9999, 12, 31), 6}}) {
        // Serial 0 was a Monday, hence the offset of 2. For 2000-01-01 the sum is 36526, which 7
        // divides, giving Saturday. The dates start in 1900 because C++ gives a negative remainder
        // for a negative sum.
        EXPECT_EQ((DECDATETOSERIAL(&c.date) + 2) % 7, c.weekday) << c.date;
    }
}

// The record is taken by value so that a temporary can be passed, as the library wants an address.
int32_t serialOf(DATETIMEREC date) { return DECDATETOSERIAL(&date); }

TEST(SerialTest, SerialIgnoresTimeAndNormalisesFields) {
    EXPECT_EQ(serialOf(record(2000, 3, 1, 23, 59, 59, 999'999)), serialOf(record(2000, 3, 1)));
    // Time fields out of range do not move the day here: 25 hours still give 1 March. This differs
    // from encoding, where the same excess carries into the date.
    EXPECT_EQ(serialOf(record(2000, 3, 1, 25, -70, 99, -5)), serialOf(record(2000, 3, 1)));
    EXPECT_EQ(serialOf(record(1999, 13, 1)), serialOf(record(2000, 1, 1)));
    EXPECT_EQ(serialOf(record(2000, 3, 0)), serialOf(record(2000, 2, 29)));
    EXPECT_EQ(serialOf(record(2001, 2, 29)), serialOf(record(2001, 3, 1)));
}

TEST(SerialTest, SerialsBeyondTheCalendarAreClampedWithoutHarm) {
    // The extreme serials show that the day arithmetic survives both ends of int32_t. The month
    // and day stay plausible and the hour is untouched, but the resulting date encodes as null.
    for (int32_t serial : {INT32_MIN, INT32_MAX, -100'000'000, 100'000'000}) {
        DATETIMEREC date = record(0, 0, 0, 1, 2, 3, 4);
        DECSERIALTODATE(serial, &date);
        EXPECT_GE(date.month, 1);
        EXPECT_LE(date.month, 12);
        EXPECT_GE(date.day, 1);
        EXPECT_LE(date.day, 31);
        EXPECT_EQ(date.hour, 1);
        uint8_t encoded[12];
        EXPECT_EQ(DECDATEENCODE(encoded, &date), 0) << "a year outside 1 to 9999 is null: " << date;
    }
    DECSERIALTODATE(0, nullptr);
    // The result for a null pointer equals the serial of 1 January 1900, so a caller cannot tell
    // the two apart by the value.
    EXPECT_EQ(DECDATETOSERIAL(nullptr), 0);
}

struct NormaliseCase {
    DATETIMEREC in;
    DATETIMEREC expected;
};

class NormaliseTest : public testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseTest, FieldsOutOfRangeCarryArithmetically) {
    DATETIMEREC out;
    // This must stop the test on failure, since a null encoding would leave only the cleared
    // record to compare.
    ASSERT_NE(roundTrip(GetParam().in, out), 0) << GetParam().in;
    EXPECT_EQ(out, GetParam().expected) << "from " << GetParam().in;
}

// Every field may be negative or too large, and the excess moves into the next larger unit. Month
// 0 is December of the year before, so month -11 of 2000 is January 1999. 48 hours less 30 minutes
// are 47:30, which gives 23:30 on the next day. The last two cases start in years 0 and 10000 and
// are still valid, because the year range applies to the carried result.
INSTANTIATE_TEST_SUITE_P(Fields, NormaliseTest, testing::Values(
    NormaliseCase{record(2000, 13, 15), record(2001, 1, 15)},
    NormaliseCase{record(2000, 0, 15), record(1999, 12, 15)},
    NormaliseCase{record(2000, -11, 1), record(1999, 1, 1)},
    NormaliseCase{record(2000, 25, 1), record(2002, 1, 1)},
    NormaliseCase{record(2001, 2, 29), record(2001, 3, 1)},
    NormaliseCase{record(1900, 2, 29), record(1900, 3, 1)},
    NormaliseCase{record(2000, 2, 29), record(2000, 2, 29)},
    NormaliseCase{record(2000, 2, 30), record(2000, 3, 1)},
    NormaliseCase{record(2000, 1, 32), record(2000, 2, 1)},
    NormaliseCase{record(2000, 3, 0), record(2000, 2, 29)},
    NormaliseCase{record(2000, 3, -1), record(2000, 2, 28)},
    NormaliseCase{record(2000, 1, 366), record(2000, 12, 31)},
    NormaliseCase{record(2000, 1, 31, 25, 0), record(2000, 2, 1, 1, 0)},
    NormaliseCase{record(2000, 1, 1, -1, 0), record(1999, 12, 31, 23, 0)},
    NormaliseCase{record(2000, 1, 1, 0, 60), record(2000, 1, 1, 1, 0)},
    NormaliseCase{record(2000, 1, 1, 0, -1), record(1999, 12, 31, 23, 59)},
    NormaliseCase{record(2000, 1, 1, 0, 0, 90), record(2000, 1, 1, 0, 1, 30)},
    NormaliseCase{record(2000, 1, 1, 0, 0, -1), record(1999, 12, 31, 23, 59, 59)},
    NormaliseCase{record(2000, 1, 1, 0, 0, 0, 1'000'000), record(2000, 1, 1, 0, 0, 1, 0)},
    NormaliseCase{record(2000, 1, 1, 0, 0, 0, -1), record(1999, 12, 31, 23, 59, 59, 999'999)},
    NormaliseCase{record(2000, 12, 31, 23, 59, 59, 1'000'000), record(2001, 1, 1, 0, 0, 0, 0)},
    NormaliseCase{record(2000, 1, 1, 48, -30, 0), record(2000, 1, 2, 23, 30, 0)},
    NormaliseCase{record(0, 12, 32), record(1, 1, 1)},
    NormaliseCase{record(10000, 0, 31), record(9999, 12, 31)}));

TEST(DateRangeTest, DatesOutsideTheYearsOneTo9999AreNull) {
    uint8_t encoded[12];
    // Several of these have a valid year as written and leave the range only by carrying:
    // 9999-12-31 at hour 24 becomes year 10000, and a fraction of -1 on the first day falls into
    // year 0. The records filled with extreme values also exercise the carry at the limits of the
    // field types.
    for (const DATETIMEREC& r : {record(0, 12, 31), record(1, 1, 0), record(10000, 1, 1), record(9999, 12, 32),
                                 record(9999, 12, 31, 24, 0), record(9999, 12, 31, 23, 59, 59, 1'000'000),
                                 record(1, 1, 1, 0, 0, 0, -1), record(-5, 1, 1), record(32767, 32767, 32767, 32767, 32767, 32767, INT32_MAX),
                                 record(-32768, -32768, -32768, -32768, -32768, -32768, INT32_MIN)}) {
        EXPECT_EQ(DECDATEENCODE(encoded, &r), 0) << r;
    }
    // Both limits are inclusive, down to the last millionth of a second of year 9999.
    for (const DATETIMEREC& r : {record(1, 1, 1), record(9999, 12, 31, 23, 59, 59, 999'999)}) {
        EXPECT_NE(DECDATEENCODE(encoded, &r), 0) << r;
    }
    DATETIMEREC r = record(2000, 1, 1);
    EXPECT_EQ(DECDATEENCODE(nullptr, &r), 0);
    EXPECT_EQ(DECDATEENCODE(encoded, nullptr), 0);
}

// A damaged or foreign encoded form still fills every field with a value in its range.
TEST(DateDecodeTest, AnyBytesGiveAValidRecord) {
    // The fixed seed makes every run use the same bytes, so a failure can be repeated.
    std::mt19937 random(2);
    for (int i = 0; i < 2000; ++i) {
        uint8_t bytes[12];
        for (uint8_t& b : bytes) b = uint8_t(random());
        // Each field starts at -1, which is outside its range, so a field the decoder leaves
        // unwritten fails the checks below.
        DATETIMEREC out = record(-1, -1, -1, -1, -1, -1, -1);
        // The lengths cycle from 0 to 13, so an empty form and a length above the 12 bytes of the
        // array are tried as well.
        DECDATEDECODE(bytes, int16_t(i % 14), &out);
        ASSERT_GE(out.month, 1);
        ASSERT_LE(out.month, 12);
        ASSERT_GE(out.day, 1);
        // The month has to be checked before this line, because the month length is looked up from
        // it.
        ASSERT_LE(out.day, daysIn(out.year, out.month));
        ASSERT_GE(out.year, 1);
        ASSERT_LE(out.year, 9999);
        ASSERT_GE(out.hour, 0);
        ASSERT_LE(out.hour, 23);
        ASSERT_GE(out.minute, 0);
        ASSERT_LE(out.minute, 59);
        ASSERT_GE(out.second, 0);
        ASSERT_LE(out.second, 59);
        ASSERT_GE(out.fraction, 0);
        ASSERT_LE(out.fraction, 999'999);
    }
    DECDATEDECODE(nullptr, 9, nullptr);
}

}  // namespace
