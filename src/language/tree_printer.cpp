// tree_printer.cpp - printing parse trees node by node.
#include "tree_printer.h"

#include "common/growable_array.h"
#include "common/library.h"
#include "language/tree.h"
#include "outside/kitlib/kitlib.h"

namespace zef {
namespace {

// Writes one node and then its children by recursion, appending to a single string that printTree
// starts empty. Child lists are read from the item store of the container passed down, while nodes
// are found through nodeAt alone. A reference that finds no node prints as "-", so a missing
// operand stays visible in its place.
void printNode(const ExpressionContainer& c, uint16_t ref, std::string& out) {
    const ExprNode* n = nodeAt(ref);
    if (n == nullptr) {
        out += "-";
        return;
    }
    out += std::to_string(n->kind) + "/" + std::to_string(n->dataType) + "@" + std::to_string(n->start) + ":" +
           std::to_string(n->length);
    if (n->kind == kNodeNumber) {
        char number[64];
        kit::toText(static_cast<const uint8_t*>(w16::FarAddress(n->first)), number, sizeof number);
        out += std::string("'") + number + "'";
    } else if (n->kind != kNodeSet && !isBinaryKind(n->kind) && nodeText(*n) != nullptr) {
        out += std::string("'") + nodeText(*n) + "'";
    }
    if (isBinaryKind(n->kind)) {
        out += "(";
        // Here first is no text address: its low 16 bits are the left operand's node reference.
        printNode(c, uint16_t(n->first), out);
        out += " ";
        printNode(c, n->second, out);
        out += ")";
    } else if ((n->kind == kNodeCall || n->kind == kNodeSet || n->kind == kNodeFormulaRef) && n->second != 0) {
        // With second 0 no parentheses appear; a list counting no entries prints "()".
        out += "(";
        for (int i = 0; i < array::count(c.itemStore, n->second); ++i) {
            if (i > 0) out += " ";
            printNode(c, array::handleAt(c.itemStore, n->second, i), out);
        }
        out += ")";
    }
}

}  // namespace

std::string printTree(EC ec, uint16_t node) {
    const ExpressionContainer* c = containerOf(ec);
    std::string out;
    if (c != nullptr) printNode(*c, node, out);
    return out;
}

}  // namespace zef
