// number_arithmetic_test.cpp - the four operations, comparison, rounding and truncation
// of decimal Numbers: exactness up to 22 digits, rounding at the 23rd, range and nulls.
#include <gtest/gtest.h>

#include <string>

#include "number_support.h"

namespace {

// Checks the arithmetic, comparison and rounding of Numbers through tables of decimal texts. A
// row's texts become Numbers through num, a kit function writes its result into a Num's bytes, and
// text turns that back into a plain string to compare. An expectation therefore pins both the
// value and its written form, and a result outside the range shows up as "null" in the same
// column. The plain tests after the tables cover what a row can't express: damaged blocks, null
// pointers, and results written over their own operands.
struct ArithmeticCase {
    char op;
    const char* a;
    const char* b;
    const char* expected;  // "null" for the null Number
};

// Picks the kit function by the operator character, so one table can mix all four operations.
// There is no default branch: a row with a new operator needs a case here, or r comes back just as
// its constructor left it.
Num apply(char op, const Num& a, const Num& b) {
    Num r;
    switch (op) {
        case '+': kit::add(r.bytes, a.get(), b.get()); break;
        case '-': kit::subtract(r.bytes, a.get(), b.get()); break;
        case '*': kit::multiply(r.bytes, a.get(), b.get()); break;
        case '/': kit::divide(r.bytes, a.get(), b.get()); break;
    }
    return r;
}

class ArithmeticTest : public testing::TestWithParam<ArithmeticCase> {};

TEST_P(ArithmeticTest, GivesTheExactOrRoundedResult) {
    const ArithmeticCase& c = GetParam();
    EXPECT_EQ(text(apply(c.op, num(c.a), num(c.b)).get()), c.expected) << c.a << ' ' << c.op << ' ' << c.b;
}

// The results here need no rounding, even where a number looks too long. 9999999999999999999999 +
// 1 has 23 digits, but only its leading 1 is significant; 1e30 - 1e8 is 22 nines followed by eight
// zeros. The last two rows show that dividing by a power of ten still obeys the range: 5e105 is
// too large and gives null, 1e-100 is too small and gives zero.
INSTANTIATE_TEST_SUITE_P(Exact, ArithmeticTest, testing::Values(
    ArithmeticCase{'+', "0.1", "0.2", "0.3"},
    ArithmeticCase{'-', "0.3", "0.1", "0.2"},
    ArithmeticCase{'+', "1.5", "-1.5", "0"},
    ArithmeticCase{'+', "1234567890.123456789012", "0", "1234567890.123456789012"},
    ArithmeticCase{'+', "9999999999999999999999", "1", "10000000000000000000000"},
    ArithmeticCase{'-', "1", "1e-22", "0.9999999999999999999999"},
    ArithmeticCase{'-', "1e30", "1e8", "999999999999999999999900000000"},
    ArithmeticCase{'*', "0.5", "0.5", "0.25"},
    ArithmeticCase{'*', "-2.5", "4", "-10"},
    ArithmeticCase{'*', "12345678901", "98765432109", "1219326311336229232209"},
    ArithmeticCase{'/', "1", "8", "0.125"},
    ArithmeticCase{'/', "2", "1.6", "1.25"},
    ArithmeticCase{'/', "1", "0.0000001", "10000000"},
    ArithmeticCase{'/', "-144", "12", "-12"},
    ArithmeticCase{'/', "0", "5", "0"},
    // Divisors of one followed by zeros, on either side of the point.
    ArithmeticCase{'/', "17", "100", "0.17"},
    ArithmeticCase{'/', "-123.45", "1000", "-0.12345"},
    ArithmeticCase{'/', "1234567890123456789012", "10", "123456789012345678901.2"},
    ArithmeticCase{'/', "7", "0.001", "7000"},
    ArithmeticCase{'/', "1", "1", "1"},
    ArithmeticCase{'/', "5e95", "1e-10", "null"},
    ArithmeticCase{'/', "1e-90", "1e10", "0"}));

// The 23rd digit decides, ties go away from zero, for either sign.
INSTANTIATE_TEST_SUITE_P(Rounded, ArithmeticTest, testing::Values(
    ArithmeticCase{'+', "1234567890123456789012", "0.4", "1234567890123456789012"},
    ArithmeticCase{'+', "1234567890123456789012", "0.5", "1234567890123456789013"},
    ArithmeticCase{'+', "-1234567890123456789012", "-0.5", "-1234567890123456789013"},
    ArithmeticCase{'-', "-1234567890123456789012", "0.5", "-1234567890123456789013"},
    ArithmeticCase{'+', "9999999999999999999999", "0.5", "10000000000000000000000"},
    ArithmeticCase{'-', "1", "5e-23", "1"},
    ArithmeticCase{'-', "1", "5.1e-23", "0.9999999999999999999999"},
    ArithmeticCase{'+', "1e50", "1e-50", "100000000000000000000000000000000000000000000000000"},
    // Operands 44 digits apart: digits of the smaller one far below the result still tip
    // a difference that sits exactly on a tie.
    ArithmeticCase{'-', "1e40", "5e17", "10000000000000000000000000000000000000000"},
    ArithmeticCase{'-', "1e40", "5.000000000000000000001e17", "9999999999999999999999000000000000000000"},
    ArithmeticCase{'*', "1234567890123456789012", "1234567890123456789012",
                   "1524157875323883675049000000000000000000000"},
    ArithmeticCase{'*', "1000000000000000000001", "1.5", "1500000000000000000002"},
    ArithmeticCase{'*', "1000000000000000000001", "-1.5", "-1500000000000000000002"},
    ArithmeticCase{'/', "1", "3", "0.3333333333333333333333"},
    ArithmeticCase{'/', "2", "3", "0.6666666666666666666667"},
    ArithmeticCase{'/', "-2", "3", "-0.6666666666666666666667"},
    ArithmeticCase{'/', "1234567890123456789012", "9876543210987654321098", "0.1249999988609375000142"},
    ArithmeticCase{'/', "1", "9876543210987654321098", "0.0000000000000000000001012499999886093750002"}));

// Beyond 1e99 the result is null; below 1e-99 it is zero; dividing by zero is null.
INSTANTIATE_TEST_SUITE_P(Range, ArithmeticTest, testing::Values(
    ArithmeticCase{'*', "1e50", "1e50", "null"},
    ArithmeticCase{'*', "-1e50", "1e50", "null"},
    ArithmeticCase{'+', "9999999999999999999999e78", "1e78", "null"},
    ArithmeticCase{'*', "9.999e49", "1e50", "9999000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"},
    ArithmeticCase{'*', "1e-50", "1e-50", "0"},
    ArithmeticCase{'/', "1e-99", "10", "0"},
    ArithmeticCase{'/', "1e99", "0.1", "null"},
    ArithmeticCase{'/', "1", "0", "null"},
    ArithmeticCase{'/', "0", "0", "null"}));

// Null is tried on both sides, because an operation has to look at each operand. With null as the
// divisor the result must come from the null itself, not from a division by zero.
TEST(NumberNullTest, NullOperandGivesNull) {
    Num five = num("5");
    Num null = nullNumber();
    for (char op : {'+', '-', '*', '/'}) {
        EXPECT_EQ(text(apply(op, null, five).get()), "null") << op;
        EXPECT_EQ(text(apply(op, five, null).get()), "null") << op;
    }
}

// Null and zero exclude each other: a null Number is not zero, and a zero is not null. A null
// pointer counts as a null Number, so it isn't zero either.
TEST(NumberNullTest, PredicatesAndSetters) {
    Num n = num("0");
    EXPECT_TRUE(kit::isZero(n.get()));
    EXPECT_FALSE(kit::isNull(n.get()));
    kit::setNull(n.bytes);
    EXPECT_TRUE(kit::isNull(n.get()));
    EXPECT_FALSE(kit::isZero(n.get()));
    EXPECT_TRUE(kit::isNull(nullptr));
    EXPECT_FALSE(kit::isZero(nullptr));
    kit::setZero(n.bytes);
    EXPECT_TRUE(kit::isZero(n.get()));
    EXPECT_EQ(text(n.get()), "0");
    // 1e-99 is the smallest power of ten that doesn't collapse to zero, so isZero must not take it
    // for one.
    EXPECT_FALSE(kit::isZero(num("1e-99").get()));
}

// Blocks no operation wrote (a stored value from elsewhere, a cleared block with a stray
// length) are read as null rather than as some value.
TEST(NumberNullTest, ForeignBlocksCountAsNull) {
    // Each block starts as a valid 5 and gets one damaged field, so each check is exercised alone.
    // Byte 0 holds the length, byte 1 the sign (0 or 1), byte 2 the exponent, and the ten bytes
    // from 3 on the coefficient.
    Num wrongLength = num("5");
    wrongLength.bytes[0] = 7;
    Num badSign = num("5");
    badSign.bytes[1] = 2;
    Num hugeCoefficient = num("5");
    // Ten bytes of 0xff make a coefficient of 2^80 - 1, about 1.2e24, which is above the 22-digit
    // limit of 10^22.
    std::memset(hugeCoefficient.bytes + 3, 0xff, 10);
    for (const Num* n : {&wrongLength, &badSign, &hugeCoefficient}) {
        EXPECT_TRUE(kit::isNull(n->get()));
        EXPECT_EQ(text(apply('+', *n, num("1")).get()), "null");
        // Two nulls compare as equal even though their bytes differ, so compare can't be a plain
        // comparison of memory.
        EXPECT_EQ(kit::compare(n->get(), nullNumber().get()), 0);
        // The buffer starts out non-empty, so the check for "" proves that toText wrote the
        // terminator and didn't merely return 0.
        char buffer[8] = "x";
        EXPECT_EQ(kit::toText(n->get(), buffer, sizeof buffer), 0);
        EXPECT_STREQ(buffer, "");
    }
}

// Zero has no negative form: flipping its sign must still read "0", not "-0".
TEST(NumberNullTest, NegateLeavesNullAndZero) {
    Num null = nullNumber();
    kit::negate(null.bytes);
    EXPECT_TRUE(kit::isNull(null.get()));
    Num zero = num("0");
    kit::negate(zero.bytes);
    EXPECT_EQ(text(zero.get()), "0");
    Num value = num("-2.5");
    kit::negate(value.bytes);
    EXPECT_EQ(text(value.get()), "2.5");
}

// An operation must have read both operands before it writes its result. The chain covers each
// overlap: 1.5 + 1.5 = 3 over both operands, 3 * 2 = 6 over the left one, 6 / 4 = 1.5 over the
// divisor, and 1.5 - 1.5 = 0 over both again.
TEST(NumberArithmeticTest, ResultMayBeAnOperand) {
    Num a = num("1.5");
    kit::add(a.bytes, a.get(), a.get());
    EXPECT_EQ(text(a.get()), "3");
    kit::multiply(a.bytes, a.get(), num("2").get());
    EXPECT_EQ(text(a.get()), "6");
    Num b = num("4");
    kit::divide(b.bytes, a.get(), b.get());
    EXPECT_EQ(text(b.get()), "1.5");
    kit::subtract(b.bytes, b.get(), b.get());
    EXPECT_EQ(text(b.get()), "0");
}

struct CompareCase {
    const char* a;
    const char* b;
    int expected;  // sign of the comparison
};

class CompareTest : public testing::TestWithParam<CompareCase> {};

// Reduces a comparison result to -1, 0 or 1, so the table depends on its sign and not on its size.
int sign(int v) { return (v > 0) - (v < 0); }

TEST_P(CompareTest, OrdersByValueWhateverTheScale) {
    const CompareCase& c = GetParam();
    // The word "null" in a row is turned into a null Number here and isn't passed to num as a
    // text.
    Num a = std::string(c.a) == "null" ? nullNumber() : num(c.a);
    Num b = std::string(c.b) == "null" ? nullNumber() : num(c.b);
    EXPECT_EQ(sign(kit::compare(a.get(), b.get())), c.expected) << c.a << " vs " << c.b;
    // Swapping the operands must flip the sign, so each row also tests the opposite order; a 0
    // stays 0.
    EXPECT_EQ(sign(kit::compare(b.get(), a.get())), -c.expected) << c.b << " vs " << c.a;
}

// Coefficients alone don't decide the order: 9.9 is below 10 although 99 is the larger
// coefficient. Null sorts below the lowest negative value and equals another null.
INSTANTIATE_TEST_SUITE_P(Values, CompareTest, testing::Values(
    CompareCase{"1.50", "1.5", 0},
    CompareCase{"10", "1e1", 0},
    CompareCase{"-0", "0", 0},
    CompareCase{"0.000", "0", 0},
    CompareCase{"9.9", "10", -1},
    CompareCase{"-1", "-2", 1},
    CompareCase{"-1", "1", -1},
    CompareCase{"1e-99", "0", 1},
    CompareCase{"-1e-99", "0", -1},
    CompareCase{"1234567890123456789012", "1234567890123456789011e0", 1},
    CompareCase{"123456789012345678901.2", "1234567890123456789012e-1", 0},
    CompareCase{"1.000000000000000000001", "1", 1},
    CompareCase{"9999999999999999999999e78", "-9999999999999999999999e78", 1},
    CompareCase{"null", "-9999999999999999999999e78", -1},
    CompareCase{"null", "0", -1},
    CompareCase{"null", "null", 0}));

// A positive places counts digits after the point, a negative one counts positions to its left:
// with -2, 1250 rounds to 1300 and truncates to 1200.
struct PlacesCase {
    const char* value;
    int places;
    const char* rounded;
    const char* truncated;
};

class PlacesTest : public testing::TestWithParam<PlacesCase> {};

TEST_P(PlacesTest, RoundsHalfAwayAndTruncatesTowardZero) {
    const PlacesCase& c = GetParam();
    Num value = num(c.value);
    Num rounded;
    // Rounding goes first and into its own block, because truncate works in place. In the other
    // order 1234.5678 would already be 1234.56 when it is rounded, and 1234.57 could never appear.
    kit::round(rounded.bytes, value.get(), c.places);
    EXPECT_EQ(text(rounded.get()), c.rounded) << c.value << " round " << c.places;
    kit::truncate(value.bytes, c.places);
    EXPECT_EQ(text(value.get()), c.truncated) << c.value << " truncate " << c.places;
}

// Places of 300 and -300 lie far outside the exponent range and must still give the value itself
// and zero. In the last row rounding to a multiple of 1e99 carries up to 1e100 and gives null,
// while truncating keeps 9e99.
INSTANTIATE_TEST_SUITE_P(Places, PlacesTest, testing::Values(
    PlacesCase{"1234.5678", 2, "1234.57", "1234.56"},
    PlacesCase{"-1234.5678", 2, "-1234.57", "-1234.56"},
    PlacesCase{"2.5", 0, "3", "2"},
    PlacesCase{"-2.5", 0, "-3", "-2"},
    PlacesCase{"0.5", 0, "1", "0"},
    PlacesCase{"0.49999", 0, "0", "0"},
    PlacesCase{"-0.4", 0, "0", "0"},
    PlacesCase{"9.995", 2, "10", "9.99"},
    PlacesCase{"1250", -2, "1300", "1200"},
    PlacesCase{"-1250", -2, "-1300", "-1200"},
    PlacesCase{"49", -2, "0", "0"},
    PlacesCase{"50", -2, "100", "0"},
    PlacesCase{"123", 5, "123", "123"},
    PlacesCase{"0.000001", 300, "0.000001", "0.000001"},
    PlacesCase{"5", -300, "0", "0"},
    PlacesCase{"1234567890123456789012e-30", 30, "0.000000001234567890123456789012", "0.000000001234567890123456789012"},
    PlacesCase{"9999999999999999999999e78", -99, "null",
               "9000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"}));

// 2.675 is held exactly as a decimal, so its tie rounds up to 2.68; the nearest double lies just
// below the tie and would give 2.67.
TEST(NumberPlacesTest, RoundMayWriteOverItsSource) {
    Num n = num("2.675");
    kit::round(n.bytes, n.get(), 2);
    EXPECT_EQ(text(n.get()), "2.68");
    Num null = nullNumber();
    // n still holds 2.68 here, so the check shows that a null source overwrites an earlier result.
    kit::round(n.bytes, null.get(), 2);
    EXPECT_TRUE(kit::isNull(n.get()));
    kit::truncate(null.bytes, 2);
    EXPECT_TRUE(kit::isNull(null.get()));
}

}  // namespace
