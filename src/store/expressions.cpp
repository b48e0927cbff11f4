// expressions.cpp - expressions and their handles: the expression list, ordinals, names,
// generated names, the single-expression queries, enumeration, destruction and cloning.
#include "store/expressions.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/changes.h"
#include "common/growable_array.h"
#include "language/tree.h"
#include "store/container.h"
#include "store/items.h"
#include "outside/kitlib/kitlib.h"

namespace zef {
namespace {

// Shared by all containers and overwritten by each generated name. A word of at most 39 characters
// plus a 16-bit number fits with room to spare.
char generatedName[128];

bool isDigitChar(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// A result equal to size means the text was cut. "TOTAL" with size 4 copies "TOTA", puts the
// terminator over the last byte to leave "TOT", and returns 4; with size 10 it copies six bytes
// and returns 5. A negative size is handed back as the result, and a size of 0 or a null buffer
// with a positive size gives 0.
int16_t copyOut(const char* text, int16_t size, char* buffer) {
    if (size <= 0 || buffer == nullptr) return size < 0 ? size : 0;
    int len = int(std::strlen(text));
    int n = std::min(len + 1, int(size));
    std::memcpy(buffer, text, size_t(n));
    buffer[std::min(len, size - 1)] = 0;
    return int16_t(std::min(len, int(size)));
}

int categoryOfRoot(uint16_t root) {
    const ExprNode* n = nodeAt(root);
    // A root without a node is classed as a formula, so callers get a valid category index in that
    // case too.
    if (n == nullptr) return kCategoryFormula;
    if (n->kind == kNodeSet) return kCategorySet;
    if (n->kind == kNodeRange) return kCategoryRange;
    return kCategoryFormula;
}

int expressionCount(const ExpressionContainer& c) { return array::count(c.itemStore, c.expressionList); }

ExpressionRecord* expressionRecord(EC ec, HEXP hexp) {
    ExpressionContainer* c = containerOf(ec);
    // Expression records are fixed blocks, whose handles are multiples of 4; a movable
    // block of the same size (a list of three handles) is none.
    if (c == nullptr || hexp == 0 || (hexp & 3u) != 0) return nullptr;
    // The size is checked before the block is read as a record. The container field is then
    // compared with ec, which rejects a block of the right size that does not name this container
    // as its owner.
    if (w16::LocalSize(c->itemStore, hexp) != sizeof(ExpressionRecord)) return nullptr;
    auto* e = static_cast<ExpressionRecord*>(w16::LocalAddress(c->itemStore, hexp));
    return e != nullptr && e->container == ec ? e : nullptr;
}

// The pointer leads into the text store, so a caller that goes on to allocate there must copy the
// text first, as ZEFCLONEEXPRESSION does.
const char* expressionName(const ExpressionContainer& c, const ExpressionRecord& e) {
    return textAt(c.textStore, e.name);
}

const char* expressionText(const ExpressionContainer& c, const ExpressionRecord& e) {
    return textAt(c.textStore, e.sourceText);
}

bool appendExpression(ExpressionContainer& c, HEXP hexp) {
    if (c.expressionList == 0) {
        LocalHandle list = array::create(c.itemStore, 2, 1);
        if (list == 0) return false;
        c.expressionList = list;
    } else if (array::insert(c.itemStore, c.expressionList, -1) == 0) {
        return false;
    }
    // Both branches above leave a new last slot to be filled, at count - 1. The list field is set
    // only after creation succeeded, so a failure leaves it at 0.
    array::setHandleAt(c.itemStore, c.expressionList, array::count(c.itemStore, c.expressionList) - 1, hexp);
    return true;
}

// Starts at the category's stored counter and counts up until the name clashes with no expression
// or function. With the word W, a counter of 3 and W3 and W4 taken, it returns W5 and stores 5.
// The counter stays on the returned number, so a second call gives the same name again until that
// name is in use. A bad container or category gives an empty string.
const char* generateName(EC ec, int category) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr || category < 0 || category > 2) return "";
    // Category words of up to 39 characters.
    char word[40] = {};
    // Copies at most 39 characters into a zeroed array, so the word stays terminated even when it
    // is cut.
    std::strncpy(word, library().words[category], sizeof word - 1);
    int16_t counter = c->generatedNameCounters[category];
    std::snprintf(generatedName, sizeof generatedName, "%s%d", word, counter);
    // The upper bound keeps the 16-bit counter from overflowing.
    while (!ZEFISEXPNAMEUNIQUE(ec, 0, generatedName) && counter < INT16_MAX) {
        ++counter;
        std::snprintf(generatedName, sizeof generatedName, "%s%d", word, counter);
    }
    c->generatedNameCounters[category] = counter;
    return generatedName;
}

int16_t expressionTypeByName(EC ec, const char* name) {
    ExpressionRecord* e = expressionRecord(ec, ZEFHEXPFROMNAME(ec, name));
    return e == nullptr ? kInvalid : e->dataType;
}

bool isNamedFormulaReferenced(EC ec, HEXP hexp) {
    ExpressionContainer* c = containerOf(ec);
    ExpressionRecord* e = expressionRecord(ec, hexp);
    // References go by name, so an expression without a name cannot be referred to.
    if (c == nullptr || e == nullptr || e->name == 0) return false;
    return ZEFISNAMEDFORMULAUSED(ec, expressionName(*c, *e)) != 0;
}

void releaseAllTrees(ExpressionContainer& c) {
    int n = expressionCount(c);
    for (int i = 0; i < n; ++i) {
        auto* e = static_cast<ExpressionRecord*>(
            w16::LocalAddress(c.itemStore, array::handleAt(c.itemStore, c.expressionList, i)));
        if (e != nullptr && e->root != 0) {
            releaseTree(c, e->root);
            // Clearing the root keeps a later releaseExpression from releasing the same tree
            // twice; the record, name, text and list entry remain.
            e->root = 0;
            noteChange();
        }
    }
}

// The caller must take the handle out of the expression list, or the list would keep a freed
// handle. The record is freed last because the references to its tree, name and text are read from
// it.
void releaseExpression(ExpressionContainer& c, HEXP hexp) {
    auto* e = static_cast<ExpressionRecord*>(w16::LocalAddress(c.itemStore, hexp));
    if (e == nullptr) return;
    if (e->root != 0) releaseTree(c, e->root);
    if (e->name != 0) w16::LocalFree(c.textStore, e->name);
    if (e->sourceText != 0) w16::LocalFree(c.textStore, e->sourceText);
    w16::LocalFree(c.itemStore, hexp);
}

}  // namespace zef

using namespace zef;

extern "C" {

int16_t ZEFGETEXPRESSIONCOUNT(EC ec) {
    ExpressionContainer* c = containerOf(ec);
    return c == nullptr ? 0 : int16_t(expressionCount(*c));
}

// Compares handles only and never reads the record, so it can also be asked about an expression
// that has been destroyed; the answer is then -1 as long as the handle is not in the list.
// Ordinals start at 0.
int16_t ZEFGETEXPRESSIONORDINAL(EC ec, HEXP hexp) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr || hexp == 0) return -1;
    int n = expressionCount(*c);
    for (int i = 0; i < n; ++i) {
        if (array::handleAt(c->itemStore, c->expressionList, i) == hexp) return int16_t(i);
    }
    return -1;
}

HEXP ZEFHEXPFROMORDINAL(EC ec, int16_t ordinal) {
    ExpressionContainer* c = containerOf(ec);
    // The unsigned comparison rejects negative ordinals as well: -1 becomes 65535, which is not
    // below the count.
    if (c == nullptr || uint16_t(ordinal) >= uint16_t(expressionCount(*c))) return 0;
    return array::handleAt(c->itemStore, c->expressionList, ordinal);
}

// Formula references are resolved through this search. It is case-sensitive and returns the first
// match in list order, or 0; entries without a name are passed over.
HEXP ZEFHEXPFROMNAME(EC ec, const char* name) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr || name == nullptr) return 0;
    int n = expressionCount(*c);
    for (int i = 0; i < n; ++i) {
        HEXP h = array::handleAt(c->itemStore, c->expressionList, i);
        auto* e = static_cast<ExpressionRecord*>(w16::LocalAddress(c->itemStore, h));
        const char* own = e != nullptr ? expressionName(*c, *e) : nullptr;
        if (own != nullptr && std::strcmp(own, name) == 0) return h;
    }
    return 0;
}

int16_t ZEFGETEXPRESSIONNAMELENGTH(EC ec, HEXP hexp) {
    ExpressionContainer* c = containerOf(ec);
    ExpressionRecord* e = expressionRecord(ec, hexp);
    // A record is only found when the container exists, so c needs no test of its own. An unnamed
    // expression has length 0 here, whereas ZEFGETEXPRESSIONNAME answers -1 for it.
    if (e == nullptr || e->name == 0) return 0;
    return int16_t(std::strlen(expressionName(*c, *e)));
}

int16_t ZEFGETEXPRESSIONNAME(EC ec, HEXP hexp, int16_t size, char* buffer) {
    ExpressionContainer* c = containerOf(ec);
    ExpressionRecord* e = expressionRecord(ec, hexp);
    if (e == nullptr || e->name == 0) return -1;
    return copyOut(expressionName(*c, *e), size, buffer);
}

int16_t ZEFGETEXPRESSIONDATATYPE(EC ec, HEXP hexp) {
    ExpressionRecord* e = expressionRecord(ec, hexp);
    return e == nullptr ? kInvalid : e->dataType;
}

int16_t ZEFISEXPRANGE(EC ec, HEXP hexp, int16_t typeCode) {
    ExpressionRecord* e = expressionRecord(ec, hexp);
    if (e == nullptr) return 0;
    int category = categoryOfRoot(e->root);
    // The type codes run opposite to the Category values: code 1 asks for a set, which is category
    // 2, and code 2 for a range, which is category 1. Do not compare the two directly.
    return (typeCode == 1 && category == kCategorySet) || (typeCode == 2 && category == kCategoryRange);
}

// Simple means that the whole tree is one number, string or date constant; a single data item is
// the business of ZEFISEXPRESSIONSIMPLEINPUT.
int16_t ZEFISEXPRESSIONSIMPLE(EC ec, HEXP hexp) {
    ExpressionRecord* e = expressionRecord(ec, hexp);
    const ExprNode* root = e == nullptr ? nullptr : nodeAt(e->root);
    if (root == nullptr) return 0;
    return root->kind == kNodeNumber || root->kind == kNodeString || root->kind == kNodeDate;
}

int16_t ZEFISEXPRESSIONSIMPLEINPUT(EC ec, HEXP hexp) {
    ExpressionRecord* e = expressionRecord(ec, hexp);
    const ExprNode* root = e == nullptr ? nullptr : nodeAt(e->root);
    return root != nullptr && root->kind == kNodeItem;
}

int16_t ZEFGETSIMPLEINPUTSUBCLASS(EC ec, HEXP hexp) {
    ExpressionContainer* c = containerOf(ec);
    if (!ZEFISEXPRESSIONSIMPLEINPUT(ec, hexp)) return -1;
    // The test above has already shown that the record and its root node exist, so both can be
    // used unchecked here.
    const ExprNode* root = nodeAt(expressionRecord(ec, hexp)->root);
    const char* name = static_cast<const char*>(w16::FarAddress(root->first));
    // The item is looked up by name at each call, so an item no longer in the data-item list gives
    // -1.
    ItemRecord* item = name == nullptr ? nullptr : itemAt(c->itemStore, findItem(c->itemStore, c->dataItemList, name));
    return item == nullptr ? -1 : item->third;
}

// True for the formula category's word followed by nothing but digits. With the word W, W12 passes
// and W1a fails; W alone passes too, since no character is left to fail the digit test. The words
// of the range and set categories are not tried.
int16_t ZEFISEXPNAMEGENERATED(EC ec, HEXP hexp) {
    ExpressionContainer* c = containerOf(ec);
    ExpressionRecord* e = expressionRecord(ec, hexp);
    if (e == nullptr || e->name == 0) return 0;
    const char* name = expressionName(*c, *e);
    const char* word = library().words[kCategoryFormula];
    int wordLength = kit::charLength(word);
    if (!kit::prefixEqual(name, word, wordLength) || kit::charLength(name) < wordLength) return 0;
    for (const char* p = kit::skipChars(name, wordLength); *p; ++p) {
        if (!isDigitChar(*p)) return 0;
    }
    return 1;
}

// Expressions and functions share one set of names, so a function's name is refused too, but data
// items are not looked at. The exclude handle lets an expression be tested against all others
// without clashing with its own name; callers pass 0 to exclude none. A null name counts as not
// unique.
int16_t ZEFISEXPNAMEUNIQUE(EC ec, HEXP exclude, const char* name) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr || name == nullptr) return 0;
    int n = expressionCount(*c);
    for (int i = 0; i < n; ++i) {
        HEXP h = array::handleAt(c->itemStore, c->expressionList, i);
        if (h == exclude) continue;
        auto* e = static_cast<ExpressionRecord*>(w16::LocalAddress(c->itemStore, h));
        const char* own = e != nullptr ? expressionName(*c, *e) : nullptr;
        if (own != nullptr && std::strcmp(own, name) == 0) return 0;
    }
    return findItem(c->itemStore, c->functionList, name) == 0;
}

int16_t ZEFDESTROYEXP(EC ec, HEXP hexp) {
    ExpressionContainer* c = containerOf(ec);
    int16_t ordinal = ZEFGETEXPRESSIONORDINAL(ec, hexp);
    if (c == nullptr || ordinal < 0) return 0;
    // A formula that others refer to by name is kept, since removing it would leave their
    // references without a target.
    if (isNamedFormulaReferenced(ec, hexp)) return 0;
    if (expressionCount(*c) >= 2) {
        array::remove(c->itemStore, c->expressionList, ordinal);
    } else {
        // The last expression takes the list with it. The field must go back to 0, because
        // appendExpression creates a new list only then.
        array::release(c->itemStore, c->expressionList);
        c->expressionList = 0;
    }
    // Done after the list entry is gone, so the list never holds a freed handle.
    releaseExpression(*c, hexp);
    return 1;
}

// The list and the container are looked up again after every call: a callback that
// destroys expressions (or the container) ends the walk early instead of being handed
// handles that are gone.
int16_t ZEFENUMEXPRESSIONS(EC ec, ZEFENUMEXPPROC callback) {
    if (callback == nullptr) return 0;
    int16_t result = 0;
    for (int i = 0;; ++i) {
        ExpressionContainer* c = containerOf(ec);
        // Reaching the end returns the last callback's result, or 0 when the list was empty; a
        // callback that returns 0 stops the walk at once.
        if (c == nullptr || i >= expressionCount(*c)) return result;
        result = callback(ec, array::handleAt(c->itemStore, c->expressionList, i), int16_t(i));
        if (result == 0) return 0;
    }
}

}  // extern "C"

extern "C" {

// Clones by parsing the source text again instead of copying the tree, so an expression without
// stored text cannot be cloned and gives 0.
HEXP ZEFCLONEEXPRESSION(EC ec, HEXP hexp, const char* newName, int16_t* typeResult) {
    ExpressionContainer* c = containerOf(ec);
    ExpressionRecord* e = expressionRecord(ec, hexp);
    if (c == nullptr || e == nullptr || e->sourceText == 0) return 0;
    // The parse allocates in the text store; the source text is read from a copy.
    std::string text = expressionText(*c, *e);
    // A missing, empty or already used name does not fail the clone; the parse is then given no
    // name.
    bool usable = newName != nullptr && *newName != 0 && ZEFISEXPNAMEUNIQUE(ec, 0, newName);
    return ZEFPARSESTRING(ec, text.c_str(), usable ? newName : nullptr, nullptr, typeResult);
}

}  // extern "C"
