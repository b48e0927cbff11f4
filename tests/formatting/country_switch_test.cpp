// country_switch_test.cpp - switching the system's country settings to a day-month-year
// country with a comma as decimal character changes how dates and numbers are read and
// written with the use-country flag, and what the country block loads.
#include <gtest/gtest.h>

#include <string>

#include "countries.h"
#include "outside/kitlib/formatting.h"

namespace {

// Reads and writes dates and numbers through one format context, first under United States
// settings and then under German ones, and compares the results. Each helper prepares the context
// afresh, so nothing carries over from the call before, but its outcome stays in the context and
// in out until the next call.
class CountrySwitch : public testing::Test {
protected:
    kit::FormatContext context;
    char out[100];

    // Resets the whole context, so input, flags and values have to be set after this call.
    void prepare(int16_t kind) {
        kit::initContext(context);
        context.kind = kind;
        context.useCountry = 1;
        context.output = out;
        context.outputSize = sizeof out;
    }
    bool readsDate(const char* text) {
        prepare(kit::kindDate);
        context.input = text;
        return kit::parseDateTime(context);
    }
    std::string number(int16_t kind, const char* value) {
        prepare(kind);
        context.flags = kit::flagNumber;
        kit::fromText(context.number, value);
        return kit::formatNumber(context) ? out : "<failed>";
    }
    // Returns the number in plain notation, independent of the country, so "1.234,5" and "1,234.5"
    // can both be compared with "1234.5".
    std::string readNumber(const char* text) {
        prepare(kit::kindNumber);
        context.flags = kit::flagNumber;
        context.input = text;
        if (!kit::parseNumber(context)) return "<refused>";
        char plain[64];
        kit::toText(context.number, plain, sizeof plain);
        return plain;
    }
};

TEST_F(CountrySwitch, DatesAndNumbersFollowTheSystemCountry) {
    {
        // The inner scope ends this object before the German one is made; its destructor resets
        // the system's settings and would otherwise undo the later ones.
        countries::SystemCountry system{countries::unitedStates()};
        EXPECT_TRUE(readsDate("12/31/1995"));
        EXPECT_FALSE(readsDate("31.12.1995"));
        EXPECT_EQ(readNumber("1,234.5"), "1234.5");
        EXPECT_EQ(number(kit::kindNumber, "-1234567.891"), "-1,234,567.89");
    }
    countries::SystemCountry system{countries::germany()};
    // An assertion, because the next two checks read the fields this parse leaves in the context.
    ASSERT_TRUE(readsDate("31.12.1995"));
    EXPECT_EQ(context.dateTime.day, 31);
    EXPECT_EQ(context.dateTime.month, 12);
    EXPECT_FALSE(readsDate("12/31/1995"));
    EXPECT_TRUE(readsDate("31 dez 1995"));
    EXPECT_FALSE(readsDate("31 dec 1995"));

    prepare(kit::kindDateTime);
    context.dateTime = DATETIMEREC{12, 31, 1995, 22, 30, 5, 0};
    ASSERT_TRUE(kit::formatDateTime(context));
    EXPECT_STREQ(out, "31.12.1995 22:30:05");

    EXPECT_EQ(readNumber("1.234,5"), "1234.5");
    EXPECT_EQ(readNumber("1,5"), "1.5");
    EXPECT_EQ(readNumber("1.5"), "15");  // '.' groups thousands here
    // The comma already began the decimals, so a grouping dot after it cannot be read.
    EXPECT_EQ(readNumber("1,234.5"), "<refused>");
    EXPECT_EQ(number(kit::kindNumber, "-1234567.891"), "-1.234.567,89");
    EXPECT_EQ(number(kit::kindCurrency, "-1234567.891"), "-1.234.567,89 \xe2\x82\xac");

    W16COUNTRY loaded;
    kit::loadCountry(loaded);
    EXPECT_EQ(loaded.iDate, 1);
    EXPECT_STREQ(loaded.sDecimal, ",");
}

}  // namespace
