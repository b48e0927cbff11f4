// parser_fuzz.cpp - feeds arbitrary text to ZEFPARSESTRING and ZEFPARSEFORMULA in a
// container with data items, keyword items, functions and formulas; the first byte picks
// the creation flags. Every expression is destroyed again, and the container's stores and
// the library heap must hold as many blocks as before.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/library.h"
#include "zef21.h"

namespace {

void add(EC ec, int16_t kind, const char* name, int16_t type, std::vector<ZEFPARAM> params = {},
         int16_t start = 0, int16_t limit = 0, uint16_t flags = 0) {
    std::vector<uint8_t> bytes(sizeof(ExpressionItem) + sizeof(ZEFPARAM) * (params.size() + 1));
    auto* item = reinterpret_cast<ExpressionItem*>(bytes.data());
    item->kind = kind;
    item->dataType = type;
    std::snprintf(item->displayName, sizeof item->displayName, "%s", name);
    item->paramCount = int16_t(params.size());
    item->third = start;
    item->fourth = limit;
    item->fifth = flags;
    for (size_t i = 0; i < params.size(); ++i) item->params[i] = params[i];
    ZEFADDEXPRESSIONITEM(ec, item);
}

EC makeContainer(uint16_t flags) {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, flags);
    add(ec, ZEF_KIND_DATAITEM, "n", DT_NUMBER);
    add(ec, ZEF_KIND_DATAITEM, "d", DT_DATETIME);
    add(ec, ZEF_KIND_DATAITEM, "s", DT_STRING);
    add(ec, ZEF_KIND_DATAITEM, "k", DT_KEYWORD);
    add(ec, ZEF_KIND_KEYWORD, "ASC", 300);
    add(ec, ZEF_KIND_FUNCTION, "F", DT_ANY, {{0, DT_NUMBER, 0}, {0, DT_ANY, 0}, {0, DT_ANY, 0}}, 1, 0, 0x01);
    add(ec, ZEF_KIND_FUNCTION, "G", DT_NUMBER, {{1, DT_ANYSTAR, 0}}, 0, 1, 0x10);
    add(ec, ZEF_KIND_FUNCTION, "H", DT_ANY, {{0, 300, 0}});
    add(ec, ZEF_KIND_FUNCTION, "Odd", DT_NUMBER, {{0, DT_NUMBER, 0}}, 5, 2, 0x0C);
    add(ec, ZEF_KIND_FUNCTION, "@PI", DT_NUMBER);
    ZEFPARSESTRING(ec, "n * 2", "A", nullptr, nullptr);
    ZEFPARSESTRING(ec, "A() + 1", "B", nullptr, nullptr);
    return ec;
}

// Live blocks of the container's stores and the library heap. (Their used bytes may differ
// by the few bytes of slack that a block takes over from a too small free remainder, so the
// count is what shows a leak exactly.)
uint32_t used(EC ec) {
    auto* c = zef::containerOf(ec);
    return w16::LocalBlockCount(c->itemStore) + w16::LocalBlockCount(c->textStore) +
           w16::LocalBlockCount(zef::library().heap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 4096) return 0;
    EC ec = makeContainer(data[0]);
    uint32_t before = used(ec);
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    ZEFERROR error{};
    int16_t type = 0;
    HEXP first = ZEFPARSESTRING(ec, text.c_str(), nullptr, &error, &type);
    HEXP second = ZEFPARSEFORMULA(ec, ZEFHEXPFROMNAME(ec, "B"), text.c_str(), "B", &error, &type);
    (void)second;
    if (first != 0 && ZEFDESTROYEXP(ec, first) != 1) std::abort();
    // B may have been replaced; put its text back so that the stores compare.
    ZEFPARSEFORMULA(ec, ZEFHEXPFROMNAME(ec, "B"), "A() + 1", "B", nullptr, nullptr);
    if (used(ec) != before) std::abort();
    ZEFDESTROYEC(ec);
    return 0;
}
