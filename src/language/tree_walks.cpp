// tree_walks.cpp - releasing trees and renaming data item references in them.
#include <cstring>

#include "common/growable_array.h"
#include "common/library.h"
#include "language/tree.h"
#include "store/container.h"

namespace zef {

// Frees trees and renames items in them by recursive walks; releaseTree and releaseList call each
// other for nodes that own lists. Nodes lie in the library heap, lists in the container's item
// store, and a text in whichever store its far reference names. The pointer given here leads into
// that stored block.
const char* nodeText(const ExprNode& node) { return static_cast<const char*>(w16::FarAddress(node.first)); }

void releaseList(ExpressionContainer& c, LocalHandle list) {
    if (list == 0) return;
    int n = array::count(c.itemStore, list);
    // Children go first, because their handles are read from the array freed below.
    for (int i = 0; i < n; ++i) releaseTree(c, array::handleAt(c.itemStore, list, i));
    array::release(c.itemStore, list);
}

void releaseTree(ExpressionContainer& c, uint16_t ref) {
    ExprNode* node = nodeAt(ref);
    if (node == nullptr) return;
    switch (node->kind) {
        case kNodePercent: case kNodeMultiply: case kNodePlus: case kNodeMinus: case kNodeDivide:
        case kNodeConcat: case kNodeRange:
            releaseTree(c, node->second);
            releaseTree(c, uint16_t(node->first));
            break;
        case kNodeNumber: case kNodeItem: case kNodeString: case kNodeDate:
            // The far reference carries both store and handle, so the block returns to the store
            // it came from.
            if (node->first != 0) w16::LocalFree(w16::FarStore(node->first), w16::FarHandle(node->first));
            break;
        case kNodeCall: case kNodeFormulaRef:
            releaseList(c, node->second);
            if (node->first != 0) w16::LocalFree(w16::FarStore(node->first), w16::FarHandle(node->first));
            break;
        case kNodeSet:
            releaseList(c, node->second);
            break;
        default:
            break;
    }
    // Freed last, since the cases above still read the node's fields.
    w16::LocalFree(library().heap, ref);
}

void renameInTree(ExpressionContainer& c, uint16_t ref, uint16_t kind, const char* oldName, const char* newName) {
    ExprNode* node = nodeAt(ref);
    // A formula reference ends the walk, so its arguments keep their names too.
    if (node == nullptr || node->kind == kNodeFormulaRef) return;
    if (isBinaryKind(node->kind)) {
        renameInTree(c, node->second, kind, oldName, newName);
        renameInTree(c, uint16_t(node->first), kind, oldName, newName);
        return;
    }
    if (node->kind == kNodeCall || node->kind == kNodeSet) {
        int n = array::count(c.itemStore, node->second);
        for (int i = 0; i < n; ++i) {
            renameInTree(c, array::handleAt(c.itemStore, node->second, i), kind, oldName, newName);
        }
    }
    // Calls get here after their arguments, so renaming f in f(f(x)) changes the inner name first,
    // then the outer.
    if (node->kind != kind) return;
    const char* text = nodeText(*node);
    if (text == nullptr || std::strcmp(text, oldName) != 0) return;
    // Copied before the old text is freed: if storage runs out, the node keeps its old name.
    LocalHandle copy = storeText(c.itemStore, newName);
    if (copy == 0) return;
    w16::LocalFree(w16::FarStore(node->first), w16::FarHandle(node->first));
    node->first = w16::FarRef(c.itemStore, copy);
}

}  // namespace zef
