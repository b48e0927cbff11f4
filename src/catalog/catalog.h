// catalog.h - the constant tables of DIALEX21 and the lookups behind its exports. Every
// lookup here expects a server code and an index that the export has already checked.
#pragma once

#include <cstdint>
#include <span>

#include "dialex21.h"
#include "platform/platform.h"

namespace dialex {

constexpr int16_t kServerCount = 28;
constexpr bool isServer(int16_t code) { return code >= 1 && code <= kServerCount; }

// Server tables: flags, integers and dialect strings per server.
constexpr int16_t kFlagCount = 49;
constexpr int16_t kIntegerCount = 12;
constexpr int16_t kStringCount = 24;
constexpr int16_t kColumnTypeCountIndex = 4;  // integer index: number of column-type records

int16_t serverFlag(int16_t server, int16_t index);     // 1, 0 or -1 (not set)
int16_t serverInteger(int16_t server, int16_t index);
const char* serverString(int16_t server, int16_t index);  // nullptr for a null entry

// The system tables that hosts leave out of table lists, as one SQL list.
extern const char kSystemTables[];
constexpr int16_t kSystemTableCount = 14;

// Function and keyword catalogs: texts in the library's string table, in server-code order,
// function texts from id 1 and keyword texts from id 1000.
constexpr uint16_t kFirstFunctionId = 1;
constexpr uint16_t kFirstKeywordId = 1000;
constexpr int kCatalogTextSize = 80;  // bytes a catalog text is loaded into, terminator included

int16_t functionCount(int16_t server);
int16_t keywordCount(int16_t server);
uint16_t functionTextId(int16_t server, int16_t index);
uint16_t keywordTextId(int16_t server, int16_t index);
// Loads catalog text `id` into the buffer (kCatalogTextSize bytes); false when the string
// table has no such text, the buffer then holding the empty text.
bool loadCatalogText(uint16_t id, char* buffer);

// The string table registered with the platform layer at load time, sorted by id.
std::span<const w16::StringResource> stringTable();

// Column types: the server's array (placeholder servers share one), and the first record of
// a column-type code among the server's counted records.
const ColTypeInfo* columnTypes(int16_t server);
const ColTypeInfo* columnTypeOfCode(int16_t server, int16_t columnType);

// Connection parameters: the records of servers 7 and 8, nullptr for every other server.
const SqlParamInfo* connectionParameters(int16_t server);

// The library's start: registers the string table once and keeps the module instance.
void startCatalog();
HINSTANCE catalogInstance();

}  // namespace dialex
