// plan.h - evaluation through plans: an expression's tree resolved once into steps that
// hold what the walk would look up at every evaluation (item records found by name,
// procedure addresses, literal blocks, literal texts with their quotes undone, the trees
// of referenced formulas), kept for as long as the change stamp (common/changes.h) says
// that none of it can have changed.
//
// A plan computes exactly what the walk of evaluation.h computes, calling the same
// procedures in the same order with the same arguments; Number and DateTime values of
// inner steps live in the evaluator's own frame instead of value blocks. Whatever a plan
// cannot do faster (sets, ranges, failed checks, operand shapes without a rule, very deep
// references) it leaves to the walk, node for node. When a procedure called from a plan
// changes the container (the stamp moves), the rest of that evaluation is done by the walk,
// which looks everything up anew, and the plan is made again at the next evaluation.
#pragma once

#include "evaluator/value.h"
#include "zef21.h"

namespace zef {

// The value of an expression whose root type is Number, DateTime or String, in the shape
// that type needs; no value otherwise (or for a dead container or a handle that names no
// expression of it). The root type is written to `rootType` when the expression exists.
Value evaluateExpression(EC ec, HEXP hexp, int16_t* rootType);

}  // namespace zef
