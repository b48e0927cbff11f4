// operators.h - the two-operand operators on evaluated values: Number arithmetic (with
// the container's operator procedures), date differences, date shifts and concatenation.
#pragma once

#include "common/records.h"
#include "evaluator/value.h"

namespace zef {

// Who is evaluating: the container, and the expression whose handle the procedures get;
// and where the library heap and the item store begin. A store never moves and a fixed
// block's handle is its offset in its store, so the walk reaches nodes, item records and
// stored texts by offset, without a checked lookup per step.
struct EvaluationContext {
    EC ec;
    ExpressionContainer& container;
    HEXP hexp;
    uint8_t* heapBase;
    uint8_t* itemBase;
};

// Applies the operator of an operator node (42, 43, 45, 47, 124) to its two evaluated
// operands; no value when the node's types have no rule or no block can be had.
Value applyOperator(const EvaluationContext& ctx, const ExprNode& node, const ExprNode& leftNode, Value& left,
                    Value& right);

// The tools library's operation for an operator node kind (42, 43, 45, 47), as it is:
// a null operand or a division by zero gives the null Number.
using NumberComputation = void (*)(uint8_t* result, const uint8_t* a, const uint8_t* b);
NumberComputation numberComputation(uint16_t kind);

// The container's operator procedure for the Number slot of an operator node kind's
// group; nullptr when none is registered.
ZEFOPERATORPROC numberOperatorProcedure(const ExpressionContainer& c, uint16_t kind);

// Number arithmetic of an operator node kind (42, 43, 45, 47) on two 13-byte operands,
// writing the 13-byte result: through the operator procedure when one is given (the
// operands passed as they are), otherwise with nulls counted as zero (the operand blocks
// are then rewritten to zero) and division by zero giving zero.
void numberOperation(EC ec, HEXP hexp, ZEFOPERATORPROC procedure, uint16_t kind, uint8_t* result, uint8_t* a,
                     uint8_t* b);

// A date moved by a count operand for an operator node kind (43 forward, 45 back): a null
// count counts as zero (its block is rewritten) and the count is cut to 16 bits.
void shiftDateByCount(uint8_t* result, const uint8_t* date, uint16_t unitWord, uint16_t kind, uint8_t* count);

// Appends the text of one String block to another's; false when the text would exceed a
// String block (the block is then unchanged).
bool appendText(char* block, const char* more);

// The concatenation of two String values; no value when the text would exceed a String
// block. The left operand's block becomes the result.
Value concatenation(Value& left, Value& right);

// The date shift of a 13-byte date by n units (negative n shifts back); the unit words of
// UnitWord, any other gives the null date. Writes the 13-byte result.
void shiftDate(uint8_t* result, const uint8_t* date, uint16_t unitWord, int32_t n);

}  // namespace zef
