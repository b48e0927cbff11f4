// evaluation.cpp - the depth-first walk of an expression tree: literals, data items
// through their value procedures, function calls with their argument arrays, named
// formulas evaluated with their own handle, and the operators.
//
// Argument arrays come from the engine's argument stack for the duration of one call.
//
// A by-name argument receives the stored text of a name or literal node (for a data item,
// its name); for any other node the part of the formula text that the node's token spans.
#include "evaluator/evaluation.h"

#include <cstring>

#include "common/changes.h"
#include "common/growable_array.h"
#include "functions/date_literal.h"
#include "outside/kitlib/kitlib.h"
#include "store/container.h"
#include "store/expressions.h"
#include "store/items.h"

namespace zef {
namespace {

constexpr int16_t kByName = 1;

const ExprNode* nodeIn(const EvaluationContext& ctx, uint16_t ref) {
    return ref == 0 ? nullptr : reinterpret_cast<const ExprNode*>(ctx.heapBase + ref);
}

// What a lookup by name found is kept by the address of the name's text, together with
// the change stamp: while it stays the same, no list has changed and no item has been
// renamed, so the kept answer stands as long as the text still reads the same.
struct FoundItem {
    uint64_t stamp = 0;
    StoreId store = 0;
    LocalHandle list = 0;
    const char* name = nullptr;
    const ItemRecord* item = nullptr;
};

constexpr size_t kFoundItems = 64;
FoundItem foundItems[kFoundItems];

// The search when nothing is kept for the name: kept apart from the check of what is
// kept, so that the check, which nearly every lookup ends with, stays small.
[[gnu::noinline]] const ItemRecord* searchListItem(const EvaluationContext& ctx, FoundItem& found, LocalHandle list,
                                                   const char* name, uint64_t stamp) {
    StoreId store = ctx.container.itemStore;
    const auto* header = static_cast<const array::Header*>(w16::LocalAddress(store, list));
    if (header == nullptr || header->elementSize != 2) return nullptr;
    const auto* elements = reinterpret_cast<const uint8_t*>(header + 1);
    for (int i = 0; i < header->count; ++i) {
        uint16_t handle;
        std::memcpy(&handle, elements + 2 * i, 2);
        if (handle == 0) continue;
        const auto* item = reinterpret_cast<const ItemRecord*>(ctx.itemBase + handle);
        if (item->displayName[0] == name[0] && std::strcmp(item->displayName, name) == 0) {
            found = FoundItem{stamp, store, list, name, item};
            return item;
        }
    }
    return nullptr;
}

// The result block for a data item or function node of this type.
Value resultBlockFor(int16_t type) {
    return isFixedType(type) ? Value::fixed() : Value::string(values::kStringStart);
}

bool hasStoredText(uint16_t kind) {
    return kind == kNodeItem || kind == kNodeCall || kind == kNodeFormulaRef || kind == kNodeString ||
           kind == kNodeDate;
}

Value textValue(const char* text, size_t length) {
    if (length + 1 > values::kStringLimit) return Value();
    Value v = Value::string(uint32_t(length + 1));
    if (v) std::memcpy(v.text(), text, length);
    return v;
}

}  // namespace

Value nameValue(const EvaluationContext& ctx, const ExprNode& node) {
    if (hasStoredText(node.kind)) {
        const char* text = storedText(ctx, node);
        return text == nullptr ? Value() : textValue(text, std::strlen(text));
    }
    ExpressionRecord* e = expressionRecord(ctx.ec, ctx.hexp);
    const char* source = e == nullptr ? nullptr : expressionText(ctx.container, *e);
    if (source == nullptr) return Value();
    size_t length = std::strlen(source);
    size_t start = std::min<size_t>(node.start, length);
    return textValue(source + start, std::min<size_t>(node.length, length - start));
}

namespace {

Value numberLiteral(const EvaluationContext& ctx, const ExprNode& node) {
    const void* literal = storedBlock(ctx, node);
    if (literal == nullptr) return Value();
    Value v = Value::fixed();
    if (v) std::memcpy(v.block(), literal, values::kNumberSize);
    return v;
}

}  // namespace

// Of two single quotes in a row the first is dropped, and so is a backslash directly
// before a single quote; the quote that stays is copied and the walk goes on after it.
Value stringLiteral(const EvaluationContext& ctx, const ExprNode& node) {
    const char* text = storedText(ctx, node);
    if (text == nullptr) return Value();
    size_t length = std::strlen(text);
    Value v = textValue(text, length);
    if (!v || (node.flags & 1u) == 0) return v;
    char* out = v.text();
    size_t n = 0;
    for (size_t i = 0; i < length; ++i) {
        if (kit::isLeadByte(uint8_t(text[i])) && text[i + 1] != 0) {
            out[n++] = text[i++];
            out[n++] = text[i];
            continue;
        }
        if ((text[i] == '\\' || text[i] == '\'') && text[i + 1] == '\'') ++i;
        out[n++] = text[i];
    }
    std::memset(out + n, 0, length - n);
    return v;
}

namespace {

Value dateLiteral(const EvaluationContext& ctx, const ExprNode& node) {
    const char* text = storedText(ctx, node);
    Value v = Value::fixed();
    if (!v || text == nullptr || !convertDateLiteral(text, v.bytes())) return Value();
    return v;
}

Value dataItem(const EvaluationContext& ctx, const ExprNode& node) {
    if (!isValueType(node.dataType)) return Value();
    const char* name = storedText(ctx, node);
    const ItemRecord* item = findListItem(ctx, ctx.container.dataItemList, name);
    if (item == nullptr || item->entryRef == 0) return Value();
    auto procedure = procOf<ZEFVALUEPROC>(item->entryRef);
    if (procedure == nullptr) return Value();
    Value result = resultBlockFor(node.dataType);
    if (!result) return result;
    if (procedure(ctx.ec, ctx.hexp, capacityOf(node.dataType), result.block(), name) == 0) return Value();
    return result;
}

Value functionCall(const EvaluationContext& ctx, const ExprNode& node) {
    if (!isValueType(node.dataType)) return Value();
    StoreId store = ctx.container.itemStore;
    const char* name = storedText(ctx, node);
    const ItemRecord* item = findListItem(ctx, ctx.container.functionList, name);
    if (item == nullptr || item->entryRef == 0) return Value();
    auto entry = procOf<ZEFFUNCPROC>(item->entryRef);
    if (entry == nullptr) return Value();
    int count = item->paramCount;
    if (node.second == 0) count = 0;
    ArgumentArray args(count);
    if (node.second != 0) {
        if (!args) return Value();
        // The list is resolved once per call, without the store's checks: the node's
        // list is made with the tree and lives as long as it, and the tree is that of an
        // expression record checked before the walk. An argument list is never resized
        // once its tree is built, so its elements stay where they are while the
        // arguments are evaluated.
        const auto* list = static_cast<const array::Header*>(w16::LocalKnownAddress(store, node.second));
        int stride = list->elementSize;
        int written = stride < 2 ? 0 : list->count;
        const auto* elements = reinterpret_cast<const uint8_t*>(list + 1);
        for (int i = 0; i < count && i < written; ++i) {
            uint16_t argumentRef;
            std::memcpy(&argumentRef, elements + size_t(stride) * size_t(i), 2);
            const ExprNode* argument = nodeIn(ctx, argumentRef);
            if (argument == nullptr) continue;
            Value v = item->params[i].passingMode == kByName ? nameValue(ctx, *argument) : evaluateNode(ctx, argumentRef);
            if (v) args.set(i, std::move(v));
        }
    }
    Value result = resultBlockFor(node.dataType);
    if (!result) return result;
    if (entry(ctx.ec, ctx.hexp, capacityOf(node.dataType), result.block(), name,
              node.second != 0 ? args.slots() : nullptr) == 0) {
        return Value();
    }
    return result;
}

Value formulaReference(const EvaluationContext& ctx, const ExprNode& node) {
    const char* name = storedText(ctx, node);
    HEXP referenced = name == nullptr ? 0 : ZEFHEXPFROMNAME(ctx.ec, name);
    ExpressionRecord* e = expressionRecord(ctx.ec, referenced);
    if (e == nullptr || e->root == 0) return Value();
    EvaluationContext inner{ctx.ec, ctx.container, referenced, ctx.heapBase, ctx.itemBase};
    return evaluateNode(inner, e->root);
}

bool acceptsType(const ExprNode& node) {
    switch (node.kind) {
        case kNodeMultiply: case kNodeDivide: return node.dataType == kNumber;
        case kNodePlus: case kNodeMinus: return node.dataType == kNumber || node.dataType == kDateTime;
        default: return node.dataType == kString;
    }
}

Value binaryOperator(const EvaluationContext& ctx, const ExprNode& node) {
    if (!acceptsType(node)) return Value();
    const ExprNode* leftNode = nodeIn(ctx, uint16_t(node.first));
    Value left = evaluateNode(ctx, uint16_t(node.first));
    Value right = evaluateNode(ctx, node.second);
    if (!left || !right || leftNode == nullptr) return Value();
    return applyOperator(ctx, node, *leftNode, left, right);
}

}  // namespace

const void* storedBlock(const EvaluationContext& ctx, const ExprNode& node) {
    uint32_t ref = node.first;
    if (ref == 0) return nullptr;
    // A block of the item store by its offset, elsewhere through the store's lookup.
    if (w16::FarStore(ref) == ctx.container.itemStore) return ctx.itemBase + w16::FarHandle(ref);
    return w16::FarAddress(ref);
}

const char* storedText(const EvaluationContext& ctx, const ExprNode& node) {
    return static_cast<const char*>(storedBlock(ctx, node));
}

const ItemRecord* findListItem(const EvaluationContext& ctx, LocalHandle list, const char* name) {
    if (name == nullptr) return nullptr;
    uint64_t stamp = changeStamp();
    FoundItem& found = foundItems[(reinterpret_cast<uintptr_t>(name) >> 2) % kFoundItems];
    if (found.item != nullptr && found.name == name && found.list == list && found.stamp == stamp &&
        found.store == ctx.container.itemStore && std::strcmp(found.item->displayName, name) == 0) {
        return found.item;
    }
    return searchListItem(ctx, found, list, name, stamp);
}

EvaluationContext evaluationContext(EC ec, ExpressionContainer& c, HEXP hexp, const ExpressionRecord& record) {
    auto* heapBase = reinterpret_cast<uint8_t*>(&c) - ec;
    auto* itemBase = reinterpret_cast<uint8_t*>(const_cast<ExpressionRecord*>(&record)) - hexp;
    return EvaluationContext{ec, c, hexp, heapBase, itemBase};
}

Value evaluateNode(const EvaluationContext& ctx, uint16_t nodeRef) {
    const ExprNode* node = nodeIn(ctx, nodeRef);
    if (node == nullptr) return Value();
    switch (node->kind) {
        case kNodeNumber: return numberLiteral(ctx, *node);
        case kNodeMultiply: case kNodePlus: case kNodeMinus: case kNodeDivide: case kNodeConcat:
            return binaryOperator(ctx, *node);
        case kNodeItem: return dataItem(ctx, *node);
        case kNodeCall: return functionCall(ctx, *node);
        case kNodeFormulaRef: return formulaReference(ctx, *node);
        case kNodeString: return stringLiteral(ctx, *node);
        case kNodeDate: return dateLiteral(ctx, *node);
        default: return Value();
    }
}

}  // namespace zef
