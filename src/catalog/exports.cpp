// exports.cpp - the exported functions of DIALEX21. Each checks its arguments and then reads
// the constant tables; none of them writes a table.
#include <cstring>

#include "catalog/catalog.h"

using namespace dialex;

extern "C" {

int16_t DIALEXQUERYSERVERBOOL(int16_t server, int16_t index) {
    if (!isServer(server) || index < 0 || index >= kFlagCount) return -1;
    return serverFlag(server, index);
}

int16_t DIALEXQUERYSERVERINT(int16_t server, int16_t index) {
    if (!isServer(server) || index < 0 || index >= kIntegerCount) return -1;
    return serverInteger(server, index);
}

// The buffer is written only when the answer is 1; it must hold the entry (at most 38
// characters and the terminator). A null buffer answers 0.
int16_t DIALEXQUERYSERVERSTR(int16_t server, int16_t index, char* buffer) {
    if (buffer == nullptr || !isServer(server) || index < 0 || index >= kStringCount) return 0;
    const char* entry = serverString(server, index);
    if (entry == nullptr) return 0;
    std::strcpy(buffer, entry);
    return 1;
}

// The buffer (80 bytes) is emptied first, whatever the answer; a null buffer answers 0.
int16_t DIALEXQUERYFUNCTIONSTR(int16_t server, int16_t index, char* buffer) {
    if (buffer == nullptr) return 0;
    buffer[0] = '\0';
    if (!isServer(server) || index < 0 || index >= functionCount(server)) return 0;
    return loadCatalogText(functionTextId(server, index), buffer) ? 1 : 0;
}

int16_t DIALEXQUERYPARMKEYWORDSTR(int16_t server, int16_t index, char* buffer) {
    if (buffer == nullptr) return 0;
    buffer[0] = '\0';
    if (!isServer(server) || index < 0 || index >= keywordCount(server)) return 0;
    return loadCatalogText(keywordTextId(server, index), buffer) ? 1 : 0;
}

// The buffer must hold 176 bytes. A null buffer answers null and writes nothing; a null
// count pointer only skips the count.
char* DIALEXQUERYSYSTEMTABLES(char* buffer, int16_t* count) {
    if (buffer == nullptr) return nullptr;
    std::strcpy(buffer, kSystemTables);
    if (count != nullptr) *count = kSystemTableCount;
    return buffer;
}

const ColTypeInfo* DIALEXQUERYCOLTYPEINFO(int16_t server) {
    if (!isServer(server)) return nullptr;
    return columnTypes(server);
}

const ColTypeInfo* DIALEXCOLTYPEINFOFORTYPE(int16_t server, int16_t columnType) {
    if (!isServer(server)) return nullptr;
    return columnTypeOfCode(server, columnType);
}

const SqlParamInfo* DIALEXQUERYSQLPARAMLIST(int16_t server) {
    if (!isServer(server)) return nullptr;
    return connectionParameters(server);
}

// Every server code is supported, in code order.
int16_t DIALEXQUERYSUPPORTEDSERVERS(int16_t position) { return isServer(position) ? position : 0; }

// The library started when it was loaded; a later call finds the instance kept and changes
// nothing. This platform has no data segment to unlock.
int16_t LIBMAIN(HINSTANCE, uint16_t, uint16_t, const char*) {
    startCatalog();
    return 1;
}

int16_t WEP(int16_t) { return 1; }

const char* DIALEXGETVERSION(void) { return ZEF21_VERSION; }

}  // extern "C"
