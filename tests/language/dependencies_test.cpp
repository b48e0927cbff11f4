// The dependency queries over parsed formulas, directly and through named formulas.
#include "formula_fixture.h"

namespace {

using namespace zef::testing;

// Parses small formulas into a container made anew for each test and asks which items, functions
// and named formulas they use. Some queries take one expression's handle, others search the whole
// container, so formulas parsed earlier in a test affect later answers. Item queries follow calls
// into named formulas, while the aggregate query stays in the expression's own tree.
class Dependencies : public FormulaFixture {
protected:
    void SetUp() override { create(ZEF_FLAG_RANGES); }
};

TEST_F(Dependencies, UsesFollowNamedFormulas) {
    HEXP a = parse("Qty*2", "A");
    // Each name is parsed before the formula that calls it, giving the chain C to B to A.
    HEXP b = parse("A()+1", "B");
    HEXP c = parse("B() * SUMQty(Price)", "C");
    EXPECT_EQ(ZEFISITEMUSED(ec, b, 1, "Qty"), 1);
    // C reaches Qty only through B and then A. The number selects the kind of item: 0 finds
    // functions, 1 data items and 2 named formulas.
    EXPECT_EQ(ZEFISITEMUSED(ec, c, 1, "Qty"), 1);
    EXPECT_EQ(ZEFISITEMUSED(ec, a, 1, "Price"), 0);
    EXPECT_EQ(ZEFISITEMUSED(ec, c, 2, "A"), 1);
    EXPECT_EQ(ZEFISITEMUSED(ec, c, 0, "SUMQty"), 1);
    EXPECT_EQ(ZEFISITEMUSED(ec, b, 0, "SUMQty"), 0);
    EXPECT_EQ(ZEFISITEMUSED(ec, c, 3, "Qty"), 0);
    EXPECT_EQ(ZEFISITEMUSED(ec, 0, 1, "Qty"), 0);
    EXPECT_EQ(ZEFISNAMEDFORMULAUSED(ec, "A"), 1);
    EXPECT_EQ(ZEFISNAMEDFORMULAUSED(ec, "B"), 1);
    EXPECT_EQ(ZEFISNAMEDFORMULAUSED(ec, "C"), 0);
}

TEST_F(Dependencies, SetElementsAreWalked) {
    HEXP set = parse("Qty, Price");
    // Price is the second element, so a walk that stopped after the first would miss it.
    EXPECT_EQ(ZEFISITEMUSED(ec, set, 1, "Price"), 1);
    EXPECT_EQ(ZEFISITEMUSED(ec, set, 0, "Price"), 0);
    HEXP calls = parse("NUM1(1), 2");
    EXPECT_EQ(ZEFISITEMUSED(ec, calls, 0, "NUM1"), 1);
    EXPECT_EQ(ZEFISITEMUSED(ec, parse("KEY1(ASC)"), 3, "ASC"), 0);
    EXPECT_EQ(ZEFISITEMUSED(ec, parse("KEY1(ASC)"), 1, "ASC"), 1);
}

TEST_F(Dependencies, ComplexUseIgnoresSimpleInputs) {
    parse("Qty");
    // Must be asked before the next parse, because the query has no handle and covers the
    // container.
    EXPECT_EQ(ZEFISITEMUSEDINCOMPLEX(ec, "Qty"), 0);
    parse("Qty*2");
    EXPECT_EQ(ZEFISITEMUSEDINCOMPLEX(ec, "Qty"), 1);
}

TEST_F(Dependencies, FunctionVariablesAreDirectArguments) {
    HEXP direct = parse("SUMQty(Qty)", "Direct");
    HEXP inner = parse("SUMQty(Qty+1)");
    HEXP through = parse("Direct() * 2");
    HEXP nested = parse("NUM1(SUMQty(Qty))");
    EXPECT_EQ(ZEFISFUNCTIONVARIABLEUSED(ec, direct, "SUMQty", "Qty"), 1);
    // The argument is the sum Qty+1, so Qty lies one level too deep to count.
    EXPECT_EQ(ZEFISFUNCTIONVARIABLEUSED(ec, inner, "SUMQty", "Qty"), 0);
    EXPECT_EQ(ZEFISFUNCTIONVARIABLEUSED(ec, through, "SUMQty", "Qty"), 1);
    EXPECT_EQ(ZEFISFUNCTIONVARIABLEUSED(ec, nested, "SUMQty", "Qty"), 1);
    // NUM1's direct argument is the SUMQty call; Qty belongs to that inner call.
    EXPECT_EQ(ZEFISFUNCTIONVARIABLEUSED(ec, nested, "NUM1", "Qty"), 0);
}

TEST_F(Dependencies, AggregatesAreFoundInTheOwnTreeOnly) {
    HEXP direct = parse("SUMQty(Qty) + 1", "Agg");
    HEXP through = parse("Agg() * 2");
    EXPECT_EQ(ZEFISAGGREGATEUSED(ec, direct), 1);
    // Agg holds the aggregate, but the call to it is not followed, unlike in the item queries.
    EXPECT_EQ(ZEFISAGGREGATEUSED(ec, through), 0);
    EXPECT_EQ(ZEFISAGGREGATEUSED(ec, parse("NUM1(n), SUMQty(Qty)")), 1);
    EXPECT_EQ(ZEFISITEMAGGREGATE(ec, 0, "SUMQty"), 1);
    EXPECT_EQ(ZEFISITEMAGGREGATE(ec, 0, "NUM1"), 0);
    EXPECT_EQ(ZEFISITEMAGGREGATE(ec, 1, "Qty"), 0);
    EXPECT_EQ(ZEFISITEMAGGREGATE(ec, 3, "ASC"), 0);
}

}  // namespace
