// Numbers and texts: StrToNumber never fails, NumberToStr ignores the country, the
// country and currency formats, and pictures (an invalid one gives the empty text).
#include <gtest/gtest.h>

#include <cstring>

#include "builtin_call.h"

using namespace test;

namespace {

// Conventions that differ from NumberToStr's fixed ones: grouping by ".", decimal ",".
class NumberTexts : public ::testing::Test {
protected:
    void SetUp() override {
        W16GETCOUNTRY(&saved);
        W16COUNTRY country = saved;
        std::strcpy(country.sDecimal, ",");
        std::strcpy(country.sThousand, ".");
        country.iDigits = 2;
        country.iLzero = 1;
        std::strcpy(country.sCurrency, "EUR");
        country.iCurrency = 3;
        country.iCurrDigits = 2;
        country.iNegCurr = 5;  // "-1 $"
        W16SETCOUNTRY(&country);
    }
    void TearDown() override { W16SETCOUNTRY(&saved); }
    W16COUNTRY saved{};
};

TEST_F(NumberTexts, StrToNumberGivesZeroForNonNumbers) {
    EXPECT_EQ(callNumber(FUNSTRTONUMBER, {Str{"1.234,5"}}), "1234.5");
    EXPECT_EQ(callNumber(FUNSTRTONUMBER, {Str{" -12 "}}), "-12");
    EXPECT_EQ(callNumber(FUNSTRTONUMBER, {Str{""}}), "0");
    EXPECT_EQ(callNumber(FUNSTRTONUMBER, {Str{"letters"}}), "0");
    EXPECT_EQ(callNumber(FUNSTRTONUMBER, {Empty{}}), "0");
}

TEST_F(NumberTexts, NumberToStrIgnoresTheCountry) {
    EXPECT_EQ(callString(FUNNUMBERTOSTR, {Num{"1234.5"}, Num{"2"}}), "1234.50");
    EXPECT_EQ(callString(FUNNUMBERTOSTR, {Num{"-1234.567"}, Num{"1"}}), "-1234.6");
    std::string none = callString(FUNNUMBERTOSTR, {Num{"1234.5"}, Num{nullptr}});
    EXPECT_TRUE(none == "1235" || none == "1235.") << none;
}

// Whole values take a shorter way when no places are cut off; values beyond 19 digits,
// with a fraction, or with places cut off take the general one. Both give the same texts.
TEST_F(NumberTexts, NumberToStrOfWholeValues) {
    struct Case {
        const char* value;
        const char* places;
        const char* text;
    } cases[] = {
        {"0", "0", "0"},
        {"0", "2", "0.00"},
        {"-39", "0", "-39"},
        {"1E3", "1", "1000.0"},
        {"9999999999999999999", "0", "9999999999999999999"},
        {"-9999999999999999999", "1", "-9999999999999999999.0"},
        {"12345678901234567890", "2", "12345678901234567890.00"},
        {"1234E18", "0", "1234000000000000000000"},
        {"1250", "-2", "1300"},
        {"-1249", "-2", "-1200"},
        {"7", "-1", "10"},
        {"4", "-1", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(callString(FUNNUMBERTOSTR, {Num{c.value}, Num{c.places}}), c.text) << c.value << " " << c.places;
    }
    EXPECT_EQ(callString(FUNNUMBERTOSTR, {Num{nullptr}, Num{"0"}}), "");
}

// A text that outgrows the 50-byte block grows it to exactly its length + 1; texts of
// 100 characters or more give the empty text, whatever the block's size; a block that is
// not the engine's and too small for the text is left as it was.
TEST_F(NumberTexts, NumberToStrRoom) {
    uint32_t size = 0;
    EXPECT_EQ(callString(FUNNUMBERTOSTR, {Num{"-7"}, Num{"3"}}, &size), "-7.000");
    EXPECT_EQ(size, 50u);
    EXPECT_EQ(callString(FUNNUMBERTOSTR, {Num{"1"}, Num{"60"}}, &size), "1." + std::string(60, '0'));
    EXPECT_EQ(size, 63u);
    EXPECT_EQ(callString(FUNNUMBERTOSTR, {Num{"0.5"}, Num{"55"}}, &size), "0.5" + std::string(54, '0'));
    EXPECT_EQ(size, 58u);
    EXPECT_EQ(callString(FUNNUMBERTOSTR, {Num{"1"}, Num{"97"}}), "1." + std::string(97, '0'));
    EXPECT_EQ(callString(FUNNUMBERTOSTR, {Num{"1"}, Num{"98"}}), "");

    ArgumentBlocks args({Num{"1"}, Num{"98"}});
    char* large = zef::values::newString(300);
    std::memcpy(large, "before", 7);
    EXPECT_EQ(FUNNUMBERTOSTR(0, 0, 300, large, "NumberToStr", args.slots()), 1);
    EXPECT_STREQ(large, "");
    zef::values::releaseString(large);

    ArgumentBlocks wide({Num{"123456"}, Num{"2"}});
    char host[8] = "keep";
    EXPECT_EQ(FUNNUMBERTOSTR(0, 0, sizeof host, host, "NumberToStr", wide.slots()), 0);
    EXPECT_STREQ(host, "keep");
    ArgumentBlocks narrow({Num{"-12"}, Num{"1"}});
    EXPECT_EQ(FUNNUMBERTOSTR(0, 0, sizeof host, host, "NumberToStr", narrow.slots()), 1);
    EXPECT_STREQ(host, "-12.0");
}

TEST_F(NumberTexts, CountryAndCurrencyFormats) {
    EXPECT_EQ(callString(FUNNUMBERCOUNTRYFMT, {Num{"1234.5"}}), "1.234,50");
    EXPECT_EQ(callString(FUNNUMBERTOCURRENCY, {Num{"1234.5"}}), "1.234,50 EUR");
    EXPECT_EQ(callString(FUNNUMBERTOCURRENCY, {Num{"-2"}}), "-2,00 EUR");
}

TEST_F(NumberTexts, Pictures) {
    EXPECT_EQ(callString(FUNNUMBERTOSTRPICTURE, {Num{"1234.5"}, Str{"#,##0.00"}}), "1.234,50");
    EXPECT_EQ(callString(FUNNUMBERTOSTRPICTURE, {Num{"-3"}, Str{"0;(0)"}}), "(3)");
    EXPECT_EQ(callString(FUNNUMBERTOSTRPICTURE, {Num{"5"}, Str{"abc"}}), "");
    EXPECT_EQ(callString(FUNNUMBERTOSTRPICTURE, {Num{"5"}, Str{""}}), "");
    EXPECT_EQ(callString(FUNNUMBERTOSTRPICTURE, {Num{"5"}, Empty{}}), "");
}

}  // namespace
