// exports.cpp - ZEFEVALUATEEXPRESSION and ZEFEVALUATEEXPRESSIONEXT: evaluate an
// expression of a container and hand its value to the caller, by the buffer rules of each.
//
// A negative buffer size for a String result is refused (FALSE): there is no room to
// write into and no length to report.
#include <cstring>

#include "common/library.h"
#include "evaluator/plan.h"

namespace zef {
namespace {

bool copyToBuffer(EC ec, HEXP hexp, int16_t size, void* buffer) {
    if (buffer == nullptr) return false;
    Result r(static_cast<uint8_t*>(buffer));
    if (!evaluateExpression(ec, hexp, r)) return false;
    if (r.rootType != kString) return true;
    if (size < 0) return false;
    uint32_t needed = values::stringLength(r.text.text()) + 1;
    if (size == 0) {
        uint16_t word = uint16_t(needed);
        std::memcpy(buffer, &word, sizeof word);
    } else {
        std::memcpy(buffer, r.text.text(), std::min<uint32_t>(uint16_t(size), needed));
    }
    return true;
}

// The caller's global block, allocated or grown to text length + 2 bytes.
bool copyToGlobal(HGLOBAL* handle, int16_t* length, const char* text, uint32_t textLength) {
    uint32_t blockSize = textLength + 2;
    constexpr uint16_t kFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;
    if (*handle == 0) {
        HGLOBAL fresh = GlobalAlloc(kFlags, blockSize);
        if (fresh == 0) return false;
        *handle = fresh;
    } else if (GlobalSize(*handle) < blockSize) {
        HGLOBAL grown = GlobalReAlloc(*handle, blockSize, kFlags);
        if (grown == 0) return false;
        *handle = grown;
    }
    auto* bytes = static_cast<char*>(GlobalLock(*handle));
    if (bytes == nullptr) return false;
    std::memcpy(bytes, text, textLength + 1);
    GlobalUnlock(*handle);
    *length = int16_t(textLength + 1);
    return true;
}

bool copyToResult(EC ec, HEXP hexp, int16_t* length, void* result) {
    if (result == nullptr) return false;
    // A Number or DateTime goes to the caller's block; a String's text to the global block
    // whose handle the caller's block holds.
    Result r(static_cast<uint8_t*>(result));
    if (!evaluateExpression(ec, hexp, r)) return false;
    if (r.rootType != kString) return true;
    if (length == nullptr) return false;
    return copyToGlobal(static_cast<HGLOBAL*>(result), length, r.text.text(), values::stringLength(r.text.text()));
}

}  // namespace
}  // namespace zef

extern "C" {

int16_t ZEFEVALUATEEXPRESSION(EC ec, HEXP hexp, int16_t size, void* buffer) {
    return zef::copyToBuffer(ec, hexp, size, buffer) ? 1 : 0;
}

int16_t ZEFEVALUATEEXPRESSIONEXT(EC ec, HEXP hexp, int16_t* length, void* result) {
    return zef::copyToResult(ec, hexp, length, result) ? 1 : 0;
}

}  // extern "C"
