// evaluation.h - the walk that turns an expression tree into one value.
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

}  // namespace zef
