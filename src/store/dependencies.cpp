// dependencies.cpp - the dependency queries: which formulas use an item, a named formula,
// a data item in a function argument or an aggregate.
#include "store/dependencies.h"

#include <cstring>

#include "common/growable_array.h"
#include "common/library.h"
#include "language/tree.h"
#include "store/expressions.h"
#include "store/items.h"

namespace zef {
namespace {

// Compares with strcmp, so case matters; a node without text matches no name.
bool sameName(const ExprNode& node, const char* name) {
    const char* text = nodeText(node);
    return text != nullptr && std::strcmp(text, name) == 0;
}

// Resolves a reference by name at the time of the query, because the node carries the name and not
// the other formula's root. The result is 0 when the node has no text or no expression of the
// container bears that name.
uint16_t referencedRoot(EC ec, const ExprNode& node) {
    const char* text = nodeText(node);
    ExpressionRecord* e = text == nullptr ? nullptr : expressionRecord(ec, ZEFHEXPFROMNAME(ec, text));
    return e == nullptr ? 0 : e->root;
}

// Looks for a call of funcName that has itemName itself as an argument. With F and x, the trees of
// F(x) and G(F(x)) match, but F(x+1) does not, because its argument is a binary node and x only an
// operand of it. Formula references are followed, so a matching call in a referenced formula
// counts too.
bool functionArgumentWalk(EC ec, uint16_t ref, const char* funcName, const char* itemName) {
    const ExprNode* node = nodeAt(ref);
    ExpressionContainer* c = containerOf(ec);
    if (node == nullptr || c == nullptr) return false;
    if (isBinaryKind(node->kind)) {
        // In a binary node first and second refer to the operands, but in a call or set node
        // second is the handle of the element list, so the kind must be tested before either field
        // is used.
        return functionArgumentWalk(ec, uint16_t(node->first), funcName, itemName) ||
               functionArgumentWalk(ec, node->second, funcName, itemName);
    }
    if (node->kind == kNodeCall || node->kind == kNodeSet) {
        int n = array::count(c->itemStore, node->second);
        if (node->kind == kNodeCall && sameName(*node, funcName)) {
            for (int i = 0; i < n; ++i) {
                const ExprNode* arg = nodeAt(array::handleAt(c->itemStore, node->second, i));
                if (arg == nullptr) return false;
                if (arg->kind == kNodeItem && sameName(*arg, itemName)) return true;
            }
        }
        // The arguments are walked even when the call has another name or no direct match, because
        // the wanted call may be nested in them.
        for (int i = 0; i < n; ++i) {
            if (functionArgumentWalk(ec, array::handleAt(c->itemStore, node->second, i), funcName, itemName)) return true;
        }
        return false;
    }
    if (node->kind == kNodeFormulaRef) return functionArgumentWalk(ec, referencedRoot(ec, *node), funcName, itemName);
    return false;
}

// A call counts when its function is registered with a parameter whose passing mode is not 0.
// Unlike the other walks, this one does not follow formula references: such a node falls through
// to false, so only calls in the expression's own tree are found.
bool aggregateWalk(ExpressionContainer& c, uint16_t ref) {
    const ExprNode* node = nodeAt(ref);
    if (node == nullptr) return false;
    if (isBinaryKind(node->kind)) return aggregateWalk(c, uint16_t(node->first)) || aggregateWalk(c, node->second);
    if (node->kind == kNodeCall || node->kind == kNodeSet) {
        if (node->kind == kNodeCall) {
            const char* name = nodeText(*node);
            if (name != nullptr && hasByNameParameter(c.itemStore, c.functionList, name)) return true;
        }
        int n = array::count(c.itemStore, node->second);
        for (int i = 0; i < n; ++i) {
            if (aggregateWalk(c, array::handleAt(c.itemStore, node->second, i))) return true;
        }
    }
    return false;
}

}  // namespace

// If A is B+1 and B is x*2, asking A for data item x goes from the binary node to the reference to
// B, on to B's root, and finds x there.
bool usesItem(EC ec, uint16_t ref, int16_t kind, const char* name) {
    const ExprNode* node = nodeAt(ref);
    ExpressionContainer* c = containerOf(ec);
    if (node == nullptr || c == nullptr) return false;
    if (isBinaryKind(node->kind)) {
        return usesItem(ec, uint16_t(node->first), kind, name) || usesItem(ec, node->second, kind, name);
    }
    switch (node->kind) {
        case kNodeItem:
            return kind == kDataItem && sameName(*node, name);
        case kNodeCall:
        case kNodeSet: {
            if (kind == kFunctionItem && node->kind == kNodeCall && sameName(*node, name)) return true;
            // Kinds other than these three end here, before the element list is read.
            if (kind != kFunctionItem && kind != kDataItem && kind != kFormulaKind) return false;
            int n = array::count(c->itemStore, node->second);
            for (int i = 0; i < n; ++i) {
                uint16_t element = array::handleAt(c->itemStore, node->second, i);
                if (nodeAt(element) == nullptr) return false;
                if (usesItem(ec, element, kind, name)) return true;
            }
            return false;
        }
        case kNodeFormulaRef:
            // The name is compared before it is resolved, so a reference counts even when no
            // expression of that name exists.
            if (kind == kFormulaKind && sameName(*node, name)) return true;
            return usesItem(ec, referencedRoot(ec, *node), kind, name);
        default:
            return false;
    }
}

}  // namespace zef

using namespace zef;

namespace {

// Stops at the first expression that passes. The test gets the handle as well as the record
// because the simple-expression queries take handles; entries that expressionRecord rejects are
// skipped.
template <typename Test>
int16_t anyExpression(EC ec, Test test) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr) return 0;
    int n = expressionCount(*c);
    for (int i = 0; i < n; ++i) {
        HEXP h = array::handleAt(c->itemStore, c->expressionList, i);
        ExpressionRecord* e = expressionRecord(ec, h);
        if (e != nullptr && test(h, *e)) return 1;
    }
    return 0;
}

}  // namespace

extern "C" {

int16_t ZEFISITEMUSED(EC ec, HEXP hexp, int16_t kind, const char* name) {
    ExpressionRecord* e = expressionRecord(ec, hexp);
    if (e == nullptr || name == nullptr) return 0;
    return usesItem(ec, e->root, kind, name);
}

int16_t ZEFISNAMEDFORMULAUSED(EC ec, const char* name) {
    if (name == nullptr) return 0;
    return anyExpression(ec, [&](HEXP, ExpressionRecord& e) { return usesItem(ec, e.root, kFormulaKind, name); });
}

// A formula that is nothing but the item does not count: x alone is a simple input, while x+1
// counts. A formula that only refers to another one using x counts too, as its root is a reference
// node and not an item node.
int16_t ZEFISITEMUSEDINCOMPLEX(EC ec, const char* name) {
    if (name == nullptr) return 0;
    return anyExpression(ec, [&](HEXP h, ExpressionRecord& e) {
        return usesItem(ec, e.root, kDataItem, name) && !ZEFISEXPRESSIONSIMPLE(ec, h) &&
               !ZEFISEXPRESSIONSIMPLEINPUT(ec, h);
    });
}

int16_t ZEFISFUNCTIONVARIABLEUSED(EC ec, HEXP hexp, const char* funcName, const char* itemName) {
    ExpressionRecord* e = expressionRecord(ec, hexp);
    if (e == nullptr || funcName == nullptr || itemName == nullptr) return 0;
    return functionArgumentWalk(ec, e->root, funcName, itemName);
}

// Judges the registered function, whether or not an expression calls it; for kinds other than
// functions the answer is 0.
int16_t ZEFISITEMAGGREGATE(EC ec, int16_t kind, const char* name) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr || name == nullptr) return 0;
    LocalHandle* list = listOfKind(*c, kind);
    if (list == nullptr || kind != kFunctionItem) return 0;
    return hasByNameParameter(c->itemStore, *list, name);
}

int16_t ZEFISAGGREGATEUSED(EC ec, HEXP hexp) {
    ExpressionContainer* c = containerOf(ec);
    ExpressionRecord* e = expressionRecord(ec, hexp);
    if (c == nullptr || e == nullptr) return 0;
    return aggregateWalk(*c, e->root);
}

}  // extern "C"
