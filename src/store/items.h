// items.h - the item lists of a container and the lookups by name that the parser, the
// evaluator and the editor use. All compare display names case-sensitively unless said,
// and take the first match in list order.
#pragma once

#include "common/records.h"

namespace zef {

struct ExpressionContainer;

ItemRecord* itemAt(StoreId store, LocalHandle item);
// The list of a kind (0, 1 or 3); nullptr for another kind.
LocalHandle* listOfKind(ExpressionContainer& c, int16_t kind);

LocalHandle findItem(StoreId store, LocalHandle list, const char* name);
bool hasByNameParameter(StoreId store, LocalHandle list, const char* name);
LocalHandle deleteItemByName(StoreId store, LocalHandle list, const char* name);
int16_t dataItemType(const ExpressionContainer& c, const char* name);
// Keyword items match with their own case rule (case flag non-zero: case-sensitive).
int16_t keywordItemType(const ExpressionContainer& c, const char* name);
LocalHandle findKeywordItem(const ExpressionContainer& c, const char* name);
// The result type of the first keyword item whose name matches ignoring case.
int16_t keywordResultType(const ExpressionContainer& c, const char* name);
int16_t functionType(const ExpressionContainer& c, const char* name);

// Size of the copy of an item record of a kind and parameter count.
uint32_t itemRecordSize(int16_t kind, int16_t paramCount);
// The parameter descriptors that the stored copy of an item holds: as many as its block
// has room for behind the record (one for a function written without parentheses).
size_t storedParamCount(StoreId store, LocalHandle item);
// The procedure-name copy of an item, or nullptr.
const char* procNameOf(const ItemRecord& item);

}  // namespace zef
