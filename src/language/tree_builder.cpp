// tree_builder.cpp - building the parse tree bottom-up with its type checks: leaves,
// Number literals, operators with their permission table, ranges, sets and lists, and the
// recursion check over named formulas. Calls are built in call_builder.cpp.
#include "tree_builder.h"

#include <cstring>

#include "common/growable_array.h"
#include "common/library.h"
#include "functions/date_literal.h"
#include "language/tree.h"
#include "outside/kitlib/kitlib.h"
#include "parser.h"
#include "store/container.h"
#include "store/expressions.h"
#include "store/items.h"

namespace zef {
namespace {

// The lookup result is dereferenced unchecked, so every builder that comes through here needs
// scannerState().container to name a live container for the whole parse.
ExpressionContainer& current() { return *containerOf(scannerState().container); }

// Only for references known to be real nodes; isRecursive calls nodeAt itself because a reference
// it follows may have no node.
ExprNode& node(uint16_t ref) { return *nodeAt(ref); }

// Fails a node's check with a code at the span of another node.
void failAt(ExprNode& failing, int16_t code, const ExprNode& at) {
    // The failing node is only marked kInvalid and stays in the tree, so the caller still owns it
    // and its children; the span comes from the operand at fault.
    failing.dataType = kInvalid;
    setError(code, int16_t(at.start), int16_t(at.length));
}

// For failures that are not pinned to an operand: the error record gets position 0 and length 0.
void failUnplaced(ExprNode& failing, int16_t code) {
    failing.dataType = kInvalid;
    setError(code, 0, 0);
}

// Does the text of a string literal hold an escaped quote ("\'" or "''")?
bool hasEscapedQuote(const char* text) {
    for (const char* p = text; *p;) {
        // The second byte of a double-byte character can have the value of a backslash or a quote,
        // so both bytes are stepped over together. The test of p[1] keeps a lone lead byte at the
        // end from carrying p past the terminator.
        if (kit::isLeadByteAt(p) && p[1] != 0) {
            p += 2;
            continue;
        }
        if ((p[0] == '\\' || p[0] == '\'') && p[1] == '\'') return true;
        ++p;
    }
    return false;
}

int operatorGroup(uint16_t op) {
    switch (op) {
        case kNodePlus: return kGroupPlus;
        case kNodeMinus: return kGroupMinus;
        case kNodeMultiply: return kGroupMultiply;
        case kNodeDivide: return kGroupDivide;
        // Percent would land here too, but operatorAllowed settles it before any procedure lookup.
        default: return kGroupConcat;
    }
}

// A slot counts when its procedure name found an entry: a name that the resolve callback
// did not know (or a container without one) leaves the slot's text without an entry.
bool hasOperatorProcedure(const ExpressionContainer& c, uint16_t op, int16_t type) {
    // The operand type is the index into the slot array, so a negative type or one from
    // kOperatorSlots up must be refused before the read below.
    if (type < 0 || type >= kOperatorSlots) return false;
    return c.operatorTable[operatorGroup(op)].entry[type] != 0;
}

// May the operator stand after a left operand of this type?
bool operatorAllowed(const ExpressionContainer& c, uint16_t op, int16_t left) {
    // Looks at the left operand only; buildOperator compares the right one afterwards. Built-in
    // arithmetic depends on the creation flags, other combinations on a procedure registered for
    // the operator group and type.
    uint16_t flags = c.creationFlags;
    switch (left) {
        case kNumber:
            if (op == kNodePercent) return flags & ZEF_FLAG_PERCENT;
            if (op == kNodeConcat) return hasOperatorProcedure(c, op, left);
            return true;
        case kDateTime:
            return (op == kNodePlus || op == kNodeMinus) && !(flags & ZEF_FLAG_NODATEARITH);
        case kString:
            if (op == kNodePercent) return false;
            if (op == kNodeConcat) return !(flags & ZEF_FLAG_NOCONCAT);
            // Without the flag, "+" on strings is not refused yet: it falls through to the
            // procedure lookup like the remaining operators.
            if (op == kNodePlus && (flags & ZEF_FLAG_STRPLUS)) return true;
            return hasOperatorProcedure(c, op, left);
        default:
            // Keyword types have no built-in operators, so each one needs a procedure in the slot
            // of its own type, and percent is never possible.
            if (left < kKeyword || left > 255 || op == kNodePercent) return false;
            return hasOperatorProcedure(c, op, left);
    }
}

int16_t operatorCodeFor(int16_t left) {
    switch (left) {
        case kNumber: return kErrOperatorNum;
        case kDateTime: return kErrOperatorDate;
        case kString: return kErrOperatorStr;
        default: return kErrOperatorKeyword;
    }
}

// The DateTime rules of "+" and "-"; false when the check failed. `numberResult` tells
// whether the result is a Number, which still has to pass the unit check.
bool checkDateOperator(const ExpressionContainer& c, ExprNode& n, const ExprNode& right, bool& numberResult) {
    // The operator is "+" or "-" here, since operatorAllowed lets nothing else follow a DateTime.
    // Date plus or minus Number gives a DateTime, date minus date gives a Number, and date plus
    // date fails at the right operand.
    numberResult = false;
    if (right.dataType == kNumber) {
        n.dataType = kDateTime;
        return true;
    }
    if (n.kind == kNodePlus) {
        failAt(n, kErrTypeNum, right);
        return false;
    }
    if (right.dataType == kDateTime || (right.dataType == kString && (c.creationFlags & ZEF_FLAG_DATEMINUSSTR))) {
        n.dataType = kNumber;
        numberResult = true;
        return true;
    }
    failAt(n, kErrTypeNumDate, right);
    return false;
}

uint16_t finishOperator(uint16_t ref) {
    // The unit word is scanner-wide state. Each return of buildOperator passes through here, so
    // that a DAY used by one operator does not stick to the next one built.
    scannerState().unitWord = kUnitNone;
    return ref;
}

}  // namespace

// Nodes live in the library heap, while the texts and lists they refer to live in the container's
// item store. On failure the error is already recorded, but the caller must still release whatever
// it meant to put into the node.
uint16_t allocateNode(uint16_t kind) {
    LocalHandle ref = w16::LocalAlloc(library().heap, w16::LMEM_FIXED | w16::LMEM_ZEROINIT, sizeof(ExprNode));
    if (ref == 0) {
        parserError("Out of Memory");
        return 0;
    }
    ExprNode& n = node(ref);
    n.kind = kind;
    // The span is that of the last token the parser read, not of the whole expression under the
    // node.
    n.start = parserState().current.start;
    n.length = parserState().current.length;
    return ref;
}

// Takes over the stored text: it is freed if no node can be had, otherwise it belongs to the node.
// A failed check still returns the node, typed kInvalid, so a nonzero result does not mean a valid
// leaf.
uint16_t buildLeaf(uint16_t kind, LocalHandle stored) {
    ExpressionContainer& c = current();
    uint16_t ref = allocateNode(kind);
    if (ref == 0) {
        releaseStored(stored);
        return 0;
    }
    ExprNode& n = node(ref);
    n.first = w16::FarRef(c.itemStore, stored);
    const char* text = textAt(c.itemStore, stored);
    switch (kind) {
        case kNodeItem:
            n.dataType = dataItemType(c, text);
            // Keyword items are tried only after data items, so a data item hides a keyword item
            // of the same name.
            if (n.dataType == kInvalid) n.dataType = keywordItemType(c, text);
            if (n.dataType == kInvalid) failUnplaced(n, kErrVar);
            break;
        case kNodeString:
            n.dataType = kString;
            // The scanner stores the text between the quotes unchanged, escape pairs included;
            // flag 1 records that there are some.
            if (hasEscapedQuote(text)) n.flags = 1;
            break;
        default: {
            uint8_t scratch[ZEF_VALUE_SIZE];
            n.dataType = kDateTime;
            // The conversion serves as a check only: its result is dropped and the node keeps the
            // text. Without ZEF_FLAG_RANGES the scanner has not validated the date, so a bad one
            // is first caught here.
            if (!convertDateLiteral(text, scratch)) failUnplaced(n, kErrInvalidDate);
            break;
        }
    }
    return ref;
}

uint16_t buildNumber(LocalHandle stored, bool negate) {
    ExpressionContainer& c = current();
    uint16_t ref = allocateNode(kNodeNumber);
    if (ref == 0) {
        releaseStored(stored);
        return 0;
    }
    ExprNode& n = node(ref);
    n.first = w16::FarRef(c.itemStore, stored);
    // The sign is folded into the stored Number in place, so 5 with negate becomes -5 without an
    // operator node. The node's dataType is not assigned and stays at the zero from allocateNode.
    if (negate) kit::negate(static_cast<uint8_t*>(w16::LocalAddress(c.itemStore, stored)));
    return ref;
}

// Takes over both operands, which must be real nodes. Only a failed allocation returns 0, with
// both released; a failed type check returns the node marked kInvalid, still holding its operands.
uint16_t buildOperator(uint16_t op, uint16_t left, uint16_t right) {
    ExpressionContainer& c = current();
    uint16_t ref = allocateNode(op);
    if (ref == 0) {
        releaseNode(right);
        releaseNode(left);
        return finishOperator(0);
    }
    ExprNode& n = node(ref);
    n.first = left;
    n.second = right;
    n.flags = scannerState().unitWord;
    const ExprNode& l = node(left);
    const ExprNode& r = node(right);
    if (!operatorAllowed(c, op, l.dataType)) {
        failUnplaced(n, operatorCodeFor(l.dataType));
        return finishOperator(ref);
    }
    // Stays true for operands other than dates. checkDateOperator clears it for date plus or minus
    // Number, the one case in which a unit word makes sense.
    bool unitCheck = true;
    if (l.dataType == kDateTime) {
        if (!checkDateOperator(c, n, r, unitCheck)) return finishOperator(ref);
    } else {
        n.dataType = l.dataType;
        if (r.dataType != l.dataType) {
            // A mismatch after a keyword-typed left operand has no message of its own;
            // the keyword operator message stands for it, so the failure has a reason.
            int16_t code = l.dataType == kNumber ? kErrTypeNum : l.dataType == kString ? kErrTypeStr
                                                                                        : kErrOperatorKeyword;
            failAt(n, code, r);
            return finishOperator(ref);
        }
    }
    // Two Number operands with DAY (flags 1) end up here with kErrKeyword, as does a date minus a
    // date with a unit.
    if (unitCheck && n.flags != kUnitNone) failUnplaced(n, kErrKeyword);
    return finishOperator(ref);
}

// Unlike buildOperator, a failed check leaves no node behind: both bounds are released and 0 is
// returned.
uint16_t buildRange(uint16_t lower, uint16_t upper) {
    ExpressionContainer& c = current();
    auto refuse = [&](int16_t code, int16_t start, int16_t length) -> uint16_t {
        // Start and length arrive by value, so the span taken from the upper bound outlives the
        // release of its node.
        setError(code, start, length);
        releaseNode(upper);
        releaseNode(lower);
        return 0;
    };
    if (!(c.creationFlags & ZEF_FLAG_RANGES)) return refuse(kErrSyntax, 0, 0);
    const ExprNode& u = node(upper);
    if (node(lower).dataType != u.dataType) return refuse(kErrBetween, int16_t(u.start), int16_t(u.length));
    uint16_t ref = allocateNode(kNodeRange);
    // allocateNode has already recorded its error, so refuse, which would set another, is not
    // used.
    if (ref == 0) {
        releaseNode(upper);
        releaseNode(lower);
        return 0;
    }
    ExprNode& n = node(ref);
    n.dataType = node(lower).dataType;
    n.first = lower;
    n.second = upper;
    // Drops the last token's span that allocateNode filled in; an error reported at a range
    // therefore has no position.
    n.start = 0;
    n.length = 0;
    return ref;
}

// Returns the type shared by all elements, or kInvalid; an empty list also gives kInvalid. It
// releases nothing, which is left to the caller.
int16_t checkSet(LocalHandle elements) {
    ExpressionContainer& c = current();
    if (!(c.creationFlags & ZEF_FLAG_RANGES)) {
        setError(kErrSyntax, 0, 0);
        return kInvalid;
    }
    int count = array::count(c.itemStore, elements);
    int16_t type = kInvalid;
    for (int i = 0; i < count; ++i) {
        const ExprNode& element = node(array::handleAt(c.itemStore, elements, i));
        if (element.dataType >= 255) {
            setError(kErrKeyword, int16_t(element.start), int16_t(element.length));
            return kInvalid;
        }
        // The first element sets the type for the rest: with Number, Number, String the error is
        // placed at the third.
        if (i == 0) {
            type = element.dataType;
        } else if (element.dataType != type) {
            setError(kErrRangeType, int16_t(element.start), int16_t(element.length));
            return kInvalid;
        }
    }
    return type;
}

uint16_t buildSet(LocalHandle elements) {
    uint16_t ref = allocateNode(kNodeSet);
    if (ref == 0) {
        releaseNodeList(elements);
        return 0;
    }
    ExprNode& n = node(ref);
    // Attached before the check, so that the releaseNode below frees the list and its elements
    // with the node; releasing the list separately as well would free it twice.
    n.second = elements;
    n.start = 0;
    n.length = 0;
    n.dataType = checkSet(elements);
    if (n.dataType != kInvalid) return ref;
    releaseNode(ref);
    return 0;
}

// Takes over the node: it is released when the list cannot be created, so the caller must not use
// it after a 0.
LocalHandle startList(uint16_t ref) {
    ExpressionContainer& c = current();
    LocalHandle list = array::create(c.itemStore, 2, 1);
    if (list == 0) {
        setError(kErrMemory, 0, 0);
        releaseNode(ref);
        return 0;
    }
    array::setHandleAt(c.itemStore, list, 0, ref);
    return list;
}

// On failure both the new node and the whole list are gone, so the caller must forget both
// handles.
LocalHandle appendToList(LocalHandle list, uint16_t ref) {
    ExpressionContainer& c = current();
    if (array::insert(c.itemStore, list, -1) == 0) {
        setError(kErrMemory, 0, 0);
        releaseNode(ref);
        releaseNodeList(list);
        return 0;
    }
    // The insertion at -1 has added a slot at the end: a list of two now counts three, and the
    // node goes to index 2.
    array::setHandleAt(c.itemStore, list, array::count(c.itemStore, list) - 1, ref);
    return list;
}

void releaseNode(uint16_t ref) { releaseTree(current(), ref); }

void releaseNodeList(LocalHandle list) { releaseList(current(), list); }

void releaseStored(LocalHandle stored) {
    if (stored != 0) w16::LocalFree(current().itemStore, stored);
}

// Searches the tree depth first and follows formula references into the stored formulas they name.
// It ends only if those formulas hold no cycle among themselves that avoids the given name.
bool isRecursive(EC ec, const char* name, uint16_t ref) {
    const ExprNode* n = nodeAt(ref);
    ExpressionContainer* c = containerOf(ec);
    if (n == nullptr || c == nullptr) return false;
    switch (n->kind) {
        case kNodePercent: case kNodeMultiply: case kNodePlus: case kNodeMinus: case kNodeDivide:
        case kNodeConcat: case kNodeRange:
            return isRecursive(ec, name, uint16_t(n->first)) || isRecursive(ec, name, n->second);
        case kNodeCall: case kNodeSet: {
            int count = array::count(c->itemStore, n->second);
            for (int i = 0; i < count; ++i) {
                if (isRecursive(ec, name, array::handleAt(c->itemStore, n->second, i))) return true;
            }
            return false;
        }
        case kNodeFormulaRef: {
            const char* text = nodeText(*n);
            bool recursive = std::strcmp(text, name) == 0;
            if (!recursive) {
                ExpressionRecord* e = expressionRecord(ec, ZEFHEXPFROMNAME(ec, text));
                // A name without a stored formula ends the branch as not recursive.
                recursive = e != nullptr && isRecursive(ec, name, e->root);
            }
            // Runs again at each reference as the recursion unwinds, the outermost last. If A
            // refers to B and B back to A, the final call gives the span of B within A's own text,
            // not a span inside B.
            if (recursive) setError(kErrRecursive, int16_t(n->start), int16_t(n->length));
            return recursive;
        }
        default:
            return false;
    }
}

}  // namespace zef
