// evaluation.h - the walk that turns an expression tree into one value.
#pragma once

#include "evaluator/operators.h"

namespace zef {

// A context for evaluating an expression of a container, from the addresses of its
// record (a fixed block of the item store) and of its root node (in the library heap).
EvaluationContext evaluationContext(EC ec, ExpressionContainer& c, HEXP hexp, const ExpressionRecord& record,
                                    const ExprNode& root);

// Evaluates a node depth first; no value when anything beneath fails. Nothing is kept
// between calls, and procedures called from the walk may start evaluations of their own.
Value evaluateNode(const EvaluationContext& ctx, uint16_t nodeRef);

}  // namespace zef
