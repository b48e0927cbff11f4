// bad_arguments_test.cpp - the exports of the engine called with handles that name nothing
// (container handles of no live container, expression handles of no expression of the
// container), null texts and buffers, and sizes of 0 or less. Each answers as it does for
// a zero handle, leaves the live containers as they were and touches no memory it was not
// given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/growable_array.h"
#include "common/library.h"
#include "item_record.h"
#include "platform/platform.h"
#include "store/items.h"
#include "test_window.h"
#include "zef21.h"

namespace {

using namespace zef;

// Calls the engine's exports with handles, texts, buffers and sizes that name nothing or leave no
// room, and compares each answer with a fixed one. The fixture builds a live container, a second
// one and a set of stray handles, and takes a snapshot of the live container; the teardown
// compares it again, so a test has to undo whatever it adds. Tables of named calls let one loop
// drive many exports. This counter goes up in the callbacks that must not run, and tests expect it
// to stay 0.
int callbackCalls = 0;

int16_t valueProc(EC, HEXP, int16_t, void*, const char*) { return 0; }
int16_t aggregateProc(EC, HEXP, int16_t, void*, const char*, void**) { return 0; }
// Hands out the same procedure for whatever name is asked. Function pointers travel as ZEFPROC and
// have to be cast back to their real type before a call.
ZEFPROC resolve(const char*) { return reinterpret_cast<ZEFPROC>(valueProc); }
int16_t enumItem(EC, const char*, int32_t) { return ++callbackCalls; }
int16_t enumExpression(EC, HEXP, int16_t) { return ++callbackCalls; }
int16_t deleteItem(EC, HEXP, const void*) { return int16_t(++callbackCalls); }
// This callback and the next do not count their calls: the table only passes them to the setters
// and compares the pointer that comes back.
int16_t deletePermission(EC, HEXP, HWND) { return 1; }
int16_t listValues(EC, const char*, HWND, int16_t, int16_t*) { return 1; }
LRESULT comboProc(HWND, uint16_t, WPARAM, LPARAM) { return ++callbackCalls; }

// Returns 0 when the text is refused. The check is an EXPECT because the ASSERT macros return
// without a value and cannot stand in a function with a result; the test goes on and the message
// carries the error code.
HEXP parse(EC ec, const char* name, const char* text) {
    ZEFERROR error{};
    int16_t type = 0;
    HEXP h = ZEFPARSESTRING(ec, text, name, &error, &type);
    EXPECT_NE(h, 0) << text << ": code " << error.code;
    return h;
}

// One export, called with a container handle and an expression handle. `ecAnswer` is its
// answer for a zero container, `hexpAnswer` its answer in a live container for a zero
// expression handle (only for exports that take one).
struct Case {
    const char* name;
    std::function<long long(EC, HEXP)> call;
    // The answers are held as long long, so that results of different widths and signs compare
    // alike: a 16-bit -1 is still -1 here, and a 32-bit unsigned size keeps its value.
    long long ecAnswer;
    // Left false for exports that ignore the expression handle; the stray-handle test skips those,
    // because with a live container they would do their real work.
    bool takesHexp = false;
    long long hexpAnswer = 0;
};

class BadArguments : public ::testing::Test {
protected:
    // The order matters: the handles are collected once everything they refer to exists, the
    // snapshot is taken after the last change to the container, and the call counter is cleared at
    // the very end.
    void SetUp() override {
        ec = ZEFCREATEEC(0, resolve, nullptr, ZEF_FLAG_RANGES);
        ASSERT_NE(ec, 0);
        ASSERT_EQ(test_support::addDataItem(ec, "Qty", DT_NUMBER, nullptr, "QTYPROC", 3), 1);
        ZEFPROC aggregate = reinterpret_cast<ZEFPROC>(aggregateProc);
        ASSERT_EQ(test_support::addFunction(ec, "AGG", DT_NUMBER, aggregate, {{1, DT_NUMBER}}), 1);
        ASSERT_EQ(FUNDEFINEFUNCTIONS(ec), 1);
        number = parse(ec, "Num", "1+2");
        text = parse(ec, "Text", "'ab'");
        parse(ec, "A", "Qty*2");
        // Uses another formula, an aggregate, a data item and a built-in function at once. For
        // this formula the dependency queries have something to find, so an answer of 0 comes from
        // the bad argument and not from an empty formula.
        parse(ec, "B", "A()+AGG(Qty)+StrLength('x')");
        parse(ec, "Input", "Qty");
        // Parsed and destroyed at once, to get a handle that was valid in this very container and
        // is no longer.
        HEXP gone = parse(ec, "Gone", "7");
        ASSERT_EQ(ZEFDESTROYEXP(ec, gone), 1);

        other = ZEFCREATEEC(0, nullptr, nullptr, 0);
        // A handle that is valid in another live container. It has to count as a stray one in ec,
        // unless its number happens to name an expression there too, which strayHexps() sorts out.
        otherHexp = parse(other, "Elsewhere", "5");
        // Creates and destroys a container, so that its handle and the handle of its formula both
        // come from real use and not from a made-up number.
        EC dead = ZEFCREATEEC(0, nullptr, nullptr, 0);
        HEXP deadHexp = parse(dead, "Dead", "9");
        ZEFDESTROYEC(dead);

        combo = test_support::CreateTestWindow(comboProc);
        ExpressionContainer& c = *containerOf(ec);
        // Made-up numbers beside the handle of a destroyed container. The last entry names a block
        // that does exist, so looking only for a live block at the handle would not be enough to
        // refuse it.
        badEcs = {dead, 1, 2, 3, 5, 0x0102, 0x1235, 0x7FFF, 0x8000, 0xFFFC, 0xFFFF,
                  // a live block of the library heap that is not a container: a tree node
                  static_cast<ExpressionRecord*>(w16::LocalAddress(c.itemStore, number))->root};
        // The same idea for expressions: handles once valid here, handles of other containers,
        // plain numbers and live blocks of the item store such as its lists and an item record.
        badHexps = {gone, deadHexp, otherHexp, 1, 2, 3, 0x0FFF, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF,
                    // live blocks of the item store that are no expression records
                    c.expressionList, c.dataItemList, c.functionList,
                    findItem(c.itemStore, c.dataItemList, "Qty")};
        // The low byte of 4711 is 103. The table's call sets 99, so a call that wrongly reached
        // this container would change the last byte of the snapshot.
        ZEFSETUSERLONG(ec, 4711);
        before = snapshot();
        callbackCalls = 0;
    }
    void TearDown() override {
        // Compared before anything is destroyed. It covers every test of this fixture, so one that
        // adds a formula or changes a setting must restore the container before it ends.
        EXPECT_EQ(snapshot(), before) << "a bad argument changed the live container";
        DestroyWindow(combo);
        ZEFDESTROYEC(other);
        ZEFDESTROYEC(ec);
    }

    // What the container holds, as its block.
    std::vector<uint8_t> snapshot() {
        // Asks for the size first, then shrinks the vector to the number of bytes the export
        // reports as written, so no unused tail takes part in the comparison.
        std::vector<uint8_t> block(ZEFGETECBLOCKSIZE(ec, 1));
        block.resize(ZEFGETECBLOCK(ec, uint32_t(block.size()), block.data()));
        block.push_back(uint8_t(ZEFGETUSERLONG(ec)));
        return block;
    }
    // Handles that name no live container at the time of the call.
    std::vector<EC> deadEcs() const {
        std::vector<EC> out;
        for (EC e : badEcs) {
            // Filtered at the time of the call because a number can be given to a container again
            // later; a handle that names a live one by now would make the expected answers wrong.
            if (containerOf(e) == nullptr) out.push_back(e);
        }
        return out;
    }
    // Handles that name no expression of the live container at the time of the call.
    std::vector<HEXP> strayHexps() const {
        std::vector<HEXP> out;
        for (HEXP h : badHexps) {
            // An ordinal below 0 means that the container's list does not hold the handle. As with
            // the containers, a number may be in use again by the time of the call.
            if (ZEFGETEXPRESSIONORDINAL(ec, h) < 0) out.push_back(h);
        }
        return out;
    }

    EC ec = 0, other = 0;
    HEXP number = 0, text = 0, otherHexp = 0;
    HWND combo = 0;
    std::vector<EC> badEcs;
    std::vector<HEXP> badHexps;
    std::vector<uint8_t> before;  // the container's block, then its user value's low byte
    // Shared by the table's calls, which fill it anew where they check whether it was written.
    char buffer[64] = {};
    ZEFERROR error{};
    int16_t type = 0;
    int16_t length = 0;

    std::vector<Case> cases() {
        // Static, because the call that adds it is a lambda without captures and runs after this
        // method has returned.
        static test_support::ItemBuffer newItem(ZEF_KIND_DATAITEM, "Fresh", DT_NUMBER);
        // Zero is not the answer everywhere: destroying no container answers 1, the help path call
        // returns the number it was given, and the callback setters return the callback passed in.
        // Several entries capture this, so the list must not outlive the test object.
        return {
            // containers and their settings
            {"ZEFDESTROYEC", [](EC e, HEXP) { return ZEFDESTROYEC(e); }, 1},
            {"ZEFSETOPERATORCALLBACK", [](EC e, HEXP) { return ZEFSETOPERATORCALLBACK(e, 0, 0, "PLUS"); }, 0},
            {"ZEFSETHELPPATH", [](EC e, HEXP) { return ZEFSETHELPPATH(e, "/help", 0x55); }, 0x55},
            {"ZEFSETDELPERMISSIONCALLBACK",
             [](EC e, HEXP) { return ZEFSETDELPERMISSIONCALLBACK(e, deletePermission) == deletePermission; }, 1},
            {"ZEFSETLISTVALUESCALLBACK",
             [](EC e, HEXP) { return ZEFSETLISTVALUESCALLBACK(e, listValues) == listValues; }, 1},
            {"ZEFSETUSERLONG", [](EC e, HEXP) { return ZEFSETUSERLONG(e, 99); }, 0},
            {"ZEFGETUSERLONG", [](EC e, HEXP) { return ZEFGETUSERLONG(e); }, 0},
            // items
            {"ZEFADDEXPRESSIONITEM", [](EC e, HEXP) { return ZEFADDEXPRESSIONITEM(e, newItem.get()); }, 0},
            {"ZEFENUMEXPITEMS", [](EC e, HEXP) { return ZEFENUMEXPITEMS(e, 1, enumItem, 0); }, 0},
            {"ZEFLOADCOMBOBOX", [this](EC e, HEXP) { return ZEFLOADCOMBOBOX(e, 1, combo); }, 0},
            {"ZEFDELEXPITEMNOCHECK", [](EC e, HEXP) { return ZEFDELEXPITEMNOCHECK(e, 1, "Qty"); }, 0},
            {"ZEFDELETEEXPITEM", [](EC e, HEXP) { return ZEFDELETEEXPITEM(e, 1, "Qty", deleteItem); }, 1},
            {"ZEFDELETEALLECVARS", [](EC e, HEXP) { return ZEFDELETEALLECVARS(e); }, 0},
            {"ZEFRENAMEEXPRESSIONITEM", [](EC e, HEXP) { return ZEFRENAMEEXPRESSIONITEM(e, 1, "Qty", "Quantity"); }, 0},
            // expressions
            {"ZEFGETEXPRESSIONCOUNT", [](EC e, HEXP) { return ZEFGETEXPRESSIONCOUNT(e); }, 0},
            {"ZEFGETEXPRESSIONORDINAL", [](EC e, HEXP h) { return ZEFGETEXPRESSIONORDINAL(e, h); }, -1, true, -1},
            {"ZEFHEXPFROMORDINAL", [](EC e, HEXP) { return ZEFHEXPFROMORDINAL(e, 0); }, 0},
            {"ZEFHEXPFROMNAME", [](EC e, HEXP) { return ZEFHEXPFROMNAME(e, "Num"); }, 0},
            {"ZEFGETEXPRESSIONNAMELENGTH", [](EC e, HEXP h) { return ZEFGETEXPRESSIONNAMELENGTH(e, h); }, 0, true, 0},
            {"ZEFGETEXPRESSIONNAME",
             [this](EC e, HEXP h) {
                 // Filled with 'x' to show whether the call wrote anything. If the first byte
                 // changed, the lambda returns 1000, which matches neither expected answer, so one
                 // comparison covers both the result and the buffer.
                 std::memset(buffer, 'x', sizeof buffer);
                 int16_t r = ZEFGETEXPRESSIONNAME(e, h, sizeof buffer, buffer);
                 return buffer[0] == 'x' ? r : 1000;  // the buffer stays untouched
             },
             -1, true, -1},
            {"ZEFGETEXPRESSIONDATATYPE", [](EC e, HEXP h) { return ZEFGETEXPRESSIONDATATYPE(e, h); }, -1, true, -1},
            {"ZEFISEXPRANGE set", [](EC e, HEXP h) { return ZEFISEXPRANGE(e, h, 1); }, 0, true, 0},
            {"ZEFISEXPRANGE range", [](EC e, HEXP h) { return ZEFISEXPRANGE(e, h, 2); }, 0, true, 0},
            {"ZEFISEXPRESSIONSIMPLE", [](EC e, HEXP h) { return ZEFISEXPRESSIONSIMPLE(e, h); }, 0, true, 0},
            {"ZEFISEXPRESSIONSIMPLEINPUT", [](EC e, HEXP h) { return ZEFISEXPRESSIONSIMPLEINPUT(e, h); }, 0, true, 0},
            {"ZEFGETSIMPLEINPUTSUBCLASS", [](EC e, HEXP h) { return ZEFGETSIMPLEINPUTSUBCLASS(e, h); }, -1, true, -1},
            {"ZEFISEXPNAMEGENERATED", [](EC e, HEXP h) { return ZEFISEXPNAMEGENERATED(e, h); }, 0, true, 0},
            // Without a container no name is unique; a stray handle excludes nothing.
            {"ZEFISEXPNAMEUNIQUE", [](EC e, HEXP h) { return ZEFISEXPNAMEUNIQUE(e, h, "Fresh"); }, 0, true, 1},
            {"ZEFISEXPNAMEUNIQUE taken", [](EC e, HEXP h) { return ZEFISEXPNAMEUNIQUE(e, h, "Num"); }, 0, true, 0},
            {"ZEFDESTROYEXP", [](EC e, HEXP h) { return ZEFDESTROYEXP(e, h); }, 0, true, 0},
            {"ZEFENUMEXPRESSIONS", [](EC e, HEXP) { return ZEFENUMEXPRESSIONS(e, enumExpression); }, 0},
            {"ZEFCLONEEXPRESSION", [this](EC e, HEXP h) { return ZEFCLONEEXPRESSION(e, h, "Clone", &type); }, 0, true, 0},
            // dependency queries
            {"ZEFISITEMUSED", [](EC e, HEXP h) { return ZEFISITEMUSED(e, h, 1, "Qty"); }, 0, true, 0},
            {"ZEFISNAMEDFORMULAUSED", [](EC e, HEXP) { return ZEFISNAMEDFORMULAUSED(e, "A"); }, 0},
            {"ZEFISITEMUSEDINCOMPLEX", [](EC e, HEXP) { return ZEFISITEMUSEDINCOMPLEX(e, "Qty"); }, 0},
            {"ZEFISFUNCTIONVARIABLEUSED",
             [](EC e, HEXP h) { return ZEFISFUNCTIONVARIABLEUSED(e, h, "AGG", "Qty"); }, 0, true, 0},
            {"ZEFISITEMAGGREGATE", [](EC e, HEXP) { return ZEFISITEMAGGREGATE(e, 0, "AGG"); }, 0},
            {"ZEFISAGGREGATEUSED", [](EC e, HEXP h) { return ZEFISAGGREGATEUSED(e, h); }, 0, true, 0},
            // texts and copy
            {"ZEFGETEXPRESSIONTEXTLENGTH", [](EC e, HEXP h) { return ZEFGETEXPRESSIONTEXTLENGTH(e, h); }, 0, true, 0},
            {"ZEFGETEXPRESSIONTEXT",
             [this](EC e, HEXP h) {
                 std::memset(buffer, 'x', sizeof buffer);
                 int16_t r = ZEFGETEXPRESSIONTEXT(e, h, sizeof buffer, buffer);
                 // The opposite rule from the name export: here the refused call has to write an
                 // empty text, and a buffer left as it was turns the answer into 1000.
                 return buffer[0] == 0 ? r : 1000;  // the empty text
             },
             0, true, 0},
            {"ZEFGETEXTENDEDTEXTLENGTH", [](EC e, HEXP h) { return ZEFGETEXTENDEDTEXTLENGTH(e, h, 1); }, 0, true, 0},
            {"ZEFGETEXTENDEDTEXT",
             [this](EC e, HEXP h) {
                 std::memset(buffer, 'x', sizeof buffer);
                 int16_t r = ZEFGETEXTENDEDTEXT(e, h, sizeof buffer, buffer, 1);
                 return buffer[0] == 0 ? r : 1000;  // the empty text
             },
             0, true, 0},
            {"ZEFCOPYEC", [](EC e, HEXP) { return ZEFCOPYEC(e); }, 0},
            // parse entry points
            {"ZEFPARSESTRING", [this](EC e, HEXP) { return ZEFPARSESTRING(e, "1", "P", &error, &type); }, 0},
            {"ZEFPARSEFORMULA", [this](EC e, HEXP) { return ZEFPARSEFORMULA(e, 0, "1", "P", &error, &type); }, 0},
            // Without a container, names are checked in the default container.
            {"ZEFVALIDNAME valid", [this](EC e, HEXP) { return ZEFVALIDNAME(e, "Total", &error); }, 1},
            {"ZEFVALIDNAME invalid", [this](EC e, HEXP) { return ZEFVALIDNAME(e, "a-b", &error); }, 0},
            // evaluation
            {"ZEFEVALUATEEXPRESSION",
             [this](EC e, HEXP h) { return ZEFEVALUATEEXPRESSION(e, h, sizeof buffer, buffer); }, 0, true, 0},
            {"ZEFEVALUATEEXPRESSIONEXT",
             [this](EC e, HEXP h) { return ZEFEVALUATEEXPRESSIONEXT(e, h, &length, buffer); }, 0, true, 0},
            // built-in functions, date settings
            {"FUNDEFINEFUNCTIONS", [](EC e, HEXP) { return FUNDEFINEFUNCTIONS(e); }, 0},
            {"ZEFSETDATEPICTURE", [](EC e, HEXP) { return ZEFSETDATEPICTURE(e, "hh:mm", "MM/dd/yyyy hh:mm", "MM/dd/yyyy"); }, 0},
            {"ZEFSETDATECONVERT", [](EC e, HEXP) { return ZEFSETDATECONVERT(e, "T'%s'", "TS'%s'", "D'%s'", 2); }, 0},
            // container block
            {"ZEFGETECBLOCKSIZE", [](EC e, HEXP) { return ZEFGETECBLOCKSIZE(e, 1); }, 1},
            {"ZEFGETECBLOCK",
             [this](EC e, HEXP) {
                 // Without a container the block shrinks to a single byte, the version number 3;
                 // the size export answers 1 to match.
                 uint32_t r = ZEFGETECBLOCK(e, sizeof buffer, buffer);
                 return buffer[0] == 3 ? r : 1000;  // the version byte alone
             },
             1},
            {"ZEFSETECCONTENTS",
             [this](EC e, HEXP) { return ZEFSETECCONTENTS(e, uint32_t(before.size() - 1), before.data(), 1, nullptr); }, 0},
        };
    }
};

TEST_F(BadArguments, ContainerHandlesOfNoContainerAnswerAsZero) {
    for (const Case& c : cases()) {
        EXPECT_EQ(c.call(0, 0), c.ecAnswer) << c.name << " with EC 0";
        for (EC bad : deadEcs()) {
            // The dead container is combined with zero and with two handles that are valid in ec,
            // so a call that looked at the expression first could not pass by finding a good one.
            for (HEXP h : {HEXP(0), number, text}) {
                EXPECT_EQ(c.call(bad, h), c.ecAnswer) << c.name << " with EC " << bad << ", HEXP " << h;
            }
        }
    }
    // The enumeration, deletion and combo box entries all pass counting callbacks, so one wrong
    // visit would show here even if the answers were right.
    EXPECT_EQ(callbackCalls, 0) << "a callback was called for no container";
}

TEST_F(BadArguments, ExpressionHandlesOfNoExpressionAnswerAsZero) {
    for (const Case& c : cases()) {
        // Exports without an expression argument would run normally on the live container;
        // destroying it, for one, would pull it away from the cases that follow.
        if (!c.takesHexp) continue;
        EXPECT_EQ(c.call(ec, 0), c.hexpAnswer) << c.name << " with HEXP 0";
        for (HEXP bad : strayHexps()) {
            // The handle goes in with the live container, so only the check of the expression can
            // stop the call. Damage that leaves the answer right is left to the snapshot in the
            // teardown.
            EXPECT_EQ(c.call(ec, bad), c.hexpAnswer) << c.name << " with HEXP " << bad;
        }
    }
}

TEST_F(BadArguments, NullTextsAnswerAsZero) {
    char out[80];
    // B really uses Qty, AGG and A, so in the queries below the null name is the only reason for
    // an answer of 0.
    HEXP b = ZEFHEXPFROMNAME(ec, "B");
    struct NullCase {
        const char* name;
        std::function<long long()> call;
        long long answer;
    } cases[] = {
        {"ZEFSETOPERATORCALLBACK", [&] { return ZEFSETOPERATORCALLBACK(ec, 0, 0, nullptr); }, 0},
        {"ZEFSETHELPPATH", [&] { return ZEFSETHELPPATH(ec, nullptr, 0x66); }, 0x66},
        {"ZEFADDEXPRESSIONITEM", [&] { return ZEFADDEXPRESSIONITEM(ec, nullptr); }, 0},
        {"ZEFDELEXPITEMNOCHECK", [&] { return ZEFDELEXPITEMNOCHECK(ec, 1, nullptr); }, 0},
        {"ZEFDELETEEXPITEM", [&] { return ZEFDELETEEXPITEM(ec, 1, nullptr, deleteItem); }, 1},
        {"ZEFRENAMEEXPRESSIONITEM old", [&] { return ZEFRENAMEEXPRESSIONITEM(ec, 1, nullptr, "X"); }, 0},
        {"ZEFRENAMEEXPRESSIONITEM new", [&] { return ZEFRENAMEEXPRESSIONITEM(ec, 1, "Qty", nullptr); }, 0},
        {"ZEFHEXPFROMNAME", [&] { return ZEFHEXPFROMNAME(ec, nullptr); }, 0},
        {"ZEFISEXPNAMEUNIQUE", [&] { return ZEFISEXPNAMEUNIQUE(ec, 0, nullptr); }, 0},
        {"ZEFENUMEXPRESSIONS", [&] { return ZEFENUMEXPRESSIONS(ec, nullptr); }, 0},
        {"ZEFISITEMUSED", [&] { return ZEFISITEMUSED(ec, b, 1, nullptr); }, 0},
        {"ZEFISNAMEDFORMULAUSED", [&] { return ZEFISNAMEDFORMULAUSED(ec, nullptr); }, 0},
        {"ZEFISITEMUSEDINCOMPLEX", [&] { return ZEFISITEMUSEDINCOMPLEX(ec, nullptr); }, 0},
        {"ZEFISFUNCTIONVARIABLEUSED function", [&] { return ZEFISFUNCTIONVARIABLEUSED(ec, b, nullptr, "Qty"); }, 0},
        {"ZEFISFUNCTIONVARIABLEUSED item", [&] { return ZEFISFUNCTIONVARIABLEUSED(ec, b, "AGG", nullptr); }, 0},
        {"ZEFISITEMAGGREGATE", [&] { return ZEFISITEMAGGREGATE(ec, 0, nullptr); }, 0},
        {"ZEFPARSESTRING", [&] { return ZEFPARSESTRING(ec, nullptr, "P", &error, &type); }, 0},
        {"ZEFPARSEFORMULA", [&] { return ZEFPARSEFORMULA(ec, 0, nullptr, "P", &error, &type); }, 0},
        {"ZEFVALIDNAME", [&] { return ZEFVALIDNAME(ec, nullptr, &error); }, 0},
        {"ZEFVALIDNAME without container", [&] { return ZEFVALIDNAME(0, nullptr, nullptr); }, 0},
        {"ZEFINPUTNAMEISKEYWORD out", [&] { return ZEFINPUTNAMEISKEYWORD(nullptr, "Days"); }, 0},
        {"ZEFINPUTNAMEISKEYWORD name", [&] { return ZEFINPUTNAMEISKEYWORD(out, nullptr); }, 0},
        {"ZEFERRORDISPLAY", [&] { return ZEFERRORDISPLAY(0, nullptr, nullptr); }, -1},
        {"FUNSTRVARRESULT block", [&] { return FUNSTRVARRESULT(nullptr, 10, "x"); }, 0},
        {"FUNSTRVARRESULT text", [&] { return FUNSTRVARRESULT(out, 10, nullptr); }, 0},
        {"ZEFSETECCONTENTS", [&] { return ZEFSETECCONTENTS(ec, 10, nullptr, 1, nullptr); }, 0},
    };
    for (const NullCase& c : cases) EXPECT_EQ(c.call(), c.answer) << c.name;
    // The deletion entry passes a counting callback; a null name must end that call before the
    // callback is asked, although the call answers 1.
    EXPECT_EQ(callbackCalls, 0);
}

// Null settings texts leave the settings as they were; a null error record or type result
// is simply not written.
TEST_F(BadArguments, NullOptionalArgumentsAreSkipped) {
    // Three null pictures are accepted and answer 1: nothing to set is no error.
    EXPECT_EQ(ZEFSETDATEPICTURE(ec, nullptr, nullptr, nullptr), 1);
    ZEFSETDATECONVERT(ec, nullptr, nullptr, nullptr, 0);
    HEXP parsed = ZEFPARSESTRING(ec, "4*5", nullptr, nullptr, nullptr);
    ASSERT_NE(parsed, 0);
    HEXP clone = ZEFCLONEEXPRESSION(ec, parsed, nullptr, nullptr);
    ASSERT_NE(clone, 0);
    // Both formulas are removed again, because the teardown compares the container with the
    // snapshot taken before the test.
    EXPECT_EQ(ZEFDESTROYEXP(ec, clone), 1);
    EXPECT_EQ(ZEFDESTROYEXP(ec, parsed), 1);
    // A failed parse has an error to report but nowhere to put it; the answer 0 must still come
    // back.
    EXPECT_EQ(ZEFPARSEFORMULA(ec, 0, "1+", "Broken", nullptr, nullptr), 0);
    EXPECT_EQ(ZEFERRORDISPLAY(0, "1+", nullptr), -1);
}

// Buffers of size 0 or less, and null buffers, are never written.
TEST_F(BadArguments, SizesOfZeroOrLessWriteNothing) {
    struct SizeCase {
        const char* name;
        std::function<long long(int16_t, char*)> call;
        // A plain function pointer is enough, as the expected answer depends on the size alone:
        // some exports return the size itself, others a constant.
        long long (*answer)(int16_t size);
    } cases[] = {
        {"ZEFGETEXPRESSIONNAME", [&](int16_t s, char* b) { return ZEFGETEXPRESSIONNAME(ec, number, s, b); },
         [](int16_t s) -> long long { return s; }},
        {"ZEFGETEXPRESSIONTEXT", [&](int16_t s, char* b) { return ZEFGETEXPRESSIONTEXT(ec, number, s, b); },
         [](int16_t s) -> long long { return s; }},
        {"ZEFGETEXTENDEDTEXT", [&](int16_t s, char* b) { return ZEFGETEXTENDEDTEXT(ec, number, s, b, 1); },
         [](int16_t) -> long long { return -1; }},
        {"ZEFEVALUATEEXPRESSION String", [&](int16_t s, char* b) { return ZEFEVALUATEEXPRESSION(ec, text, s, b); },
         [](int16_t s) -> long long { return s < 0 ? 0 : 1; }},
        {"ZEFGETECBLOCK", [&](int16_t s, char* b) { return ZEFGETECBLOCK(ec, uint32_t(std::max<int16_t>(s, 0)), b); },
         [](int16_t) -> long long { return 0; }},
        {"ZEFSETECCONTENTS", [&](int16_t s, char* b) { return ZEFSETECCONTENTS(ec, uint32_t(std::max<int16_t>(s, 0)), b, 1, nullptr); },
         [](int16_t) -> long long { return 0; }},
    };
    // The two block exports take an unsigned size, so their entries first raise negative sizes to
    // 0. Without that, -1 would turn into 4,294,967,295 and claim more room than there is.
    for (const SizeCase& c : cases) {
        // Includes the lowest 16-bit value, whose negation does not fit into 16 bits, beside the
        // ordinary -1 and the limit 0.
        for (int16_t size : {int16_t(-1), int16_t(-32768), int16_t(0)}) {
            // Four known bytes stand where the result would go, so a write of even one byte
            // changes them.
            char canary[4] = {'x', 'x', 'x', 'x'};
            long long r = c.call(size, canary);
            EXPECT_EQ(r, c.answer(size)) << c.name << " size " << size;
            // A String evaluated with size 0 answers the size it needs in two bytes.
            bool sizeWord = size == 0 && std::strcmp(c.name, "ZEFEVALUATEEXPRESSION String") == 0;
            if (sizeWord) {
                // The text 'ab' needs 3 bytes with its terminator. The size is stored low byte
                // first, so the first byte is 3 and the third must still be 'x'.
                EXPECT_EQ(canary[0], 3) << c.name;
                EXPECT_EQ(canary[2], 'x') << c.name;
            } else {
                // The length is given explicitly because the four bytes hold no terminator.
                EXPECT_EQ(std::string(canary, 4), "xxxx") << c.name << " size " << size;
            }
        }
    }
    struct NullBuffer {
        const char* name;
        std::function<long long()> call;
        long long answer;
    } nulls[] = {
        {"ZEFGETEXPRESSIONNAME", [&] { return ZEFGETEXPRESSIONNAME(ec, number, 16, nullptr); }, 0},
        {"ZEFGETEXPRESSIONTEXT", [&] { return ZEFGETEXPRESSIONTEXT(ec, number, 16, nullptr); }, 0},
        {"ZEFGETEXTENDEDTEXT", [&] { return ZEFGETEXTENDEDTEXT(ec, number, 16, nullptr, 0); }, -1},
        {"ZEFEVALUATEEXPRESSION", [&] { return ZEFEVALUATEEXPRESSION(ec, number, 13, nullptr); }, 0},
        {"ZEFEVALUATEEXPRESSIONEXT result", [&] { return ZEFEVALUATEEXPRESSIONEXT(ec, number, &length, nullptr); }, 0},
        {"ZEFEVALUATEEXPRESSIONEXT length", [&] {
             HGLOBAL handle = 0;
             // Adds 1000 if a handle was stored, so that the single comparison with 0 covers both
             // the result and the output argument.
             return ZEFEVALUATEEXPRESSIONEXT(ec, text, nullptr, &handle) + (handle != 0 ? 1000 : 0);
         }, 0},
        {"ZEFGETECBLOCK", [&] { return ZEFGETECBLOCK(ec, 64, nullptr); }, 0},
        {"ZEFEVALUATEEXPRESSIONEXT stray global handle", [&] {
             // Not zero, so the call cannot take it for an empty slot, yet no block was allocated
             // for it; the expected answer is a refusal.
             HGLOBAL handle = 0x7777;
             return ZEFEVALUATEEXPRESSIONEXT(ec, text, &length, &handle);
         }, 0},
    };
    for (const NullBuffer& c : nulls) EXPECT_EQ(c.call(), c.answer) << c.name;
}

// A host block of a given capacity is never written beyond it, whatever the capacity says.
TEST_F(BadArguments, StringResultOfHostBlockStaysInsideItsCapacity) {
    // The text needs 9 bytes with its terminator, so each of these capacities is too small. The
    // rule is all or nothing: with a capacity of 3 no shortened text is written, and all four
    // bytes stay 'x'.
    for (int16_t capacity : {int16_t(-1), int16_t(-32768), int16_t(0), int16_t(3)}) {
        std::vector<char> block(4, 'x');
        EXPECT_EQ(FUNSTRVARRESULT(block.data(), capacity, "abcdefgh"), 0) << "capacity " << capacity;
        EXPECT_EQ(std::string(block.data(), 4), "xxxx") << "capacity " << capacity;
    }
    std::vector<char> block(4, 'x');
    // Three letters and the terminator fill the four bytes exactly, which marks the smallest
    // capacity that is accepted for this text.
    EXPECT_EQ(FUNSTRVARRESULT(block.data(), 4, "abc"), 1);
    EXPECT_STREQ(block.data(), "abc");
}

// A list of three handles is as large as an expression record; its handle names no
// expression even when its first element happens to equal the container's handle.
TEST_F(BadArguments, ListOfRecordSizeIsNoExpression) {
    ExpressionContainer& c = *containerOf(ec);
    LocalHandle list = array::create(c.itemStore, 2, 3);
    ASSERT_NE(list, 0);
    // The test only means something while both sizes agree: then the size of the block cannot tell
    // the list from a record. If the record ever grows, this stops the test instead of letting it
    // pass for the wrong reason.
    ASSERT_EQ(w16::LocalSize(c.itemStore, list), sizeof(ExpressionRecord));
    // Fills the list so that it resembles a record: the container's own handle first, then a data
    // type. The handle still has to be refused because the container's list of expressions does
    // not hold it.
    array::setHandleAt(c.itemStore, list, 0, ec);
    array::setHandleAt(c.itemStore, list, 1, DT_STRING);
    array::setHandleAt(c.itemStore, list, 2, 0);
    EXPECT_EQ(ZEFGETEXPRESSIONDATATYPE(ec, list), -1);
    EXPECT_EQ(ZEFGETEXPRESSIONTEXTLENGTH(ec, list), 0);
    EXPECT_EQ(ZEFISEXPRESSIONSIMPLE(ec, list), 0);
    // The list was allocated directly in the container's item store and belongs to no container
    // list, so the test has to release it itself.
    array::release(c.itemStore, list);
}

// An enumeration callback that destroys what it is given is never handed a handle that is
// gone, nor one of a container that is gone.
std::vector<HEXP> visited;
// Notes the handle before destroying it, so that visited shows what the enumeration handed out
// even after the expression is gone.
int16_t destroyVisited(EC e, HEXP h, int16_t) {
    visited.push_back(h);
    return ZEFDESTROYEXP(e, h);
}
// The harder case: the container goes during the visit, along with the list the enumeration is
// walking through, so nothing of it may be read after this returns.
int16_t destroyContainerOnVisit(EC e, HEXP h, int16_t) {
    visited.push_back(h);
    return ZEFDESTROYEC(e);
}

TEST(EnumerationCallback, ThatDestroysIsHandedOnlyLiveExpressions) {
    for (ZEFENUMEXPPROC callback : {destroyVisited, destroyContainerOnVisit}) {
        EC e = ZEFCREATEEC(0, nullptr, nullptr, 0);
        for (const char* text : {"1", "2", "3", "4"}) parse(e, nullptr, text);
        // The list is shared by both rounds and has to start empty for each callback.
        visited.clear();
        EXPECT_NE(ZEFENUMEXPRESSIONS(e, callback), 0);
        EXPECT_FALSE(visited.empty());
        for (HEXP h : visited) EXPECT_NE(h, 0);
        // In the second round the callback has already destroyed the container. The call then
        // answers 1 for a handle without a container, so the same line serves both rounds.
        ZEFDESTROYEC(e);
    }
}

// The built-ins read no container: called without one, with a handle of no container, with
// no argument array or with empty slots, each answers as it does in a live container.
TEST_F(BadArguments, BuiltInsAnswerTheSameWithoutAContainer) {
    struct BuiltIn {
        const char* name;
        ZEFFUNCPROC entry;
    } builtIns[] = {
        {"FUNDATEADDDAY", FUNDATEADDDAY},
        {"FUNDATEYEAR", FUNDATEYEAR},
        {"FUNDATEMONTH", FUNDATEMONTH},
        {"FUNDATEDAY", FUNDATEDAY},
        {"FUNDATEHOUR", FUNDATEHOUR},
        {"FUNDATEMINUTE", FUNDATEMINUTE},
        {"FUNDATESECOND", FUNDATESECOND},
        {"FUNDATEMONTHBEGIN", FUNDATEMONTHBEGIN},
        {"FUNDATEMONTHEND", FUNDATEMONTHEND},
        {"FUNDATETOSTR", FUNDATETOSTR},
        {"FUNDATECONSTRUCT", FUNDATECONSTRUCT},
        {"FUNSTRMID", FUNSTRMID},
        {"FUNSTRRIGHT", FUNSTRRIGHT},
        {"FUNSTRLEFT", FUNSTRLEFT},
        {"FUNSTRLENGTH", FUNSTRLENGTH},
        {"FUNSTRRTRIM", FUNSTRRTRIM},
        {"FUNSTRLTRIM", FUNSTRLTRIM},
        {"FUNSTRREPEAT", FUNSTRREPEAT},
        {"FUNSTRPAD", FUNSTRPAD},
        {"FUNSTRCOMPARE", FUNSTRCOMPARE},
        {"FUNSTRIFF", FUNSTRIFF},
        {"FUNSTRCASE", FUNSTRCASE},
        {"FUNSTRPROPER", FUNSTRPROPER},
        {"FUNSTRREPLACE", FUNSTRREPLACE},
        {"FUNSTRSCAN", FUNSTRSCAN},
        {"FUNSTRSPACES", FUNSTRSPACES},
        {"FUNSTRTODATE", FUNSTRTODATE},
        {"FUNSTRTONUMBER", FUNSTRTONUMBER},
        {"FUNSTRUPPER", FUNSTRUPPER},
        {"FUNNUMBERABSOLUTE", FUNNUMBERABSOLUTE},
        {"FUNNUMBERMOD", FUNNUMBERMOD},
        {"FUNNUMBERTOSTR", FUNNUMBERTOSTR},
        {"FUNNUMBERTOCURRENCY", FUNNUMBERTOCURRENCY},
        {"FUNNUMBERCOUNTRYFMT", FUNNUMBERCOUNTRYFMT},
        {"FUNNUMBERROUND", FUNNUMBERROUND},
        {"FUNNUMBERTRUNCATE", FUNNUMBERTRUNCATE},
        {"FUNSTRLOWER", FUNSTRLOWER},
        {"FUNNUMBERIFF", FUNNUMBERIFF},
        {"FUNDATEIFF", FUNDATEIFF},
        {"FUNDATETOSTRPICTURE", FUNDATETOSTRPICTURE},
        {"FUNNUMBERTOSTRPICTURE", FUNNUMBERTOSTRPICTURE},
        {"FUNSTRTRIM", FUNSTRTRIM},
        {"FUNSTRTRANSLATE", FUNSTRTRANSLATE},
        {"FUNPOWER", FUNPOWER},
        {"FUNWEEKDAY", FUNWEEKDAY},
    };
    // Six null pointers stand for arguments that the caller left empty; the other variant passes
    // no array at all.
    void* emptySlots[6] = {};
    for (const BuiltIn& b : builtIns) {
        for (void** args : {static_cast<void**>(nullptr), emptySlots}) {
            // Both result buffers start as zeros, so the comparison of all 64 bytes below also
            // finds bytes written after the end of a text.
            char live[64] = {};
            // The call with the live container supplies the expected answer. No value is written
            // down for each function; only the agreement between the two calls is tested.
            int16_t answer = b.entry(ec, number, sizeof live, live, b.name, args);
            for (EC bad : deadEcs()) {
                char result[64] = {};
                EXPECT_EQ(b.entry(bad, 0, sizeof result, result, b.name, args), answer) << b.name << " EC " << bad;
                EXPECT_EQ(std::memcmp(result, live, sizeof result), 0) << b.name << " EC " << bad;
            }
        }
    }
}

// A String built-in given a host block keeps within the capacity it is given, none when
// the capacity is 0 or less.
TEST(BuiltInResult, HostBlockStaysInsideItsCapacity) {
    // Room for one number in the engine's 13-byte form; a Number argument is passed as a pointer
    // to such bytes, a String argument as a pointer to its text.
    uint8_t five[13] = {};
    ASSERT_NE(KITNUMFROMTEXT(five, "5"), 0);
    char text[] = "abcdefgh";
    void* args[2] = {text, five};
    // The result "abcde" needs 6 bytes with its terminator, so 4 is too small as well. As with the
    // host block test above, nothing is written when the text does not fit.
    for (int16_t capacity : {int16_t(-1), int16_t(-32768), int16_t(0), int16_t(4)}) {
        std::vector<char> block(4, 'x');
        EXPECT_EQ(FUNSTRLEFT(0, 0, capacity, block.data(), "StrLeft", args), 0) << "capacity " << capacity;
        EXPECT_EQ(std::string(block.data(), 4), "xxxx") << "capacity " << capacity;
    }
    std::vector<char> block(6, 'x');
    // Six bytes are exactly enough for the five letters and the terminator.
    EXPECT_EQ(FUNSTRLEFT(0, 0, 6, block.data(), "StrLeft", args), 1);
    EXPECT_STREQ(block.data(), "abcde");
}

// A formula replacing a handle that names none of the container's expressions is added as
// a new one, as with no handle to replace.
TEST_F(BadArguments, ReplacingAStrayHandleAddsTheFormula) {
    // The stray handles are collected once, before the loop. A new formula may be given the number
    // of a destroyed one, but it is destroyed again in the same round, so the later entries are
    // still stray.
    for (HEXP bad : strayHexps()) {
        HEXP h = ZEFPARSEFORMULA(ec, bad, "6", "Six", &error, &type);
        ASSERT_NE(h, 0) << "HEXP " << bad << ": code " << error.code;
        // A formula that is added goes to the end of the list, so its ordinal is the new count
        // minus 1; a replacement would have kept the count.
        EXPECT_EQ(ZEFGETEXPRESSIONORDINAL(ec, h), ZEFGETEXPRESSIONCOUNT(ec) - 1);
        EXPECT_EQ(ZEFDESTROYEXP(ec, h), 1);
    }
}

// The service exports take no container; they answer the same whatever containers exist.
TEST_F(BadArguments, ServiceExportsNeedNoContainer) {
    EXPECT_NE(FUNMODULEHANDLE(), 0);
    FUNWININICHANGE();
    // Days is a keyword, so the call answers 1 and writes a usable name, the keyword with an
    // underscore in front.
    EXPECT_EQ(ZEFINPUTNAMEISKEYWORD(buffer, "Days"), 1);
    EXPECT_STREQ(buffer, "_Days");
}

}  // namespace

// Country texts that the host did not end inside their fields are cut to them: dates and
// numbers are still written, and nothing is read beyond the settings.
TEST(BadCountry, UnterminatedTextsAreCutToTheirFields) {
    W16COUNTRY country;
    W16GETCOUNTRY(&country);
    W16COUNTRY filled = country;
    // Overwrites a whole field, its terminator included. The parameter is a reference to the
    // array, so sizeof gives the size of the field; a pointer parameter would give the size of a
    // pointer.
    auto fill = [](auto& field) { std::memset(field, '.', sizeof field); };
    fill(filled.sDate);
    fill(filled.sTime);
    fill(filled.sShortDate);
    fill(filled.sLongDate);
    fill(filled.s1159);
    fill(filled.s2359);
    fill(filled.sDecimal);
    fill(filled.sThousand);
    fill(filled.sCurrency);
    for (auto& name : filled.sMonth) fill(name);
    for (auto& name : filled.sMonthShort) fill(name);
    for (auto& name : filled.sDay) fill(name);
    for (auto& name : filled.sDayShort) fill(name);
    W16SETCOUNTRY(&filled);
    FUNWININICHANGE();
    W16COUNTRY now;
    W16GETCOUNTRY(&now);
    // Each text read back is as long as its field allows: the last byte has become the terminator,
    // and the characters before it are the dots put in above.
    EXPECT_EQ(std::strlen(now.sDate), sizeof now.sDate - 1);
    // The last short day name stands at the end of a two-dimensional array, where a text without
    // an end would run on into whatever follows it.
    EXPECT_EQ(std::strlen(now.sDayShort[6]), sizeof now.sDayShort[6] - 1);
    EXPECT_EQ(std::strlen(now.sLongDate), sizeof now.sLongDate - 1);

    EC ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    ASSERT_EQ(FUNDEFINEFUNCTIONS(ec), 1);
    // These formulas send the overlong texts through number, currency and date output, and through
    // the reading of a date.
    for (const char* formula : {"NumberToStr(1234.5, 2)", "DateToStr(DateConstruct(1995, 12, 31, 0, 0, 0), 1)",
                                "NumberToCurrency(-1234.5)", "NumberCountryFmt(1234.5)",
                                "StrToDate('12/31/1995')"}) {
        int16_t type = 0;
        ZEFERROR error{};
        HEXP h = ZEFPARSESTRING(ec, formula, nullptr, &error, &type);
        if (h == 0) continue;  // a formula this country cannot read is no fault here
        char value[256];
        // The answer is not compared, because the output follows the odd country texts; what
        // counts is that the evaluation ends within the 256 bytes it was given.
        ZEFEVALUATEEXPRESSION(ec, h, sizeof value, value);
    }
    ZEFDESTROYEC(ec);
    // The settings belong to the whole process, so the system's own are restored and the change is
    // announced, or later tests would still see the dots.
    W16SETCOUNTRY(nullptr);
    FUNWININICHANGE();
}
