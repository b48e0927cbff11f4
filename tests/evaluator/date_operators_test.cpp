// Date shifts by unit (month-end clamping, leap years 1900 and 2000, negative carries) and
// date differences in days.
#include <gtest/gtest.h>

#include "evaluator/operators.h"
#include "functions/calendar.h"
#include "tree_fixture.h"

using namespace test;

namespace {

// Arguments come as year, month, day, while the record is filled as month, day, year and then the
// time; the last member stays 0. The int16_t casts are needed because brace initialisation rejects
// narrowing from int.
DATETIMEREC dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DATETIMEREC{int16_t(mo), int16_t(d), int16_t(y), int16_t(h), int16_t(mi), int16_t(s), 0};
}

struct ShiftCase {
    const char* name;
    DATETIMEREC from;
    uint16_t unit;
    int32_t n;
    DATETIMEREC to;
};

class DateShifts : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(DateShifts, ByUnit) {
    const ShiftCase& c = GetParam();
    uint8_t date[13];
    zef::calendar::encode(date, c.from);
    uint8_t result[13];
    zef::shiftDate(result, date, c.unit, c.n);
    // A zero first byte marks a null date, so the test stops here instead of decoding one.
    // `result` starts uninitialised; what is checked is what shiftDate wrote.
    ASSERT_NE(result[0], 0) << c.name;
    DATETIMEREC r = zef::calendar::decode(result);
    // Compares the six parts as ints; the seventh member of the record is left out of the
    // comparison.
    EXPECT_EQ((std::array<int, 6>{r.year, r.month, r.day, r.hour, r.minute, r.second}),
              (std::array<int, 6>{c.to.year, c.to.month, c.to.day, c.to.hour, c.to.minute, c.to.second}))
        << c.name;
}

// gtest allows only letters, digits and underscores in these names, so "23:30 plus an hour"
// becomes "23_30_plus_an_hour". Case names must stay distinct after the replacement. The cast is
// needed because isalnum is undefined for negative char values.
std::string shiftName(const ::testing::TestParamInfo<ShiftCase>& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

using zef::kUnitDay;
using zef::kUnitHour;
using zef::kUnitMinute;
using zef::kUnitMonth;
using zef::kUnitNone;
using zef::kUnitSecond;
using zef::kUnitYear;

// Two rows worked out: 13 months back from January 2001 crosses two year ends and lands in
// December 1999. 32767 minutes are 22 days, 18 hours and 7 minutes, so 1 March 05:10 becomes 23
// March 23:17. kUnitNone is expected to count days, as kUnitDay does.
INSTANTIATE_TEST_SUITE_P(
    Table, DateShifts,
    ::testing::Values(
        ShiftCase{"31 Jan plus a month, common year", dt(2001, 1, 31), kUnitMonth, 1, dt(2001, 2, 28)},
        ShiftCase{"31 Jan plus a month, 2000", dt(2000, 1, 31), kUnitMonth, 1, dt(2000, 2, 29)},
        ShiftCase{"31 Jan plus a month, 1900", dt(1900, 1, 31), kUnitMonth, 1, dt(1900, 2, 28)},
        ShiftCase{"31 Mar minus a month", dt(2001, 3, 31, 7), kUnitMonth, -1, dt(2001, 2, 28, 7)},
        ShiftCase{"15 Dec plus 12 months", dt(2001, 12, 15), kUnitMonth, 12, dt(2002, 12, 15)},
        ShiftCase{"15 Jan minus 13 months", dt(2001, 1, 15), kUnitMonth, -13, dt(1999, 12, 15)},
        ShiftCase{"15 Jan minus 12 months", dt(2001, 1, 15), kUnitMonth, -12, dt(2000, 1, 15)},
        ShiftCase{"31 Aug plus a month", dt(2001, 8, 31), kUnitMonth, 1, dt(2001, 9, 30)},
        ShiftCase{"years keep the day", dt(2001, 6, 30), kUnitYear, -3, dt(1998, 6, 30)},
        ShiftCase{"1 Mar minus a day", dt(2000, 3, 1), kUnitNone, -1, dt(2000, 2, 29)},
        ShiftCase{"1 Mar 1900 minus a day", dt(1900, 3, 1), kUnitDay, -1, dt(1900, 2, 28)},
        ShiftCase{"days keep the time", dt(1999, 12, 31, 22, 15, 5), kUnitDay, 1, dt(2000, 1, 1, 22, 15, 5)},
        ShiftCase{"23:30 plus an hour", dt(2001, 5, 5, 23, 30), kUnitHour, 1, dt(2001, 5, 6, 0, 30)},
        ShiftCase{"00:00 minus 24 hours", dt(2001, 5, 5), kUnitHour, -24, dt(2001, 5, 4)},
        ShiftCase{"00:00 minus 25 hours", dt(2001, 1, 1), kUnitHour, -25, dt(2000, 12, 30, 23)},
        ShiftCase{"10:00:30 minus 90 seconds", dt(2001, 5, 5, 10, 0, 30), kUnitSecond, -90, dt(2001, 5, 5, 9, 59, 0)},
        ShiftCase{"seconds carry into days", dt(2001, 12, 31, 23, 59, 59), kUnitSecond, 1, dt(2002, 1, 1, 0, 0, 0)},
        ShiftCase{"minutes carry back into days", dt(2001, 3, 1, 0, 10), kUnitMinute, -11, dt(2001, 2, 28, 23, 59)},
        ShiftCase{"minutes within the hour", dt(2001, 3, 1, 5, 10), kUnitMinute, 49, dt(2001, 3, 1, 5, 59)},
        ShiftCase{"many minutes", dt(2001, 3, 1, 5, 10), kUnitMinute, 32767, dt(2001, 3, 23, 23, 17)}),
    shiftName);

TEST(DateShiftEdges, NullDateAndUnknownUnit) {
    uint8_t result[13];
    uint8_t nullDate[13] = {};
    // A null date stays null whatever the count is.
    zef::shiftDate(result, nullDate, kUnitDay, 5);
    EXPECT_EQ(result[0], 0);
    uint8_t date[13];
    zef::calendar::encode(date, dt(2001, 1, 1));
    // Unit 3 is the unknown one here: the result is null, not the date unshifted.
    zef::shiftDate(result, date, 3, 5);
    EXPECT_EQ(result[0], 0);
    // 2001 + 32767 gives the year 34768, which does not fit an int16_t either.
    zef::shiftDate(result, date, kUnitYear, 32767);  // beyond the years of a date
    EXPECT_EQ(result[0], 0);
}

class DateOperators : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        // D takes six parameters by value: year, month, day, hour, minute, second. The base SetUp
        // has to run first, since the function is added to the fixture's container.
        addFunction("D", zef::kDateTime, FUNDATECONSTRUCT, {0, 0, 0, 0, 0, 0});
    }
    // Builds a call node, not a date value: the date comes into being when the tree is evaluated.
    // The result can be passed to op() as an operand.
    uint16_t date(int y, int mo, int d, int h, int mi) {
        return call("D", zef::kDateTime,
                    {number(std::to_string(y).c_str()), number(std::to_string(mo).c_str()),
                     number(std::to_string(d).c_str()), number(std::to_string(h).c_str()),
                     number(std::to_string(mi).c_str()), number("0")});
    }
    // Passes three zeros for six parameters, leaving the time slots without arguments; the tests
    // below rely on this evaluating to null.
    uint16_t nullDate() { return call("D", zef::kDateTime, {number("0"), number("0"), number("0")}); }
};

TEST_F(DateOperators, DifferenceInDaysIgnoresTheTime) {
    // The two moments are two minutes apart, but their calendar days differ by one, so the result
    // is -1 and not 0.
    uint16_t diff = op('-', zef::kNumber, date(2001, 3, 1, 23, 59), date(2001, 3, 2, 0, 1));
    zef::nodeAt(zef::nodeAt(diff)->first)->dataType = zef::kDateTime;
    EXPECT_EQ(evaluate(expression(diff)), "-1");
    EXPECT_EQ(evaluate(expression(op('-', zef::kNumber, date(2000, 3, 1, 0, 0), date(2000, 2, 1, 12, 0)))), "29");
    // A null date makes the difference null; it is not counted as zero the way a null Number is in
    // decimal arithmetic.
    EXPECT_EQ(evaluate(expression(op('-', zef::kNumber, date(2000, 3, 1, 0, 0), nullDate()))), "null");
}

TEST_F(DateOperators, ShiftNodes) {
    bool isNull = false;
    // The unit travels in the operator node, as the last argument of op(). The minus below gives
    // none and shifts by days.
    HEXP plus = expression(op('+', zef::kDateTime, date(2000, 1, 31, 10, 0), number("1"), zef::kUnitMonth));
    DATETIMEREC r = evaluateDate(plus, &isNull);
    EXPECT_EQ((std::array<int, 4>{r.year, r.month, r.day, r.hour}), (std::array<int, 4>{2000, 2, 29, 10}));
    HEXP minus = expression(op('-', zef::kDateTime, date(2000, 3, 1, 0, 0), number("1")));
    r = evaluateDate(minus, &isNull);
    EXPECT_EQ((std::array<int, 3>{r.year, r.month, r.day}), (std::array<int, 3>{2000, 2, 29}));
    // A null count shifts by nothing and keeps the date, whereas a null date, further down, makes
    // the result null.
    HEXP nullCount = expression(op('+', zef::kDateTime, date(2000, 3, 1, 0, 0), nullNumber()));
    r = evaluateDate(nullCount, &isNull);
    EXPECT_EQ((std::array<int, 3>{r.year, r.month, r.day}), (std::array<int, 3>{2000, 3, 1}));
    evaluateDate(expression(op('+', zef::kDateTime, nullDate(), number("3"))), &isNull);
    EXPECT_TRUE(isNull);
}

}  // namespace
