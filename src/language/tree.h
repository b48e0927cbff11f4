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
// Gives every data item reference named oldName a new stored copy of newName, through
// the operators and the arguments of calls (not sets, ranges or formula references).
void renameInTree(ExpressionContainer& c, uint16_t node, const char* oldName, const char* newName);

}  // namespace zef
