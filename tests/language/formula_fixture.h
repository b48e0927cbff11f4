// formula_fixture.h - a container with the items that formula tests name: Number data
// items n and m, DateTime d and e, String s, a keyword item, and functions with parameter
// descriptors of every kind; helpers to parse and to print the result.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/library.h"
#include "item_record.h"
#include "language/tree_printer.h"
#include "store/container.h"
#include "zef21.h"

namespace zef::testing {

constexpr int16_t kKeywordType = 300;

class FormulaFixture : public ::testing::Test {
protected:
    void SetUp() override { create(0); }
    void TearDown() override { ZEFDESTROYEC(ec); }

    void create(uint16_t flags, ZEFRENAMEPROC rename = nullptr, ZEFRESOLVEPROC resolve = nullptr) {
        if (ec != 0) ZEFDESTROYEC(ec);
        ec = ZEFCREATEEC(0, resolve, rename, flags);
        data("n", DT_NUMBER);
        data("m", DT_NUMBER);
        data("d", DT_DATETIME);
        data("e", DT_DATETIME);
        data("s", DT_STRING);
        data("Qty", DT_NUMBER);
        data("Price", DT_NUMBER);
        data("Region", DT_STRING, 7);
        keyword("ASC", kKeywordType, DT_STRING);
        // A data item of a keyword type names no keyword item.
        data("Mode", kKeywordType);
        // Fixed parameters of each type.
        function("NUM1", DT_NUMBER, {{0, DT_NUMBER}});
        function("STR1", DT_STRING, {{0, DT_STRING}});
        function("DATE1", DT_DATETIME, {{0, DT_DATETIME}});
        function("KEY1", DT_NUMBER, {{0, kKeywordType}});
        function("NONE", DT_NUMBER, {});
        // COUNT(*), COUNT(DISTINCT x): a by-name parameter that takes the star.
        function("COUNT", DT_NUMBER, {{1, DT_ANYSTAR}}, 0, 1, 0x01);
        // Result type Any: the last argument's type.
        function("IIF", DT_ANY, {{0, DT_NUMBER}, {0, DT_ANY}, {0, DT_ANY}});
        // Sorted by a keyword: the keyword item's result type.
        function("ORDER", DT_ANY, {{0, kKeywordType}});
        function("ANYNONE", DT_ANY, {});
        // N = 3, R = 1: a group of two parameters of type Any repeats without limit.
        function("CHOOSE", DT_ANY, {{0, DT_NUMBER}, {0, DT_ANY}, {0, DT_ANY}}, 1, 0);
        // N = 2, R = 1, V = 3: one to four arguments.
        function("SUMUP", DT_NUMBER, {{0, DT_NUMBER}, {0, DT_NUMBER}}, 1, 3);
        // Aggregates: by-name parameters, one with a subclass.
        function("SUMQty", DT_NUMBER, {{1, DT_NUMBER}});
        function("SUMANY", DT_NUMBER, {{1, DT_NUMBER}}, 0, 0, 0x04);
        function("SUMNODIST", DT_NUMBER, {{1, DT_NUMBER}}, 0, 0, 0x09);
        function("REGIONAL", DT_NUMBER, {{1, DT_STRING, 7}});
        function("OTHERSUB", DT_NUMBER, {{1, DT_STRING, 8}});
        function("UNIQUE", DT_NUMBER, {{1, DT_NUMBER}}, 0, 0, 0x10);
        constant("@PI", DT_NUMBER);
    }

    void data(const char* name, int16_t type, int16_t subclass = 0) {
        ASSERT_EQ(test_support::addDataItem(ec, name, type, nullptr, nullptr, subclass), 1);
    }
    void keyword(const char* name, int16_t type, int16_t result) {
        ASSERT_EQ(test_support::addKeyword(ec, name, type, result), 1);
    }
    void function(const char* name, int16_t type, const std::vector<test_support::Param>& params, int16_t start = 0,
                  int16_t limit = 0, uint16_t flags = 0) {
        ASSERT_EQ(test_support::addFunction(ec, name, type, nullptr, params, start, limit, flags), 1);
    }
    void constant(const char* name, int16_t type) { ASSERT_EQ(test_support::addFunction(ec, name, type, nullptr), 1); }

    // Parses a formula into the container; the tree as printed, or "" on failure.
    HEXP parse(const char* text, const char* name = nullptr) {
        error = {};
        type = -2;
        return ZEFPARSESTRING(ec, text, name, &error, &type);
    }
    std::string tree(HEXP hexp) {
        auto* e = static_cast<ExpressionRecord*>(w16::LocalAddress(containerOf(ec)->itemStore, hexp));
        return printTree(ec, e->root);
    }
    uint32_t itemBytes() { return w16::LocalUsedBytes(containerOf(ec)->itemStore); }
    uint32_t textBytes() { return w16::LocalUsedBytes(containerOf(ec)->textStore); }
    uint32_t heapBytes() { return w16::LocalUsedBytes(library().heap); }

    EC ec = 0;
    ZEFERROR error{};
    int16_t type = -2;
};

}  // namespace zef::testing
