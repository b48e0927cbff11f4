// entry_points.h - the parse entry points and name rules behind their C exports.
#pragma once

#include "common/records.h"

namespace zef {

// ZEFPARSESTRING: a new expression appended to the container, without a uniqueness check.
HEXP parseString(EC ec, ExpressionContainer& c, const char* text, const char* name, ZEFERROR* error,
                 int16_t* dataType);
// ZEFPARSEFORMULA: a new expression under a unique name, or the replaced expression (same
// handle) with its new tree, text and name. A replace handle that is none of the
// container's expressions is taken as none.
HEXP parseFormula(EC ec, ExpressionContainer& c, HEXP replace, const char* text, const char* name, ZEFERROR* error,
                  int16_t* dataType);
// ZEFVALIDNAME: exactly one NAME token of the container; the caller's record gets code 108.
bool isValidName(EC ec, const char* name, ZEFERROR* error);
// ZEFINPUTNAMEISKEYWORD: a unit word (an "S" at the end dropped) gets a leading "_".
bool inputNameIsKeyword(char* out, const char* name);

}  // namespace zef
