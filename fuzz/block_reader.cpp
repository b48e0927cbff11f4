// block_reader.cpp - fuzz target of the container block reader: every input is read into
// a fresh container that has functions (one named ReportAverage), keyword items and a
// resolve callback that refuses some names, then written out again and destroyed.
#include <cstdint>
#include <cstring>
#include <vector>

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

void addItem(EC ec, int16_t kind, const char* name, int16_t params) {
    std::vector<uint8_t> bytes(sizeof(ExpressionItem) + sizeof(ZEFPARAM) * 2);
    auto* item = reinterpret_cast<ExpressionItem*>(bytes.data());
    item->kind = kind;
    item->dataType = kind == ZEF_KIND_KEYWORD ? 300 : DT_NUMBER;
    std::strcpy(item->displayName, name);
    item->paramCount = params;
    if (kind == ZEF_KIND_FUNCTION) item->entry = reinterpret_cast<ZEFPROC>(functionProc);
    for (int i = 0; i < params; ++i) item->params[i] = {0, DT_NUMBER, 3};
    ZEFADDEXPRESSIONITEM(ec, item);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EC ec = ZEFCREATEEC(0, resolve, nullptr, ZEF_FLAG_RANGES | ZEF_FLAG_PERCENT);
    addItem(ec, ZEF_KIND_FUNCTION, "ReportAverage", 1);
    addItem(ec, ZEF_KIND_FUNCTION, "Twice", 1);
    addItem(ec, ZEF_KIND_KEYWORD, "Yes", 0);
    ZEFSETECCONTENTS(ec, uint32_t(size), data, 1, size % 2 == 0 ? onError : nullptr);
    std::vector<uint8_t> again(ZEFGETECBLOCKSIZE(ec, 1));
    ZEFGETECBLOCK(ec, uint32_t(again.size()), again.data());
    ZEFDESTROYEC(ec);
    return 0;
}
