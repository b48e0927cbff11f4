// Parsing and type checks: texts accepted with their DataType and tree shape, or refused
// with the code, start and length of the error record.
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "common/library.h"
#include "formula_fixture.h"
#include "language/parser.h"

namespace {

using namespace zef::testing;

// Parses short formulas and checks either the DataType and printed tree or the error's code, start
// and length. The tables feed one parameterized test, which makes a fresh container for each row;
// the Formulas tests cover what one row cannot show, such as references between formulas,
// recursion, operator procedures, nesting depth and full stores. Several tests note the used bytes
// of the item store, text store and library heap before parsing and compare them afterwards, so
// whatever a parse leaves behind shows up as a failure.
constexpr int16_t kRefused = -2;
constexpr uint16_t Q = ZEF_FLAG_QUANTIFIERS;
constexpr uint16_t R = ZEF_FLAG_RANGES;

// One row of the tables. An accepted row gives type and tree and leaves the error fields at 0; a
// refused row gives kRefused and the three error values. A node prints as token/type@start:length,
// so in «n + m * 2» the root 43/0@8:1 is a '+' of type 0. Its position is that of the 2, the last
// token read when the sum was complete, not that of the '+'.
struct Case {
    uint16_t flags;
    const char* text;
    int16_t type;      // kRefused: the parse fails
    const char* tree;  // accepted: the tree as printed ("" not compared)
    int16_t code = 0, start = 0, length = 0;
};

// GoogleTest finds this overload by the type of its argument and uses it to show the row when a
// case fails; without it the parameter would appear as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << "«" << c.text << "» flags " << c.flags; }

// FormulaFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class Parsing : public FormulaFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(Parsing, AcceptsWithTypeOrRefusesWithPosition) {
    const Case& c = GetParam();
    // Replaces the container that SetUp made with flags 0, because the flags are given at
    // creation.
    create(c.flags);
    // Measured after create(), which adds the fixture's items and would otherwise count as a
    // difference.
    uint32_t items = itemBytes(), texts = textBytes(), heap = heapBytes();
    HEXP h = parse(c.text);
    if (c.type == kRefused) {
        EXPECT_EQ(h, 0);
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.start, c.start);
        EXPECT_EQ(error.length, c.length);
        // A refused text must not leave a half-made expression in the container's count.
        EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(ec), 0);
    } else {
        // An assertion rather than an expectation, since the lines below use the handle.
        ASSERT_NE(h, 0) << "code " << error.code << " at " << error.start << ":" << error.length;
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(ZEFGETEXPRESSIONDATATYPE(ec, h), c.type);
        if (*c.tree) {
            EXPECT_EQ(tree(h), c.tree);
        }
        // The expression has to be destroyed before the byte counts are compared, or its own
        // record and text would count as a leak.
        EXPECT_EQ(ZEFDESTROYEXP(ec, h), 1);
    }
    // Nothing of a failed parse or of a destroyed expression stays behind.
    EXPECT_EQ(itemBytes(), items);
    EXPECT_EQ(textBytes(), texts);
    EXPECT_EQ(heapBytes(), heap);
}

// Syntax errors point at characters read minus the last token's length: the scanner reads
// beyond a word (a blank and a second word may make a two-word keyword name), so «n b» and
// «x AND y AND z» point past the start of their last token.
// Precedence, associativity, negative literals and the unit rule.
INSTANTIATE_TEST_SUITE_P(Grammar, Parsing, ::testing::Values(
    Case{0, "n + m * 2", 0, "43/0@8:1(258/0@0:1'n' 42/0@8:1(258/0@4:1'm' 0/0@8:1'2'))"},
    Case{0, "n - m - 2", 0, "45/0@8:1(45/0@6:1(258/0@0:1'n' 258/0@4:1'm') 0/0@8:1'2')"},
    Case{ZEF_FLAG_STRPLUS, "s || s + s", 2, "43/2@9:1(124/2@5:1(258/2@0:1's' 258/2@5:1's') 258/2@9:1's')"},
    Case{ZEF_FLAG_PERCENT, "n / m % 2", 0, "47/0@8:1(258/0@0:1'n' 37/0@8:1(258/0@4:1'm' 0/0@8:1'2'))"},
    Case{0, "-5 * 2", 0, "42/0@5:1(0/0@1:1'-5' 0/0@5:1'2')"},
    Case{0, "n - -5", 0, "45/0@5:1(258/0@0:1'n' 0/0@5:1'-5')"},
    Case{0, "(((n)))", 0, "258/0@3:1'n'"},
    Case{0, "-n", kRefused, "", 109, 2, 1},
    Case{0, "-(5)", kRefused, "", 109, 1, 1},
    Case{0, "n b", kRefused, "", 109, 3, 1},
    Case{0, "n +", kRefused, "", 109, 3, 1},
    Case{0, "(1, 2)", kRefused, "", 109, 2, 1},
    Case{0, "", kRefused, "", 109, 0, 1},
    Case{0, "d + 5 DAYS", 1, "43/1@6:4(258/1@0:1'd' 0/0@4:1'5')"},
    Case{0, "d - 1 MONTH", 1, ""},
    Case{0, "d + (n * m) DAYS", 1, ""},
    Case{0, "n * 5 DAYS", kRefused, "", 129, 2, 1},
    Case{0, "d + n * m DAYS", kRefused, "", 129, 6, 1},
    Case{0, "d - e DAYS", kRefused, "", 129, 6, 4},
    Case{0, "n + 1 DAYS", kRefused, "", 129, 6, 4},
    Case{0, "d DAYS", kRefused, "", 109, 3, 4},
    Case{0, "n + ?", kRefused, "", 110, 4, 1},
    Case{0, "ASC", kRefused, "", 129, 0, 1000},
    Case{0, "x", kRefused, "", 102, 0, 1},
    Case{0, "n + x", kRefused, "", 102, 4, 1}));

// The operator rules by left operand type and container flags.
INSTANTIATE_TEST_SUITE_P(Operators, Parsing, ::testing::Values(
    Case{0, "d + 1", 1, ""},
    Case{0, "d - e", 0, ""},
    Case{0, "d - 1", 1, ""},
    Case{0, "1 + d", kRefused, "", 100, 4, 1},
    Case{0, "d * 2", kRefused, "", 114, 2, 1},
    Case{ZEF_FLAG_NODATEARITH, "d + 1", kRefused, "", 114, 2, 1},
    Case{0, "d + s", kRefused, "", 100, 4, 1},
    Case{0, "d - s", kRefused, "", 128, 4, 1},
    Case{ZEF_FLAG_DATEMINUSSTR, "d - s", 0, ""},
    Case{0, "s || s", 2, "124/2@5:1(258/2@0:1's' 258/2@5:1's')"},
    Case{ZEF_FLAG_NOCONCAT, "s || s", kRefused, "", 113, 2, 2},
    Case{0, "s + s", kRefused, "", 113, 2, 1},
    Case{ZEF_FLAG_STRPLUS, "s + s", 2, ""},
    Case{0, "s * s", kRefused, "", 113, 2, 1},
    Case{0, "n || n", kRefused, "", 111, 2, 2},
    Case{0, "n + s", kRefused, "", 100, 4, 1},
    Case{0, "s || n", kRefused, "", 115, 5, 1},
    Case{ZEF_FLAG_PERCENT, "5 % 2", 0, ""},
    Case{ZEF_FLAG_PERCENT, "d % 2", kRefused, "", 114, 2, 1},
    Case{0, "ASC + 1", kRefused, "", 132, 4, 1},
    Case{0, "'a' || 'b'", 2, ""},
    Case{0, "@PI * 2", 0, "42/0@6:1(259/0@0:3'@PI' 0/0@6:1'2')"}));

// Calls: counts, types, star, quantifiers, groups of variable arguments, by-name
// parameters and subclasses, result type Any.
INSTANTIATE_TEST_SUITE_P(Calls, Parsing, ::testing::Values(
    Case{0, "NONE()", 0, "259/0@0:5'NONE'"},
    Case{0, "NONE(1)", kRefused, "", 105, 0, 5},
    Case{0, "NUM1()", kRefused, "", 117, 0, 5},
    Case{0, "NUM1(1, 2)", kRefused, "", 105, 0, 5},
    Case{0, "NUM1(s)", kRefused, "", 118, 5, 1},
    Case{0, "STR1(n)", kRefused, "", 119, 5, 1},
    Case{0, "DATE1(n)", kRefused, "", 120, 6, 1},
    Case{0, "KEY1(n)", kRefused, "", 133, 5, 1},
    Case{0, "KEY1(ASC)", 0, ""},
    Case{0, "COUNT(*)", 0, "259/0@6:1'COUNT'"},
    Case{0, "NUM1(*)", kRefused, "", 109, 5, 1},
    Case{0, "NONE(*)", kRefused, "", 109, 5, 1},
    Case{0, "COUNT(*, n)", kRefused, "", 109, 7, 1},
    Case{0, "NUM1(n AND m)", kRefused, "", 109, 10, 3},
    Case{Q, "COUNT(DISTINCT n)", 0, "259/0@0:6'COUNT'(258/0@15:1'n')"},
    Case{Q, "COUNT(DISTINCT)", 0, ""},
    Case{Q, "NUM1(DISTINCT n)", kRefused, "", 129, 5, 8},
    Case{Q, "UNIQUE(n)", kRefused, "", 130, 0, 7},
    Case{Q, "UNIQUE(ALL n)", kRefused, "", 130, 7, 3},
    Case{Q, "UNIQUE(DISTINCT n)", 0, ""},
    Case{0, "SUMQty(Qty)", 0, ""},
    Case{0, "SUMQty(n + 1)", kRefused, "", 101, 12, 1},
    Case{0, "SUMANY(n + 1)", 0, ""},
    Case{0, "SUMNODIST(n + 1)", 0, ""},
    Case{Q, "SUMNODIST(DISTINCT n + 1)", kRefused, "", 101, 24, 1},
    Case{0, "REGIONAL(Region)", 0, ""},
    Case{0, "OTHERSUB(Region)", kRefused, "", 137, 9, 6},
    Case{0, "CHOOSE(n, 1, 'a', 2, 'b', 'c')", 2, ""},
    Case{0, "CHOOSE(n, 1, 'a', 2, d, 'c')", kRefused, "", 119, 21, 1},
    Case{0, "CHOOSE(n, 1, 'a', 'x', 'b')", kRefused, "", 118, 18, 3},
    Case{0, "SUMUP(1, 's')", kRefused, "", 118, 9, 3},
    Case{0, "CHOOSE(n, 1)", kRefused, "", 117, 0, 7},
    Case{0, "CHOOSE(n, 1, d)", 1, ""},
    Case{0, "SUMUP(1)", 0, ""},
    Case{0, "SUMUP(1, 2, 3, 4)", 0, ""},
    Case{0, "SUMUP(1, 2, 3, 4, 5)", kRefused, "", 105, 0, 6},
    Case{0, "IIF(1, 'a', 'b')", 2, ""},
    Case{0, "ORDER(ASC)", 2, ""},
    Case{0, "ORDER(Mode)", kRefused, "", 133, 6, 4},
    Case{0, "ANYNONE()", kRefused, "", 117, 0, 8},
    Case{0, "Nothing()", kRefused, "", 103, 0, 8}));

// Ranges and sets, with and without creation flag 0x80; date literals.
INSTANTIATE_TEST_SUITE_P(RangesAndSets, Parsing, ::testing::Values(
    Case{R, "n AND m", 0, "271/0@0:0(258/0@0:1'n' 258/0@6:1'm')"},
    Case{R, "1, 2, 3", 0, "270/0@0:0(0/0@0:1'1' 0/0@3:1'2' 0/0@6:1'3')"},
    Case{R, "1", 0, "0/0@0:1'1'"},
    Case{R, "n AND s", kRefused, "", 135, 6, 1},
    Case{R, "1, 'a'", kRefused, "", 134, 3, 3},
    Case{R, "ASC, ASC", kRefused, "", 129, 0, 3},
    Case{R, "(n AND m)", kRefused, "", 109, 6, 3},
    Case{R, "n AND m AND 2", kRefused, "", 109, 11, 3},
    Case{0, "n AND m", kRefused, "", 109, 0, 0},
    Case{0, "1, 'a'", kRefused, "", 109, 0, 0},
    Case{0, "12/31/1995", 1, "263/1@0:10'12/31/1995'"},
    Case{0, "13/45/1995", kRefused, "", 123, 0, 10},
    Case{R, "12/45/1995", 0, ""},
    Case{R, "12/45/1995 +", kRefused, "", 123, 0, 10}));

// Starts with the flags 0 container of the fixture's SetUp; a test that needs ranges, sets or a
// resolve callback calls create() again, which drops what the old container held.
class Formulas : public FormulaFixture {};

TEST_F(Formulas, NamedFormulaReferencesAndTheirErrors) {
    // The formula Rng is a range, which the parser accepts only with this flag.
    create(R);
    ASSERT_NE(parse("n * 2", "MyFormula"), 0);
    ASSERT_NE(parse("n AND m", "Rng"), 0);
    HEXP h = parse("MyFormula() + 1");
    ASSERT_NE(h, 0);
    EXPECT_EQ(tree(h), "43/0@14:1(261/0@0:10'MyFormula' 0/0@14:1'1')");
    // The length of a call token includes its opening parenthesis: «MyFormula(» is 9 + 1 = 10
    // characters and «Rng(» is 4. The errors point at the reference, not at the argument or at the
    // operator that follows.
    struct { const char* text; int16_t code, start, length; } refused[] = {
        {"MyFormula(1)", 124, 0, 10},
        {"MyFormula(*)", 124, 0, 10},
        {"Rng() + 1", 136, 0, 4},
    };
    for (auto& r : refused) {
        EXPECT_EQ(parse(r.text), 0) << r.text;
        EXPECT_EQ(error.code, r.code) << r.text;
        EXPECT_EQ(error.start, r.start) << r.text;
        EXPECT_EQ(error.length, r.length) << r.text;
    }
}

TEST_F(Formulas, RecursionIsRefusedAtTheOutermostReference) {
    // B needs A to exist when it is parsed. The cycle can only be closed afterwards, by giving A a
    // new text under its old handle.
    HEXP a = parse("n", "A");
    ASSERT_NE(parse("A() * 2", "B"), 0);
    HEXP f = parse("n + 1", "F");
    // The direct case: the new text of F calls F itself, so the error covers «F(» at 0, two
    // characters.
    EXPECT_EQ(ZEFPARSEFORMULA(ec, f, "F() + 1", "F", &error, &type), 0);
    EXPECT_EQ(error.code, 125);
    EXPECT_EQ(error.start, 0);
    EXPECT_EQ(error.length, 2);
    // The indirect case: B calls A. The error points at «B(» in the text being parsed, start 4,
    // and not at the «A(» inside B's own text.
    EXPECT_EQ(ZEFPARSEFORMULA(ec, a, "1 + B()", "A", &error, &type), 0);
    EXPECT_EQ(error.code, 125);
    EXPECT_EQ(error.start, 4);
    EXPECT_EQ(error.length, 2);
}

// A set or a range that reaches its own formula is refused as well: the use walks of the
// dependency queries follow every reference and would never end.
TEST_F(Formulas, RecursionThroughASetOrARangeIsRefused) {
    create(R);
    HEXP f = parse("n * 2", "F");
    // G calls F, so a text with G() reaches F through one more formula, while a text with F()
    // reaches it at once.
    ASSERT_NE(parse("F() + 1", "G"), 0);
    struct { const char* text; int16_t start, length; } cases[] = {
        {"F(), 1", 0, 2}, {"1, G()", 3, 2}, {"F() AND 1", 0, 2}, {"1 AND G()", 6, 2}};
    for (auto& c : cases) {
        EXPECT_EQ(ZEFPARSEFORMULA(ec, f, c.text, "F", &error, &type), 0) << c.text;
        EXPECT_EQ(error.code, 125) << c.text;
        EXPECT_EQ(error.start, c.start) << c.text;
        EXPECT_EQ(error.length, c.length) << c.text;
        // X is a name that no formula has, so the query must answer 0 after looking through the
        // formulas. Had one of the cyclic texts been stored, the walk would not come to an end.
        EXPECT_EQ(ZEFISNAMEDFORMULAUSED(ec, "X"), 0) << c.text;
    }
}

// Serves as an entry for the resolve callback to return. The tests check what the parser permits,
// so the operand values are ignored and just the first result byte is set.
int16_t anyOperator(EC, HEXP, int16_t, int16_t, void*, int16_t, void*, int16_t, void* result) {
    static_cast<uint8_t*>(result)[0] = 0;
    return 1;
}
// Knows every operator procedure but "Unknown".
ZEFPROC resolveOperator(const char* name) {
    // The callback returns one general procedure type for all names. A function pointer converted
    // like this may be called only after it is converted back to its real signature.
    return std::strcmp(name, "Unknown") == 0 ? nullptr : reinterpret_cast<ZEFPROC>(anyOperator);
}

TEST_F(Formulas, OperatorProceduresWidenThePermissions) {
    create(0, nullptr, resolveOperator);
    // The fixture has no item of type DT_KEYWORD; Mode has the keyword type 300 instead.
    data("k", DT_KEYWORD);
    // Shows the refusal before a procedure is set, so that the success of the same text further
    // down is due to the KeyPlus slot.
    HEXP h = parse("k + k");
    EXPECT_EQ(h, 0);
    EXPECT_EQ(error.code, 132);
    // The second argument selects the operator and the third the type of the left operand. The
    // texts below show that 0 stands for + and 4 for ||. Once its slot is filled, each operator
    // yields the operand type, so n || n is a number and not a string.
    ASSERT_EQ(ZEFSETOPERATORCALLBACK(ec, 0, DT_STRING, "StrPlus"), 1);
    ASSERT_EQ(ZEFSETOPERATORCALLBACK(ec, 4, DT_NUMBER, "NumCat"), 1);
    ASSERT_EQ(ZEFSETOPERATORCALLBACK(ec, 0, DT_KEYWORD, "KeyPlus"), 1);
    EXPECT_NE(parse("s + s"), 0);
    EXPECT_EQ(type, DT_STRING);
    EXPECT_NE(parse("n || n"), 0);
    EXPECT_EQ(type, DT_NUMBER);
    EXPECT_NE(parse("k + k"), 0);
    EXPECT_EQ(type, DT_KEYWORD);
    // A mismatch after a keyword-typed operand is refused with a reason.
    EXPECT_EQ(parse("k + n"), 0);
    EXPECT_EQ(error.code, 132);
    EXPECT_EQ(error.start, 4);
    EXPECT_EQ(error.length, 1);
}

// A slot whose procedure name found no entry (no resolve callback, or one that answered 0)
// permits nothing: the parse fails at the operator and leaves the container as it was.
TEST_F(Formulas, AnOperatorNameWithoutAnEntryPermitsNothing) {
    // One slot to fill and one text that uses it. The op numbers match the operators in the texts:
    // 0 is +, 1 is -, 3 is * and 4 is ||. The expected codes are those of a container with no
    // procedure at all, for example 113 for «s + s».
    struct Slot {
        ZEFRESOLVEPROC resolve;
        int16_t op, slot;
        const char* name;
        const char* text;
        int16_t code, start, length;
    } slots[] = {
        {nullptr, 3, DT_STRING, "StrTimes", "s * s", 113, 2, 1},
        {resolveOperator, 3, DT_STRING, "Unknown", "s * s", 113, 2, 1},
        {resolveOperator, 0, DT_STRING, "Unknown", "s + s", 113, 2, 1},
        {nullptr, 4, DT_NUMBER, "NumCat", "n || n", 111, 2, 2},
        {nullptr, 1, DT_KEYWORD, "KeyMinus", "k - k", 132, 2, 1},
    };
    for (const Slot& t : slots) {
        // The resolve callback is fixed at creation, so each row needs its own container, and the
        // item k has to be added again.
        create(0, nullptr, t.resolve);
        data("k", DT_KEYWORD);
        // Setting the slot succeeds even though the name leads to no entry; the refusal comes
        // later, from the parse.
        ASSERT_EQ(ZEFSETOPERATORCALLBACK(ec, t.op, t.slot, t.name), 1) << t.text;
        // Taken after the slot is set, so that whatever the container keeps for it belongs to the
        // starting point and is not mistaken for a leftover of the parse.
        uint32_t items = itemBytes(), texts = textBytes(), heap = heapBytes();
        EXPECT_EQ(parse(t.text), 0) << t.text << " with " << t.name;
        EXPECT_EQ(error.code, t.code) << t.text;
        EXPECT_EQ(error.start, t.start) << t.text;
        EXPECT_EQ(error.length, t.length) << t.text;
        EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(ec), 0) << t.text;
        EXPECT_EQ(itemBytes(), items) << t.text;
        EXPECT_EQ(textBytes(), texts) << t.text;
        EXPECT_EQ(heapBytes(), heap) << t.text;
    }
}

TEST_F(Formulas, StringLiteralsMarkEscapedQuotes) {
    // The texts are 'it''s', 'a\'b' and 'plain'. Both ways to write a quote inside a literal must
    // set the flag. The first pair is spelled out because the bare braces after it give the list
    // no element type.
    for (auto [text, flag] : {std::pair{"'it''s'", 1}, {"'a\\'b'", 1}, {"'plain'", 0}}) {
        HEXP h = parse(text);
        ASSERT_NE(h, 0) << text;
        auto* e = static_cast<zef::ExpressionRecord*>(w16::LocalAddress(zef::containerOf(ec)->itemStore, h));
        EXPECT_EQ(zef::nodeAt(e->root)->flags, flag) << text;
    }
}

// Wraps n in the given number of parentheses: nested(2) is «((n))».
std::string nested(int pairs) { return std::string(size_t(pairs), '(') + "n" + std::string(size_t(pairs), ')'); }

// Finds the exact depth at which the parser stack is full: 147 parentheses around n still parse,
// 148 fail with 122. The last text overflows inside an argument list, with a call begun but not
// finished, and even then the item store and heap must return to their starting values.
TEST_F(Formulas, TheStackHoldsOneHundredFiftyEntries) {
    uint32_t items = itemBytes(), heap = heapBytes();
    HEXP h = parse(nested(147).c_str());
    EXPECT_NE(h, 0);
    ZEFDESTROYEXP(ec, h);
    EXPECT_EQ(parse(nested(148).c_str()), 0);
    EXPECT_EQ(error.code, 122);
    EXPECT_EQ(parse(("NUM1(" + nested(150) + ")").c_str()), 0);
    EXPECT_EQ(error.code, 122);
    EXPECT_EQ(itemBytes(), items);
    EXPECT_EQ(heapBytes(), heap);
}

// The scanner has already noted the unit when «d DAYS» fails. If that note survived, the second
// text would look like number arithmetic with a unit, which is refused, as «n + 1 DAYS» is with
// 129.
TEST_F(Formulas, AUnitLeftByAFailedParseDoesNotReachTheNext) {
    EXPECT_EQ(parse("d DAYS"), 0);
    EXPECT_EQ(error.code, 109);
    EXPECT_NE(parse("n + m * 2"), 0);
}

// Fills a store to the last byte; the blocks, last allocated last.
std::vector<uint16_t> fill(w16::StoreId store) {
    std::vector<uint16_t> blocks;
    // Takes blocks of one size until none fits, then halves the size: 1024, 512 and so on down to
    // 1, where the division gives 0 and ends the loop. Small gaps are filled last, so the blocks
    // at the back of the list are the smallest.
    for (uint32_t size = 1024; size >= 1; size /= 2) {
        while (uint16_t h = w16::LocalAlloc(store, w16::LMEM_FIXED, size)) blocks.push_back(h);
    }
    return blocks;
}

// No room for the expression record; room for the record but not for the token copies.
TEST_F(Formulas, AFullItemStoreFailsWithCode121AndLeavesNothingBehind) {
    uint32_t items = itemBytes(), texts = textBytes(), heap = heapBytes();
    w16::StoreId store = zef::containerOf(ec)->itemStore;
    for (size_t freed : {0u, 2u}) {
        std::vector<uint16_t> blocks = fill(store);
        for (size_t i = 0; i < freed; ++i) {
            // Frees from the back, which opens up the smallest blocks and leaves the store nearly
            // full.
            w16::LocalFree(store, blocks.back());
            blocks.pop_back();
        }
        EXPECT_EQ(parse("n + 1"), 0) << freed;
        EXPECT_EQ(error.code, 121) << freed;
        // The filling has to go before the comparison, because its blocks count as used bytes too.
        for (uint16_t h : blocks) w16::LocalFree(store, h);
        EXPECT_EQ(itemBytes(), items);
        EXPECT_EQ(textBytes(), texts);
        EXPECT_EQ(heapBytes(), heap);
    }
}

// Room for more and more nodes: the parse fails at a later node each time, until it passes.
TEST_F(Formulas, AFullLibraryHeapFailsWithCode121AndLeavesNothingBehind) {
    uint32_t items = itemBytes(), texts = textBytes(), heap = heapBytes();
    w16::StoreId store = zef::library().heap;
    bool passed = false;
    // Frees 0, 4, 8 and at most 36 blocks, filling the heap anew each time, and stops at the first
    // parse that passes. The text mixes operators and calls so that memory can run out at many
    // different nodes.
    for (size_t freed = 0; freed < 40 && !passed; freed += 4) {
        std::vector<uint16_t> blocks = fill(store);
        for (size_t i = 0; i < freed && !blocks.empty(); ++i) {
            w16::LocalFree(store, blocks.back());
            blocks.pop_back();
        }
        HEXP h = parse("n + NUM1(m) * 2 - SUMUP(1, 2, 3)");
        passed = h != 0;
        if (passed) {
            EXPECT_EQ(ZEFDESTROYEXP(ec, h), 1);
        } else {
            EXPECT_EQ(error.code, 121) << freed;
        }
        // This heap belongs to the library and not to the container, so blocks left here would
        // outlive TearDown and starve later tests.
        for (uint16_t b : blocks) w16::LocalFree(store, b);
        EXPECT_EQ(itemBytes(), items) << freed;
        EXPECT_EQ(textBytes(), texts) << freed;
        EXPECT_EQ(heapBytes(), heap) << freed;
    }
    // Without this check the test would also succeed if every round had failed with 121, and the
    // path out of the shortage would go unproved.
    EXPECT_TRUE(passed);
}

TEST(ErrorRoutine, MapsMessagesAndKeepsATokenOverflow) {
    struct { const char* message; int16_t code; } cases[] = {
        {"syntax error", 109}, {"Out of Memory", 121}, {"memory exhausted", 122}, {"anything else", 106}};
    for (auto& c : cases) {
        // Clears the record, so that the code checked below comes from this message and not from
        // the previous one.
        zef::setError(0, 0, 0);
        zef::parserError(c.message);
        EXPECT_EQ(zef::errorRecord().code, c.code) << c.message;
    }
    // A token that is too long is recorded before the parser reports its own error. The general
    // message must not replace the more exact code 112 or its position.
    zef::setError(112, 5, 2048);
    zef::parserError("syntax error");
    EXPECT_EQ(zef::errorRecord().code, 112);
    EXPECT_EQ(zef::errorRecord().start, 5);
}

}  // namespace
