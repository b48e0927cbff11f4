// container_items.h - data items and functions added to a container for the evaluator's
// tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "zef21.h"

namespace test {

inline void addDataItem(EC ec, const char* name, int16_t type, ZEFVALUEPROC procedure) {
    ExpressionItem it{};
    it.kind = ZEF_KIND_DATAITEM;
    it.dataType = type;
    it.entry = reinterpret_cast<ZEFPROC>(procedure);
    std::strncpy(it.displayName, name, 64);
    ASSERT_EQ(ZEFADDEXPRESSIONITEM(ec, &it), 1);
}

// A function item with parameters given as passing modes (types Any).
inline void addFunction(EC ec, const char* name, int16_t type, ZEFFUNCPROC entry, std::initializer_list<int16_t> modes) {
    alignas(ExpressionItem) unsigned char bytes[sizeof(ExpressionItem) + 16 * sizeof(ZEFPARAM)] = {};
    auto* it = reinterpret_cast<ExpressionItem*>(bytes);
    auto* params = reinterpret_cast<ZEFPARAM*>(bytes + offsetof(ExpressionItem, params));
    it->kind = ZEF_KIND_FUNCTION;
    it->dataType = type;
    it->entry = reinterpret_cast<ZEFPROC>(entry);
    std::strncpy(it->displayName, name, 64);
    it->paramCount = int16_t(modes.size());
    int i = 0;
    for (int16_t m : modes) params[i++] = ZEFPARAM{m, DT_ANY, 0};
    ASSERT_EQ(ZEFADDEXPRESSIONITEM(ec, it), 1);
}

}  // namespace test
