// The evaluator on trees of every node kind: Number arithmetic and operator procedures,
// concatenation, literals, data items, function calls with their argument arrays, named
// formulas, and the buffer rules of both exports.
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

// What the test procedures saw.
struct Call {
    // Name the procedure was called with, or "*" for the operator procedure.
    std::string name;
    HEXP hexp;
    // Result capacity handed to the procedure; multiplyByHost stores the DataType it received here
    // instead.
    int16_t capacity;
    std::vector<std::string> slots;  // "<empty>" for an empty slot
    // True when the procedure got a null argument array, which differs from an array whose slots
    // are empty.
    bool nullArray;
};
// File-level because the procedures are plain functions with no access to the fixture.
// Evaluator::SetUp empties it; tests that evaluate twice clear it themselves before counting
// again.
std::vector<Call> calls;
std::string longText;

// Keeps two cases apart: a null pointer is an empty slot, while a Number whose first byte is 0 is
// a null value. `isString` must match what the slot holds, because nothing in the slot tells a
// String from a Number.
std::string slotText(void* slot, bool isString) {
    if (slot == nullptr) return "<empty>";
    if (isString) return static_cast<const char*>(slot);
    auto* n = static_cast<const uint8_t*>(slot);
    if (n[0] == 0) return "null";
    char t[64];
    kit::toText(n, t, sizeof t);
    return t;
}

int16_t numberItem(EC, HEXP hexp, int16_t capacity, void* result, const char* name) {
    calls.push_back({name, hexp, capacity, {}, false});
    // Qty is 4 and every other name 25, so Price * Qty gives 100 and Qty + Price gives 29.
    kit::fromInteger(static_cast<uint8_t*>(result), std::string(name) == "Qty" ? 4 : 25);
    return 1;
}
// Records the call before failing, so a test can tell an item that was asked and failed from one
// that was not asked at all.
int16_t failingItem(EC, HEXP hexp, int16_t capacity, void*, const char* name) {
    calls.push_back({name, hexp, capacity, {}, false});
    return 0;
}
// Does not record its call, so String items do not show up in `calls`.
int16_t stringItem(EC, HEXP, int16_t capacity, void* result, const char* name) {
    return FUNSTRVARRESULT(result, capacity, std::string(name) == "Long" ? longText.c_str() : "Acme");
}

// Records its call and its Slots slots, read as Strings or as Numbers.
template <bool StringSlots, int Slots>
int16_t recordingFunction(EC, HEXP hexp, int16_t capacity, void* result, const char* name, void** args) {
    // Checks for a null array before touching a slot. Slots should equal the number of modes given
    // to addFunction, as the loop reads exactly that many entries.
    Call call{name, hexp, capacity, {}, args == nullptr};
    for (int i = 0; args != nullptr && i < Slots; ++i) call.slots.push_back(slotText(args[i], StringSlots));
    calls.push_back(call);
    kit::fromInteger(static_cast<uint8_t*>(result), 1);
    return 1;
}
int16_t constantFunction(EC, HEXP, int16_t, void* result, const char*, void** args) {
    // 42 comes back only when no array was passed; an array, even an empty one, would give 0.
    kit::fromInteger(static_cast<uint8_t*>(result), args == nullptr ? 42 : 0);
    return 1;
}
int16_t rewritingFunction(EC, HEXP, int16_t, void* result, const char*, void** args) {
    // Static, so the block still exists when the engine cleans up after the call.
    static uint8_t foreign[13];
    args[0] = foreign;  // the engine must not release this block
    kit::fromInteger(static_cast<uint8_t*>(result), 7);
    return 1;
}

// Writes nothing and returns 0, to show what the engine makes of an untouched result.
int16_t leavesResultUnwritten(EC, HEXP, int16_t, int16_t, void*, int16_t, void*, int16_t, void*) { return 0; }
int16_t multiplyByHost(EC, HEXP hexp, int16_t type, int16_t leftLen, void* left, int16_t rightLen, void* right,
                       int16_t resultLen, void* result) {
    // The three lengths are stored as one sum: 13 bytes each for left, right and result give "39".
    calls.push_back({"*", hexp, type, {slotText(left, false), slotText(right, false),
                                      std::to_string(leftLen + rightLen + resultLen)}, false});
    kit::fromInteger(static_cast<uint8_t*>(result), 99);
    // Returns 0, yet the test below expects 99: the return value of an operator procedure does not
    // decide whether the evaluation succeeds.
    return 0;
}
ZEFPROC resolve(const char* name) {
    if (std::string(name) == "Multiply") return reinterpret_cast<ZEFPROC>(multiplyByHost);
    if (std::string(name) == "Unwritten") return reinterpret_cast<ZEFPROC>(leavesResultUnwritten);
    // Any other name stays unresolved.
    return nullptr;
}

class Evaluator : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        calls.clear();
        addDataItem("Qty", kNumber, numberItem);
        addDataItem("Price", kNumber, numberItem);
        addDataItem("Broken", kNumber, failingItem);
        addDataItem("Customer", kString, stringItem);
        addDataItem("Long", kString, stringItem);
        // An item that exists but has no procedure: it fails when evaluated, but can still be
        // passed by name.
        addDataItem("NoProc", kNumber, nullptr);
    }
};

struct ArithmeticCase {
    uint16_t kind;
    const char* left;  // nullptr: the null Number
    const char* right;
    const char* expected;
};

constexpr const char* kHuge = "1000000000000000000000000000000000000000000000000000000000000";  // 10^60

// Evaluator is already a gtest Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class Arithmetic : public Evaluator, public ::testing::WithParamInterface<ArithmeticCase> {};

// A null operand counts as zero, so null minus null is 0 and not null. Dividing by zero, or by
// null, gives 0 rather than a failure.
TEST_P(Arithmetic, DecimalOperationsWithNullsAsZero) {
    const ArithmeticCase& c = GetParam();
    uint16_t left = c.left ? number(c.left) : nullNumber();
    uint16_t right = c.right ? number(c.right) : nullNumber();
    EXPECT_EQ(evaluate(expression(op(c.kind, kNumber, left, right))), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Arithmetic,
                         ::testing::Values(ArithmeticCase{'+', "2", "3.5", "5.5"}, ArithmeticCase{'-', "2", "3.5", "-1.5"},
                                           ArithmeticCase{'*', "2", "3.5", "7"}, ArithmeticCase{'/', "7", "2", "3.5"},
                                           ArithmeticCase{'/', "7", "0", "0"}, ArithmeticCase{'/', "0", "7", "0"},
                                           ArithmeticCase{'/', nullptr, "7", "0"}, ArithmeticCase{'/', "7", nullptr, "0"},
                                           ArithmeticCase{'+', nullptr, "5", "5"}, ArithmeticCase{'-', nullptr, nullptr, "0"},
                                           ArithmeticCase{'*', nullptr, "5", "0"}, ArithmeticCase{'-', "5", nullptr, "5"},
                                           ArithmeticCase{'/', nullptr, nullptr, "0"},
                                           // beyond the range of a Number: null, though neither operand is
                                           ArithmeticCase{'*', kHuge, kHuge, "null"}));

TEST_F(Evaluator, DataItemsGiveTheirValues) {
    HEXP h = expression(op('*', kNumber, item("Price", kNumber), item("Qty", kNumber)), "F");
    EXPECT_EQ(evaluate(h), "100");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "Price");  // left before right
    EXPECT_EQ(calls[1].name, "Qty");
    EXPECT_EQ(calls[0].hexp, h);
    // The capacity for a Number is its 13 bytes.
    EXPECT_EQ(calls[0].capacity, 13);
}

TEST_F(Evaluator, FailingOperandFailsTheOperatorAfterBothAreEvaluated) {
    EXPECT_EQ(evaluate(expression(op('+', kNumber, item("Broken", kNumber), item("Qty", kNumber)))), "FALSE");
    // Two calls although the left operand failed: the right one is still evaluated, with any
    // effects its procedure has.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].name, "Qty");
    EXPECT_EQ(evaluate(expression(item("Missing", kNumber))), "FALSE");
    EXPECT_EQ(evaluate(expression(item("NoProc", kNumber))), "FALSE");
}

TEST_F(Evaluator, OperatorProcedureGetsTheOperandsAsEvaluated) {
    // The resolve callback is given when a container is created, so this test makes its own. After
    // the swap the fixture's helpers act on the new container and `host` holds the fixture's one,
    // until the second swap puts it back for TearDown.
    EC host = ZEFCREATEEC(0, resolve, nullptr, 0);
    std::swap(ec, host);
    addDataItem("Qty", kNumber, numberItem);
    // Slot 3 belongs to "*" and slot 0, used further down, to "+".
    ASSERT_EQ(ZEFSETOPERATORCALLBACK(ec, 3, 0, "Multiply"), 1);
    HEXP h = expression(op('*', kNumber, nullNumber(), item("Qty", kNumber)));
    EXPECT_EQ(evaluate(h), "99");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].name, "*");
    EXPECT_EQ(calls[1].hexp, h);
    EXPECT_EQ(calls[1].capacity, 0);  // the Number DataType
    // The left operand arrives as a null Number; turning null into zero is left to the built-in
    // arithmetic.
    EXPECT_EQ(calls[1].slots, (std::vector<std::string>{"null", "4", "39"}));
    // "+" has no procedure: the decimal arithmetic does it.
    EXPECT_EQ(evaluate(expression(op('+', kNumber, number("1"), number("2")))), "3");
    ASSERT_EQ(ZEFSETOPERATORCALLBACK(ec, 0, 0, "Unwritten"), 1);
    // The result is null, neither 3 nor a failure: once a procedure is set, the decimal addition
    // no longer runs, and an unwritten result reads as null.
    EXPECT_EQ(evaluate(expression(op('+', kNumber, number("1"), number("2")))), "null");
    std::swap(ec, host);
    ZEFDESTROYEC(host);
}

// Without the second argument the text is taken as it stands. With 1, a doubled quote and a
// backslash before a quote each become one quote, so four quotes give two. A backslash before
// another character stays.
TEST_F(Evaluator, StringLiteralsUndoEscapedQuotes) {
    EXPECT_EQ(evaluate(expression(string("plain 'as is'"))), "plain 'as is'");
    EXPECT_EQ(evaluate(expression(string("it''s", 1))), "it's");
    EXPECT_EQ(evaluate(expression(string("it\\'s", 1))), "it's");
    EXPECT_EQ(evaluate(expression(string("''''", 1))), "''");
    EXPECT_EQ(evaluate(expression(string("a\\b", 1))), "a\\b");
}

TEST_F(Evaluator, Concatenation) {
    uint16_t joined = op('|', kString, item("Customer", kString), string("-x"));
    zef::nodeAt(joined)->kind = zef::kNodeConcat;
    EXPECT_EQ(evaluate(expression(joined)), "Acme-x");
    // The failing right side fails the whole concatenation; the "a" on the left is not returned
    // alone.
    uint16_t failing = op(zef::kNodeConcat, kString, string("a"), item("Broken", kString));
    EXPECT_EQ(evaluate(expression(failing)), "FALSE");
    // "||" on Numbers (a container option of the type checks) has no rule here.
    EXPECT_EQ(evaluate(expression(op(zef::kNodeConcat, kString, number("1"), number("2")))), "FALSE");
}

TEST_F(Evaluator, LongStringFromAValueProcedure) {
    longText = std::string(3000, 'q');
    EXPECT_EQ(evaluate(expression(item("Long", kString))), longText);
}

TEST_F(Evaluator, RootsWithoutAValue) {
    EXPECT_EQ(evaluate(expression(node(zef::kNodeSet, kNumber))), "FALSE");
    EXPECT_EQ(evaluate(expression(node(zef::kNodeRange, kNumber))), "FALSE");
    EXPECT_EQ(evaluate(expression(node(zef::kNodePercent, kNumber))), "FALSE");
    EXPECT_EQ(evaluate(expression(item("Qty", DT_ANY))), "FALSE");
    EXPECT_EQ(evaluate(expression(item("Qty", DT_KEYWORD))), "FALSE");
    // An operator whose type has no rule is not evaluated beneath.
    EXPECT_EQ(evaluate(expression(op('*', kString, item("Qty", kNumber), item("Qty", kNumber)))), "FALSE");
    // Qty would have recorded a call, so an empty list shows that these roots were turned down
    // before any operand or item was asked.
    EXPECT_TRUE(calls.empty());
    char buffer[16];
    // A zero expression and, on the next line, a zero container both give 0.
    EXPECT_EQ(ZEFEVALUATEEXPRESSION(ec, 0, sizeof buffer, buffer), 0);
    EXPECT_EQ(ZEFEVALUATEEXPRESSION(0, 4, sizeof buffer, buffer), 0);
}

TEST_F(Evaluator, FunctionArgumentsBySlot) {
    addFunction("F", kNumber, recordingFunction<false, 2>, {0, 0});
    // Three arguments for two parameters, the second of them failing. The call list becomes Qty,
    // Broken, F: a failed argument does not stop the call, unlike a failed operand of an operator.
    HEXP h = expression(call("F", kNumber, {item("Qty", kNumber), item("Broken", kNumber), item("Price", kNumber)}));
    EXPECT_EQ(evaluate(h), "1");
    // Two parameters: the third argument is neither evaluated nor passed; the failed one
    // leaves its slot empty.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].name, "F");
    EXPECT_EQ(calls[2].hexp, h);
    EXPECT_EQ(calls[2].capacity, 13);
    EXPECT_EQ(calls[2].slots[0], "4");
    EXPECT_EQ(calls[2].slots[1], "<empty>");
    calls.clear();
    EXPECT_EQ(evaluate(expression(call("F", kNumber, {number("8")}))), "1");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].slots[0], "8");
    // A parameter with no argument looks the same to the function as one whose argument failed.
    EXPECT_EQ(calls[0].slots[1], "<empty>");
}

TEST_F(Evaluator, ByNameArgumentsGetTheirText) {
    addFunction("Sum", kNumber, recordingFunction<true, 3>, {1, 1, 1});
    uint16_t sum = op('+', kNumber, number("1"), number("2"), 0);
    // By name, an operator is passed as its piece of the formula text. In "Sum(a, b, 1 + 2)"
    // offset 10, counted from 0, is the "1", and five characters give "1 + 2".
    zef::nodeAt(sum)->start = 10;
    zef::nodeAt(sum)->length = 5;
    HEXP h = expression(call("Sum", kNumber, {item("NoProc", kNumber), item("Keyword", 300), sum}), "S",
                        "Sum(a, b, 1 + 2)");
    EXPECT_EQ(evaluate(h), "1");
    // Only Sum itself was called. NoProc would fail if evaluated, and items are passed under their
    // node's name, not as the "a" and "b" of the text.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].slots, (std::vector<std::string>{"NoProc", "Keyword", "1 + 2"}));
}

TEST_F(Evaluator, KeywordByValueLeavesTheSlotEmpty) {
    addFunction("F", kNumber, recordingFunction<false, 1>, {0});
    EXPECT_EQ(evaluate(expression(call("F", kNumber, {item("Qty", 300)}))), "1");
    // Qty has a working procedure, but with data type 300 it is not asked; the one recorded call
    // is F's own.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].slots[0], "<empty>");
}

TEST_F(Evaluator, CallWithoutArgumentsPassesNoArray) {
    addFunction("Pi", kNumber, constantFunction, {});
    EXPECT_EQ(evaluate(expression(call("Pi", kNumber, {}, false))), "42");
    // An unknown function fails the evaluation, as an unknown item does.
    EXPECT_EQ(evaluate(expression(call("Missing", kNumber, {}, false))), "FALSE");
}

TEST_F(Evaluator, RewrittenSlotsAreNotReleased) {
    addFunction("R", kNumber, rewritingFunction, {0});
    // The engine makes a block for the argument, and the function then replaces the pointer to it.
    // An equal count afterwards means the engine released its own block and not whatever the slot
    // held at the end.
    uint32_t before = zef::values::liveNumbers();
    EXPECT_EQ(evaluate(expression(call("R", kNumber, {number("3")}))), "7");
    EXPECT_EQ(zef::values::liveNumbers(), before);
}

TEST_F(Evaluator, NamedFormulaGivesItsOwnHandle) {
    HEXP inner = expression(item("Qty", kNumber), "Inner");
    HEXP outer = expression(op('+', kNumber, formula("Inner", kNumber), item("Price", kNumber)), "Outer");
    EXPECT_EQ(evaluate(outer), "29");
    ASSERT_EQ(calls.size(), 2u);
    // While Inner is evaluated its items get Inner's handle; after it the outer handle applies
    // again, as the next line checks.
    EXPECT_EQ(calls[0].hexp, inner);
    EXPECT_EQ(calls[1].hexp, outer);
    EXPECT_EQ(evaluate(expression(formula("Nowhere", kNumber))), "FALSE");
}

// Size 0 reports the size needed; a smaller buffer receives exactly size bytes.
TEST_F(Evaluator, StringBufferRules) {
    HEXP h = expression(string("abcdef"));
    char buffer[16];
    std::memset(buffer, 'Z', sizeof buffer);
    ASSERT_EQ(ZEFEVALUATEEXPRESSION(ec, h, 0, buffer), 1);
    uint16_t needed;
    // The size comes back as two bytes at the start of the buffer: six characters plus the
    // terminator make 7. It is copied out because a char buffer need not be aligned for a
    // uint16_t.
    std::memcpy(&needed, buffer, 2);
    EXPECT_EQ(needed, 7);
    std::memset(buffer, 'Z', sizeof buffer);
    ASSERT_EQ(ZEFEVALUATEEXPRESSION(ec, h, 3, buffer), 1);
    // Size 3 leaves "abc" without a terminator, and the fourth byte is still the filler. A caller
    // that passes a short buffer cannot treat it as a C string.
    EXPECT_EQ(std::string(buffer, 4), "abcZ");
    std::memset(buffer, 'Z', sizeof buffer);
    ASSERT_EQ(ZEFEVALUATEEXPRESSION(ec, h, 16, buffer), 1);
    EXPECT_STREQ(buffer, "abcdef");
    // The terminator is at index 6; the rest of the buffer is left as it was.
    EXPECT_EQ(buffer[7], 'Z');
    EXPECT_EQ(ZEFEVALUATEEXPRESSION(ec, h, -1, buffer), 0);
}

TEST_F(Evaluator, ExtendedExportReusesTheCallersBlock) {
    uint32_t globals = w16::GlobalBlockCount();
    // A zero handle asks for a new block; a handle from an earlier call is used again.
    HGLOBAL handle = 0;
    int16_t length = 0;
    ASSERT_EQ(ZEFEVALUATEEXPRESSIONEXT(ec, expression(string("abc")), &length, &handle), 1);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(length, 4);
    // The block is one byte larger than the reported length, which already counts the terminator:
    // 3 + 1 = 4, and 5 allocated.
    EXPECT_EQ(GlobalSize(handle), 5u);
    EXPECT_STREQ(static_cast<char*>(GlobalLock(handle)), "abc");
    GlobalUnlock(handle);
    HGLOBAL first = handle;
    ASSERT_EQ(ZEFEVALUATEEXPRESSIONEXT(ec, expression(string("x")), &length, &handle), 1);
    EXPECT_EQ(handle, first);
    EXPECT_EQ(length, 2);
    // A shorter text keeps the block at its old size, so `length` and not GlobalSize tells how
    // long the value is.
    EXPECT_EQ(GlobalSize(handle), 5u);
    ASSERT_EQ(ZEFEVALUATEEXPRESSIONEXT(ec, expression(string("a longer text")), &length, &handle), 1);
    // Thirteen characters, the terminator and the extra byte make 15, so the block had to grow.
    EXPECT_EQ(GlobalSize(handle), 15u);
    EXPECT_STREQ(static_cast<char*>(GlobalLock(handle)), "a longer text");
    GlobalUnlock(handle);
    // One block more than at the start, even after growing: no earlier block is left behind. It
    // belongs to the caller, who frees it on the next line.
    EXPECT_EQ(w16::GlobalBlockCount(), globals + 1);
    GlobalFree(handle);
    // A Number goes into the 13-byte result; the length is not touched.
    uint8_t value[13];
    // A value no length can have, so that any write to it would show.
    length = -5;
    // The last argument depends on the expression's type: a 13-byte buffer for a Number, the
    // address of a handle for a String.
    ASSERT_EQ(ZEFEVALUATEEXPRESSIONEXT(ec, expression(number("12")), &length, value), 1);
    EXPECT_EQ(length, -5);
    EXPECT_EQ(kit::toInteger(value), 12);
    EXPECT_EQ(w16::GlobalBlockCount(), globals);
}

}  // namespace
