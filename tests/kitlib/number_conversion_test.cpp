// number_conversion_test.cpp - Numbers to and from texts, integers and doubles, and the
// C exports for hosts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "kitlib21.h"
#include "number_support.h"

namespace {

// Checks how Numbers are read from and written to texts, 32-bit integers and doubles, and then the
// same operations through the KITNUM exports. The tables fix the accepted spellings, the rounding
// to 22 digits and the saturation of integers. Other tests fill the target or the buffer
// beforehand, so that a write that failed to happen shows up. A refused input leaves a null Number
// and not the old value.
struct TextCase {
    const char* input;
    const char* output;
};

class FromTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(FromTextTest, ReadsTheValueAndWritesItPlain) {
    const TextCase& c = GetParam();
    EXPECT_EQ(text(num(c.input).get()), c.output) << c.input;
}

// A value too small for the range is accepted as zero, even with an exponent beyond 32 bits such
// as -999999999999; only values that are too large are refused. Leading and trailing zeros leave
// no trace in the output, so 007.100 reads back as 7.1.
INSTANTIATE_TEST_SUITE_P(Texts, FromTextTest, testing::Values(
    TextCase{"12", "12"},
    TextCase{"1.5", "1.5"},
    TextCase{".5", "0.5"},
    TextCase{"-.5", "-0.5"},
    TextCase{"5.", "5"},
    TextCase{"+7", "7"},
    TextCase{"1.5E+3", "1500"},
    TextCase{"2e-4", "0.0002"},
    TextCase{"-0.001", "-0.001"},
    TextCase{"-0", "0"},
    TextCase{"0.000", "0"},
    TextCase{"007.100", "7.1"},
    TextCase{"1234.5", "1234.5"},
    TextCase{"0.00000000000000000000000000012", "0.00000000000000000000000000012"},
    TextCase{"1e-99", "0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001"},
    TextCase{"9e-100", "0"},
    TextCase{"1e-999999999999", "0"},
    // More than 22 significant digits: the 23rd rounds half away from zero.
    TextCase{"12345678901234567890124", "12345678901234567890120"},
    TextCase{"12345678901234567890125", "12345678901234567890130"},
    TextCase{"-1.2345678901234567890125", "-1.234567890123456789013"},
    TextCase{"0.99999999999999999999999", "1"},
    TextCase{"123456789012345678901234567890", "123456789012345678901200000000"}));

TEST(FromTextTest, RefusesWhatIsNotANumber) {
    for (const char* bad : {"", "-", "+", ".", "-.", "1e", "e5", "1e+", "1.2.3", " 1", "1 ", "abc", "--1",
                            "0x10", "1,5", "1e5.5", "1-"}) {
        // The target holds 3 before each attempt, so the null check proves that a refusal
        // overwrites it.
        Num n = num("3");
        EXPECT_FALSE(kit::fromText(n.bytes, bad)) << '"' << bad << '"';
        EXPECT_TRUE(kit::isNull(n.get())) << '"' << bad << '"';
    }
    Num n;
    EXPECT_FALSE(kit::fromText(n.bytes, nullptr));
}

TEST(FromTextTest, RefusesValuesBeyondTheRange) {
    Num n;
    // This is the largest magnitude, 22 nines with the first at 1e99. The refusal that follows
    // must replace this stored value with null.
    EXPECT_TRUE(kit::fromText(n.bytes, "9.999999999999999999999e99"));
    EXPECT_FALSE(kit::fromText(n.bytes, "1e100"));
    EXPECT_TRUE(kit::isNull(n.get()));
    EXPECT_FALSE(kit::fromText(n.bytes, "-99999999999999999999999e77"));  // rounds up to -1e100
    EXPECT_FALSE(kit::fromText(n.bytes, "1e99999999999999999999"));
}

// Whatever arithmetic leaves behind, its text reads back as the same value and text.
TEST(NumberTextTest, RoundTripsThroughText) {
    Num third;
    kit::divide(third.bytes, num("1").get(), num("3").get());
    // The values sit at the edges of the format: a rounded third, both ends of the range, and a
    // 22-digit coefficient at e-120, whose first digit is at 1e-99 and whose text needs 120
    // decimals.
    Num values[] = {third, num("-1e-99"), num("9999999999999999999999e78"), num("1234567890123456789012e-120"),
                    num("-0.5"), num("100"), num("1.50"), num("0")};
    for (Num& scale : values) {
        for (const char* factor : {"1", "-1e-20", "1e40", "7"}) {
            Num v;
            kit::multiply(v.bytes, scale.get(), num(factor).get());
            // Some products leave the range, such as the largest value times 7, and a null has no
            // number text to read back. Products that fall to zero are still checked.
            if (kit::isNull(v.get())) continue;
            std::string written = text(v.get());
            Num back = num(written.c_str());
            EXPECT_EQ(kit::compare(back.get(), v.get()), 0) << written;
            EXPECT_EQ(text(back.get()), written);
        }
    }
}

// The size includes the terminator and the result counts the characters written, not those needed:
// -12345.5 takes 8 characters, and a size of 5 leaves "-123" and returns 4. A cut text can still
// look like a valid number. A size of 1 leaves room for the terminator alone, and with 0 the
// buffer must stay untouched, which the 'z' shows.
TEST(NumberTextTest, CutsATextThatDoesNotFit) {
    Num n = num("-12345.5");
    char buffer[5] = "zzzz";
    EXPECT_EQ(kit::toText(n.get(), buffer, 5), 4);
    EXPECT_STREQ(buffer, "-123");
    EXPECT_EQ(kit::toText(n.get(), buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    buffer[0] = 'z';
    EXPECT_EQ(kit::toText(n.get(), buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'z');
    Num null = nullNumber();
    EXPECT_EQ(kit::toText(null.get(), buffer, 5), 0);
    EXPECT_STREQ(buffer, "");
}

struct IntegerCase {
    const char* value;
    int32_t expected;
};

class ToIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(ToIntegerTest, TruncatesAndSaturates) {
    EXPECT_EQ(kit::toInteger(num(GetParam().value).get()), GetParam().expected) << GetParam().value;
}

// The fraction is dropped before the limits apply, so 2147483647.9 fits while 2147483648 is
// clamped. The last row has a coefficient too large for 64 bits although its integer part,
// 123456789, is small.
INSTANTIATE_TEST_SUITE_P(Integers, ToIntegerTest, testing::Values(
    IntegerCase{"7.9", 7},
    IntegerCase{"-7.9", -7},
    IntegerCase{"0.5", 0},
    IntegerCase{"1e-99", 0},
    IntegerCase{"12e3", 12000},
    IntegerCase{"2147483647", INT32_MAX},
    IntegerCase{"2147483647.9", INT32_MAX},
    IntegerCase{"2147483648", INT32_MAX},
    IntegerCase{"-2147483648", INT32_MIN},
    IntegerCase{"-2147483649", INT32_MIN},
    IntegerCase{"1e30", INT32_MAX},
    IntegerCase{"-1e99", INT32_MIN},
    IntegerCase{"1234567890123456789012e-13", 123456789}));

TEST(ToIntegerTest, NullIsZeroAndIntegersComeBack) {
    EXPECT_EQ(kit::toInteger(nullNumber().get()), 0);
    EXPECT_EQ(kit::toInteger(nullptr), 0);
    // INT32_MIN belongs in the list because its magnitude doesn't fit a positive int32_t.
    for (int32_t v : {0, 1, -1, 32767, -32768, INT32_MAX, INT32_MIN}) {
        Num n;
        kit::fromInteger(n.bytes, v);
        EXPECT_EQ(kit::toInteger(n.get()), v);
        EXPECT_EQ(text(n.get()), std::to_string(v));
    }
}

TEST(NumberDoubleTest, ConvertsThroughTheShortestText) {
    struct Case {
        double value;
        const char* expected;
    };
    // A double takes the shortest digits that identify it, so 0.1 gives 0.1 and not its longer
    // binary expansion, and a third stops after sixteen digits instead of 22. Infinities and NaN
    // have no Number and become null.
    for (const Case& c : {Case{0.1, "0.1"}, Case{-2.5, "-2.5"}, Case{1024.0, "1024"}, Case{-0.0, "0"},
                          Case{1e-300, "0"}, Case{1e300, "null"}, Case{1.0 / 3.0, "0.3333333333333333"},
                          Case{std::numeric_limits<double>::infinity(), "null"},
                          Case{-std::numeric_limits<double>::infinity(), "null"},
                          Case{std::numeric_limits<double>::quiet_NaN(), "null"}}) {
        Num n;
        kit::fromDouble(n.bytes, c.value);
        EXPECT_EQ(text(n.get()), c.expected) << c.value;
    }
}

// The comparisons are exact, without a tolerance, so the conversion must give the same double as
// the literal. Null also gives 0.0, so only isNull tells it from a real zero.
TEST(NumberDoubleTest, GivesTheNearestDouble) {
    EXPECT_EQ(kit::toDouble(num("0.1").get()), 0.1);
    EXPECT_EQ(kit::toDouble(num("-1234567890123456789012").get()), -1234567890123456789012.0);
    EXPECT_EQ(kit::toDouble(num("9999999999999999999999e78").get()), 9.999999999999999999999e99);
    EXPECT_EQ(kit::toDouble(num("1e-99").get()), 1e-99);
    EXPECT_EQ(kit::toDouble(num("0").get()), 0.0);
    EXPECT_EQ(kit::toDouble(nullNumber().get()), 0.0);
}

TEST(NumberExportsTest, WrapTheOperationsAndRefuseNullPointers) {
    uint8_t a[KIT_NUMBER_SIZE], b[KIT_NUMBER_SIZE], r[KIT_NUMBER_SIZE];
    EXPECT_EQ(KITNUMFROMTEXT(a, "1.25"), 1);
    EXPECT_EQ(KITNUMFROMTEXT(b, "x"), 0);
    EXPECT_EQ(KITNUMISNULL(b), 1);
    EXPECT_EQ(KITNUMISNULL(nullptr), 1);
    KITNUMFROMLONG(b, -4);
    KITNUMMULTIPLY(r, a, b);
    char buffer[16];
    EXPECT_EQ(KITNUMTOTEXT(r, buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "-5");
    EXPECT_LT(KITNUMCOMPARE(r, a), 0);
    // From here r carries each result into the next call: 1.25 / -4 = -0.3125, rounded to -0.31,
    // truncated to -0.3, negated to 0.3, and unchanged after adding and subtracting 1.25.
    KITNUMDIVIDE(r, a, b);
    KITNUMROUND(r, r, 2);
    EXPECT_EQ(KITNUMTODOUBLE(r), -0.31);
    KITNUMTRUNCATE(r, 1);
    EXPECT_EQ(KITNUMTOLONG(r), 0);
    KITNUMNEGATE(r);
    KITNUMADD(r, r, a);
    KITNUMSUBTRACT(r, r, a);
    EXPECT_EQ(KITNUMTOTEXT(r, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "0.3");
    KITNUMSETZERO(r);
    EXPECT_EQ(KITNUMISZERO(r), 1);
    KITNUMSETNULL(r);
    EXPECT_EQ(KITNUMISZERO(r), 0);
    KITNUMFROMDOUBLE(r, 0.5);
    EXPECT_EQ(KITNUMTOLONG(r), 0);
    // Null pointers are refused without a write or a crash.
    EXPECT_EQ(KITNUMFROMTEXT(nullptr, "1"), 0);
    KITNUMFROMLONG(nullptr, 1);
    KITNUMFROMDOUBLE(nullptr, 1.0);
    KITNUMADD(nullptr, a, b);
    // A null pointer as an operand acts like a null Number: r held 0.5 and must now be null. A
    // null result pointer, as in the call before, makes the call do nothing.
    KITNUMADD(r, nullptr, b);
    EXPECT_EQ(KITNUMISNULL(r), 1);
    KITNUMNEGATE(nullptr);
    KITNUMROUND(nullptr, a, 1);
    KITNUMTRUNCATE(nullptr, 1);
    KITNUMSETNULL(nullptr);
    KITNUMSETZERO(nullptr);
    EXPECT_EQ(KITNUMTOTEXT(a, nullptr, 10), 0);
    EXPECT_EQ(KITNUMTOTEXT(nullptr, buffer, sizeof buffer), 0);
    EXPECT_EQ(KITNUMCOMPARE(nullptr, a), -1);
    EXPECT_EQ(KITNUMTOLONG(nullptr), 0);
    EXPECT_EQ(KITNUMTODOUBLE(nullptr), 0.0);
}

}  // namespace
