// container_items.h - data items and functions added to a container for the evaluator's
// tests, through the shared item-record builder.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "item_record.h"
#include "zef21.h"

namespace test {

inline void addDataItem(EC ec, const char* name, int16_t type, ZEFVALUEPROC procedure) {
    ASSERT_EQ(test_support::addDataItem(ec, name, type, reinterpret_cast<ZEFPROC>(procedure)), 1) << name;
}

// A function item with parameters given as passing modes (types Any).
inline void addFunction(EC ec, const char* name, int16_t type, ZEFFUNCPROC entry, std::initializer_list<int16_t> modes) {
    std::vector<test_support::Param> params;
    for (int16_t m : modes) params.push_back({m, DT_ANY});
    ASSERT_EQ(test_support::addFunction(ec, name, type, reinterpret_cast<ZEFPROC>(entry), params), 1) << name;
}

}  // namespace test
