// tree_printer.h - a readable form of a parse tree for debugging and for tests that state
// tree shapes.
#pragma once

#include <string>

#include "common/records.h"

namespace zef {

// Each node as kind/DataType@start:length, then its name or literal in single quotes for
// leaves, calls and formula references, then its children (operands, arguments, elements)
// in parentheses, separated by blanks: «a + 2» gives "43/0@4:1(258/0@0:1'a' 0/0@4:1'2')".
std::string printTree(EC ec, uint16_t node);

}  // namespace zef
