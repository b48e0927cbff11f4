// arguments.cpp - result blocks of the built-ins.
#include "functions/arguments.h"

#include <cstring>

#include "evaluator/values.h"

namespace zef::builtins {

int slotBySign(void** args) {
    const uint8_t* test = valueArg(args, 0);
    if (kit::isNull(test)) return 2;
    kit::Number zero;
    kit::fromInteger(zero, 0);
    int order = kit::compare(test, zero);
    return order < 0 ? 1 : order == 0 ? 2 : 3;
}

void setValue(void* result, const uint8_t* value) {
    // An argument slot with no value arrives here as nullptr, so it becomes the null value instead
    // of being read through.
    if (value == nullptr) {
        setNullValue(result);
        return;
    }
    std::memcpy(result, value, values::kNumberSize);
}

void setNullValue(void* result) { std::memset(result, 0, values::kNumberSize); }

bool setText(void* result, int16_t capacity, const char* text) {
    size_t n = std::strlen(text);
    // The terminator counts towards both the limit and the room, so a 9-byte text asks for 10.
    // Nothing is copied when either check refuses.
    if (n + 1 > values::kStringLimit || !makeRoom(result, capacity, int32_t(n + 1))) return false;
    std::memcpy(result, text, n + 1);
    return true;
}

}  // namespace zef::builtins
