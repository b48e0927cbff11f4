// container_fixture.h - a container with data items of every type, functions, keyword
// items and named formulas, and a builder of container blocks, shared by the tests of the
// text, copy and block routines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/library.h"
#include "item_record.h"
#include "zef21.h"

namespace fixture {

inline int16_t valueProc(EC, HEXP, int16_t, void*, const char*) { return 1; }
inline int16_t functionProc(EC, HEXP, int16_t, void*, const char*, void**) { return 1; }
inline int16_t operatorProc(EC, HEXP, int16_t, int16_t, void*, int16_t, void*, int16_t, void*) { return 1; }

inline int resolveCalls = 0;
inline std::vector<std::string> resolved;
// Knows every name except those starting with "Unknown".
inline ZEFPROC resolve(const char* name) {
    ++resolveCalls;
    resolved.emplace_back(name);
    if (std::strncmp(name, "Unknown", 7) == 0) return nullptr;
    return reinterpret_cast<ZEFPROC>(valueProc);
}

inline void addDataItem(EC ec, const char* name, int16_t type, const char* proc, int16_t subclass = 0) {
    ASSERT_EQ(test_support::addDataItem(ec, name, type, nullptr, proc, subclass), 1) << name;
}

inline void addFunction(EC ec, const char* name, int16_t type, const std::vector<test_support::Param>& params = {}) {
    ASSERT_EQ(test_support::addFunction(ec, name, type, reinterpret_cast<ZEFPROC>(functionProc), params), 1) << name;
}

inline void addKeyword(EC ec, const char* name, int16_t type) {
    ASSERT_EQ(test_support::addKeyword(ec, name, type), 1) << name;
}

inline HEXP parse(EC ec, const char* name, const char* text) {
    ZEFERROR error{};
    int16_t type = 0;
    HEXP h = ZEFPARSESTRING(ec, text, name, &error, &type);
    EXPECT_NE(h, 0) << name << " = " << text << ": code " << error.code;
    return h;
}

inline std::string nameOf(EC ec, HEXP h) {
    char buffer[256];
    return ZEFGETEXPRESSIONNAME(ec, h, sizeof buffer, buffer) < 0 ? std::string() : std::string(buffer);
}
inline std::string textOf(EC ec, HEXP h) {
    char buffer[1024];
    ZEFGETEXPRESSIONTEXT(ec, h, sizeof buffer, buffer);
    return buffer;
}

// Name and text of every expression in list order.
inline std::vector<std::pair<std::string, std::string>> expressions(EC ec) {
    std::vector<std::pair<std::string, std::string>> out;
    for (int16_t i = 0; i < ZEFGETEXPRESSIONCOUNT(ec); ++i) {
        HEXP h = ZEFHEXPFROMORDINAL(ec, i);
        out.emplace_back(nameOf(ec, h), textOf(ec, h));
    }
    return out;
}

// A container with the items that the formulas of the tests use.
class Container : public ::testing::Test {
protected:
    void SetUp() override {
        ec = ZEFCREATEEC(3, resolve, nullptr, ZEF_FLAG_RANGES);
        ASSERT_NE(ec, 0);
        addItems(ec);
        resolveCalls = 0;
        resolved.clear();
    }
    void TearDown() override { ZEFDESTROYEC(ec); }

    static void addItems(EC target) {
        addDataItem(target, "Price", DT_NUMBER, "PriceValue", 2);
        addDataItem(target, "Qty", DT_NUMBER, "QtyValue");
        addDataItem(target, "Discount", DT_NUMBER, "DiscountValue");
        addDataItem(target, "Due", DT_DATETIME, "DueValue");
        addDataItem(target, "Label", DT_STRING, "LabelValue");
        addFunction(target, "SubTotal", DT_NUMBER);
        addFunction(target, "Twice", DT_NUMBER, {{0, DT_NUMBER, 0}});
        addKeyword(target, "Yes", 300);
    }

    EC ec = 0;
};

// Builds a block byte by byte.
struct BlockBuilder {
    std::vector<uint8_t> bytes;
    BlockBuilder& byte(uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    BlockBuilder& u16(uint16_t v) { return byte(uint8_t(v)).byte(uint8_t(v >> 8)); }
    BlockBuilder& text(const char* t) {
        bytes.insert(bytes.end(), t, t + std::strlen(t) + 1);
        return *this;
    }
    BlockBuilder& zeros(size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    // Twenty operator texts, all empty except those given by index.
    BlockBuilder& operators(std::vector<std::pair<int, const char*>> given = {}) {
        for (int i = 0; i < 20; ++i) {
            const char* t = "";
            for (auto& [index, name] : given) {
                if (index == i) t = name;
            }
            text(t);
        }
        return *this;
    }
    // An item record of the old layouts: kind, type, 8 skipped bytes, a 40-byte name.
    BlockBuilder& oldRecordHead(int16_t type, const char* name) {
        u16(ZEF_KIND_DATAITEM).u16(uint16_t(type)).zeros(8);
        char field[40] = {};
        std::memcpy(field, name, std::min(std::strlen(name), sizeof field));
        bytes.insert(bytes.end(), field, field + sizeof field);
        return *this;
    }
    BlockBuilder& record85(int16_t type, const char* name, int16_t subclass = 0) {
        u16(ZEF_KIND_DATAITEM).u16(uint16_t(type)).zeros(8);
        char field[65] = {};
        std::strncpy(field, name, sizeof field - 1);
        bytes.insert(bytes.end(), field, field + sizeof field);
        return u16(0).u16(uint16_t(subclass)).u16(0).u16(0);
    }
};

}  // namespace fixture
