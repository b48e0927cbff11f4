// tree_builder.h - the builders that the parser's actions call, one per kind of node, and
// the type checks they run. Every builder works on the current container of the scanner,
// takes over what it is given (stored token blocks, child nodes, lists) and either returns
// a node or, when memory ran out, releases what it was given and returns 0 with code 121.
// A node whose check failed has DataType -1, holds everything it was given, and the error
// record holds the code (and, where the check knows it, the start and length). Every
// failed check gives a code: a type mismatch after a keyword-typed left operand (types 3 to
// 255, allowed by an operator procedure) gives 132 at the right operand, and a call of a
// function of result type Any that yields no type gives 117 or 133 (call_builder.cpp).
#pragma once

#include <cstdint>

#include "common/records.h"

namespace zef {

// A zero-filled node; 0 (and the error routine called with "Out of Memory") on failure.
uint16_t allocateNode(uint16_t kind);

// Kind 258 (data or keyword item), 262 (string literal) or 263 (date-time literal) over
// the token's stored text.
uint16_t buildLeaf(uint16_t kind, LocalHandle stored);
// A Number literal over the token's stored 13-byte Number, negated in place when asked.
uint16_t buildNumber(LocalHandle stored, bool negate);
// An operator node: kind 37, 42, 43, 45, 47 or 124 over two trees.
uint16_t buildOperator(uint16_t op, uint16_t left, uint16_t right);
// A call of a function item (kind 259), or a reference to a named formula (kind 261), over
// the stored name and the argument list (0 for none) with the call flags (star, quantifier).
uint16_t buildCall(LocalHandle name, LocalHandle arguments, uint16_t callFlags);
// A range node (kind 271) of two bounds, or 0 when the check failed (both released).
uint16_t buildRange(uint16_t lower, uint16_t upper);
// A set node (kind 270) over the element list, or 0 when the set check failed (released).
uint16_t buildSet(LocalHandle elements);
// The common type of a set's elements, or -1.
int16_t checkSet(LocalHandle elements);

// A list of one node; appending a node. 0 (code 121, both released) when the item store is
// exhausted.
LocalHandle startList(uint16_t node);
LocalHandle appendToList(LocalHandle list, uint16_t node);

// Releases in the current container: a tree, a list with its trees, a stored token block.
void releaseNode(uint16_t node);
void releaseNodeList(LocalHandle list);
void releaseStored(LocalHandle stored);

// True when the tree refers to the formula of that name, directly or through the named
// formulas it refers to; code 125 is then set at the outermost offending reference. The
// bounds of a range and the elements of a set are looked at too: a set or range formula
// that reached itself would make the dependency queries' walks endless.
bool isRecursive(EC ec, const char* name, uint16_t node);

}  // namespace zef
