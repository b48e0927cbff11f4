// editor_fixture.h - a container of data items, keyword items, functions and formulas
// over which the tests open the Formula Editor, with the host's callbacks that record what
// the editor asks of them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/editor_state.h"
#include "editor_view.h"
#include "item_record.h"
#include "zef21.h"

namespace editor_test {

using namespace zef::editor;  // control ids of EXPBILD

struct ListValuesCall {
    std::string item;
    int16_t firstListing;
};

class EditorTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ec = ZEFCREATEEC(0, nullptr, nullptr, ZEF_FLAG_RANGES);
        ASSERT_NE(ec, 0);
        addDataItem("Qty", DT_NUMBER);
        addDataItem("Price", DT_NUMBER);
        addDataItem("Customer", DT_STRING);
        addDataItem("Ordered", DT_DATETIME);
        ASSERT_EQ(test_support::addKeyword(ec, "Units", DT_NUMBER), 1);
        ASSERT_EQ(test_support::addKeyword(ec, "Bucket", 300), 1);
        ASSERT_EQ(FUNDEFINEFUNCTIONS(ec), 1);
        current() = this;
    }
    void TearDown() override {
        ZEFDESTROYEC(ec);
        current() = nullptr;
        ScreenTest::TearDown();
    }

    void addDataItem(const char* name, int16_t type) {
        ASSERT_EQ(test_support::addDataItem(ec, name, type, reinterpret_cast<ZEFPROC>(&value)), 1) << name;
    }
    HEXP parse(const char* name, const char* text) {
        ZEFERROR error{};
        int16_t type = 0;
        HEXP h = ZEFPARSESTRING(ec, text, name, &error, &type);
        EXPECT_NE(h, 0) << name << " = " << text << ": code " << error.code;
        return h;
    }
    // Name and text of every expression, in container order.
    std::vector<std::pair<std::string, std::string>> expressions() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (int16_t i = 0; i < ZEFGETEXPRESSIONCOUNT(ec); ++i) {
            HEXP h = ZEFHEXPFROMORDINAL(ec, i);
            char name[256] = {};
            char text[1024] = {};
            ZEFGETEXPRESSIONNAME(ec, h, sizeof name, name);
            ZEFGETEXPRESSIONTEXT(ec, h, sizeof text, text);
            out.emplace_back(name, text);
        }
        return out;
    }

    // The three modes come with the host's list-values callback; the test's callback lists
    // `values` and records every call.
    void offerModes() { ZEFSETLISTVALUESCALLBACK(ec, &listValues); }
    void allowDelete(bool allow) {
        deleteAllowed = allow;
        ZEFSETDELPERMISSIONCALLBACK(ec, &deletePermission);
    }

    HEXP open(HEXP hexp = 0, uint16_t limit = 0) { return ZEFBUILDEXPRESSION(0, ec, hexp, limit); }
    HEXP openOfType(int16_t type, const char* item = "") { return ZEFBUILDEXPRESSIONOFTYPE(0, ec, 0, 0, type, item); }

    EC ec = 0;
    std::vector<std::string> values;        // what the list-values callback lists
    std::vector<ListValuesCall> listCalls;
    int16_t listAgainAnswer = 1;
    bool deleteAllowed = true;
    int deleteAsked = 0;

private:
    static EditorTest*& current() {
        static EditorTest* test = nullptr;
        return test;
    }
    static int16_t value(EC, HEXP, int16_t, void*, const char*) { return 1; }
    static int16_t listValues(EC, const char* item, HWND list, int16_t firstListing, int16_t* listAgain) {
        EditorTest* test = current();
        test->listCalls.push_back({item, firstListing});
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        for (const std::string& v : test->values) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(v.c_str()));
        *listAgain = test->listAgainAnswer;
        return 1;
    }
    static int16_t deletePermission(EC, HEXP, HWND) {
        ++current()->deleteAsked;
        return current()->deleteAllowed ? 1 : 0;
    }
};

}  // namespace editor_test
