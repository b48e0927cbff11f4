// The parse entry points: names (generated, unique, valid), replacement in place, the type
// protection of formulas that others use, the rename callback, and the name rules.
#include <cstring>
#include <string>
#include <vector>

#include "formula_fixture.h"
#include "language/error_record.h"
#include "store/expressions.h"

namespace {

using namespace zef::testing;

// Drives the parse entry points and checks the handle returned, the error reported and what the
// container holds afterwards. Names pass through validity and uniqueness checks, and a refused
// replacement must leave the old expression and the rename log untouched. The fixture's container
// reports renames to recordRename, which appends to this list shared by the tests. The last two
// suites need no container and test name helpers directly.
std::vector<std::string> renames;
// Logs "A>B" for a rename from A to B, and "A>B!" if A can no longer be found, so comparing the
// log also checks the moment of the call.
int16_t recordRename(EC ec, const char* oldName, const char* newName) {
    // The callback sees the container before the replacement.
    renames.push_back(std::string(oldName) + ">" + newName + (ZEFHEXPFROMNAME(ec, oldName) ? "" : "!"));
    return 1;
}

class EntryPoints : public FormulaFixture {
protected:
    void SetUp() override {
        create(ZEF_FLAG_RANGES, recordRename);
        // The list outlives each test, so entries from an earlier one must go.
        renames.clear();
    }
    std::string nameOf(HEXP h) {
        // Zeroed, so a lookup that writes nothing yields an empty name.
        char buffer[80] = {};
        ZEFGETEXPRESSIONNAME(ec, h, sizeof buffer, buffer);
        return buffer;
    }
    // Needs a live handle, since the record is dereferenced as it comes.
    std::string textOf(HEXP h) {
        auto* e = zef::expressionRecord(ec, h);
        return zef::expressionText(*zef::containerOf(ec), *e);
    }
    // Clears the error first, so a code checked afterwards stems from this call. A replace handle
    // of 0 asks for a new expression.
    HEXP formula(HEXP replace, const char* text, const char* name) {
        error = {};
        return ZEFPARSEFORMULA(ec, replace, text, name, &error, &type);
    }
};

TEST_F(EntryPoints, ParseStringGeneratesNamesByCategory) {
    EXPECT_EQ(nameOf(parse("n + 1")), "Formula1");
    // An empty name is treated like a missing one and generated.
    EXPECT_EQ(nameOf(parse("n AND m", "")), "Range1");
    EXPECT_EQ(nameOf(parse("1, 2")), "Set1");
    // The counter moves on only when its name has been taken meanwhile.
    EXPECT_EQ(nameOf(parse("n + 2")), "Formula2");
    // No uniqueness check: the same name twice.
    EXPECT_NE(parse("1", "Same"), 0);
    EXPECT_NE(parse("2", "Same"), 0);
    EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(ec), 6);
}

TEST_F(EntryPoints, InvalidNamesAndContainersAreRefused) {
    EXPECT_EQ(parse("n + 1", "Total Sales"), 0);
    EXPECT_EQ(error.code, 107);
    EXPECT_EQ(error.start, 0);
    // The span covers "Total", the part before the blank.
    EXPECT_EQ(error.length, 5);
    EXPECT_EQ(ZEFPARSESTRING(0x7777, "1", "x", &error, &type), 0);
    EXPECT_EQ(ZEFPARSEFORMULA(ec, 0, nullptr, "x", &error, &type), 0);
}

TEST_F(EntryPoints, ParseFormulaKeepsNamesUnique) {
    // Taken before the first parse; the refused calls and the replacement must also give back what
    // they used for the sizes to match at the end.
    uint32_t items = itemBytes(), texts = textBytes(), heap = heapBytes();
    HEXP profit = formula(0, "n - m", "Profit");
    ASSERT_NE(profit, 0);
    EXPECT_EQ(formula(0, "n * 2", "Profit"), 0);
    EXPECT_EQ(error.code, 126);
    EXPECT_EQ(error.start, 0);
    // The span covers the formula text "n * 2", five characters, and not the six of the name.
    EXPECT_EQ(error.length, 5);
    // A function's name is taken as well.
    EXPECT_EQ(formula(0, "1", "NONE"), 0);
    EXPECT_EQ(error.code, 126);
    // Replacing the expression under its own name passes, and the handle stays.
    EXPECT_EQ(formula(profit, "n - m - 1", "Profit"), profit);
    EXPECT_EQ(textOf(profit), "n - m - 1");
    EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(ec), 1);
    EXPECT_TRUE(renames.empty());
    EXPECT_EQ(ZEFDESTROYEXP(ec, profit), 1);
    EXPECT_EQ(itemBytes(), items);
    EXPECT_EQ(textBytes(), texts);
    EXPECT_EQ(heapBytes(), heap);
}

TEST_F(EntryPoints, TheTypeOfAFormulaInUseCannotChange) {
    HEXP a = formula(0, "n * 2", "A");
    ASSERT_NE(formula(0, "A() + 1", "B"), 0);
    // B uses A as a number, so turning A into text is refused and the old text and type stay. The
    // length 6 is the whole new text with its quotes.
    EXPECT_EQ(formula(a, "'text'", "A"), 0);
    EXPECT_EQ(error.code, 127);
    EXPECT_EQ(error.length, 6);
    EXPECT_EQ(textOf(a), "n * 2");
    EXPECT_EQ(ZEFGETEXPRESSIONDATATYPE(ec, a), DT_NUMBER);
    // The same type may be given a new text.
    EXPECT_EQ(formula(a, "m * 3", "A"), a);
    EXPECT_TRUE(renames.empty());
}

TEST_F(EntryPoints, ARenameCallsTheCallbackOnceAfterAllChecks) {
    HEXP a = formula(0, "n", "A");
    ASSERT_NE(formula(0, "m", "Taken"), 0);
    // The first attempt fails on the taken name, the second on the incomplete text; neither may
    // reach the callback.
    EXPECT_EQ(formula(a, "n + 1", "Taken"), 0);
    EXPECT_EQ(formula(a, "n +", "B"), 0);
    EXPECT_TRUE(renames.empty());
    EXPECT_EQ(formula(a, "n + 1", "B"), a);
    EXPECT_EQ(renames, std::vector<std::string>{"A>B"});
    EXPECT_EQ(nameOf(a), "B");
    EXPECT_EQ(ZEFHEXPFROMNAME(ec, "A"), 0);
}

TEST_F(EntryPoints, AStaleHandleReplacesNothingAndErrorsReachTheLibraryRecord) {
    HEXP a = formula(0, "n", "A");
    ASSERT_EQ(ZEFDESTROYEXP(ec, a), 1);
    // The destroyed handle matches no expression, so a new one is added and the count becomes 1.
    HEXP b = formula(a, "m", "B");
    EXPECT_NE(b, 0);
    EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(ec), 1);
    // Without an error argument, the details are read from the library's own record.
    EXPECT_EQ(ZEFPARSEFORMULA(ec, 0, "m + 1", "B", nullptr, nullptr), 0);
    EXPECT_EQ(zef::errorRecord().code, 126);
    EXPECT_EQ(zef::errorRecord().length, 5);
}

TEST_F(EntryPoints, ValidNames) {
    // Up to three dotted parts and blanks around the name pass. "Days" is refused only while date
    // arithmetic is on.
    struct { const char* name; uint16_t flags; int16_t valid; } cases[] = {
        {"Total", 0, 1}, {" Total ", 0, 1}, {"a.b.c", 0, 1}, {"Total Sales", 0, 0}, {"1abc", 0, 0},
        {"a-b", 0, 0}, {"AND", 0, 0}, {"Days", 0, 0}, {"Days", ZEF_FLAG_NODATEARITH, 1}, {"a.b.c.d", 0, 0},
        {"", 0, 0}, {"n", 0, 1}, {"F(", 0, 0}, {"'a'", 0, 0}};
    for (auto& c : cases) {
        // The flags belong to the container, so every case needs its own.
        create(c.flags);
        ZEFERROR e{};
        EXPECT_EQ(ZEFVALIDNAME(ec, c.name, &e), c.valid) << c.name;
        // The error is filled even for a valid name, with the length as passed, 7 for " Total ";
        // only the return value tells the outcome.
        EXPECT_EQ(e.code, 108) << c.name;
        EXPECT_EQ(e.length, int16_t(std::strlen(c.name))) << c.name;
    }
    EXPECT_EQ(ZEFVALIDNAME(0, "Total", nullptr), 1);
}

TEST(InputNames, UnitWordsGetAnUnderscore) {
    struct { const char* name; const char* out; int16_t keyword; } cases[] = {
        {"Days", "_Days", 1}, {"Year", "_Year", 1}, {"second", "_second", 1}, {"Amount", "Amount", 0},
        {"Dayss", "Dayss", 0}, {"", "", 0}, {"S", "S", 0}};
    for (auto& c : cases) {
        // Prefilled so that the empty name proves the output is written.
        char out[80] = "junk";
        EXPECT_EQ(ZEFINPUTNAMEISKEYWORD(out, c.name), c.keyword) << c.name;
        EXPECT_STREQ(out, c.out);
    }
    std::string longName(100, 'x');
    // Leaves room for a possible underscore and the terminator.
    std::vector<char> out(longName.size() + 2);
    EXPECT_EQ(ZEFINPUTNAMEISKEYWORD(out.data(), longName.c_str()), 0);
    EXPECT_EQ(std::string(out.data()), longName);
}

TEST(StoredNames, TheMarkedSpanIsLookedUpAmongThePairs) {
    const char pairs[] = "n*2\0Net\0m+1\0Gross\0";
    const char* text = "Gross( ) + 1";
    // The block alternates text and name, each ended by a zero; the final 2 is the number of
    // pairs, and with 1 only Net is seen. The span of 6 covers "Gross(", and a span without the
    // parenthesis does not match.
    EXPECT_TRUE(zef::isStoredName(text, pairs, sizeof pairs - 1, ZEFERROR{103, 0, 6}, 2));
    EXPECT_FALSE(zef::isStoredName(text, pairs, sizeof pairs - 1, ZEFERROR{103, 0, 6}, 1));
    EXPECT_FALSE(zef::isStoredName(text, pairs, sizeof pairs - 1, ZEFERROR{103, 0, 5}, 2));
    // Spans beyond the text and pairs cut off by the block's end are safe.
    EXPECT_FALSE(zef::isStoredName(text, pairs, sizeof pairs - 1, ZEFERROR{103, 500, 900}, 2));
    // Ten bytes end inside "m+1", before the second name.
    EXPECT_FALSE(zef::isStoredName(text, pairs, 10, ZEFERROR{103, 0, 6}, 2));
}

}  // namespace
