// Evaluating leaves nothing behind: after formulas of every kind have been evaluated many
// times, the container's stores, the library heap, global memory and the engine's value
// blocks are as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluator/values.h"
#include "tree_fixture.h"

using namespace test;
using zef::kDateTime;
using zef::kNumber;
using zef::kString;

namespace {

// Builds one set of formula trees by hand and evaluates them over and over, with counters of
// memory use read before and after. Host procedures supply a number, a 200-character text, a
// failure and a by-name argument, so results of every type and failed evaluations pass through the
// same loop. One pass runs ahead of the first reading, 2000 more follow, and the two readings must
// be equal.
std::string text(200, 't');

int16_t numberValue(EC, HEXP, int16_t, void* result, const char*) {
    kit::fromInteger(static_cast<uint8_t*>(result), 12);
    return 1;
}
int16_t longString(EC, HEXP, int16_t capacity, void* result, const char*) {
    return FUNSTRVARRESULT(result, capacity, text.c_str());
}
int16_t failing(EC, HEXP, int16_t, void*, const char*) { return 0; }
// Registered below with mode 1, so args[0] is read as zero-terminated text and not as a number
// block.
int16_t byName(EC, HEXP, int16_t, void* result, const char*, void** args) {
    kit::fromInteger(static_cast<uint8_t*>(result), int32_t(std::strlen(static_cast<const char*>(args[0]))));
    return 1;
}

// The defaulted comparison goes member by member, so a difference in a single count fails the
// test. The brace list in snapshot() fills the members by position and must keep their order.
struct Snapshot {
    uint32_t itemStore, textStore, libraryHeap, globals, numbers, strings, argumentSlots;
    bool operator==(const Snapshot&) const = default;
};

class NoLeftovers : public TreeFixture {
protected:
    Snapshot snapshot() {
        return {w16::LocalUsedBytes(itemStore()), w16::LocalUsedBytes(container().textStore),
                w16::LocalUsedBytes(zef::library().heap), w16::GlobalBlockCount(), zef::values::liveNumbers(),
                zef::values::liveStrings(), zef::values::argumentSlotsInUse()};
    }
};

TEST_F(NoLeftovers, ManyEvaluationsOfEveryKind) {
    ASSERT_EQ(FUNDEFINEFUNCTIONS(ec), 1);
    addDataItem("Qty", kNumber, numberValue);
    addDataItem("Name", kString, longString);
    addDataItem("Broken", kNumber, failing);
    addFunction("Count", kNumber, byName, {1});
    // Builds new nodes at each call, so no two formulas share a subtree. Qty gives the hour,
    // making January 31, 2000 at 12 o'clock with a null minute.
    auto date = [&] {
        return call("DateConstruct", kDateTime, {number("2000"), number("1"), number("31"), item("Qty", kNumber),
                                                 nullNumber(), number("0")});
    };
    expression(op('*', kNumber, item("Qty", kNumber), number("2.5")), "Inner");
    // Order matters: the check at the end picks the StrRepeat formula as formulas[3].
    std::vector<HEXP> formulas = {
        expression(op('/', kNumber, op('+', kNumber, nullNumber(), item("Qty", kNumber)), number("0"))),
        expression(op('-', kNumber, item("Broken", kNumber), number("1"))),
        expression(op(zef::kNodeConcat, kString, call("StrLeft", kString, {item("Name", kString), number("120")}),
                      string("it''s", 1))),
        expression(call("StrRepeat", kString, {item("Name", kString), number("20")})),
        expression(call("StrPad", kString, {item("Broken", kString), number("60")})),
        expression(op('+', kDateTime, date(), number("1"), zef::kUnitMonth)),
        expression(op('-', kNumber, date(), date())),
        expression(call("DateYear", kNumber, {op('+', kDateTime, date(), number("30"))})),
        expression(op('+', kNumber, node(zef::kNodeFormulaRef, kNumber, this->text("Inner")), number("1"))),
        expression(call("Count", kNumber, {item("Name", kString)})),
        expression(call("NumberToStr", kString, {item("Qty", kNumber), number("2")})),
        expression(date()),
        expression(node(zef::kNodeSet, kNumber)),
    };
    auto evaluateAll = [&] {
        // String results of the extended call arrive through this one handle, which the formulas
        // of a pass share.
        HGLOBAL handle = 0;
        for (HEXP h : formulas) {
            char buffer[8192];
            // Return values are ignored here because formulas that use Broken may fail, and failed
            // evaluations have to release their blocks too.
            ZEFEVALUATEEXPRESSION(ec, h, sizeof buffer, buffer);
            ZEFEVALUATEEXPRESSION(ec, h, 0, buffer);
            int16_t length = 0;
            void* result = ZEFGETEXPRESSIONDATATYPE(ec, h) == DT_STRING ? static_cast<void*>(&handle) : buffer;
            ZEFEVALUATEEXPRESSIONEXT(ec, h, &length, result);
        }
        // Must happen before the next snapshot, or the block would count as a leftover in globals.
        if (handle != 0) GlobalFree(handle);
    };
    // Whatever the first evaluation of a formula creates and keeps, such as its plan, is thereby
    // part of the first reading.
    evaluateAll();
    Snapshot before = snapshot();
    for (int i = 0; i < 2000; ++i) evaluateAll();
    EXPECT_EQ(snapshot(), before);
    char buffer[8192];
    // Shows that the long texts were really built: 200 characters repeated 20 times give 4000.
    ASSERT_EQ(ZEFEVALUATEEXPRESSION(ec, formulas[3], sizeof buffer, buffer), 1);
    EXPECT_EQ(std::strlen(buffer), 4000u);
}

}  // namespace
