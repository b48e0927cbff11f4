// block_reader.cpp - fuzz target of the container block reader: every input is read into
// a fresh container that has functions (one named ReportAverage), keyword items and a
// resolve callback that refuses some names, then written out again and destroyed.
#include <cstdint>
#include <cstring>
#include <vector>

#include "item_record.h"
#include "zef21.h"

namespace {

int16_t valueProc(EC, HEXP, int16_t, void*, const char*) { return 1; }
int16_t functionProc(EC, HEXP, int16_t, void*, const char*, void**) { return 1; }
ZEFPROC resolve(const char* name) {
    return name[0] == 'X' ? nullptr : reinterpret_cast<ZEFPROC>(valueProc);
}
int16_t onError(EC, const char* text, const ZEFERROR* error) {
    return int16_t(std::strlen(text) + size_t(error->code) > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EC ec = ZEFCREATEEC(0, resolve, nullptr, ZEF_FLAG_RANGES | ZEF_FLAG_PERCENT);
    ZEFPROC function = reinterpret_cast<ZEFPROC>(functionProc);
    test_support::addFunction(ec, "ReportAverage", DT_NUMBER, function, {{0, DT_NUMBER, 3}});
    test_support::addFunction(ec, "Twice", DT_NUMBER, function, {{0, DT_NUMBER, 3}});
    test_support::addKeyword(ec, "Yes", 300);
    ZEFSETECCONTENTS(ec, uint32_t(size), data, 1, size % 2 == 0 ? onError : nullptr);
    std::vector<uint8_t> again(ZEFGETECBLOCKSIZE(ec, 1));
    ZEFGETECBLOCK(ec, uint32_t(again.size()), again.data());
    ZEFDESTROYEC(ec);
    return 0;
}
