// rename.h - rewriting an expression when an item it mentions is renamed.
#pragma once

#include "common/records.h"

namespace zef {

// Rewrites the expression's source text token by token (whole tokens equal to oldName
// become newName) and renames the nodes of the kind (kNodeItem for a data item, kNodeCall
// for a function item) in its tree. An expression that
// cannot be rewritten for lack of memory stays unchanged.
void rewriteExpressionForRename(EC ec, HEXP hexp, uint16_t kind, const char* oldName, const char* newName);

}  // namespace zef
