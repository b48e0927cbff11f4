// exports.cpp - ZEFEVALUATEEXPRESSION and ZEFEVALUATEEXPRESSIONEXT: evaluate an
// expression of a container and hand its value to the caller, by the buffer rules of each.
//
// A negative buffer size for a String result is refused (FALSE): there is no room to
// write into and no length to report.
#include <cstring>

#include "common/library.h"
#include "evaluator/evaluation.h"
#include "store/expressions.h"

namespace zef {
namespace {

// The value of an expression whose root type is Number, DateTime or String, in the shape
// that type needs; no value otherwise.
// The expression record is checked as expressionRecord checks it (a fixed block of the
// record's size that names the container), with the container looked up once and the
// block once for both its size and its address.
Value evaluateExpression(EC ec, HEXP hexp, int16_t* rootType) {
    ExpressionContainer* c = hexp == 0 || (hexp & 3u) != 0 ? nullptr : containerOf(ec);
    if (c == nullptr) return Value();
    auto* e = static_cast<ExpressionRecord*>(w16::LocalAddressOfSize(c->itemStore, hexp, sizeof(ExpressionRecord)));
    if (e == nullptr || e->container != ec || e->root == 0) return Value();
    EvaluationContext ctx = evaluationContext(ec, *c, hexp, *e);
    *rootType = reinterpret_cast<const ExprNode*>(ctx.heapBase + e->root)->dataType;
    if (*rootType != kNumber && *rootType != kDateTime && *rootType != kString) return Value();
    Value v = evaluateNode(ctx, e->root);
    bool shapeFits = *rootType == kString ? v.isString() : v.isFixed();
    return shapeFits ? std::move(v) : Value();
}

bool copyToBuffer(EC ec, HEXP hexp, int16_t size, void* buffer) {
    if (buffer == nullptr) return false;
    int16_t type = 0;
    Value v = evaluateExpression(ec, hexp, &type);
    if (!v) return false;
    if (type != kString) {
        std::memcpy(buffer, v.block(), values::kNumberSize);
        return true;
    }
    if (size < 0) return false;
    uint32_t needed = values::stringLength(v.text()) + 1;
    if (size == 0) {
        uint16_t word = uint16_t(needed);
        std::memcpy(buffer, &word, sizeof word);
    } else {
        std::memcpy(buffer, v.text(), std::min<uint32_t>(uint16_t(size), needed));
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
    int16_t type = 0;
    Value v = evaluateExpression(ec, hexp, &type);
    if (!v) return false;
    if (type != kString) {
        std::memcpy(result, v.block(), values::kNumberSize);
        return true;
    }
    if (length == nullptr) return false;
    return copyToGlobal(static_cast<HGLOBAL*>(result), length, v.text(), values::stringLength(v.text()));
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
