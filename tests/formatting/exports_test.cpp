// exports_test.cpp - the C exports of the formatting context: NULL arguments are refused
// and the calls reach the operations.
#include <gtest/gtest.h>

#include "countries.h"
#include "kitlib21.h"

namespace {

TEST(FormattingExports, NullArgumentsAreRefused) {
    // The first two calls return nothing to check; getting past them without a crash is the test.
    KITFMTINIT(nullptr);
    KITFMTLOADCOUNTRY(nullptr);
    EXPECT_EQ(KITFMTPARSEDATE(nullptr), 0);
    EXPECT_EQ(KITFMTFORMATDATE(nullptr), 0);
    EXPECT_EQ(KITFMTPARSENUMBER(nullptr), 0);
    EXPECT_EQ(KITFMTFORMATNUMBER(nullptr), 0);
    EXPECT_EQ(KITFMTVALIDNUMBERPICTURE(nullptr), 0);
    EXPECT_EQ(KITFMTVALIDDATEPICTURE(nullptr), 0);
    // With no context the previous width comes back unchanged.
    EXPECT_EQ(KITFMTWIDESTDATE(nullptr, 7), 7);
}

TEST(FormattingExports, ReadAndWriteThroughTheContext) {
    countries::SystemCountry system{countries::unitedStates()};
    KITFMTCONTEXT context;
    KITFMTINIT(&context);
    context.kind = KIT_FMT_DATETIME;
    context.useCountry = 1;
    context.input = "Dec 31, 1995 10:30 PM";
    // The record read here stays in the context and is what the format call below writes.
    ASSERT_EQ(KITFMTPARSEDATE(&context), 1);
    char out[40];
    context.useCountry = 0;
    // With the flag at 0 the block is used, so it has to be filled before formatting.
    KITFMTLOADCOUNTRY(&context.country);
    context.datePicture = "yyyy-MM-dd hhhh:mm";
    context.output = out;
    context.outputSize = sizeof out;
    ASSERT_EQ(KITFMTFORMATDATE(&context), 1);
    EXPECT_STREQ(out, "1995-12-31 22:30");
    EXPECT_EQ(KITFMTVALIDDATEPICTURE("yyyy"), 1);
    // Ten characters for the date, a blank and five for the time.
    EXPECT_EQ(KITFMTWIDESTDATE(&context, 0), 16);

    // Starts afresh so that no date setting reaches the number calls.
    KITFMTINIT(&context);
    context.kind = KIT_FMT_NUMBER;
    context.useCountry = 1;
    context.flags = KIT_FMT_NUMERIC;
    context.input = "1,234.5";
    ASSERT_EQ(KITFMTPARSENUMBER(&context), 1);
    // The number just read, 1234.5, stays in the context; changing the kind and the picture is
    // enough to write it with three places.
    context.kind = KIT_FMT_NUMBERPICTURE;
    context.numberPicture = "#,##0.000";
    ASSERT_EQ(KITFMTVALIDNUMBERPICTURE(&context), 1);
    context.output = out;
    context.outputSize = sizeof out;
    ASSERT_EQ(KITFMTFORMATNUMBER(&context), 1);
    EXPECT_STREQ(out, "1,234.500");
}

}  // namespace
