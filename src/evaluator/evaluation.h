// evaluation.h - the walk that turns an expression tree into one value.
#pragma once

#include "evaluator/operators.h"

namespace zef {

// Evaluates a node depth first; no value when anything beneath fails. Nothing is kept
// between calls, and procedures called from the walk may start evaluations of their own.
Value evaluateNode(const EvaluationContext& ctx, uint16_t nodeRef);

}  // namespace zef
