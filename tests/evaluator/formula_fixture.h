// formula_fixture.h - a container with the built-ins for tests that write formulas as
// users write them, parse them and evaluate them through the exports.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "container_items.h"
#include "outside/kitlib/kitlib.h"
#include "zef21.h"

namespace test {

class FormulaFixture : public ::testing::Test {
protected:
    explicit FormulaFixture(uint16_t flags = 0, ZEFRESOLVEPROC resolve = nullptr) : flags_(flags), resolve_(resolve) {}

    void SetUp() override {
        ec = ZEFCREATEEC(0, resolve_, nullptr, flags_);
        ASSERT_EQ(FUNDEFINEFUNCTIONS(ec), 1);
    }
    void TearDown() override {
        if (ec != 0) ZEFDESTROYEC(ec);
    }

    void addItem(const char* name, int16_t type, ZEFVALUEPROC proc) { addDataItem(ec, name, type, proc); }
    // A new formula, or the text of `replace` parsed anew; 0 (and a failed expectation)
    // when the text does not parse.
    HEXP parse(const char* text, const char* name = "", HEXP replace = 0) {
        ZEFERROR error{};
        int16_t type = 0;
        HEXP h = ZEFPARSEFORMULA(ec, replace, text, name, &error, &type);
        EXPECT_NE(h, 0) << text << ": error " << error.code << " at " << error.start;
        return h;
    }
    // The value as text: a String as it is, a Number in plain notation, "FALSE" when the
    // evaluation fails.
    std::string value(HEXP h) {
        char buffer[256] = {};
        if (ZEFEVALUATEEXPRESSION(ec, h, sizeof buffer, buffer) == 0) return "FALSE";
        if (ZEFGETEXPRESSIONDATATYPE(ec, h) == DT_STRING) return buffer;
        char number[64];
        kit::toText(reinterpret_cast<uint8_t*>(buffer), number, sizeof number);
        return number;
    }

    EC ec = 0;

private:
    uint16_t flags_;
    ZEFRESOLVEPROC resolve_;
};

}  // namespace test
