// call_builder.cpp - building calls: a call of a function item is checked against the
// item's parameter descriptors (quantifier, star, argument count, the types of fixed and
// repeated argument groups, by-name parameters and their subclasses); a call of a name
// that is no function but a named formula becomes a reference to that formula.
#include <cstring>

#include "common/growable_array.h"
#include "common/library.h"
#include "language/tree.h"
#include "parser.h"
#include "store/container.h"
#include "store/expressions.h"
#include "store/items.h"
#include "tree_builder.h"

namespace zef {
namespace {

constexpr uint16_t kQuantifierFlags = 0x01 | 0x02 | 0x10;
constexpr uint16_t kDistinctRequired = 0x10;
constexpr uint16_t kByNameAcceptsAny = 0x04;
constexpr uint16_t kByNameAnyUnlessDistinct = 0x08;
constexpr uint16_t kQuantifierDistinct = 1;
constexpr uint16_t kQuantifierAll = 2;
constexpr int16_t kByName = 1;

// The arguments of a call as the checks read them.
struct Arguments {
    const ExpressionContainer& c;
    LocalHandle list;
    int count() const { return array::count(c.itemStore, list); }
    const ExprNode& at(int i) const { return *nodeAt(array::handleAt(c.itemStore, list, i)); }
};

// Fails the call with a code and no position (the parser points it at a token).
bool refuse(int16_t code) {
    setError(code, 0, 0);
    return false;
}

bool refuseAt(int16_t code, const ExprNode& argument) {
    setError(code, int16_t(argument.start), int16_t(argument.length));
    return false;
}

int16_t parameterTypeCode(int16_t expected) {
    switch (expected) {
        case kNumber: return kErrParmNum;
        case kDateTime: return kErrParmDate;
        case kString: return kErrParmStr;
        default: return kErrParmKeyword;
    }
}

// Descriptor index g and expected type h of argument i (R the variable-argument start, N
// the parameter count): a group of parameters R to N-1 repeats; its first parameter takes
// the type of the argument before the group, a final argument that would start a new group
// takes the group's second parameter, and parameters of type Any repeat the type of their
// first occurrence. False when the host's N and R leave the argument without a descriptor
// (R not below N): such an argument is taken as one of any type.
bool descriptorOf(const ItemRecord& f, const Arguments& args, int i, int& g, int16_t& h) {
    int n = f.paramCount;
    int r = f.third;
    if (r < 0 || (r != 0 && r >= n)) r = 0;
    if (r == 0 || i < r) {
        if (i >= n) return false;
        g = i;
        h = f.params[i].dataType;
        return true;
    }
    int group = n - r;
    if (i == r) {
        g = r;
        h = group >= 2 ? args.at(r - 1).dataType : f.params[r].dataType;
        return true;
    }
    if (group >= 2) {
        int o = (i - r) % group;
        if (o == 0 && i == args.count() - 1) o = 1;
        g = r + o;
        if (f.params[g].dataType != kAny) h = f.params[g].dataType;
        else if (o == 0) h = args.at(r - 1).dataType;
        else if (i < n) h = kAny;
        else h = args.at(r + o).dataType;
        return true;
    }
    g = r;
    h = f.params[r].dataType == kAny ? args.at(r).dataType : f.params[r].dataType;
    return true;
}

// The argument count against N, R and V (the variable-argument limit).
bool checkCount(const ItemRecord& f, int count) {
    int n = f.paramCount, r = f.third, v = f.fourth;
    if (count < n && (r == 0 || r > count || v == 0)) return refuse(kErrNumParmsLo);
    if (count == n) return true;
    if (r == 0) return refuse(kErrNumParmsHi);
    if (v == 0) return true;
    if (count > r + v) return refuse(kErrNumParmsHi);
    return true;
}

bool checkCall(const ExpressionContainer& c, const ItemRecord& f, const Arguments& args, uint16_t callFlags) {
    uint16_t functionFlags = f.fifth;
    uint16_t quantifier = scannerState().quantifier;
    bool quantified = callFlags & kCallQuantifier;
    bool star = callFlags & kCallStar;
    if (quantified && !(functionFlags & kQuantifierFlags)) return refuse(kErrKeyword);
    if (!quantified && !star && (functionFlags & kDistinctRequired)) return refuse(kErrMisKeyword);
    if (quantified && quantifier == kQuantifierAll && (functionFlags & kDistinctRequired)) return refuse(kErrMisKeyword);
    if (args.list == 0) {
        if (f.paramCount > 0) {
            if (star) return f.params[0].dataType == kAnyStar || refuse(kErrSyntax);
            return (f.third == 0 && f.fourth != 0) || refuse(kErrNumParmsLo);
        }
        return !star || refuse(kErrSyntax);
    }
    if (!checkCount(f, args.count())) return false;
    for (int i = 0; i < args.count(); ++i) {
        const ExprNode& argument = args.at(i);
        int g;
        int16_t h;
        if (!descriptorOf(f, args, i, g, h)) continue;
        if (h != kAny && h != kAnyStar && h != argument.dataType) return refuseAt(parameterTypeCode(h), argument);
        if (f.params[g].passingMode != kByName) continue;
        if (argument.kind != kNodeItem) {
            bool anyExpression = (functionFlags & kByNameAcceptsAny) ||
                                 ((functionFlags & kByNameAnyUnlessDistinct) && quantifier != kQuantifierDistinct);
            if (!anyExpression) return refuseAt(kErrParm, argument);
            continue;
        }
        if (f.params[g].subclass == 0) continue;
        const ItemRecord* item = itemAt(c.itemStore, findItem(c.itemStore, c.dataItemList, nodeText(argument)));
        if (item != nullptr && item->third != f.params[g].subclass) return refuseAt(kErrSubclass, argument);
    }
    return true;
}

// The type of a call of a function whose result type is Any: a keyword first argument
// names a keyword item whose result type it is; otherwise the last argument's type. A
// call that gives no type has a reason of its own: without arguments too few were given
// (117, at the function name), and a keyword that names no keyword item is not a valid one
// (133, at the argument).
int16_t anyResultType(const ExpressionContainer& c, const Arguments& args) {
    if (args.list == 0) {
        refuse(kErrNumParmsLo);
        return kInvalid;
    }
    const ExprNode& first = args.at(0);
    if (first.dataType <= 255) return args.at(args.count() - 1).dataType;
    int16_t type = first.kind == kNodeItem ? keywordResultType(c, nodeText(first)) : kInvalid;
    if (type == kInvalid) refuseAt(kErrParmKeyword, first);
    return type;
}

void typeFormulaReference(EC ec, ExprNode& n, const char* name, uint16_t callFlags) {
    ExpressionRecord* e = expressionRecord(ec, ZEFHEXPFROMNAME(ec, name));
    if (e == nullptr) {
        n.dataType = kInvalid;
        setError(kErrFunc, 0, 0);
        return;
    }
    const ExprNode* root = nodeAt(e->root);
    if (root != nullptr && (root->kind == kNodeSet || root->kind == kNodeRange)) {
        n.dataType = kInvalid;
        setError(kErrImbeddedRange, 0, 0);
        return;
    }
    n.kind = kNodeFormulaRef;
    n.dataType = e->dataType;
    if (n.second != 0 || callFlags != 0) {
        n.dataType = kInvalid;
        setError(kErrExpParms, 0, 0);
    }
}

}  // namespace

uint16_t buildCall(LocalHandle name, LocalHandle arguments, uint16_t callFlags) {
    EC ec = scannerState().container;
    const ExpressionContainer& c = *containerOf(ec);
    uint16_t ref = allocateNode(kNodeCall);
    if (ref == 0) {
        releaseNodeList(arguments);
        releaseStored(name);
        scannerState().unitWord = kUnitNone;
        return 0;
    }
    ExprNode& n = *nodeAt(ref);
    n.flags = callFlags;
    n.first = w16::FarRef(c.itemStore, name);
    n.second = arguments;
    const char* text = textAt(c.itemStore, name);
    const ItemRecord* f = itemAt(c.itemStore, findItem(c.itemStore, c.functionList, text));
    if (f == nullptr) {
        typeFormulaReference(ec, n, text, callFlags);
    } else {
        Arguments args{c, arguments};
        n.dataType = f->dataType;
        if (!checkCall(c, *f, args, callFlags)) n.dataType = kInvalid;
        else if (f->dataType == kAny) n.dataType = anyResultType(c, args);
    }
    scannerState().unitWord = kUnitNone;
    return ref;
}

}  // namespace zef
