// The String built-ins called with argument arrays: counts, positions, nulls, empty
// slots and the room each result reserves.
#include <gtest/gtest.h>

#include "builtin_call.h"

using namespace test;

namespace {

// A row of the table: the built-in to call, its argument slots in order and the text it must give.
// Num{nullptr} is a number slot holding null, which the rows test apart from Empty, a slot with
// nothing in it.
struct StringCase {
    const char* name;
    ZEFFUNCPROC f;
    std::vector<Arg> args;
    const char* expected;
};

class StringFunctions : public ::testing::TestWithParam<StringCase> {};

// The whole text is compared, so blanks at either end count, which the trim and pad rows rely on.
// The name is streamed to tell which row failed.
TEST_P(StringFunctions, GiveTheirText) {
    const StringCase& c = GetParam();
    EXPECT_EQ(callString(c.f, c.args), c.expected) << c.name;
}

// Counts lose their fraction, are held to the 32-bit range, and then give up all but their low 16
// bits, read as signed. So 65538 is 65536 + 2 and counts as 2, -65535 counts as 1, and -65537
// counts as -1, which gives no text. 3000000000 is first held to 2147483647, whose low 16 bits are
// -1; without that step they would be 24064 and the row would give "abc". Starts and indexes count
// from 0: mid from 1 in "abcdef" begins at "b".
const StringCase kStringCases[] = {
    {"left", FUNSTRLEFT, {Str{"abcdef"}, Num{"3"}}, "abc"},
    {"left beyond the text", FUNSTRLEFT, {Str{"abc"}, Num{"10"}}, "abc"},
    {"left null count", FUNSTRLEFT, {Str{"abc"}, Num{nullptr}}, ""},
    {"left count 0", FUNSTRLEFT, {Str{"abc"}, Num{"0"}}, ""},
    {"left whole text", FUNSTRLEFT, {Str{"abc"}, Num{"3"}}, "abc"},
    {"left of the empty text", FUNSTRLEFT, {Str{""}, Num{"3"}}, ""},
    {"left negative count", FUNSTRLEFT, {Str{"abc"}, Num{"-2"}}, ""},
    {"left empty count slot", FUNSTRLEFT, {Str{"abc"}, Empty{}}, ""},
    {"left empty text slot", FUNSTRLEFT, {Empty{}, Num{"2"}}, ""},
    {"left count's low 16 bits", FUNSTRLEFT, {Str{"abcdef"}, Num{"65538"}}, "ab"},
    {"left fraction truncated", FUNSTRLEFT, {Str{"abcdef"}, Num{"2.9"}}, "ab"},
    {"left count with an exponent", FUNSTRLEFT, {Str{"abcdefghijkl"}, Num{"1E1"}}, "abcdefghij"},
    {"left count 65535 below zero", FUNSTRLEFT, {Str{"abc"}, Num{"-65535"}}, "a"},
    {"left count 65537 below zero", FUNSTRLEFT, {Str{"abc"}, Num{"-65537"}}, ""},
    {"left count 2.0", FUNSTRLEFT, {Str{"abc"}, Num{"2.0"}}, "ab"},
    {"left count saturated before its low 16 bits", FUNSTRLEFT, {Str{"abc"}, Num{"3000000000"}}, ""},
    {"right", FUNSTRRIGHT, {Str{"abcdef"}, Num{"2"}}, "ef"},
    {"right beyond the text", FUNSTRRIGHT, {Str{"abc"}, Num{"7"}}, "abc"},
    {"right negative count", FUNSTRRIGHT, {Str{"abc"}, Num{"-1"}}, ""},
    {"mid", FUNSTRMID, {Str{"abcdef"}, Num{"1"}, Num{"3"}}, "bcd"},
    {"mid from beyond the end", FUNSTRMID, {Str{"abcdef"}, Num{"10"}, Num{"2"}}, ""},
    {"mid null start", FUNSTRMID, {Str{"abcdef"}, Num{nullptr}, Num{"2"}}, "ab"},
    {"mid negative count", FUNSTRMID, {Str{"abcdef"}, Num{"1"}, Num{"-2"}}, ""},
    {"trim", FUNSTRTRIM, {Str{"  a b \t"}}, "a b"},
    {"left trim", FUNSTRLTRIM, {Str{"  a b  "}}, "a b  "},
    {"right trim", FUNSTRRTRIM, {Str{"  a b  "}}, "  a b"},
    {"trim empty slot", FUNSTRTRIM, {Empty{}}, ""},
    {"repeat", FUNSTRREPEAT, {Str{"ab"}, Num{"3"}}, "ababab"},
    {"repeat zero", FUNSTRREPEAT, {Str{"ab"}, Num{"0"}}, ""},
    {"repeat negative", FUNSTRREPEAT, {Str{"ab"}, Num{"-3"}}, ""},
    {"repeat null", FUNSTRREPEAT, {Str{"ab"}, Num{nullptr}}, ""},
    {"pad", FUNSTRPAD, {Str{"abc"}, Num{"5"}}, "abc  "},
    {"pad cuts", FUNSTRPAD, {Str{"abcdef"}, Num{"3"}}, "abc"},
    {"pad zero", FUNSTRPAD, {Str{"abc"}, Num{"0"}}, ""},
    {"pad negative", FUNSTRPAD, {Str{"abc"}, Num{"-1"}}, ""},
    {"pad null", FUNSTRPAD, {Str{"abc"}, Num{nullptr}}, ""},
    {"spaces", FUNSTRSPACES, {Num{"3"}}, "   "},
    {"spaces negative", FUNSTRSPACES, {Num{"-2"}}, ""},
    {"upper", FUNSTRUPPER, {Str{"aBc1-x"}}, "ABC1-X"},
    {"lower", FUNSTRLOWER, {Str{"aBc1-X"}}, "abc1-x"},
    {"proper", FUNSTRPROPER, {Str{"hELLO wORLD-again"}}, "Hello World-Again"},
    {"replace", FUNSTRREPLACE, {Str{"abcdef"}, Num{"1"}, Num{"2"}, Str{"XY"}}, "aXYdef"},
    {"replace count beyond the replacement", FUNSTRREPLACE, {Str{"abcdef"}, Num{"1"}, Num{"4"}, Str{"XY"}}, "aXYdef"},
    {"replace start beyond the text", FUNSTRREPLACE, {Str{"abc"}, Num{"9"}, Num{"1"}, Str{"X"}}, "abcX"},
    {"replace null start and count", FUNSTRREPLACE, {Str{"abc"}, Num{nullptr}, Num{nullptr}, Str{"X"}}, "Xabc"},
    {"replace negative start", FUNSTRREPLACE, {Str{"abc"}, Num{"-4"}, Num{"1"}, Str{"X"}}, "Xbc"},
    {"iff negative", FUNSTRIFF, {Num{"-1"}, Str{"n"}, Str{"z"}, Str{"p"}}, "n"},
    {"iff zero", FUNSTRIFF, {Num{"0"}, Str{"n"}, Str{"z"}, Str{"p"}}, "z"},
    {"iff positive", FUNSTRIFF, {Num{"0.5"}, Str{"n"}, Str{"z"}, Str{"p"}}, "p"},
    {"iff null test", FUNSTRIFF, {Num{nullptr}, Str{"n"}, Str{"z"}, Str{"p"}}, "z"},
    {"iff empty test slot", FUNSTRIFF, {Empty{}, Str{"n"}, Str{"z"}, Str{"p"}}, "z"},
    {"iff empty chosen slot", FUNSTRIFF, {Num{"1"}, Str{"n"}, Str{"z"}, Empty{}}, ""},
    {"case", FUNSTRCASE, {Num{"1"}, Str{"a,b,c"}}, "b"},
    {"case beyond the list", FUNSTRCASE, {Num{"3"}, Str{"a,b,c"}}, ""},
    {"case negative", FUNSTRCASE, {Num{"-1"}, Str{"a,b,c"}}, ""},
    {"case empty last item", FUNSTRCASE, {Num{"2"}, Str{"a,b,"}}, ""},
    {"case blanks kept", FUNSTRCASE, {Num{"0"}, Str{" x ,y"}}, " x "},
    {"case null index", FUNSTRCASE, {Num{nullptr}, Str{"a,b"}}, "a"},
    {"translate", FUNSTRTRANSLATE, {Str{"b"}, Str{"a,b,c"}, Str{"x,y,z"}}, "y"},
    {"translate not in the list", FUNSTRTRANSLATE, {Str{"d"}, Str{"a,b,c"}, Str{"x,y,z"}}, ""},
    {"translate short to-list", FUNSTRTRANSLATE, {Str{"c"}, Str{"a,b,c"}, Str{"x,y"}}, ""},
    {"translate is exact", FUNSTRTRANSLATE, {Str{"B"}, Str{"a,b,c"}, Str{"x,y,z"}}, ""},
    {"translate empty item", FUNSTRTRANSLATE, {Str{""}, Str{"a,,c"}, Str{"x,y,z"}}, "y"},
};

// GoogleTest needs parameter names that are unique within the suite and made of letters, digits
// and underscores, so two rows must not end up with the same name from caseName.
INSTANTIATE_TEST_SUITE_P(Table, StringFunctions, ::testing::ValuesIn(kStringCases), caseName<StringCase>);

// Number results are compared as text, so the form in which a number is written is checked along
// with its value.
TEST(StringNumbers, LengthCompareAndScan) {
    EXPECT_EQ(callNumber(FUNSTRLENGTH, {Str{"abcd"}}), "4");
    EXPECT_EQ(callNumber(FUNSTRLENGTH, {Empty{}}), "0");
    EXPECT_EQ(callNumber(FUNSTRCOMPARE, {Str{"abc"}, Str{"abd"}}), "-1");
    EXPECT_EQ(callNumber(FUNSTRCOMPARE, {Str{"abc"}, Str{"abc"}}), "0");
    // Case counts in the comparison: "b" is 98 and "B" is 66, so the lower-case letter is the
    // greater one.
    EXPECT_EQ(callNumber(FUNSTRCOMPARE, {Str{"b"}, Str{"B"}}), "1");
    // The position counts from 0: "ca" first occurs after "ab", at 2. Since 0 is a valid position,
    // a text that is not found gives -1.
    EXPECT_EQ(callNumber(FUNSTRSCAN, {Str{"abcabc"}, Str{"ca"}}), "2");
    EXPECT_EQ(callNumber(FUNSTRSCAN, {Str{"abc"}, Str{"x"}}), "-1");
}

// The room of a result: a text that fits the 50-byte block leaves its size alone, a longer
// one grows it to what the function reserved.
TEST(StringRoom, GrowsOnlyWhenTheTextNeedsIt) {
    // Receives the size of the result's block after a call; the test reuses it, so each check of
    // it has to follow its own call.
    uint32_t size = 0;
    EXPECT_EQ(callString(FUNSTRUPPER, {Str{"short"}}, &size), "SHORT");
    EXPECT_EQ(size, 50u);
    std::string longText(120, 'x');
    EXPECT_EQ(callString(FUNSTRUPPER, {Str{longText.c_str()}}, &size), std::string(120, 'X'));
    // 120 characters and the terminating zero make 121.
    EXPECT_EQ(size, 121u);
    EXPECT_EQ(callString(FUNSTRLEFT, {Str{longText.c_str()}, Num{"70"}}, &size), std::string(70, 'x'));
    // The room follows the 70 characters of the result, not the 120 of the argument: 70 + 1 = 71.
    EXPECT_EQ(size, 71u);
    EXPECT_EQ(callString(FUNSTRSPACES, {Num{"60"}}, &size), std::string(60, ' '));
    EXPECT_EQ(size, 61u);
}

// StrRepeat stops at the whole copies that fit 32,767 bytes.
TEST(StringRoom, RepeatStaysWithin32767Bytes) {
    uint32_t size = 0;
    std::string text = callString(FUNSTRREPEAT, {Str{"abc"}, Num{"30000"}}, &size);
    // 30,000 copies of 3 bytes would take 90,000. With one byte kept for the terminating zero,
    // 32,766 remain, which is 10,922 whole copies. The division and multiplication by 3 round down
    // to a whole copy, so they must change along with the repeated text.
    EXPECT_EQ(text.size(), 32766u / 3 * 3);
    EXPECT_LE(size, 32767u);
    // An empty text takes no room however often it is repeated, so the number of copies that fit
    // cannot be found by dividing by its length.
    EXPECT_EQ(callString(FUNSTRREPEAT, {Str{""}, Num{"30000"}}), "");
}

// A block that is not the engine's cannot grow: the function fails instead of writing
// past it.
TEST(StringRoom, ForeignBlockTooSmallFails) {
    // A plain local array, passed with its size of 50. The function is called directly here,
    // without callString, so that the test decides which block it gets.
    char block[50] = {};
    void* args[2];
    std::string text(80, 'a');
    uint8_t n[13];
    kit::fromInteger(n, 70);
    args[0] = text.data();
    // The slot points at n itself, so writing a new count into n later changes the argument
    // without touching args.
    args[1] = n;
    // 70 characters and the terminator need 71 bytes, more than the 50 of the block, so the call
    // reports failure with 0.
    EXPECT_EQ(FUNSTRLEFT(0, 0, 50, block, "StrLeft", args), 0);
    kit::fromInteger(n, 10);
    // With a count of 10 the result needs 11 bytes and fits. The same block and arguments serve
    // again, so the failure before must not keep a later call from working.
    EXPECT_EQ(FUNSTRLEFT(0, 0, 50, block, "StrLeft", args), 1);
    EXPECT_STREQ(block, "aaaaaaaaaa");
}

}  // namespace
