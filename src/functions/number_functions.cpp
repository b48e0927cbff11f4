// number_functions.cpp - the Number built-ins: absolute value, remainder, rounding,
// truncation, choice by sign and power. (The conversions between Numbers and texts are
// in number_texts.cpp.)
//
// Decisions of this engine where the rules leave a choice:
//  - NumberMod by 0 (also by a divisor strictly between -1 and 1, which converts to 0)
//    gives the null Number;
//  - Power gives the null Number where the floating-point power has no finite result (a
//    negative base with a fractional exponent, an overflow) and where the result lies
//    beyond the range of the decimal Numbers.
#include <cmath>
#include <cstdint>

#include "functions/arguments.h"

using namespace zef::builtins;

namespace {

uint8_t* numberOf(void* result) { return static_cast<uint8_t*>(result); }

}  // namespace

extern "C" {

int16_t FUNNUMBERABSOLUTE(EC, HEXP, int16_t, void* result, const char*, void** args) {
    const uint8_t* x = valueArg(args, 0);
    setValue(result, x);
    kit::Number zero;
    kit::fromInteger(zero, 0);
    if (!kit::isNull(x) && kit::compare(x, zero) < 0) kit::negate(numberOf(result));
    return 1;
}

int16_t FUNNUMBERMOD(EC, HEXP, int16_t, void* result, const char*, void** args) {
    const uint8_t* a = valueArg(args, 0);
    const uint8_t* b = valueArg(args, 1);
    int32_t divisor = kit::isNull(b) ? 0 : kit::toInteger(b);
    if (kit::isNull(a) || divisor == 0) {
        setNullValue(result);
        return 1;
    }
    int32_t dividend = kit::toInteger(a);
    // INT32_MIN % -1 overflows in the machine's division; its remainder is 0.
    kit::fromInteger(numberOf(result), divisor == -1 ? 0 : dividend % divisor);
    return 1;
}

int16_t FUNNUMBERROUND(EC, HEXP, int16_t, void* result, const char*, void** args) {
    const uint8_t* x = valueArg(args, 0);
    if (kit::isNull(x)) {
        setValue(result, x);
        return 1;
    }
    kit::round(numberOf(result), x, countArg(args, 1));
    return 1;
}

int16_t FUNNUMBERTRUNCATE(EC, HEXP, int16_t, void* result, const char*, void** args) {
    const uint8_t* x = valueArg(args, 0);
    setValue(result, x);
    if (!kit::isNull(x)) kit::truncate(numberOf(result), countArg(args, 1));
    return 1;
}

int16_t FUNNUMBERIFF(EC, HEXP, int16_t, void* result, const char*, void** args) {
    setValue(result, valueArg(args, slotBySign(args)));
    return 1;
}

int16_t FUNPOWER(EC, HEXP, int16_t, void* result, const char*, void** args) {
    const uint8_t* base = valueArg(args, 0);
    const uint8_t* exponent = valueArg(args, 1);
    if (kit::isNull(base) || kit::isNull(exponent)) {
        setValue(result, base);
        return 1;
    }
    double power = std::pow(kit::toDouble(base), kit::toDouble(exponent));
    if (std::isfinite(power)) {
        kit::fromDouble(numberOf(result), power);
    } else {
        setNullValue(result);
    }
    return 1;
}

}  // extern "C"
