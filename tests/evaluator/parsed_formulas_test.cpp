// Formulas written as users write them, parsed and evaluated: operators, literals, date
// arithmetic with unit words, built-ins and named formulas.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formula_fixture.h"
#include "outside/kitlib/kitlib.h"
#include "zef21.h"

namespace {

int16_t qty(EC, HEXP, int16_t, void* result, const char*) {
    kit::fromInteger(static_cast<uint8_t*>(result), 4);
    return 1;
}
int16_t customer(EC, HEXP, int16_t capacity, void* result, const char*) {
    return FUNSTRVARRESULT(result, capacity, "Acme");
}

class ParsedFormulas : public test::FormulaFixture {
protected:
    void SetUp() override {
        FormulaFixture::SetUp();
        addItem("Qty", DT_NUMBER, qty);
        addItem("Customer", DT_STRING, customer);
    }
    std::string valueOf(const char* text) {
        HEXP h = parse(text);
        return h == 0 ? "PARSE" : value(h);
    }
};

TEST_F(ParsedFormulas, ValuesOfFormulas) {
    const struct {
        const char* formula;
        const char* expected;
    } cases[] = {
        {"1 + 2 * 3", "7"},
        {"7 / 0", "0"},
        {"(Qty - 1) * 2.5", "7.5"},
        {"Qty * (1 - 10 / 100)", "3.6"},
        {"StrLeft('abcdef', 3) || '-' || StrUpper('x')", "abc-X"},
        {"'it''s'", "it's"},
        {"StrLength(Customer)", "4"},
        {"StrCase(1, 'a,b,c')", "b"},
        {"DateYear(12/31/1995 + 1)", "1996"},
        {"DateDay(1/31/2000 + 1 MONTH)", "29"},
        {"DateDay(1/31/1900 + 1 MONTH)", "28"},
        {"DateMonth(1/15/2001 - 13 MONTHS)", "12"},
        {"DateHour(DateConstruct(2001, 1, 1, 23, 30, 0) + 1 HOUR)", "0"},
        {"DateDay(DateConstruct(2001, 1, 1, 23, 30, 0) + 1 HOUR)", "2"},
        {"12/31/1995 - 12/1/1995", "30"},
        {"NumberMod(-7, 3)", "-1"},
        {"Power(2, 10)", "1024"},
    };
    for (const auto& c : cases) EXPECT_EQ(valueOf(c.formula), c.expected) << c.formula;
}

TEST_F(ParsedFormulas, NamedFormulaInPlace) {
    parse("Qty * 2", "Double");
    EXPECT_EQ(valueOf("Double() + 1"), "9");
}

// Date literals convert at evaluation, by the country settings of that moment: one that
// no longer converts fails the formula, or leaves a function's argument slot empty.
TEST_F(ParsedFormulas, DateLiteralThatNoLongerConverts) {
    W16COUNTRY saved;
    W16GETCOUNTRY(&saved);
    W16COUNTRY dayFirst = saved;
    dayFirst.iDate = 1;
    W16SETCOUNTRY(&dayFirst);
    HEXP month = parse("DateMonth(31/12/1995)");
    HEXP shifted = parse("31/12/1995 + 1");
    char buffer[16];
    EXPECT_EQ(ZEFEVALUATEEXPRESSION(ec, month, sizeof buffer, buffer), 1);
    EXPECT_EQ(kit::toInteger(reinterpret_cast<uint8_t*>(buffer)), 12);
    EXPECT_EQ(ZEFEVALUATEEXPRESSION(ec, shifted, sizeof buffer, buffer), 1);
    W16COUNTRY monthFirst = saved;
    monthFirst.iDate = 0;
    W16SETCOUNTRY(&monthFirst);
    EXPECT_EQ(ZEFEVALUATEEXPRESSION(ec, shifted, sizeof buffer, buffer), 0);
    ASSERT_EQ(ZEFEVALUATEEXPRESSION(ec, month, sizeof buffer, buffer), 1);
    EXPECT_EQ(buffer[0], 0);  // the null Number
    W16SETCOUNTRY(&saved);
}

int16_t five(EC, HEXP, int16_t, void* result, const char*) {
    kit::fromInteger(static_cast<uint8_t*>(result), 5);
    return 1;
}

// The lists of items move as they grow and shrink, and containers come and go with their
// stores: every evaluation finds the items where they are now.
TEST_F(ParsedFormulas, ItemsChangedBetweenEvaluations) {
    HEXP product = parse("Qty * 2");
    HEXP left = parse("StrLeft(Customer, 2)");
    auto evaluate = [](EC c, HEXP h) {
        char buffer[64] = {};
        if (ZEFEVALUATEEXPRESSION(c, h, sizeof buffer, buffer) == 0) return std::string("FALSE");
        if (buffer[0] == 12) {
            char number[64];
            kit::toText(reinterpret_cast<uint8_t*>(buffer), number, sizeof number);
            return std::string(number);
        }
        return std::string(buffer);
    };
    ASSERT_EQ(evaluate(ec, product), "8");
    ASSERT_EQ(evaluate(ec, left), "Ac");
    char name[16];
    for (int i = 0; i < 200; ++i) {
        std::snprintf(name, sizeof name, "Filler%d", i);
        addItem(name, DT_NUMBER, five);
        if (i % 50 == 0) {
            EXPECT_EQ(evaluate(ec, product), "8");
            EXPECT_EQ(evaluate(ec, left), "Ac");
        }
    }
    for (int i = 0; i < 200; i += 2) {
        std::snprintf(name, sizeof name, "Filler%d", i);
        ASSERT_EQ(ZEFDELETEEXPITEM(ec, ZEF_KIND_DATAITEM, name, nullptr), 1);
    }
    EXPECT_EQ(evaluate(ec, product), "8");
    EXPECT_EQ(evaluate(ec, left), "Ac");
    HEXP fillers = parse("Filler1 + Filler199");
    EXPECT_EQ(evaluate(ec, fillers), "10");
    // Renamed in place, the earlier item now comes first under the name.
    ZEFRENAMEEXPRESSIONITEM(ec, 1, "Qty", "Filler1");
    EXPECT_EQ(evaluate(ec, fillers), "9");

    // A second container whose Qty gives 5, evaluated in turn with the first, then
    // destroyed and made again.
    for (int round = 0; round < 3; ++round) {
        EC other = ZEFCREATEEC(0, nullptr, nullptr, 0);
        ASSERT_EQ(FUNDEFINEFUNCTIONS(other), 1);
        ExpressionItem item{};
        item.kind = ZEF_KIND_DATAITEM;
        item.dataType = DT_NUMBER;
        item.entry = reinterpret_cast<ZEFPROC>(five);
        std::strncpy(item.displayName, "Qty", 64);
        ASSERT_EQ(ZEFADDEXPRESSIONITEM(other, &item), 1);
        ZEFERROR error{};
        int16_t type = 0;
        HEXP otherProduct = ZEFPARSEFORMULA(other, 0, "Qty * 2", "", &error, &type);
        ASSERT_NE(otherProduct, 0);
        EXPECT_EQ(evaluate(other, otherProduct), "10");
        EXPECT_EQ(evaluate(ec, product), "8");
        EXPECT_EQ(evaluate(other, otherProduct), "10");
        ZEFDESTROYEC(other);
        EXPECT_EQ(evaluate(ec, product), "8");
    }
}

}  // namespace
