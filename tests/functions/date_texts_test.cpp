// Dates and texts: StrToDate and the date-literal conversion, DateToStr and
// DateToStrPicture, the engine's country copy with FUNWININICHANGE, the date-text
// reformatting and the container's date settings.
#include <gtest/gtest.h>

#include <cstring>

#include "builtin_call.h"
#include "common/library.h"
#include "functions/date_literal.h"
#include "store/container.h"

using namespace test;

namespace {

// United States conventions, set for the process and loaded into the engine's copy.
class DateTexts : public ::testing::Test {
protected:
    // Starts from the current settings and overrides only some fields; the rest stay as the system
    // has them. W16SETCOUNTRY has to come before FUNWININICHANGE, because the engine's copy is
    // taken from the settings in force at that moment.
    void SetUp() override {
        W16GETCOUNTRY(&saved);
        W16COUNTRY us = saved;
        us.iDate = 0;
        std::strcpy(us.sDate, "/");
        std::strcpy(us.sTime, ":");
        std::strcpy(us.sShortDate, "M/d/yyyy");
        us.iTime = 0;
        us.iTLZero = 0;
        std::strcpy(us.s1159, "AM");
        std::strcpy(us.s2359, "PM");
        // Month names are indexed from 0, so 11 is December.
        std::strcpy(us.sMonth[11], "December");
        W16SETCOUNTRY(&us);
        FUNWININICHANGE();
    }
    // The settings outlive a single test, so both the system's and the engine's copy are put back;
    // without the second call the engine would keep the test's conventions.
    void TearDown() override {
        W16SETCOUNTRY(&saved);
        FUNWININICHANGE();
    }
    W16COUNTRY saved{};
};

// Compares all six fields at once. The extra parentheses keep the commas inside the array types
// and braces from splitting the macro's arguments.
void expectDate(const DATETIMEREC& r, int y, int mo, int d, int h, int mi, int s) {
    EXPECT_EQ((std::array<int, 6>{r.year, r.month, r.day, r.hour, r.minute, r.second}),
              (std::array<int, 6>{y, mo, d, h, mi, s}));
}

// With a time, "10:30 PM" becomes hour 22; a date alone gets midnight. A text that is no date,
// such as February 29 of the non-leap year 1900, gives a null result while the call itself still
// returns 1.
TEST_F(DateTexts, StrToDateReadsDateTimesThenDates) {
    bool isNull = true;
    expectDate(callDate(FUNSTRTODATE, {Str{"12/31/1995 10:30 PM"}}, &isNull), 1995, 12, 31, 22, 30, 0);
    EXPECT_FALSE(isNull);
    expectDate(callDate(FUNSTRTODATE, {Str{"31-Dec-1995"}}, &isNull), 1995, 12, 31, 0, 0, 0);
    EXPECT_FALSE(isNull);
    callDate(FUNSTRTODATE, {Str{"no date"}}, &isNull);
    EXPECT_TRUE(isNull);
    callDate(FUNSTRTODATE, {Str{"2/29/1900"}}, &isNull);
    EXPECT_TRUE(isNull);
    callDate(FUNSTRTODATE, {Empty{}}, &isNull);
    EXPECT_TRUE(isNull);
}

TEST_F(DateTexts, FailedConversionLeavesTheResultUntouched) {
    uint8_t result[13];
    // Fills the block with a value other than 0, the null mark, so that a failed conversion
    // writing null would be noticed.
    std::memset(result, 0x5A, sizeof result);
    EXPECT_FALSE(zef::convertDateLiteral("13/13/2000", result));
    EXPECT_EQ(result[0], 0x5A);
    EXPECT_TRUE(zef::convertDateLiteral("2/29/2000", result));
    EXPECT_NE(result[0], 0);
}

// iTime 0 selects the 12-hour clock, so hour 22 is written as 10 with the s2359 text. A null date
// and an empty slot both give the empty text.
TEST_F(DateTexts, DateToStrUsesTheCountryFormat) {
    EXPECT_EQ(callString(FUNDATETOSTR, {Date{dt(1995, 12, 31, 22, 30, 5)}}), "12/31/1995 10:30:05 PM");
    EXPECT_EQ(callString(FUNDATETOSTR, {NullDate{}}), "");
    EXPECT_EQ(callString(FUNDATETOSTR, {Empty{}}), "");
}

TEST_F(DateTexts, DateToStrPicture) {
    Date d{dt(1995, 12, 31, 22, 30, 5)};
    // Case matters: MM is the month and mm the minute, and hhhh gives the 24-hour form.
    EXPECT_EQ(callString(FUNDATETOSTRPICTURE, {d, Str{"yyyy-MM-dd hhhh:mm:ss"}}), "1995-12-31 22:30:05");
    EXPECT_EQ(callString(FUNDATETOSTRPICTURE, {d, Str{"d MMMM yy"}}), "31 December 95");
    EXPECT_EQ(callString(FUNDATETOSTRPICTURE, {d, Str{"yyy"}}), "");
    // The empty picture gives the empty text here, although kit::formatDateTime itself would write
    // such a date by the country's conventions.
    EXPECT_EQ(callString(FUNDATETOSTRPICTURE, {d, Str{""}}), "");
    EXPECT_EQ(callString(FUNDATETOSTRPICTURE, {d, Empty{}}), "");
    EXPECT_EQ(callString(FUNDATETOSTRPICTURE, {NullDate{}, Str{"yyyy"}}), "");
}

// The engine formats pictures with its copy of the country settings, which follows the
// system's only after FUNWININICHANGE.
TEST_F(DateTexts, WinIniChangeReloadsTheCountryCopy) {
    Date d{dt(1995, 12, 31)};
    EXPECT_EQ(callString(FUNDATETOSTRPICTURE, {d, Str{"MMMM"}}), "December");
    // Only the name of December changes, so the month text alone shows which copy of the settings
    // was used.
    W16COUNTRY german;
    W16GETCOUNTRY(&german);
    std::strcpy(german.sMonth[11], "Dezember");
    W16SETCOUNTRY(&german);
    EXPECT_EQ(callString(FUNDATETOSTRPICTURE, {d, Str{"MMMM"}}), "December");
    FUNWININICHANGE();
    EXPECT_EQ(callString(FUNDATETOSTRPICTURE, {d, Str{"MMMM"}}), "Dezember");
}

// The pictures are passed in the order time, date with time, date. The return value tells which
// kind the text was read as: 8 for a time, 10 for a date with time, 9 for a date and 0 for none.
TEST_F(DateTexts, ReformattingByKind) {
    char out[64];
    EXPECT_EQ(zef::reformatDateText("10:30 PM", out, sizeof out, "hhhh.mm", "yyyy-MM-dd hhhh:mm", "dd.MM.yyyy"), 8);
    EXPECT_STREQ(out, "22.30");
    EXPECT_EQ(zef::reformatDateText("12/31/1995 10:30", out, sizeof out, "hhhh.mm", "yyyy-MM-dd hhhh:mm", "dd.MM.yyyy"),
              10);
    EXPECT_STREQ(out, "1995-12-31 10:30");
    // A null picture for another kind has no effect, since only the picture of the recognised kind
    // is used.
    EXPECT_EQ(zef::reformatDateText("12/31/1995", out, sizeof out, "hhhh.mm", nullptr, "dd.MM.yyyy"), 9);
    EXPECT_STREQ(out, "31.12.1995");
    // With no picture for its own kind, the text is still recognised and 9 returned, but the
    // output is emptied.
    EXPECT_EQ(zef::reformatDateText("12/31/1995", out, sizeof out, "hhhh.mm", "yyyy", nullptr), 9);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(zef::reformatDateText("soon", out, sizeof out, "hhhh.mm", "yyyy", "yyyy"), 0);
    EXPECT_STREQ(out, "");
    // An output too small for the text stays empty; nothing is written beyond it.
    char small[4] = {'x', 'x', 'x', 'x'};
    // The 10 characters of "31.12.1995" do not fit in 3 bytes, yet the kind is still returned. The
    // fourth byte lies outside the stated size and acts as a guard.
    EXPECT_EQ(zef::reformatDateText("12/31/1995", small, 3, nullptr, nullptr, "dd.MM.yyyy"), 9);
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(small[3], 'x');
}

class DateSettings : public DateTexts {
protected:
    // The override hides the base fixture's SetUp, so it is called explicitly, and first, so that
    // the container is created under the United States conventions.
    void SetUp() override {
        DateTexts::SetUp();
        ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    }
    // Undoes the set-up in reverse order: the container goes before the country settings are
    // restored.
    void TearDown() override {
        ZEFDESTROYEC(ec);
        DateTexts::TearDown();
    }
    zef::ExpressionContainer& c() { return *zef::containerOf(ec); }
    // Index 0 is the time picture, 1 the date with time and 2 the date. The pointer leads into the
    // item store, so it should not be kept across a call that replaces the pictures.
    const char* picture(int i) { return zef::textAt(c().itemStore, c().datePictures[i]); }
    const char* conversion(int i) { return zef::textAt(c().itemStore, c().conversionTemplates[i]); }
    EC ec = 0;
};

TEST_F(DateSettings, PicturesAndDisplayWidth) {
    EXPECT_EQ(ZEFSETDATEPICTURE(ec, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(c().dateDisplayWidth, 0);
    // Taken while no picture is set, as the baseline for the check at the end that no copy stays
    // allocated.
    uint32_t used = w16::LocalUsedBytes(c().itemStore);
    EXPECT_EQ(ZEFSETDATEPICTURE(ec, "hhhh:mm", "", "dd MMMM yyyy"), 1);
    EXPECT_STREQ(picture(0), "hhhh:mm");
    // An empty picture is stored as no picture, so the slot reads as null.
    EXPECT_EQ(picture(1), nullptr);
    EXPECT_STREQ(picture(2), "dd MMMM yyyy");
    // The width is that of the widest possible text, here with the longest month name: 2 + 1 + 9 +
    // 1 + 4 = 17.
    EXPECT_EQ(c().dateDisplayWidth, int(std::strlen("dd September yyyy")));
    // Setting again releases the earlier copies.
    EXPECT_EQ(ZEFSETDATEPICTURE(ec, "hhhh:mm", nullptr, "dd MMMM yyyy"), 1);
    EXPECT_EQ(ZEFSETDATEPICTURE(ec, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(w16::LocalUsedBytes(c().itemStore), used);
    EXPECT_EQ(ZEFSETDATEPICTURE(0, "yyyy", nullptr, nullptr), 0);
}

TEST_F(DateSettings, ConversionTemplatesWidenTheDisplayWithFlagTwo) {
    ZEFSETDATECONVERT(ec, "{t '%s'}", "{ts '%s'}", "{d '%s'}", 2);
    EXPECT_EQ(c().conversionFlags, 2);
    EXPECT_STREQ(conversion(1), "{ts '%s'}");
    ZEFSETDATEPICTURE(ec, nullptr, nullptr, "yyyy-MM-dd");
    // The picture takes 10 characters. The 9 added equals the length of the longest template, "{ts
    // '%s'}", with its %s counted.
    EXPECT_EQ(c().dateDisplayWidth, 10 + 9);
    // A missing template leaves its slot; the width waits for the next ZEFSETDATEPICTURE.
    ZEFSETDATECONVERT(ec, nullptr, "{x '%s'}", nullptr, 0);
    EXPECT_STREQ(conversion(0), "{t '%s'}");
    EXPECT_STREQ(conversion(1), "{x '%s'}");
    EXPECT_EQ(c().dateDisplayWidth, 19);
    ZEFSETDATEPICTURE(ec, nullptr, nullptr, "yyyy-MM-dd");
    // The flags are now 0, so the templates still stored no longer add to the width.
    EXPECT_EQ(c().dateDisplayWidth, 10);
}

}  // namespace
