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
// changes the container (the stamp moves), the steps after it look their items and
// procedures up anew, as the walk would, and the plan is made again at the next evaluation;
// when the container or the expression's tree is gone, the evaluation ends without a value.
#pragma once

#include "evaluator/value.h"
#include "zef21.h"

namespace zef {

// What an evaluation gives: the expression's root type and a value in the shape of that
// type, the 13 bytes of a Number or DateTime (written where `fixed` points, and only
// when the evaluation succeeds) or a String value block.
struct Result {
    explicit Result(uint8_t* fixedBlock) : fixed(fixedBlock) {}
    uint8_t* fixed;
    int16_t rootType = 0;
    Value text;
};

// Evaluates an expression whose root type is Number, DateTime or String; false when it
// has no value, has another root type, or the handle names no expression of a live
// container.
bool evaluateExpression(EC ec, HEXP hexp, Result& result);

}  // namespace zef
