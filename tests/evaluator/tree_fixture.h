// tree_fixture.h - a container with expressions whose trees are built node by node, as
// the tree builder leaves them, so that the evaluator can be tested on every node kind.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "common/growable_array.h"
#include "container_items.h"
#include "common/library.h"
#include "outside/kitlib/kitlib.h"
#include "store/container.h"
#include "store/expressions.h"
#include "zef21.h"

namespace test {

// Lets a test assemble an expression bottom-up: leaves first, then operators and calls over them,
// then a record that makes the root evaluable by handle. Nodes are 16-bit references into the
// library heap, while texts, number blocks and argument lists lie in the container's item store,
// and expression names and sources in its text store. The helpers reach the container through ec,
// so they work only between SetUp and TearDown.
class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
        ASSERT_NE(ec, 0);
    }
    void TearDown() override { ZEFDESTROYEC(ec); }

    zef::ExpressionContainer& container() { return *zef::containerOf(ec); }
    w16::StoreId itemStore() { return container().itemStore; }

    // The parameters put the operands first because most callers need only those; the record
    // itself has start, length and flags ahead of them, so the brace list below reorders them.
    uint16_t node(uint16_t kind, int16_t type, uint32_t first = 0, uint16_t second = 0, uint16_t flags = 0,
                  uint16_t start = 0, uint16_t length = 0) {
        uint16_t ref = w16::LocalAlloc(zef::library().heap, w16::LMEM_FIXED | w16::LMEM_ZEROINIT, sizeof(zef::ExprNode));
        auto* n = zef::nodeAt(ref);
        *n = zef::ExprNode{kind, type, start, length, flags, first, second};
        return ref;
    }
    // Gives a 32-bit reference that combines store and handle, which is why it goes into a node's
    // first operand and not into the 16-bit second.
    uint32_t text(const char* t) { return w16::FarRef(itemStore(), zef::storeText(itemStore(), t)); }

    uint16_t number(const char* value) {
        w16::LocalHandle h = w16::LocalAlloc(itemStore(), w16::LMEM_FIXED | w16::LMEM_ZEROINIT, 13);
        kit::fromText(static_cast<uint8_t*>(w16::LocalAddress(itemStore(), h)), value);
        return node(zef::kNodeNumber, zef::kNumber, w16::FarRef(itemStore(), h));
    }
    // The block stays zero-filled: a leading byte of 0 marks the null Number, as evaluate() tests
    // below.
    uint16_t nullNumber() {
        w16::LocalHandle h = w16::LocalAlloc(itemStore(), w16::LMEM_FIXED | w16::LMEM_ZEROINIT, 13);
        return node(zef::kNodeNumber, zef::kNumber, w16::FarRef(itemStore(), h));
    }
    uint16_t string(const char* t, uint16_t flags = 0) {
        return node(zef::kNodeString, zef::kString, text(t), 0, flags);
    }
    // Keeps the date as text; it is converted when the formula is evaluated.
    uint16_t date(const char* t) { return node(zef::kNodeDate, zef::kDateTime, text(t)); }
    uint16_t item(const char* name, int16_t type) { return node(zef::kNodeItem, type, text(name)); }
    uint16_t formula(const char* name, int16_t type) { return node(zef::kNodeFormulaRef, type, text(name)); }
    // The unit of date arithmetic travels in the node's flags, as in adding 1 with kUnitMonth; 0
    // means no unit was given.
    uint16_t op(uint16_t kind, int16_t type, uint16_t left, uint16_t right, uint16_t unit = 0) {
        return node(kind, type, left, right, unit);
    }
    // A call; no argument list when `withList` is false.
    uint16_t call(const char* name, int16_t type, std::initializer_list<uint16_t> args, bool withList = true) {
        // Handle 0 stands for no list at all, which differs from a list created with no elements.
        w16::LocalHandle list = 0;
        if (withList) {
            // Elements are 2 bytes wide to hold node references, and the list gets its full length
            // here so that each index set below exists.
            list = zef::array::create(itemStore(), 2, int16_t(args.size()));
            int i = 0;
            for (uint16_t a : args) zef::array::setHandleAt(itemStore(), list, i++, a);
        }
        return node(zef::kNodeCall, type, text(name), list);
    }

    // An expression with a root, a name and a source text, appended to the container.
    HEXP expression(uint16_t root, const char* name = "", const char* source = "") {
        w16::LocalHandle h = w16::LocalAlloc(itemStore(), w16::LMEM_FIXED | w16::LMEM_ZEROINIT,
                                             sizeof(zef::ExpressionRecord));
        auto* e = static_cast<zef::ExpressionRecord*>(w16::LocalAddress(itemStore(), h));
        e->root = root;
        e->name = zef::storeText(container().textStore, name);
        e->container = ec;
        // The expression takes its type from the root, so root must refer to an existing node.
        e->dataType = zef::nodeAt(root)->dataType;
        e->sourceText = zef::storeText(container().textStore, source);
        // Appended last, once the record is filled in.
        zef::appendExpression(container(), h);
        return h;
    }

    void addDataItem(const char* name, int16_t type, ZEFVALUEPROC procedure) {
        test::addDataItem(ec, name, type, procedure);
    }
    void addFunction(const char* name, int16_t type, ZEFFUNCPROC entry, std::initializer_list<int16_t> modes) {
        test::addFunction(ec, name, type, entry, modes);
    }

    // The value of an expression as text: a Number in plain notation ("null" for the null
    // Number), a String as it is; "FALSE" when the evaluation fails.
    std::string evaluate(HEXP hexp) {
        char buffer[4096] = {};
        if (ZEFEVALUATEEXPRESSION(ec, hexp, sizeof buffer, buffer) == 0) return "FALSE";
        int16_t type = ZEFGETEXPRESSIONDATATYPE(ec, hexp);
        // Strings leave before the null test, since an empty String also begins with a zero byte
        // and would be reported as "null".
        if (type == DT_STRING) return buffer;
        auto* n = reinterpret_cast<uint8_t*>(buffer);
        if (n[0] == 0) return "null";
        if (type == DT_DATETIME) return "date";
        char t[64];
        kit::toText(n, t, sizeof t);
        return t;
    }
    DATETIMEREC evaluateDate(HEXP hexp, bool* isNull) {
        uint8_t buffer[13] = {};
        EXPECT_EQ(ZEFEVALUATEEXPRESSION(ec, hexp, 0, buffer), 1);
        DATETIMEREC r{};
        *isNull = buffer[0] == 0;
        // The first byte is the length of the encoded date that follows it. For a null the record
        // stays all zero, so callers look at isNull first.
        if (!*isNull) DECDATEDECODE(buffer + 1, buffer[0], &r);
        return r;
    }

    EC ec = 0;
};

}  // namespace test
