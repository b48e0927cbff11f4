// Evaluation through kept plans against the plain walk of the tree: for formulas of every
// kind the two must give the same value and call the same procedures in the same order
// with the same handles, both when the plan is made and when it is used again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/library.h"
#include "evaluator/evaluation.h"
#include "evaluator/values.h"
#include "formula_fixture.h"
#include "outside/kitlib/kitlib.h"
#include "store/expressions.h"
#include "zef21.h"

namespace {

std::vector<std::string> log;  // "name@handle" for every procedure call

void note(const char* name, HEXP hexp) { log.push_back(std::string(name) + "@" + std::to_string(hexp)); }

int16_t numberItem(EC, HEXP hexp, int16_t, void* result, const char* name) {
    note(name, hexp);
    kit::fromText(static_cast<uint8_t*>(result), "7.5");
    return 1;
}
int16_t nullItem(EC, HEXP hexp, int16_t, void*, const char* name) {
    note(name, hexp);  // writes nothing: the null Number
    return 1;
}
int16_t failingItem(EC, HEXP hexp, int16_t, void*, const char* name) {
    note(name, hexp);
    return 0;
}
int16_t textItem(EC, HEXP hexp, int16_t capacity, void* result, const char* name) {
    note(name, hexp);
    return FUNSTRVARRESULT(result, capacity, std::strcmp(name, "E") == 0 ? "" : "Acme");
}
int16_t dateItem(EC, HEXP hexp, int16_t, void* result, const char* name) {
    note(name, hexp);
    DATETIMEREC d{29, 2, 2000, 10, 30, 0, 0};
    auto* block = static_cast<uint8_t*>(result);
    block[0] = DECDATEENCODE(block + 1, &d);
    return 1;
}
// Names(x): the length of the text that its by-name parameter receives.
int16_t names(EC, HEXP hexp, int16_t, void* result, const char* name, void** args) {
    note(name, hexp);
    const char* text = args == nullptr ? nullptr : static_cast<const char*>(args[0]);
    kit::fromInteger(static_cast<uint8_t*>(result), text == nullptr ? -1 : int32_t(std::strlen(text)));
    return 1;
}

struct Outcome {
    bool ok = false;
    std::string value;  // a String's text, or the 13 bytes of a Number or DateTime
    std::vector<std::string> calls;
    bool operator==(const Outcome&) const = default;
};

class PlanMatchesWalk : public test::FormulaFixture {
protected:
    PlanMatchesWalk() : FormulaFixture(ZEF_FLAG_RANGES | ZEF_FLAG_DATEMINUSSTR) {}
    void SetUp() override {
        FormulaFixture::SetUp();
        addItem("N", DT_NUMBER, numberItem);
        addItem("Z", DT_NUMBER, nullItem);
        addItem("X", DT_NUMBER, failingItem);
        addItem("S", DT_STRING, textItem);
        addItem("E", DT_STRING, textItem);
        addItem("D", DT_DATETIME, dateItem);
        test::addFunction(ec, "Names", DT_NUMBER, names, {1});
        ASSERT_NE(parse("N * 2", "Inner"), 0);
        ASSERT_NE(parse("S || '!'", "Shout"), 0);
        ASSERT_NE(parse("Inner() + Z", "Outer"), 0);
    }
    Outcome planned(HEXP h) {
        log.clear();
        char buffer[512] = {};
        Outcome o;
        o.ok = ZEFEVALUATEEXPRESSION(ec, h, sizeof buffer, buffer) != 0;
        if (o.ok) o.value = text(h, buffer);
        o.calls = log;
        return o;
    }
    Outcome walked(HEXP h) {
        log.clear();
        zef::ExpressionRecord* e = zef::expressionRecord(ec, h);
        zef::EvaluationContext ctx = zef::evaluationContext(ec, *zef::containerOf(ec), h, *e);
        zef::Value v = zef::evaluateNode(ctx, e->root);
        Outcome o;
        bool isString = ZEFGETEXPRESSIONDATATYPE(ec, h) == DT_STRING;
        o.ok = isString ? v.isString() : v.isFixed();
        if (o.ok) o.value = text(h, v.text());
        o.calls = log;
        return o;
    }
    std::string text(HEXP h, const char* block) {
        if (ZEFGETEXPRESSIONDATATYPE(ec, h) == DT_STRING) return block;
        return std::string(block, zef::values::kNumberSize);
    }
};

TEST_F(PlanMatchesWalk, FormulasOfEveryKind) {
    const char* formulas[] = {
        // Numbers: nulls count as zero, a failing item fails its operator after both sides ran
        "N * 2 + 1", "Z + N", "Z / Z", "N / 0", "X + N", "N - X * 2", "(N + 1) * (N - 1) / 3", "1 - N / 100",
        "2 * 3 + 4",
        // Strings
        "S || '-' || S", "E || S || E", "'it''s ' || S", "StrLeft(S, 2) || NumberToStr(N, 1)", "StrLength(S) + N",
        "StrRepeat(S, 3) || StrRepeat(E, 2)", "StrIFF(1, S, 'b', 'c') || 'x'",
        // Dates
        "D + 1", "D - 30", "D + 2 MONTHS", "D - 1 YEARS", "D + 90 MINUTES", "D - D", "DateYear(D + 365)", "D + Z",
        "D + X", "DateToStr(D) || S", "D - '1/1/2000'",
        // calls, by-name parameters, named formulas
        "NumberIFF(N, 1, 2, 3) * 2", "Names(S) + Names(N)",
        "Inner() + 1", "Shout() || Shout()", "Outer() * Inner()", "NumberAbsolute(X)",
        "NumberRound(N / 3, 2) + NumberTruncate(N, 0)", "Power(N, 2) - NumberMod(N, 2)",
    };
    for (const char* f : formulas) {
        HEXP h = parse(f);
        if (h == 0) continue;
        Outcome walk = walked(h);
        EXPECT_EQ(planned(h), walk) << f;  // the plan made
        EXPECT_EQ(planned(h), walk) << f;  // the plan kept
    }
    EXPECT_EQ(zef::values::liveNumbers(), 0u);
    EXPECT_EQ(zef::values::liveStrings(), 0u);
    EXPECT_EQ(zef::values::argumentSlotsInUse(), 0u);
}

}  // namespace
