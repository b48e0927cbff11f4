// dependencies.h - the use walk behind the dependency queries.
#pragma once

#include "common/records.h"

namespace zef {

// Does the tree use the named thing of the query kind (0 function, 1 data or keyword item,
// 2 named formula), directly or through the formulas it refers to?
bool usesItem(EC ec, uint16_t node, int16_t kind, const char* name);

}  // namespace zef
