// evaluation.h - the walk that turns an expression tree into one value, and the pieces of
// it that the evaluation plans (plan.h) share.
#pragma once

#include "evaluator/operators.h"

namespace zef {

// A context for evaluating an expression of a container, from the addresses of the
// container record (a fixed block of the library heap, where the nodes are too) and of the
// expression record (a fixed block of the item store).
EvaluationContext evaluationContext(EC ec, ExpressionContainer& c, HEXP hexp, const ExpressionRecord& record);

// Evaluates a node depth first; no value when anything beneath fails. Nothing is kept
// between calls, and procedures called from the walk may start evaluations of their own.
Value evaluateNode(const EvaluationContext& ctx, uint16_t nodeRef);

// The block that a leaf, call or reference node keeps (a number literal's 13 bytes, a
// name's or literal's text); nullptr when it has none.
const void* storedBlock(const EvaluationContext& ctx, const ExprNode& node);
const char* storedText(const EvaluationContext& ctx, const ExprNode& node);
// The first item of a list (data items or functions) with that display name; nullptr
// when there is none.
const ItemRecord* findListItem(const EvaluationContext& ctx, LocalHandle list, const char* name);
// The value that a by-name parameter receives for an argument node.
Value nameValue(const EvaluationContext& ctx, const ExprNode& node);
// A string literal with its escaped quotes undone.
Value stringLiteral(const EvaluationContext& ctx, const ExprNode& node);

// Number, DateTime, String and keyword nodes have values; others (sets, ranges, failed
// checks) have none.
inline bool isValueType(int16_t type) {
    return type == kNumber || type == kDateTime || type == kString || type == kKeyword;
}
// Number and DateTime results are 13-byte blocks; String and keyword results start as
// String blocks of kStringStart bytes.
inline bool isFixedType(int16_t type) { return type == kNumber || type == kDateTime; }
inline int16_t capacityOf(int16_t type) {
    return isFixedType(type) ? int16_t(values::kNumberSize) : int16_t(values::kStringStart);
}

// The argument array of a call: `count` slots for the function and a second copy of them
// from which the engine releases the arguments, so that a function that rewrites its
// slots cannot make the engine release a block that is not its own.
class ArgumentArray {
public:
    explicit ArgumentArray(int count)
        : count_(count < 0 ? 0 : count), slots_(values::pushArguments(uint32_t(2 * (count_ == 0 ? 1 : count_)))) {}
    ArgumentArray(const ArgumentArray&) = delete;
    ArgumentArray& operator=(const ArgumentArray&) = delete;
    ~ArgumentArray() {
        if (slots_ == nullptr) return;
        for (int i = 0; i < count_; ++i) {
            if (slots_[count_ + i] != nullptr) Value::releaseBlock(slots_[count_ + i]);
        }
        values::popArguments(slots_);
    }

    explicit operator bool() const { return slots_ != nullptr; }
    void** slots() const { return slots_; }
    void set(int i, Value value) {
        void* block = value.take();
        slots_[i] = block;
        slots_[count_ + i] = block;
    }
    // A block that stays its owner's: the function sees it, the array does not release it.
    void lend(int i, void* block) { slots_[i] = block; }

private:
    int count_;
    void** slots_;
};

}  // namespace zef
