// The expressions of a container: ordinals, names and generated names, copying names out,
// the single-expression queries, enumeration, destruction and cloning, and the stores left
// as they were once every expression is gone.
#include <string>
#include <vector>

#include "formula_fixture.h"

namespace {

using namespace zef::testing;

// Follows expressions through a container's list: they are parsed, looked up by ordinal or name,
// cloned and destroyed. Handles stay the same while ordinals shift as earlier entries go.
// Enumeration reports through a callback into a list shared by the tests, which has to be cleared
// beforehand. Store sizes taken before and after show whether destruction gives everything back.
class Expressions : public FormulaFixture {
protected:
    void SetUp() override { create(ZEF_FLAG_RANGES); }
    std::string nameOf(HEXP h) {
        char buffer[80] = {};
        ZEFGETEXPRESSIONNAME(ec, h, sizeof buffer, buffer);
        return buffer;
    }
};

std::vector<HEXP> visited;
// Returns a recognizable value: the enumeration is expected to hand back 7, and to go on to the
// next expression despite it.
int16_t visit(EC, HEXP h, int16_t) {
    visited.push_back(h);
    return 7;
}

TEST_F(Expressions, OrdinalsFollowTheListAfterDestruction) {
    HEXP a = parse("1"), b = parse("2"), c = parse("3");
    EXPECT_EQ(ZEFGETEXPRESSIONORDINAL(ec, c), 2);
    EXPECT_EQ(ZEFHEXPFROMORDINAL(ec, 3), 0);
    EXPECT_EQ(ZEFHEXPFROMORDINAL(ec, -1), 0);
    EXPECT_EQ(ZEFDESTROYEXP(ec, a), 1);
    // Ordinals start at 0, so removing a moves b from 1 to 0 and c from 2 to 1.
    EXPECT_EQ(ZEFGETEXPRESSIONORDINAL(ec, b), 0);
    EXPECT_EQ(ZEFHEXPFROMORDINAL(ec, 1), c);
    EXPECT_EQ(ZEFGETEXPRESSIONORDINAL(ec, a), -1);
    // A destroyed handle is refused the second time.
    EXPECT_EQ(ZEFDESTROYEXP(ec, a), 0);
    visited.clear();
    EXPECT_EQ(ZEFENUMEXPRESSIONS(ec, visit), 7);
    EXPECT_EQ(visited, (std::vector<HEXP>{b, c}));
}

TEST_F(Expressions, DestroyingTheLastReleasesTheListAndEveryBlock) {
    // Measured while the container has no expressions, as the baseline for the end.
    uint32_t items = itemBytes(), texts = textBytes(), heap = heapBytes();
    std::vector<HEXP> all;
    for (const char* t : {"n + m * 2", "COUNT(*)", "CHOOSE(n, 1, 'a', 2, 'b')", "n AND m", "1, 2, 3", "'x' || s",
                          "d + 1 DAYS", "12/31/1995", "-5"}) {
        all.push_back(parse(t));
        ASSERT_NE(all.back(), 0) << t << " code " << error.code << " at " << error.start << ":" << error.length;
    }
    // Calls the first formula of the loop, which was given the name Formula1.
    all.push_back(parse("Formula1() + 1"));
    ASSERT_NE(all.back(), 0);
    // Formula1 is in use and stays until its user is gone.
    EXPECT_EQ(ZEFDESTROYEXP(ec, all[0]), 0);
    EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(ec), 10);
    // Goes backwards so that the user of Formula1 is destroyed before Formula1 itself.
    for (auto it = all.rbegin(); it != all.rend(); ++it) EXPECT_EQ(ZEFDESTROYEXP(ec, *it), 1);
    EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(ec), 0);
    EXPECT_EQ(zef::containerOf(ec)->expressionList, 0);
    visited.clear();
    EXPECT_EQ(ZEFENUMEXPRESSIONS(ec, visit), 0);
    EXPECT_TRUE(visited.empty());
    EXPECT_EQ(itemBytes(), items);
    EXPECT_EQ(textBytes(), texts);
    EXPECT_EQ(heapBytes(), heap);
}

TEST_F(Expressions, GeneratedNamesSkipTakenNumbers) {
    ASSERT_NE(parse("1", "Formula1"), 0);
    ASSERT_NE(parse("1", "Formula2"), 0);
    EXPECT_EQ(nameOf(parse("3")), "Formula3");
    // The counter rests on the number last given and moves when that is found taken: 1 and 2 are
    // skipped for 3, and the next parse finds 3 taken and gives 4.
    EXPECT_EQ(zef::containerOf(ec)->generatedNameCounters[0], 3);
    EXPECT_EQ(nameOf(parse("4")), "Formula4");
}

TEST_F(Expressions, UniquenessCountsFunctionsButNotDataItems) {
    function("Total", DT_NUMBER, {});
    EXPECT_EQ(ZEFISEXPNAMEUNIQUE(ec, 0, "Total"), 0);
    EXPECT_EQ(ZEFISEXPNAMEUNIQUE(ec, 0, "Qty"), 1);
    HEXP h = parse("1", "Mine");
    EXPECT_EQ(ZEFISEXPNAMEUNIQUE(ec, 0, "Mine"), 0);
    // Passing the expression's own handle leaves it out of the comparison, so it may keep its
    // name.
    EXPECT_EQ(ZEFISEXPNAMEUNIQUE(ec, h, "Mine"), 1);
}

TEST_F(Expressions, GeneratedLookingNames) {
    // Only digits, or nothing, may follow "Formula". Range3 does not count here, as the expression
    // "1" is no range.
    struct { const char* name; int16_t generated; } cases[] = {
        {"Formula12", 1}, {"Formula", 1}, {"Formula1a", 0}, {"Range3", 0}, {"Form", 0}};
    for (auto& c : cases) EXPECT_EQ(ZEFISEXPNAMEGENERATED(ec, parse("1", c.name)), c.generated) << c.name;
}

TEST_F(Expressions, NamesAreCopiedOutWithinTheBuffer) {
    HEXP h = parse("1", "Formula12");
    char buffer[8] = "xxxxxxx";
    // The size includes the terminator: 5 gives four letters and returns 5.
    EXPECT_EQ(ZEFGETEXPRESSIONNAME(ec, h, 5, buffer), 5);
    EXPECT_STREQ(buffer, "Form");
    // A size of 0 or less is returned as it was passed, while an empty handle gives -1.
    EXPECT_EQ(ZEFGETEXPRESSIONNAME(ec, h, 0, buffer), 0);
    EXPECT_EQ(ZEFGETEXPRESSIONNAME(ec, h, -3, buffer), -3);
    // The length leaves out the terminator, so a full copy needs 10 bytes.
    EXPECT_EQ(ZEFGETEXPRESSIONNAMELENGTH(ec, h), 9);
    EXPECT_EQ(ZEFGETEXPRESSIONNAME(ec, 0, 5, buffer), -1);
}

TEST_F(Expressions, CategoriesAndSimpleExpressions) {
    HEXP set = parse("1, 2"), range = parse("n AND m"), formula = parse("n + 1");
    HEXP literal = parse("'a'"), input = parse("Region"), keyword = parse("n");
    // The last argument selects the question: 1 asks for a set, 2 for a range.
    EXPECT_EQ(ZEFISEXPRANGE(ec, set, 1), 1);
    EXPECT_EQ(ZEFISEXPRANGE(ec, set, 2), 0);
    EXPECT_EQ(ZEFISEXPRANGE(ec, range, 2), 1);
    EXPECT_EQ(ZEFISEXPRANGE(ec, range, 1), 0);
    EXPECT_EQ(ZEFISEXPRANGE(ec, formula, 1) + ZEFISEXPRANGE(ec, formula, 2), 0);
    EXPECT_EQ(ZEFISEXPRESSIONSIMPLE(ec, literal), 1);
    EXPECT_EQ(ZEFISEXPRESSIONSIMPLE(ec, formula), 0);
    EXPECT_EQ(ZEFISEXPRESSIONSIMPLEINPUT(ec, input), 1);
    EXPECT_EQ(ZEFGETSIMPLEINPUTSUBCLASS(ec, input), 7);
    EXPECT_EQ(ZEFGETSIMPLEINPUTSUBCLASS(ec, keyword), 0);
    // -1 means the expression is not a simple input, which keeps it apart from the valid subclass
    // 0.
    EXPECT_EQ(ZEFGETSIMPLEINPUTSUBCLASS(ec, formula), -1);
    EXPECT_EQ(ZEFGETEXPRESSIONDATATYPE(ec, 0), -1);
}

TEST_F(Expressions, ClonesAreIndependentCopies) {
    HEXP source = parse("n * 2", "Source");
    // Starts at a value other than the expected type, so the check proves it was written.
    int16_t cloneType = -2;
    HEXP clone = ZEFCLONEEXPRESSION(ec, source, "Copy", &cloneType);
    ASSERT_NE(clone, 0);
    EXPECT_EQ(cloneType, DT_NUMBER);
    EXPECT_EQ(nameOf(clone), "Copy");
    EXPECT_EQ(tree(clone), tree(source));
    // A taken name gives a generated one.
    EXPECT_EQ(nameOf(ZEFCLONEEXPRESSION(ec, source, "Source", nullptr)), "Formula1");
    EXPECT_EQ(nameOf(ZEFCLONEEXPRESSION(ec, source, nullptr, nullptr)), "Formula2");
    EXPECT_EQ(ZEFDESTROYEXP(ec, clone), 1);
    // Compared in full after the clone is gone, to show that destroying it left the source's nodes
    // alone.
    EXPECT_EQ(tree(source), "42/0@4:1(258/0@0:1'n' 0/0@4:1'2')");
    EXPECT_EQ(ZEFCLONEEXPRESSION(ec, 0, "x", nullptr), 0);
}

}  // namespace
