// item_record.h - ExpressionItem records as a host hands them to ZEFADDEXPRESSIONITEM, with
// room for the parameter descriptors beyond the one the record declares, and the ways the
// tests, fuzz targets and benchmarks add data items, keyword items and functions to a
// container. Each helper returns ZEFADDEXPRESSIONITEM's answer, so that a test can assert
// on it and a fuzz target or benchmark can check it its own way.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "zef21.h"

namespace test_support {

// A parameter descriptor; the subclass may be left out.
struct Param {
    int16_t mode;
    int16_t type;
    int16_t subclass = 0;
};

// A zeroed ExpressionItem with room for `paramCount` descriptors (one when the count is
// negative, as for a function written without parentheses), its kind, data type, display
// name (cut to the 64 characters the record holds) and parameter count filled in.
class ItemBuffer {
public:
    ItemBuffer(int16_t kind, const char* name, int16_t type = 0, int16_t paramCount = 0)
        : bytes_(sizeof(ExpressionItem) + sizeof(ZEFPARAM) * size_t(std::max<int16_t>(paramCount, 0))) {
        get()->kind = kind;
        get()->dataType = type;
        std::snprintf(get()->displayName, sizeof get()->displayName, "%s", name);
        get()->paramCount = paramCount;
    }

    ExpressionItem* get() { return reinterpret_cast<ExpressionItem*>(bytes_.data()); }
    ExpressionItem* operator->() { return get(); }
    // The descriptors, `paramCount` of them (at least one).
    ZEFPARAM* params() { return reinterpret_cast<ZEFPARAM*>(bytes_.data() + offsetof(ExpressionItem, params)); }

private:
    // The default allocator's blocks are aligned for any type of that alignment or less.
    static_assert(alignof(ExpressionItem) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    std::vector<unsigned char> bytes_;
};

// A data item whose value comes from `entry`, or from the procedure that the resolve
// callback finds for `procName`.
inline int16_t addDataItem(EC ec, const char* name, int16_t type, ZEFPROC entry = nullptr,
                           const char* procName = nullptr, int16_t subclass = 0) {
    ItemBuffer item(ZEF_KIND_DATAITEM, name, type);
    item->entry = entry;
    item->procName = procName;
    item->third = subclass;
    return ZEFADDEXPRESSIONITEM(ec, item.get());
}

// A keyword item; `caseSensitive` 1 makes the name match only in its own letter case.
inline int16_t addKeyword(EC ec, const char* name, int16_t type, int16_t resultType = 0,
                          int16_t caseSensitive = 0) {
    ItemBuffer item(ZEF_KIND_KEYWORD, name, type);
    item->third = resultType;
    item->fourth = caseSensitive;
    return ZEFADDEXPRESSIONITEM(ec, item.get());
}

// A function with one descriptor a parameter; `varArgStart` and `varArgLimit` are the
// record's variable-argument start (the parameters before the optional or repeating ones)
// and limit, `flags` its function flags.
inline int16_t addFunction(EC ec, const char* name, int16_t type, ZEFPROC entry,
                           const std::vector<Param>& params = {}, int16_t varArgStart = 0,
                           int16_t varArgLimit = 0, uint16_t flags = 0) {
    ItemBuffer item(ZEF_KIND_FUNCTION, name, type, int16_t(params.size()));
    item->entry = entry;
    item->third = varArgStart;
    item->fourth = varArgLimit;
    item->fifth = flags;
    for (size_t i = 0; i < params.size(); ++i) item.params()[i] = {params[i].mode, params[i].type, params[i].subclass};
    return ZEFADDEXPRESSIONITEM(ec, item.get());
}

}  // namespace test_support
