// The DateTime built-ins: parts, first and last day of a month (leap years 1900 and
// 2000), adding days, building dates, week days and the choice by sign.
#include <gtest/gtest.h>

#include "builtin_call.h"

using namespace test;

namespace {

// Runs the date built-ins through callNumber and callDate, which lay out the argument slots,
// expect the return value 1 and turn the 13-byte result back into a text or a record. A first
// result byte of 0 means null: callNumber then gives "null", and callDate sets its flag and
// returns a zeroed record. Null is therefore an ordinary outcome of a successful call here.
// expectDate checks one field at a time, so a failure shows which field differs.
void expectDate(const DATETIMEREC& r, int y, int mo, int d, int h, int mi, int s) {
    EXPECT_EQ(r.year, y);
    EXPECT_EQ(r.month, mo);
    EXPECT_EQ(r.day, d);
    EXPECT_EQ(r.hour, h);
    EXPECT_EQ(r.minute, mi);
    EXPECT_EQ(r.second, s);
}

// The six values all differ, so a built-in that reads a neighbouring field fails. The texts are
// plain numbers: second 7 gives "7", without a leading zero.
TEST(DateParts, FieldsOfTheDate) {
    Date d{dt(1995, 12, 31, 23, 58, 7)};
    EXPECT_EQ(callNumber(FUNDATEYEAR, {d}), "1995");
    EXPECT_EQ(callNumber(FUNDATEMONTH, {d}), "12");
    EXPECT_EQ(callNumber(FUNDATEDAY, {d}), "31");
    EXPECT_EQ(callNumber(FUNDATEHOUR, {d}), "23");
    EXPECT_EQ(callNumber(FUNDATEMINUTE, {d}), "58");
    EXPECT_EQ(callNumber(FUNDATESECOND, {d}), "7");
}

// A null date is a block of zero bytes and an empty slot is a null pointer, so each built-in has
// to handle both forms.
TEST(DateParts, NullDateAndEmptySlotGiveNull) {
    for (ZEFFUNCPROC f : {FUNDATEYEAR, FUNDATEMONTH, FUNDATEDAY, FUNDATEHOUR, FUNDATEMINUTE, FUNDATESECOND, FUNWEEKDAY}) {
        EXPECT_EQ(callNumber(f, {NullDate{}}), "null");
        EXPECT_EQ(callNumber(f, {Empty{}}), "null");
    }
}

TEST(WeekDay, SerialPlusTwoModSeven) {
    EXPECT_EQ(callNumber(FUNWEEKDAY, {Date{dt(1900, 1, 1)}}), "2");  // serial 0, a Monday
    // A Saturday lies 5 days after a Monday, so its serial leaves 5 when divided by 7, and (5 + 2)
    // % 7 is 0. Sunday follows with 1.
    EXPECT_EQ(callNumber(FUNWEEKDAY, {Date{dt(2026, 12, 19)}}), "0");  // a Saturday
    EXPECT_EQ(callNumber(FUNWEEKDAY, {Date{dt(2026, 12, 20)}}), "1");
    // Before serial 0 the remainder takes the sign of the dividend.
    EXPECT_EQ(callNumber(FUNWEEKDAY, {Date{dt(1899, 12, 29)}}), "-1");
}

struct MonthCase {
    DATETIMEREC date;
    // Last day expected for the month of the date; the time of day in the date must not affect it.
    int endDay;
};

class MonthEnds : public ::testing::TestWithParam<MonthCase> {};

// Both results drop the time: 2000-02-10 13:05:09 gives 2000-02-01 and 2000-02-29, each at
// 00:00:00.
TEST_P(MonthEnds, BeginAndEndOfTheMonth) {
    const MonthCase& c = GetParam();
    bool isNull = false;
    DATETIMEREC begin = callDate(FUNDATEMONTHBEGIN, {Date{c.date}}, &isNull);
    ASSERT_FALSE(isNull);
    expectDate(begin, c.date.year, c.date.month, 1, 0, 0, 0);
    DATETIMEREC end = callDate(FUNDATEMONTHEND, {Date{c.date}}, &isNull);
    ASSERT_FALSE(isNull);
    expectDate(end, c.date.year, c.date.month, c.endDay, 0, 0, 0);
}

// February covers each leap year rule: 2000 divides by 400 and has 29 days, 1900 divides by 100
// only and has 28, 2024 divides by 4 and has 29, 2023 has 28.
INSTANTIATE_TEST_SUITE_P(Table, MonthEnds,
                         ::testing::Values(MonthCase{dt(2000, 2, 10, 13, 5, 9), 29}, MonthCase{dt(1900, 2, 28, 1), 28},
                                           MonthCase{dt(2024, 2, 1), 29}, MonthCase{dt(2023, 2, 14), 28},
                                           MonthCase{dt(1999, 4, 30, 23, 59, 59), 30},
                                           MonthCase{dt(1999, 12, 5), 31}));

TEST(MonthEnds, NullDateGivesNull) {
    bool isNull = false;
    callDate(FUNDATEMONTHBEGIN, {NullDate{}}, &isNull);
    EXPECT_TRUE(isNull);
    callDate(FUNDATEMONTHEND, {Empty{}}, &isNull);
    EXPECT_TRUE(isNull);
}

// Whole days carry over month and year ends in both directions, for example 2001-01-01 08:00 minus
// 1 day is 2000-12-31 08:00.
TEST(DateAddDay, ShiftsTheDateAndKeepsTheTime) {
    bool isNull = false;
    expectDate(callDate(FUNDATEADDDAY, {Date{dt(2000, 2, 28, 10, 30, 15)}, Num{"1"}}, &isNull), 2000, 2, 29, 10, 30, 15);
    expectDate(callDate(FUNDATEADDDAY, {Date{dt(1900, 2, 28)}, Num{"1"}}, &isNull), 1900, 3, 1, 0, 0, 0);
    expectDate(callDate(FUNDATEADDDAY, {Date{dt(2001, 1, 1, 8)}, Num{"-1"}}, &isNull), 2000, 12, 31, 8, 0, 0);
    // A null or empty day count adds 0 days, whereas a null date makes the whole result null.
    expectDate(callDate(FUNDATEADDDAY, {Date{dt(2001, 1, 1, 8)}, Num{nullptr}}, &isNull), 2001, 1, 1, 8, 0, 0);
    expectDate(callDate(FUNDATEADDDAY, {Date{dt(2001, 1, 1, 8)}, Empty{}}, &isNull), 2001, 1, 1, 8, 0, 0);
    callDate(FUNDATEADDDAY, {NullDate{}, Num{"3"}}, &isNull);
    EXPECT_TRUE(isNull);
}

TEST(DateConstruct, NullFieldsAreZero) {
    bool isNull = false;
    expectDate(callDate(FUNDATECONSTRUCT, {Num{"1995"}, Num{"12"}, Num{"31"}, Num{nullptr}, Num{nullptr}, Num{nullptr}},
                        &isNull),
               1995, 12, 31, 0, 0, 0);
    EXPECT_FALSE(isNull);
    expectDate(callDate(FUNDATECONSTRUCT, {Num{"2000"}, Num{"2"}, Num{"29"}, Num{"13"}, Num{"14"}, Num{"15"}}, &isNull),
               2000, 2, 29, 13, 14, 15);
    // Fields out of range are normalised by the encoder: month 13 is January next year.
    expectDate(callDate(FUNDATECONSTRUCT, {Num{"1999"}, Num{"13"}, Num{"1"}, Empty{}, Empty{}, Empty{}}, &isNull), 2000,
               1, 1, 0, 0, 0);
}

// A negative first argument picks the second, zero or null the third and a positive one the
// fourth. The three dates have different years, so the year alone tells which was picked.
TEST(DateIff, ChoosesBySign) {
    bool isNull = false;
    Date a{dt(2001, 1, 1)}, b{dt(2002, 2, 2)}, c{dt(2003, 3, 3)};
    EXPECT_EQ(callDate(FUNDATEIFF, {Num{"-1"}, a, b, c}, &isNull).year, 2001);
    EXPECT_EQ(callDate(FUNDATEIFF, {Num{nullptr}, a, b, c}, &isNull).year, 2002);
    EXPECT_EQ(callDate(FUNDATEIFF, {Num{"4"}, a, b, c}, &isNull).year, 2003);
    // The picked slot is the empty one, so the result is null although the other two hold dates.
    callDate(FUNDATEIFF, {Num{"4"}, a, b, Empty{}}, &isNull);
    EXPECT_TRUE(isNull);
}

}  // namespace
