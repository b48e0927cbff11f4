// tree.h - walks over parse trees that the store needs: release and the rename walk.
#pragma once

#include "common/records.h"

namespace zef {

struct ExpressionContainer;

// The stored text of a leaf, call or formula reference (nullptr for none).
const char* nodeText(const ExprNode& node);
// Releases a tree node by node with the blocks it holds; 0 is allowed.
void releaseTree(ExpressionContainer& c, uint16_t node);
// Releases a list of nodes with its elements.
void releaseList(ExpressionContainer& c, LocalHandle list);
// Gives every node of the kind (kNodeItem for a data item, kNodeCall for a function item)
// named oldName a new stored copy of newName, through operators, ranges, the arguments of
// calls and the elements of sets; formula references are not entered. Ranges, sets and
// calls are walked and function names renamed as well, so that the tree keeps naming what
// the rewritten text names. A name that cannot be stored leaves its node as it was.
void renameInTree(ExpressionContainer& c, uint16_t node, uint16_t kind, const char* oldName, const char* newName);

}  // namespace zef
