// number_format_test.cpp - Number texts: reading with the country's or the context's
// characters, writing plain, by the country's number and currency formats and by
// pictures, rounding half away from zero, picture validity and the output bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "countries.h"
#include "outside/kitlib/formatting.h"

namespace {

// The context for one number conversion; the fixture sets its country fields.
class NumberFormatting : public testing::Test {
protected:
    countries::SystemCountry system{countries::unitedStates()};
    kit::FormatContext context;
    char out[100];

    // gtest builds a new fixture for each test, so settings made in one test do not reach the
    // next.
    void SetUp() override { kit::initContext(context); }

    // Sets the kind, flags, output and value, and leaves the country fields, places and picture to
    // the test. Those persist between calls, so a test changes just what differs from its previous
    // call.
    std::string format(int16_t kind, const char* value) {
        context.kind = kind;
        context.flags = kit::flagNumber;
        context.output = out;
        context.outputSize = sizeof out;
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and this function
        // must return a string.
        EXPECT_TRUE(kit::fromText(context.number, value)) << value;
        if (!kit::formatNumber(context)) return "<failed>";
        return out;
    }
};

// Kind 4 with the use-country flag 0: the characters, places and fixed-decimals flag of
// the context, as NumberToStr sets them (no grouping, ".", exactly the places).
TEST_F(NumberFormatting, PlainWithFixedPlaces) {
    context.decimal = '.';
    context.fixedDecimals = 1;
    struct Case {
        // Negative places round to the left of the decimal point: -1 rounds to tens, -3 to
        // thousands.
        int places;
        const char* value;
        const char* expected;
    };
    // Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. With -1 places 125
    // becomes 130, and with -3 places 499 falls below half a thousand and becomes 0. A negative
    // value that rounds to zero loses its minus, and 99.995 carries into a new digit. The last
    // case has more digits than a double could hold.
    for (const Case& c : {Case{2, "1234.5", "1234.50"}, Case{0, "1234.5", "1235"}, Case{2, "2.345", "2.35"},
                          Case{2, "-2.345", "-2.35"}, Case{0, "2.5", "3"}, Case{0, "-2.5", "-3"},
                          Case{0, "0.4", "0"}, Case{2, "-0.001", "0.00"}, Case{2, "0", "0.00"},
                          Case{3, "0.5", "0.500"}, Case{-1, "125", "130"}, Case{-1, "-124", "-120"},
                          Case{-3, "499", "0"}, Case{4, "1e-5", "0.0000"}, Case{2, "99.995", "100.00"},
                          Case{2, "123456789012345678901.5", "123456789012345678901.50"}}) {
        context.places = int16_t(c.places);
        EXPECT_EQ(format(kit::kindNumber, c.value), c.expected) << c.value << " to " << c.places;
    }
}

TEST_F(NumberFormatting, PlainWithAtMostThePlacesAndOwnCharacters) {
    context.places = 3;
    // The places are now an upper limit and trailing zeros are dropped.
    context.fixedDecimals = 0;
    context.decimal = ',';
    context.thousands = '.';
    EXPECT_EQ(format(kit::kindNumber, "1.5"), "1,5");
    EXPECT_EQ(format(kit::kindNumber, "1.23456"), "1,235");
    // The fraction rounds to zero at three places, so the decimal character goes with it.
    EXPECT_EQ(format(kit::kindNumber, "1234567.0001"), "1.234.567");
    EXPECT_EQ(format(kit::kindNumber, "-1234567.891"), "-1.234.567,891");
    EXPECT_EQ(format(kit::kindNumber, "100"), "100");
    context.decimal = 0;  // no decimal character given: '.'
    EXPECT_EQ(format(kit::kindNumber, "0.25"), "0.25");
}

TEST_F(NumberFormatting, CountryNumberFormat) {
    context.useCountry = 1;
    EXPECT_EQ(format(kit::kindNumber, "1234.5"), "1,234.50");
    EXPECT_EQ(format(kit::kindNumber, "-0.5"), "-0.50");
    EXPECT_EQ(format(kit::kindNumber, "1234567.125"), "1,234,567.13");
    EXPECT_EQ(format(kit::kindNumber, "12"), "12.00");
    W16COUNTRY noLeadingZero = countries::unitedStates();
    // Drops the zero before the decimal character. With the single decimal place set next, 0.25 is
    // a tie that rounds up to .3.
    noLeadingZero.iLzero = 0;
    noLeadingZero.iDigits = 1;
    // Built while the fixture's own country is still in place; the expected texts follow this
    // later one.
    countries::SystemCountry other{noLeadingZero};
    EXPECT_EQ(format(kit::kindNumber, "0.25"), ".3");
    EXPECT_EQ(format(kit::kindNumber, "-0.25"), "-.3");
}

TEST_F(NumberFormatting, CurrencyForms) {
    context.useCountry = 0;
    context.country = countries::unitedStates();
    EXPECT_EQ(format(kit::kindCurrency, "1234.5"), "$1,234.50");
    EXPECT_EQ(format(kit::kindCurrency, "0.005"), "$0.01");
    struct Case {
        int16_t position;
        int16_t negativeForm;
        const char* positive;
        const char* negative;
    };
    // The position settles where a positive amount has its symbol and whether a blank separates
    // them: 0 "$1.50", 1 "1.50$", 2 and 3 the same with a blank. The negative form settles the
    // placing of sign and symbol on its own, while the blank still comes from the position: form 2
    // gives "$-1.50" with position 1 and "$ -1.50" with position 2. Values out of range, like 9,
    // act as 0.
    for (const Case& c : {Case{0, 0, "$1.50", "($1.50)"}, Case{0, 1, "$1.50", "-$1.50"},
                          Case{1, 2, "1.50$", "$-1.50"}, Case{1, 3, "1.50$", "$1.50-"},
                          Case{2, 4, "$ 1.50", "(1.50 $)"}, Case{3, 5, "1.50 $", "-1.50 $"},
                          Case{3, 6, "1.50 $", "1.50- $"}, Case{2, 7, "$ 1.50", "1.50 $-"},
                          Case{2, 2, "$ 1.50", "$ -1.50"}, Case{9, 9, "$1.50", "($1.50)"}}) {
        context.country.iCurrency = c.position;
        context.country.iNegCurr = c.negativeForm;
        EXPECT_EQ(format(kit::kindCurrency, "1.5"), c.positive) << c.position << ' ' << c.negativeForm;
        EXPECT_EQ(format(kit::kindCurrency, "-1.5"), c.negative) << c.position << ' ' << c.negativeForm;
    }
    context.country = countries::germany();
    // The escapes are the three UTF-8 bytes of the euro sign.
    EXPECT_EQ(format(kit::kindCurrency, "-1234.5"), "-1.234,50 \xe2\x82\xac");
}

TEST_F(NumberFormatting, PictureTable) {
    context.useCountry = 1;
    struct Case {
        const char* picture;
        const char* value;
        const char* expected;
    };
    // A '0' forces a digit and a '#' does not, so "#,###" writes nothing for 0 and "#.##" writes 5
    // without a point. Whole digits beyond the picture are kept: ".00" gives 12.50. The percent
    // sign multiplies by 100 before rounding, so 0.125 is 12.5 and then 13%. A second section
    // serves negative values, but -0.001 rounds to zero first and takes the first section. Unlike
    // in date pictures, quotes are written out.
    for (const Case& c : {Case{"#,##0.00", "1234.5", "1,234.50"}, Case{"#,##0.00", "0", "0.00"},
                          Case{"#,##0.00", "1234567", "1,234,567.00"}, Case{"#,##0.00", "-1234.5", "-1,234.50"},
                          Case{"#,##0", "999.5", "1,000"}, Case{"#,##0", "0.4", "0"}, Case{"#,###", "0", ""},
                          Case{"0.00;(0.00)", "-1.5", "(1.50)"}, Case{"0.00;(0.00)", "-0.001", "0.00"},
                          Case{"0.00;(0.00)", "2", "2.00"}, Case{"#.##", "5", "5"}, Case{"#.##", "5.5", "5.5"},
                          Case{"#.##", "5.555", "5.56"}, Case{"#.##", "0.5", ".5"}, Case{"0.0#", "1.5", "1.5"},
                          Case{"0.0#", "1", "1.0"}, Case{"0%", "0.125", "13%"}, Case{"0.0%", "0.125", "12.5%"},
                          Case{"000", "7", "007"}, Case{"00.0", "123.456", "123.5"}, Case{".00", "12.5", "12.50"},
                          Case{"(###) ###-####", "5551234567", "(555) 123-4567"},
                          Case{"$#,##0", "1234", "$1,234"}, Case{"0 'units'", "3", "3 'units'"},
                          Case{"#,##0.00", "-0.004", "0.00"}, Case{"0", "-2.5", "-3"}}) {
        context.numberPicture = c.picture;
        EXPECT_EQ(format(kit::kindNumberPicture, c.value), c.expected) << c.picture << " " << c.value;
    }
    // The picture still uses ',' and '.' for grouping and decimals; the characters written in
    // their place come from the context.
    context.useCountry = 0;
    context.numberPicture = "#,##0.00";
    context.thousands = '.';
    context.decimal = ',';
    EXPECT_EQ(format(kit::kindNumberPicture, "1234.5"), "1.234,50");
    // Without a thousands character the grouping in the picture has no effect.
    context.thousands = 0;
    EXPECT_EQ(format(kit::kindNumberPicture, "1234.5"), "1234,50");
}

TEST_F(NumberFormatting, FailuresLeaveTheEmptyText) {
    context.decimal = '.';
    context.fixedDecimals = 1;
    context.places = 2;
    // Old content shows that the failed call itself wrote the empty text.
    std::strcpy(out, "old");
    context.kind = kit::kindNumber;
    context.output = out;
    context.outputSize = sizeof out;
    // Set by hand and not through format(), which would replace the null with a parsed value.
    kit::setNull(context.number);
    EXPECT_FALSE(kit::formatNumber(context));
    EXPECT_STREQ(out, "");
    EXPECT_EQ(format(kit::kindTime, "1"), "<failed>");
    EXPECT_EQ(format(0, "1"), "<failed>");
    // More than two sections make the picture invalid.
    context.numberPicture = "0;0;0";
    EXPECT_EQ(format(kit::kindNumberPicture, "1"), "<failed>");
    context.numberPicture = nullptr;
    EXPECT_EQ(format(kit::kindNumberPicture, "1"), "<failed>");
    // 100 digits do not fit the 100-byte buffer; 99 do.
    context.places = 0;
    EXPECT_EQ(format(kit::kindNumber, "1e99"), "<failed>");
    // 99 digits and the terminator fill the 100 bytes exactly.
    EXPECT_EQ(format(kit::kindNumber, "1e98"), "1" + std::string(98, '0'));
    context.places = 200;
    // The fixed 200 places are too long for the buffer even for the value 1.
    EXPECT_EQ(format(kit::kindNumber, "1"), "<failed>");
}

TEST_F(NumberFormatting, NeverWritesPastTheOutputSize) {
    const std::string full = "1,234,567.89";
    context.useCountry = 1;
    context.kind = kit::kindNumber;
    // Set once for all sizes, so a failed call must leave the number usable for the next round.
    ASSERT_TRUE(kit::fromText(context.number, "1234567.891"));
    // The text has 12 characters, so 13 is the first size that fits it and also the last one
    // tried.
    for (int size = 0; size <= int(full.size()) + 1; ++size) {
        char buffer[32];
        std::memset(buffer, '#', sizeof buffer);
        context.output = buffer;
        context.outputSize = size;
        bool written = kit::formatNumber(context);
        EXPECT_EQ(written, size > int(full.size())) << size;
        if (size > 0) {
            EXPECT_EQ(std::string(buffer), written ? full : "") << size;
        }
        for (int i = std::max(size, 1); i < int(sizeof buffer); ++i) ASSERT_EQ(buffer[i], '#') << size;
    }
}

TEST(NumberPictureValidity, Table) {
    kit::FormatContext context;
    kit::initContext(context);
    // One digit place, '0' or '#', is enough, on either side of the decimal point.
    for (const char* valid : {"0", "#", "#,##0.00", "0.00;(0.00)", "0%", "$#", ".0", "0.", "(###) ###-####"}) {
        context.numberPicture = valid;
        EXPECT_TRUE(kit::isValidNumberPicture(context)) << valid;
    }
    // Refused are pictures without a digit place, a second decimal point in a section, a third
    // section, and a section that is empty or holds no digit place, as in "0;" and ",;0".
    for (const char* invalid : {"", "abc", ".", "0.0.0", "0;0;0", "0;", ";0", "0..", "%", ",;0"}) {
        context.numberPicture = invalid;
        EXPECT_FALSE(kit::isValidNumberPicture(context)) << invalid;
    }
    context.numberPicture = nullptr;
    EXPECT_FALSE(kit::isValidNumberPicture(context));
}

struct ReadCase {
    const char* text;
    const char* expected;  // nullptr: refused
};

// Reads one text and checks both outcomes. A failed ASSERT returns from this helper alone, so the
// remaining cases of the caller's loop still run.
void expectReads(kit::FormatContext& context, const ReadCase& c) {
    context.input = c.text;
    bool read = kit::parseNumber(context);
    ASSERT_EQ(read, c.expected != nullptr) << '"' << c.text << '"';
    if (read) {
        kit::Number expected;
        ASSERT_TRUE(kit::fromText(expected, c.expected));
        // Compares values, not texts, so "5." and "5" count as the same number.
        EXPECT_EQ(kit::compare(context.number, expected), 0) << '"' << c.text << '"';
    } else {
        // A refused text must leave null and not the value of the case before, because the context
        // is shared by the whole loop.
        EXPECT_TRUE(kit::isNull(context.number));
    }
}

TEST(NumberReading, CountryCharacters) {
    countries::SystemCountry system{countries::unitedStates()};
    kit::FormatContext context;
    kit::initContext(context);
    context.kind = kit::kindNumber;
    context.useCountry = 1;
    context.flags = kit::flagNumber;
    // Thousands characters must stand between digits, but the size of the groups is not checked:
    // "12,34" reads as 1234, and "1,5e3" is 15 times 1000, so 15000. A leading, trailing or
    // doubled one is refused. Blanks and tabs around the number are skipped, blanks inside are
    // not. A bare sign or point and an exponent without digits are refused.
    for (const ReadCase& c : {ReadCase{"1234.5", "1234.5"}, ReadCase{"1,234.5", "1234.5"},
                              ReadCase{" -1,234,567.25\t", "-1234567.25"}, ReadCase{"+5", "5"},
                              ReadCase{".5", "0.5"}, ReadCase{"5.", "5"}, ReadCase{"1.5E+3", "1500"},
                              ReadCase{"2e-4", "0.0002"}, ReadCase{"1e5", "100000"}, ReadCase{"0", "0"},
                              ReadCase{"12,34", "1234"}, ReadCase{"", nullptr}, ReadCase{"  ", nullptr},
                              ReadCase{"abc", nullptr}, ReadCase{"-", nullptr}, ReadCase{".", nullptr},
                              ReadCase{"1,,234", nullptr}, ReadCase{",123", nullptr}, ReadCase{"123,", nullptr},
                              ReadCase{"1.2.3", nullptr}, ReadCase{"1 234", nullptr}, ReadCase{"1e", nullptr},
                              ReadCase{"12abc", nullptr}, ReadCase{"--1", nullptr}, ReadCase{"1,5e3", "15000"},
                              ReadCase{"1e100", nullptr}})
        expectReads(context, c);
}

TEST(NumberReading, ContextCharacters) {
    kit::FormatContext context;
    kit::initContext(context);
    context.kind = kit::kindNumber;
    context.decimal = ',';
    context.thousands = ' ';
    // A '.' is neither of the two characters set here, so "1.5" is refused and not taken as a
    // decimal.
    for (const ReadCase& c : {ReadCase{"1 234,5", "1234.5"}, ReadCase{"1234,5", "1234.5"}, ReadCase{"1.5", nullptr},
                              ReadCase{"-0,25", "-0.25"}})
        expectReads(context, c);
    // Zero means no grouping is accepted, which makes "1 234" fail where it was read a moment ago.
    context.thousands = 0;
    context.decimal = 0;  // '.'
    for (const ReadCase& c : {ReadCase{"1 234", nullptr}, ReadCase{"2.5", "2.5"}}) expectReads(context, c);
}

}  // namespace
