// The Number built-ins called with argument arrays: nulls, empty slots, the remainder's
// sign, places and the decisions for NumberMod by 0 and Power out of range.
#include <gtest/gtest.h>

#include "builtin_call.h"

using namespace test;

namespace {

// Drives one parameterised test from a table: each case holds a built-in, its arguments and the
// text its result must have. callNumber builds the slots, expects the return value 1 and writes
// the null Number as "null". Operations without a result, such as a remainder by 0 or a power out
// of range, therefore appear as null and not as a failed call.
struct NumberCase {
    // Also makes the test's name: caseName turns characters other than letters and digits into
    // underscores and appends the index, so "mod smallest by -1" becomes mod_smallest_by__1_12.
    const char* name;
    ZEFFUNCPROC f;
    std::vector<Arg> args;
    // Compared as text, so the number of places written counts too.
    const char* expected;
};

class NumberFunctions : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFunctions, GiveTheirNumber) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(callNumber(c.f, c.args), c.expected) << c.name;
}

// NumberMod cuts both operands to whole numbers first: 7.9 and 2.2 become 7 and 2, leaving 1,
// while 0.5 becomes 0 and gives null. Its sign follows the dividend. The pair -2147483648 and -1
// is there because the quotient does not fit in 32 bits. Null places count as 0, and negative
// places round left of the point, 1250 at -2 giving 1300. A null exponent returns the base. 10 to
// the power 400 exceeds a double; 10 to the power 200 fits in one but not in a Number.
const NumberCase kNumberCases[] = {
    {"absolute of negative", FUNNUMBERABSOLUTE, {Num{"-2.5"}}, "2.5"},
    {"absolute of positive", FUNNUMBERABSOLUTE, {Num{"3"}}, "3"},
    {"absolute of null", FUNNUMBERABSOLUTE, {Num{nullptr}}, "null"},
    {"absolute of empty slot", FUNNUMBERABSOLUTE, {Empty{}}, "null"},
    {"mod", FUNNUMBERMOD, {Num{"7"}, Num{"3"}}, "1"},
    {"mod negative dividend", FUNNUMBERMOD, {Num{"-7"}, Num{"3"}}, "-1"},
    {"mod negative divisor", FUNNUMBERMOD, {Num{"7"}, Num{"-3"}}, "1"},
    {"mod null divisor", FUNNUMBERMOD, {Num{"7"}, Num{nullptr}}, "null"},
    {"mod null dividend", FUNNUMBERMOD, {Num{nullptr}, Num{"3"}}, "null"},
    {"mod by zero", FUNNUMBERMOD, {Num{"7"}, Num{"0"}}, "null"},
    {"mod by a fraction", FUNNUMBERMOD, {Num{"7"}, Num{"0.5"}}, "null"},
    {"mod fractions lost", FUNNUMBERMOD, {Num{"7.9"}, Num{"2.2"}}, "1"},
    {"mod smallest by -1", FUNNUMBERMOD, {Num{"-2147483648"}, Num{"-1"}}, "0"},
    {"round", FUNNUMBERROUND, {Num{"2.345"}, Num{"2"}}, "2.35"},
    {"round half away", FUNNUMBERROUND, {Num{"-2.5"}, Num{"0"}}, "-3"},
    {"round null places", FUNNUMBERROUND, {Num{"2.5"}, Num{nullptr}}, "3"},
    {"round negative places", FUNNUMBERROUND, {Num{"1250"}, Num{"-2"}}, "1300"},
    {"round null", FUNNUMBERROUND, {Num{nullptr}, Num{"2"}}, "null"},
    {"truncate", FUNNUMBERTRUNCATE, {Num{"2.349"}, Num{"2"}}, "2.34"},
    {"truncate negative", FUNNUMBERTRUNCATE, {Num{"-2.9"}, Num{nullptr}}, "-2"},
    {"truncate null", FUNNUMBERTRUNCATE, {Num{nullptr}, Num{"1"}}, "null"},
    {"iff negative", FUNNUMBERIFF, {Num{"-3"}, Num{"1"}, Num{"2"}, Num{"3"}}, "1"},
    {"iff null test", FUNNUMBERIFF, {Num{nullptr}, Num{"1"}, Num{"2"}, Num{"3"}}, "2"},
    {"iff positive", FUNNUMBERIFF, {Num{"8"}, Num{"1"}, Num{"2"}, Num{"3"}}, "3"},
    {"iff chosen slot empty", FUNNUMBERIFF, {Num{"8"}, Num{"1"}, Num{"2"}, Empty{}}, "null"},
    {"power", FUNPOWER, {Num{"2"}, Num{"10"}}, "1024"},
    {"power null exponent", FUNPOWER, {Num{"2"}, Num{nullptr}}, "2"},
    {"power null base", FUNPOWER, {Num{nullptr}, Num{"2"}}, "null"},
    {"power fraction", FUNPOWER, {Num{"9"}, Num{"0.5"}}, "3"},
    {"power negative base, fractional exponent", FUNPOWER, {Num{"-8"}, Num{"0.5"}}, "null"},
    {"power overflow", FUNPOWER, {Num{"10"}, Num{"400"}}, "null"},
    {"power beyond the Numbers", FUNPOWER, {Num{"10"}, Num{"200"}}, "null"},
};

INSTANTIATE_TEST_SUITE_P(Table, NumberFunctions, ::testing::ValuesIn(kNumberCases), caseName<NumberCase>);

}  // namespace
