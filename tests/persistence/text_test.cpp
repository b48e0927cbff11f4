// Source text and extended text: the copy rules of both exports, the expansion of named
// formulas with its substring rule, the length count, the date-literal rewriting, and
// the bound on a substitution that would never end.
#include <string>

#include "container_fixture.h"
#include "store/text.h"

namespace {

using namespace fixture;

// Parses small formulas and checks the two text exports: the plain source text and the extended
// text, in which references to named formulas are replaced by their texts in parentheses. The
// helper extended() makes the call, returns the text and leaves the export's result in lastResult,
// so a test must read lastResult before it calls the helper again. The length export is checked
// beside the text, since the two follow different rules and can disagree. The derived class adds
// formulas with date literals, whose rewriting depends on pictures, templates and a flag.
class ExtendedText : public Container {
protected:
    // The buffer starts full of '#', so a missing terminator or an unwritten text shows up in the
    // returned string. It has at least one byte, which keeps data() usable for a size of 0 or
    // less.
    std::string extended(HEXP h, int16_t dateFlag = 0, int16_t size = 512) {
        std::vector<char> buffer(size_t(size > 0 ? size : 1), '#');
        lastResult = ZEFGETEXTENDEDTEXT(ec, h, size, buffer.data(), dateFlag);
        return buffer.data();
    }
    int16_t lastResult = 0;
};

TEST_F(ExtendedText, ReferenceIsReplacedByTheFormulaTextInParentheses) {
    parse(ec, "Total", "Price*Qty");
    HEXP net = parse(ec, "Net", "Total()-Discount");
    EXPECT_EQ(extended(net), "(Price*Qty)-Discount");
    EXPECT_EQ(lastResult, 19);
    EXPECT_EQ(ZEFGETEXTENDEDTEXTLENGTH(ec, net, 0), 20);

    // The count treats a reference as its name and "()": a blank inside costs one more.
    HEXP spaced = parse(ec, "Spaced", "Total( )-Discount");
    EXPECT_EQ(extended(spaced), "(Price*Qty)-Discount");
    // The text of Spaced has 17 characters. The count takes off 7 for the name and "()" and adds
    // 11 for "(Price*Qty)", which gives 21, although the expanded text has 20.
    EXPECT_EQ(ZEFGETEXTENDEDTEXTLENGTH(ec, spaced, 0), 21);
}

TEST_F(ExtendedText, EveryReferenceAndEveryLevelIsExpanded) {
    parse(ec, "Base", "Price+1");
    parse(ec, "Total", "Base()*Qty");
    HEXP twice = parse(ec, "Twice2", "Total()+Total()");
    HEXP net = parse(ec, "Net", "Total()-Discount");
    EXPECT_EQ(extended(twice), "((Price+1)*Qty)+((Price+1)*Qty)");
    // Worked from the inside: "(Price+1)" has 9 characters, "((Price+1)*Qty)" has 15, and two of
    // them with the plus sign give 31.
    EXPECT_EQ(ZEFGETEXTENDEDTEXTLENGTH(ec, twice, 0), int16_t(std::string("((Price+1)*Qty)+((Price+1)*Qty)").size()));
    std::string netText = extended(net);
    EXPECT_EQ(netText, "((Price+1)*Qty)-Discount");
    EXPECT_EQ(netText.find("()"), std::string::npos);
    EXPECT_EQ(ZEFGETEXTENDEDTEXTLENGTH(ec, net, 0), int16_t(netText.size()));
}

TEST_F(ExtendedText, ReferencesInsideCallsAndSetsAreExpanded) {
    parse(ec, "Total", "Price*Qty");
    HEXP call = parse(ec, "Call", "Twice(Total())");
    HEXP set = parse(ec, "Set", "1, Total(), 3");
    EXPECT_EQ(extended(call), "Twice((Price*Qty))");
    EXPECT_EQ(extended(set), "1, (Price*Qty), 3");
}

TEST_F(ExtendedText, TheFirstOccurrenceMayLieInsideALongerName) {
    parse(ec, "Total", "Price*Qty");
    HEXP h = parse(ec, "Both", "SubTotal() + Total()");
    // The substitution looks for the name as text, not as a whole word. Its first hit lies in the
    // tail of SubTotal, which leaves "Sub" standing before the inserted text; the real reference
    // is replaced as well.
    EXPECT_EQ(extended(h), "Sub(Price*Qty) + (Price*Qty)");
}

TEST_F(ExtendedText, ResultIsTheLengthWrittenMinusOne) {
    HEXP three = parse(ec, "Three", "1+2");
    HEXP one = parse(ec, "One", "7");
    EXPECT_EQ(extended(three), "1+2");
    EXPECT_EQ(lastResult, 2);
    EXPECT_EQ(extended(one), "7");
    // A text of one character gives 0, the same result as the zero handle below, so a caller
    // cannot tell an empty text from the result alone.
    EXPECT_EQ(lastResult, 0);
    // A buffer too small holds the first size - 1 characters.
    EXPECT_EQ(extended(three, 0, 3), "1+");
    EXPECT_EQ(lastResult, 1);
    EXPECT_EQ(ZEFGETEXTENDEDTEXT(ec, three, 0, nullptr, 0), -1);
    EXPECT_EQ(extended(0), "");
    EXPECT_EQ(lastResult, 0);
}

TEST_F(ExtendedText, SourceTextCopyRule) {
    HEXP h = parse(ec, "Sum", "1+2+3");
    // Formula text of 5 characters. With room for it and the terminator (size 6 or more) the
    // result is the length; when the text is cut, the result is the size passed, so size 4 gives
    // "1+2" and 4. Size 5 also answers 5, although only 4 characters fit.
    struct Case { int16_t size; const char* text; int16_t result; } cases[] = {
        {64, "1+2+3", 5}, {6, "1+2+3", 5}, {5, "1+2+", 5}, {4, "1+2", 4}, {1, "", 1}};
    for (const Case& k : cases) {
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(ZEFGETEXPRESSIONTEXT(ec, h, k.size, buffer), k.result) << k.size;
        EXPECT_STREQ(buffer, k.text) << k.size;
    }
    char untouched[4] = "abc";
    EXPECT_EQ(ZEFGETEXPRESSIONTEXT(ec, h, 0, untouched), 0);
    EXPECT_STREQ(untouched, "abc");
    EXPECT_EQ(ZEFGETEXPRESSIONTEXTLENGTH(ec, h), 5);
    EXPECT_EQ(ZEFGETEXPRESSIONTEXTLENGTH(ec, 0), 0);
    HEXP three = parse(ec, "Three", "1+2");
    char buffer[16];
    EXPECT_EQ(ZEFGETEXPRESSIONTEXT(ec, three, sizeof buffer, buffer), 3);
}

TEST_F(ExtendedText, RunawaySubstitutionFailsCleanly) {
    // The text of Tot holds "Total()", in which the name Tot occurs again before a ")":
    // every substitution brings the name back.
    parse(ec, "Total", "2");
    parse(ec, "Tot", "Total()+1");
    HEXP h = parse(ec, "Runaway", "Tot()");
    EXPECT_EQ(extended(h), "");
    EXPECT_EQ(lastResult, 0);
    std::string text;
    // The builder reports the same runaway by returning false, where the export shows an empty
    // text and 0.
    EXPECT_FALSE(zef::buildExtendedText(ec, h, false, text));
}

class DateText : public ExtendedText {
protected:
    void SetUp() override {
        ExtendedText::SetUp();
        literal = parse(ec, "Literal", "12/31/1995");
        mixed = parse(ec, "Mixed", "Due - 12/31/1995 + (Due - 1/2/1996)");
    }
    HEXP literal = 0;
    HEXP mixed = 0;
};

TEST_F(DateText, LiteralsStayWithoutPictureOrWithoutTheFlag) {
    EXPECT_EQ(extended(literal, 1), "12/31/1995");
    ZEFSETDATEPICTURE(ec, "hh:mm", "yyyy-MM-dd hh:mm", "yyyy-MM-dd");
    EXPECT_EQ(extended(mixed, 0), "Due - 12/31/1995 + (Due - 1/2/1996)");
    EXPECT_EQ(ZEFGETEXTENDEDTEXTLENGTH(ec, mixed, 0), 35);
}

TEST_F(DateText, LiteralsAreRewrittenThroughPicturesFromLastToFirst) {
    ZEFSETDATEPICTURE(ec, "hh:mm", "yyyy-MM-dd hh:mm", "yyyy-MM-dd");
    int16_t width = zef::containerOf(ec)->dateDisplayWidth;
    ASSERT_GT(width, 0);
    // Going from the last literal to the first keeps earlier positions valid: 1/2/1996 grows from
    // 8 to 10 characters, while 12/31/1995 still starts at position 6.
    EXPECT_EQ(extended(mixed, 1), "Due - 1995-12-31 + (Due - 1996-01-02)");
    EXPECT_EQ(extended(literal, 1), "1995-12-31");
    EXPECT_EQ(ZEFGETEXTENDEDTEXTLENGTH(ec, literal, 1), width);
}

TEST_F(DateText, TemplatesWrapTheRewrittenLiteral) {
    // Templates and pictures share the order time, timestamp, date. The literal has no time of
    // day, so the third of each applies to it.
    ZEFSETDATECONVERT(ec, "TIME '%s'", "TIMESTAMP '%s'", "DATE '%s'", 2);
    ZEFSETDATEPICTURE(ec, "hh:mm", "yyyy-MM-dd hh:mm", "yyyy-MM-dd");
    EXPECT_EQ(extended(literal, 1), "DATE '1995-12-31'");
    // The rewritten text of a referenced formula goes in with its own positions.
    HEXP user = parse(ec, "User", "Due - Literal()");
    EXPECT_EQ(extended(user, 1), "Due - (DATE '1995-12-31')");
    // Without the flag value 2 the templates are not used.
    ZEFSETDATECONVERT(ec, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(extended(literal, 1), "1995-12-31");
}

}  // namespace
