// Country settings: United States conventions for the C and POSIX locales, and the
// host's own settings replacing the system's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <cstring>

#include "zef21.h"

namespace {

// Checks where the country settings come from: the process locale, read through LC_ALL, or a
// record that the host passes to W16SETCOUNTRY. A null record drops the host's settings and has
// the locale read again, and FUNWININICHANGE also triggers a new reading; changing the environment
// alone does nothing. Both sources outlive a test, so the teardown resets them.
class Country : public ::testing::Test {
protected:
    void TearDown() override {
        W16SETCOUNTRY(nullptr);
        unsetenv("LC_ALL");
    }
};

TEST_F(Country, PlainLocalesGiveUnitedStatesConventions) {
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        setenv("LC_ALL", name, 1);
        W16SETCOUNTRY(nullptr);  // the system's settings are read again
        W16COUNTRY c;
        W16GETCOUNTRY(&c);
        EXPECT_EQ(c.iDate, 0) << name;
        EXPECT_STREQ(c.sDate, "/");
        EXPECT_STREQ(c.sTime, ":");
        EXPECT_EQ(c.iTime, 0);
        EXPECT_STREQ(c.s1159, "AM");
        EXPECT_STREQ(c.s2359, "PM");
        EXPECT_STREQ(c.sDecimal, ".");
        EXPECT_STREQ(c.sThousand, ",");
        EXPECT_STREQ(c.sCurrency, "$");
        EXPECT_EQ(c.iCurrency, 0);
        EXPECT_EQ(c.iCurrDigits, 2);
        EXPECT_STREQ(c.sMonth[0], "January");
        EXPECT_STREQ(c.sMonthShort[11], "Dec");
        EXPECT_STREQ(c.sDay[0], "Sunday");
        EXPECT_STREQ(c.sDayShort[6], "Sat");
    }
}

TEST_F(Country, TheLocaleIsReadAgainOnlyAfterAChange) {
    setenv("LC_ALL", "C", 1);
    W16SETCOUNTRY(nullptr);
    W16COUNTRY first;
    W16GETCOUNTRY(&first);
    setenv("LC_ALL", "C.UTF-8", 1);  // not read until the change is told
    W16COUNTRY again;
    W16GETCOUNTRY(&again);
    EXPECT_EQ(std::memcmp(&first, &again, sizeof first), 0);
    FUNWININICHANGE();
    W16GETCOUNTRY(&again);
    EXPECT_STREQ(again.sDecimal, ".");
}

TEST_F(Country, HostSettingsReplaceTheSystemsUntilCleared) {
    W16COUNTRY germany;
    // Starts from a complete record, so that the fields the test leaves alone still hold usable
    // settings when the whole record is handed over.
    W16GETCOUNTRY(&germany);
    germany.iDate = 1;
    std::snprintf(germany.sDate, sizeof germany.sDate, ".");
    std::snprintf(germany.sDecimal, sizeof germany.sDecimal, ",");
    std::snprintf(germany.sThousand, sizeof germany.sThousand, ".");
    W16SETCOUNTRY(&germany);
    W16COUNTRY now;
    W16GETCOUNTRY(&now);
    EXPECT_EQ(now.iDate, 1);
    EXPECT_STREQ(now.sDecimal, ",");
    // The locale is fixed before the host's record is cleared, so the values expected below do not
    // depend on the locale of the machine that runs the test.
    setenv("LC_ALL", "C", 1);
    W16SETCOUNTRY(nullptr);
    W16GETCOUNTRY(&now);
    EXPECT_EQ(now.iDate, 0);
    EXPECT_STREQ(now.sDecimal, ".");
}

}  // namespace
