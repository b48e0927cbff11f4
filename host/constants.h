// constants.h - the host's constants @PI and @NOW: function items without parameters that
// formulas write without parentheses (the formula language's constant names).
//
// @PI is pi to the 22 digits a Number holds; @NOW is the local date and time when the
// value is asked for.
#pragma once

#include "zef21.h"

namespace zefhost {

// Registers both in the container; false when the container refuses one.
bool registerConstants(EC ec);
// The entry of both, bound through the resolve callback as "ZefConstant".
int16_t constantEntry(EC ec, HEXP hexp, int16_t capacity, void* result, const char* funcName, void** args);

}  // namespace zefhost
