// parser_fuzz.cpp - feeds arbitrary text to ZEFPARSESTRING and ZEFPARSEFORMULA in a
// container with data items, keyword items, functions and formulas; the first byte picks
// the creation flags. Every expression is destroyed again, and the container's stores and
// the library heap must hold as many blocks as before.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/library.h"
#include "item_record.h"
#include "zef21.h"

namespace {

EC makeContainer(uint16_t flags) {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, flags);
    using namespace test_support;
    addDataItem(ec, "n", DT_NUMBER);
    addDataItem(ec, "d", DT_DATETIME);
    addDataItem(ec, "s", DT_STRING);
    addDataItem(ec, "k", DT_KEYWORD);
    addKeyword(ec, "ASC", 300);
    addFunction(ec, "F", DT_ANY, nullptr, {{0, DT_NUMBER}, {0, DT_ANY}, {0, DT_ANY}}, 1, 0, 0x01);
    addFunction(ec, "G", DT_NUMBER, nullptr, {{1, DT_ANYSTAR}}, 0, 1, 0x10);
    addFunction(ec, "H", DT_ANY, nullptr, {{0, 300}});
    addFunction(ec, "Odd", DT_NUMBER, nullptr, {{0, DT_NUMBER}}, 5, 2, 0x0C);
    addFunction(ec, "@PI", DT_NUMBER, nullptr);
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
