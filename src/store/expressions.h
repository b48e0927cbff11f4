// expressions.h - the expressions of a container: records, the expression list, names.
#pragma once

#include "common/records.h"

namespace zef {

struct ExpressionContainer;

// Categories by root kind (also the index of the generated-name counters).
enum Category : int { kCategoryFormula = 0, kCategoryRange = 1, kCategorySet = 2 };
int categoryOfRoot(uint16_t root);

int expressionCount(const ExpressionContainer& c);
// The record of an expression of this container, or nullptr.
ExpressionRecord* expressionRecord(EC ec, HEXP hexp);
const char* expressionName(const ExpressionContainer& c, const ExpressionRecord& e);
const char* expressionText(const ExpressionContainer& c, const ExpressionRecord& e);
// Appends to the expression list, creating it; false when it cannot grow (unchanged).
bool appendExpression(ExpressionContainer& c, HEXP hexp);
// A generated name for the category, in a library-wide buffer valid until the next call.
const char* generateName(EC ec, int category);
// The DataType of the expression of that name, -1 when there is none.
int16_t expressionTypeByName(EC ec, const char* name);
// The expression's own name is referred to by a formula of the container.
bool isNamedFormulaReferenced(EC ec, HEXP hexp);
// Releases the parse trees of every expression (container destruction).
void releaseAllTrees(ExpressionContainer& c);
// Releases an expression record with its tree, name and text (not in the list).
void releaseExpression(ExpressionContainer& c, HEXP hexp);
// Copies a text into a caller's buffer by the rule of the name and text exports: min(L+1, S)
// bytes, a terminator at min(L, S-1), result min(L, S). A size of 0 or less writes nothing.
int16_t copyOut(const char* text, int16_t size, char* buffer);

}  // namespace zef
