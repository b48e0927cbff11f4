// Evaluations of the same expression one after the other, with changes between them and
// during them: what an evaluation resolved and kept must never outlive the change.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "evaluator/values.h"
#include "formula_fixture.h"
#include "outside/kitlib/kitlib.h"
#include "zef21.h"

namespace {

struct Seen {
    std::string name;
    HEXP hexp;
};
std::vector<Seen> seen;
int32_t qtyValue = 4;
std::function<void()> duringHook;  // what the Hook item does when it is asked

int16_t price(EC, HEXP hexp, int16_t, void* result, const char* name) {
    seen.push_back({name, hexp});
    kit::fromInteger(static_cast<uint8_t*>(result), 25);
    return 1;
}
int16_t qty(EC, HEXP hexp, int16_t, void* result, const char* name) {
    seen.push_back({name, hexp});
    kit::fromInteger(static_cast<uint8_t*>(result), qtyValue);
    return 1;
}
int16_t otherQty(EC, HEXP hexp, int16_t, void* result, const char* name) {
    seen.push_back({std::string("other ") + name, hexp});
    kit::fromInteger(static_cast<uint8_t*>(result), 1000);
    return 1;
}
int16_t hook(EC, HEXP hexp, int16_t, void* result, const char* name) {
    seen.push_back({name, hexp});
    if (duringHook) duringHook();
    kit::fromInteger(static_cast<uint8_t*>(result), 1);
    return 1;
}
int16_t label(EC, HEXP, int16_t capacity, void* result, const char*) { return FUNSTRVARRESULT(result, capacity, "ab"); }
int16_t tenTimes(EC, HEXP, int16_t, int16_t, void* left, int16_t, void* right, int16_t, void* result) {
    uint8_t product[13];
    kit::multiply(product, static_cast<uint8_t*>(left), static_cast<uint8_t*>(right));
    uint8_t ten[13];
    kit::fromInteger(ten, 10);
    kit::multiply(static_cast<uint8_t*>(result), product, ten);
    return 1;
}
ZEFPROC resolve(const char* name) {
    return std::strcmp(name, "TenTimes") == 0 ? reinterpret_cast<ZEFPROC>(tenTimes) : nullptr;
}

class KeptPlans : public test::FormulaFixture {
protected:
    KeptPlans() : FormulaFixture(ZEF_FLAG_RANGES, resolve) {}
    void SetUp() override {
        seen.clear();
        qtyValue = 4;
        duringHook = nullptr;
        FormulaFixture::SetUp();
        addItem("Price", DT_NUMBER, price);
        addItem("Qty", DT_NUMBER, qty);
        addItem("Hook", DT_NUMBER, hook);
        addItem("Label", DT_STRING, label);
    }
    void TearDown() override {
        duringHook = nullptr;
        FormulaFixture::TearDown();
        EXPECT_EQ(zef::values::liveNumbers(), 0u);
        EXPECT_EQ(zef::values::liveStrings(), 0u);
        EXPECT_EQ(zef::values::argumentSlotsInUse(), 0u);
    }
};

TEST_F(KeptPlans, ChangesBetweenEvaluationsAreSeen) {
    HEXP h = parse("Price * Qty");
    ASSERT_EQ(value(h), "100");
    qtyValue = 5;
    EXPECT_EQ(value(h), "125");  // values are never kept

    EXPECT_EQ(ZEFRENAMEEXPRESSIONITEM(ec, 1, "Qty", "Amount"), 0);
    seen.clear();
    EXPECT_EQ(value(h), "125");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].name, "Amount");  // the procedure is asked by the new name

    ASSERT_EQ(ZEFSETOPERATORCALLBACK(ec, 3, 0, "TenTimes"), 1);
    EXPECT_EQ(value(h), "1250");
    // A name that the resolve callback does not know leaves the slot without an entry:
    // the kept procedure is not called any more.
    ASSERT_EQ(ZEFSETOPERATORCALLBACK(ec, 3, 0, "Unknown"), 1);
    EXPECT_EQ(value(h), "125");
    ASSERT_EQ(ZEFSETOPERATORCALLBACK(ec, 3, 0, "TenTimes"), 1);
    EXPECT_EQ(value(h), "1250");

    ASSERT_EQ(parse("Price - Amount", "", h), h);
    EXPECT_EQ(value(h), "20");

    EXPECT_NE(ZEFDELEXPITEMNOCHECK(ec, 1, "Amount"), 0);
    EXPECT_EQ(value(h), "FALSE");
}

TEST_F(KeptPlans, AnotherItemUnderTheSameNameTakesOverWhenTheFirstGoes) {
    HEXP h = parse("Qty + 1");
    ASSERT_EQ(value(h), "5");
    addItem("Qty", DT_NUMBER, otherQty);  // the first item of a name is the one used
    EXPECT_EQ(value(h), "5");
    EXPECT_NE(ZEFDELEXPITEMNOCHECK(ec, 1, "Qty"), 0);
    EXPECT_EQ(value(h), "1001");
}

TEST_F(KeptPlans, AReferencedFormulaReplacedIsSeenByItsReferences) {
    HEXP inner = parse("Qty * 2", "Inner");
    HEXP outer = parse("Inner() + 1");
    ASSERT_EQ(value(outer), "9");
    ASSERT_EQ(seen.back().hexp, inner);  // the referenced formula's own handle
    ASSERT_EQ(parse("Qty * 3", "Inner", inner), inner);
    EXPECT_EQ(value(outer), "13");
}

TEST_F(KeptPlans, AContainerMadeAgainIsNotTakenForTheOldOne) {
    HEXP h = parse("Price * Qty");
    ASSERT_EQ(value(h), "100");
    ZEFDESTROYEC(ec);
    EXPECT_EQ(value(h), "FALSE");
    // The new container and its first formula usually get the old ones' handles.
    ec = ZEFCREATEEC(0, resolve, nullptr, ZEF_FLAG_RANGES);
    addItem("Price", DT_NUMBER, otherQty);
    addItem("Qty", DT_NUMBER, qty);
    EXPECT_EQ(value(parse("Price + Qty")), "1004");
}

TEST_F(KeptPlans, ProceduresThatChangeTheContainerDuringAnEvaluation) {
    HEXP h = parse("Hook + Qty * Price");
    ASSERT_EQ(value(h), "101");

    // The items after the change are looked up anew: a deleted one has no value.
    duringHook = [this] { ZEFDELEXPITEMNOCHECK(ec, 1, "Qty"); };
    EXPECT_EQ(value(h), "FALSE");
    duringHook = nullptr;
    addItem("Qty", DT_NUMBER, otherQty);
    seen.clear();
    EXPECT_EQ(value(parse("Hook + Qty * Price")), "25001");

    // A rename gives the nodes after it their new names.
    HEXP renamed = parse("Hook + Price");
    duringHook = [this] { ZEFRENAMEEXPRESSIONITEM(ec, 1, "Price", "Cost"); };
    seen.clear();
    EXPECT_EQ(value(renamed), "26");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].name, "Cost");
    ZEFRENAMEEXPRESSIONITEM(ec, 1, "Cost", "Price");

    // The expression or a formula it refers to replaced, or the container destroyed:
    // nothing more is called.
    HEXP inner = parse("Price", "Inner");
    HEXP outer = parse("Hook + Inner()");
    duringHook = [this, inner] { parse("Qty", "Inner", inner); };
    seen.clear();
    EXPECT_EQ(value(outer), "FALSE");
    EXPECT_EQ(seen.size(), 1u);
    duringHook = [this, h] { parse("Price", "", h); };
    seen.clear();
    EXPECT_EQ(value(h), "FALSE");
    EXPECT_EQ(seen.size(), 1u);
    HEXP doomed = parse("Hook + Price");
    duringHook = [this] { ZEFDESTROYEC(ec); };
    seen.clear();
    EXPECT_EQ(value(doomed), "FALSE");
    EXPECT_EQ(seen.size(), 1u);
    ec = 0;
}

TEST_F(KeptPlans, EvaluationsStartedByAProcedure) {
    std::vector<HEXP> others;
    for (int i = 0; i < 100; ++i) others.push_back(parse(("Qty * " + std::to_string(i)).c_str()));
    HEXP h = parse("Hook + Price");
    std::vector<std::string> inner;
    int depth = 0;
    duringHook = [&] {
        if (depth++ == 0) {
            for (HEXP o : others) inner.push_back(value(o));
            inner.push_back(value(h));  // the same expression again, from inside itself
        }
        --depth;
    };
    for (int round = 0; round < 2; ++round) {
        inner.clear();
        EXPECT_EQ(value(h), "26");
        ASSERT_EQ(inner.size(), 101u);
        for (int i = 0; i < 100; ++i) EXPECT_EQ(inner[size_t(i)], std::to_string(4 * i)) << i;
        EXPECT_EQ(inner[100], "26");
    }
    duringHook = nullptr;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(value(others[size_t(i)]), std::to_string(4 * i));
}

TEST_F(KeptPlans, LargeAndDeepFormulas) {
    std::string sum = "Qty";
    for (int i = 0; i < 60; ++i) sum += " + Qty";
    HEXP wide = parse(sum.c_str());
    EXPECT_EQ(value(wide), "244");
    EXPECT_EQ(value(wide), "244");

    std::string texts = "Label";
    for (int i = 0; i < 40; ++i) texts += " || StrLeft(Label, 1)";
    EXPECT_EQ(value(parse(texts.c_str())), "ab" + std::string(40, 'a'));

    // A chain of references deeper than one plan resolves.
    parse("Qty", "F0");
    for (int i = 1; i <= 24; ++i) {
        parse(("F" + std::to_string(i - 1) + "() + 1").c_str(), ("F" + std::to_string(i)).c_str());
    }
    HEXP deep = parse("F24() * 2");
    EXPECT_EQ(value(deep), "56");
    EXPECT_EQ(value(deep), "56");
}

}  // namespace
