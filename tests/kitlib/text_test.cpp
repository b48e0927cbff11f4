// text_test.cpp - the tools library's text operations on single-byte text: cuts with
// counts beyond the text, trims, case, replacement, searches and word scanning.
#include <gtest/gtest.h>

#include <string>

#include "outside/kitlib/kitlib.h"

namespace {

// Pins the results of the kit text functions on single-byte text, down to counts and positions
// outside the text. Cuts and replacements run as tables through one parameterized body each, the
// rest as plain tests. Functions that produce text write into a local buffer that is then compared
// as a C string; searches, lengths and word scans are also judged by the value they return. A
// CutCase row feeds left, right and mid with the same source and count, so its three expected
// texts belong together.
struct CutCase {
    const char* src;
    int32_t start;  // for mid only
    // Zero or a negative count gives empty text; a count beyond the text gives what is there.
    int32_t n;
    const char* left;
    const char* right;
    const char* mid;
};

class CutTest : public testing::TestWithParam<CutCase> {};

TEST_P(CutTest, TakesWhatThereIs) {
    const CutCase& c = GetParam();
    // The functions are not told the buffer size, so a new row must fit in 32 bytes with its
    // terminator.
    char dest[32];
    kit::left(dest, c.src, c.n);
    EXPECT_STREQ(dest, c.left) << "left " << c.src << ' ' << c.n;
    kit::right(dest, c.src, c.n);
    EXPECT_STREQ(dest, c.right) << "right " << c.src << ' ' << c.n;
    // The start counts from 0: start 2 and count 3 of "abcdef" give "cde".
    kit::mid(dest, c.src, c.start, c.n);
    EXPECT_STREQ(dest, c.mid) << "mid " << c.src << ' ' << c.start << ' ' << c.n;
}

// A negative start becomes 0 without shortening the count: -2 with 3 gives "abc", not "a". The
// last row would overflow int32_t if start and count were simply added.
INSTANTIATE_TEST_SUITE_P(Counts, CutTest, testing::Values(
    CutCase{"abcdef", 2, 3, "abc", "def", "cde"},
    CutCase{"abcdef", 0, 6, "abcdef", "abcdef", "abcdef"},
    CutCase{"abcdef", 4, 10, "abcdef", "abcdef", "ef"},
    CutCase{"abcdef", 6, 2, "ab", "ef", ""},
    CutCase{"abcdef", 9, 2, "ab", "ef", ""},
    CutCase{"abcdef", 1, 0, "", "", ""},
    CutCase{"abcdef", 1, -1, "", "", ""},
    CutCase{"abcdef", -2, 3, "abc", "def", "abc"},
    CutCase{"", 0, 3, "", "", ""},
    CutCase{"abcdef", 0, INT32_MAX, "abcdef", "abcdef", "abcdef"},
    CutCase{"abcdef", INT32_MAX, INT32_MAX, "abcdef", "abcdef", ""}));

TEST(CutTest, DestinationMayBeTheSource) {
    char text[] = "abcdef";
    kit::right(text, text, 2);
    EXPECT_STREQ(text, "ef");
    char other[] = "abcdef";
    // Source bytes 1 to 3 move onto bytes 0 to 2, so the copy has to cope with overlapping ranges.
    kit::mid(other, other, 1, 3);
    EXPECT_STREQ(other, "bcd");
}

TEST(TrimTest, RemovesSpacesAndTabsOnly) {
    char dest[32];
    kit::trim(dest, " \t a b \t ");
    EXPECT_STREQ(dest, "a b");
    kit::trim(dest, " \t ");
    EXPECT_STREQ(dest, "");
    // A newline is not a blank here, so it also shields anything behind it from trimming.
    kit::trim(dest, "\nx\n");
    EXPECT_STREQ(dest, "\nx\n");
    kit::trimRight(dest, "  a b  ");
    EXPECT_STREQ(dest, "  a b");
    char inPlace[] = "x\t ";
    kit::trimRight(inPlace, inPlace);
    EXPECT_STREQ(inPlace, "x");
    EXPECT_STREQ(kit::firstNonBlank(" \t x y"), "x y");
    // Text made of blanks alone gives an empty string, not null.
    EXPECT_STREQ(kit::firstNonBlank("   "), "");
}

TEST(CaseTest, ProperCaseStartsWordsAfterNonAlphanumerics) {
    char dest[64];
    // A digit continues a word, so "1st" and the y of "x2y" stay small, while the hyphen and the
    // apostrophe each start a new one. Letters inside a word are lowered, as in "wORLD".
    kit::properCase(dest, "hello wORLD-foo 1st o'neil x2y");
    EXPECT_STREQ(dest, "Hello World-Foo 1st O'Neil X2y");
    kit::properCase(dest, "");
    EXPECT_STREQ(dest, "");
}

TEST(CaseTest, UpperAndLowerTouchOnlyAsciiLetters) {
    // The bytes 0xe9 and 0xc9 are a small and a capital letter in Latin-1; they must survive both
    // calls unchanged.
    char text[] = "abc XYZ 1_\xe9\xc9";
    kit::toUpper(text);
    EXPECT_STREQ(text, "ABC XYZ 1_\xe9\xc9");
    kit::toLower(text);
    EXPECT_STREQ(text, "abc xyz 1_\xe9\xc9");
}

// Removes n characters at start and puts repl in their place.
struct ReplaceCase {
    const char* text;
    const char* repl;
    int start;
    int n;
    const char* expected;
};

class ReplaceTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTest, ReplacesInsertsAndAppends) {
    const ReplaceCase& c = GetParam();
    char dest[64];
    kit::replace(dest, c.text, c.repl, c.start, c.n);
    EXPECT_STREQ(dest, c.expected) << c.text << ' ' << c.start << ' ' << c.n;
}

// Positions are clamped first: start -3 acts as 0 and then removes one character, giving
// "XYbcdef", and start 20 acts as 6, which appends. A negative n removes nothing, so the call only
// inserts.
INSTANTIATE_TEST_SUITE_P(Positions, ReplaceTest, testing::Values(
    ReplaceCase{"abcdef", "XY", 2, 2, "abXYef"},
    ReplaceCase{"abcdef", "XY", 2, 0, "abXYcdef"},
    ReplaceCase{"abcdef", "", 1, 3, "aef"},
    ReplaceCase{"abcdef", "XY", 4, 10, "abcdXY"},
    ReplaceCase{"abcdef", "XY", 6, 1, "abcdefXY"},
    ReplaceCase{"abcdef", "XY", 20, 1, "abcdefXY"},
    ReplaceCase{"abcdef", "XY", 0, 6, "XY"},
    ReplaceCase{"abcdef", "XY", -3, 1, "XYbcdef"},
    ReplaceCase{"abcdef", "XY", 1, -2, "aXYbcdef"},
    ReplaceCase{"", "XY", 0, 0, "XY"}));

TEST(SearchTest, FindGivesThePositionOrMinusOne) {
    EXPECT_EQ(kit::find("abcabc", "ca"), 2);
    EXPECT_EQ(kit::find("abcabc", "abc"), 0);
    EXPECT_EQ(kit::find("abcabc", "cb"), -1);
    EXPECT_EQ(kit::find("abc", "abcd"), -1);
    EXPECT_EQ(kit::find("abc", "ABC"), -1);
    // Empty search text matches at position 0.
    EXPECT_EQ(kit::find("abc", ""), 0);
    EXPECT_EQ(kit::find("", "a"), -1);
    const char* text = "a,b,c";
    EXPECT_EQ(kit::findChar(text, ','), text + 1);
    EXPECT_EQ(kit::findChar(text, ';'), nullptr);
    EXPECT_EQ(kit::findChar("", 'a'), nullptr);
}

TEST(SearchTest, EqualityIsExactAndPrefixesCountCharacters) {
    EXPECT_TRUE(kit::textEqual("Name", "Name"));
    EXPECT_FALSE(kit::textEqual("Name", "name"));
    EXPECT_FALSE(kit::textEqual("Name", "Names"));
    EXPECT_TRUE(kit::prefixEqual("Names", "Namely", 4));
    EXPECT_FALSE(kit::prefixEqual("Names", "Namely", 5));
    // Both texts end before the count does, which still counts as equal; in the next case the end
    // of "ab" meets the c of "abc" and differs.
    EXPECT_TRUE(kit::prefixEqual("ab", "ab", 10));
    EXPECT_FALSE(kit::prefixEqual("ab", "abc", 3));
    // With nothing to compare, the result is true whatever the texts hold.
    EXPECT_TRUE(kit::prefixEqual("x", "y", 0));
    EXPECT_TRUE(kit::prefixEqual("x", "y", -1));
}

TEST(LengthTest, SingleByteCounts) {
    // The counts below rest on a single-byte code page; under a double-byte one such as Shift-JIS,
    // 0x81 would be a lead byte.
    EXPECT_FALSE(kit::isDoubleByteCodePage());
    EXPECT_FALSE(kit::isLeadByte(0x81));
    EXPECT_FALSE(kit::isLeadByteAt("\x81\x40"));
    EXPECT_EQ(kit::byteLength("ab\xe9"), 3);
    EXPECT_EQ(kit::charLength("ab\xe9"), 3);
    EXPECT_EQ(kit::byteLength(nullptr), 0);
    EXPECT_TRUE(kit::mayStandInName('a'));
    EXPECT_TRUE(kit::mayStandInName('7'));
    EXPECT_TRUE(kit::mayStandInName(0xe9));
    EXPECT_FALSE(kit::mayStandInName(' '));
    EXPECT_FALSE(kit::mayStandInName('+'));
    const char* text = "abc";
    EXPECT_EQ(kit::skipChars(text, 2), text + 2);
    // Skipping stops at the terminator, and a negative count does not move back.
    EXPECT_EQ(kit::skipChars(text, 10), text + 3);
    EXPECT_EQ(kit::skipChars(text, -1), text);
    char dest[] = "xxxxx";
    kit::copyBytes(dest, "ab", 2);
    EXPECT_STREQ(dest, "abxxx");  // no terminator written
    kit::copyBytes(dest, "zz", 0);
    EXPECT_STREQ(dest, "abxxx");
}

TEST(NextWordTest, SkipsSeparatorsAndCountsWhatItConsumed) {
    const char* text = "  alpha, beta;gamma";
    const char* separators = " ,;";
    char word[16];
    std::string words;
    int consumed;
    const char* p = text;
    // The result covers leading separators and the word, but not the separator after it: 7, 6 and
    // 6 here, 19 in all, which leaves p on the terminator.
    while ((consumed = kit::nextWord(word, sizeof word, p, separators)) > 0) {
        words += std::string(word) + "|";
        p += consumed;
    }
    EXPECT_EQ(words, "alpha|beta|gamma|");
    EXPECT_EQ(*p, 0);
    EXPECT_EQ(kit::nextWord(word, sizeof word, "  alpha, beta", separators), 7);
    EXPECT_STREQ(word, "alpha");
    // Separators alone are consumed with an empty word, so a loop like the one above would see one
    // empty word for trailing separators.
    EXPECT_EQ(kit::nextWord(word, sizeof word, " ,; ", separators), 4);
    EXPECT_STREQ(word, "");
    EXPECT_EQ(kit::nextWord(word, sizeof word, "", separators), 0);
    EXPECT_STREQ(word, "");
}

TEST(NextWordTest, CutsAWordLongerThanTheOutput) {
    char word[4] = "zzz";
    // One blank and all seven letters are consumed although only three fit, so the next call does
    // not start inside the word.
    EXPECT_EQ(kit::nextWord(word, sizeof word, " abcdefg h", " "), 8);
    EXPECT_STREQ(word, "abc");
    char untouched[2] = "z";
    // Size 0 writes nothing, not even a terminator, yet still reports the word's length.
    EXPECT_EQ(kit::nextWord(untouched, 0, "abc", " "), 3);
    EXPECT_STREQ(untouched, "z");
}

}  // namespace
