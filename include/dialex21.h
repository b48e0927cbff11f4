/* dialex21.h - DIALEX21, the constant catalog of the SQL dialects of 28 database servers:
 * flags, integers and strings per server, SQL function and keyword texts, column types and
 * connection parameters. Server codes run from 1 to 28. */
#ifndef DIALEX21_H
#define DIALEX21_H

#include <stdint.h>
#include "w16.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define DIALEXAPI __attribute__((visibility("default")))
#else
#define DIALEXAPI
#endif

#pragma pack(push, 1)
/* One column type of a server (124 bytes). */
typedef struct ColTypeInfo {
    char    typeName[40];    /* 0: zero-padded */
    char    declaration[50]; /* 40: zero-padded; empty unless declared with a longer text */
    int16_t columnType;      /* 90: 1 integer, 2 small integer, 3 floating point, 4 fixed
                                character, 5 varying character, 6 long, 7 decimal, 8 date,
                                9 time, 10 date-time */
    int16_t values[6];       /* 92 */
    char    altName[20];     /* 104: zero-padded */
} ColTypeInfo;

/* One connection parameter of a server (520 bytes). */
typedef struct SqlParamInfo {
    uint16_t id;             /* 0 */
    char     name[255];      /* 2: zero-padded */
    uint8_t  value[257];     /* 257: the value as a little-endian 16-bit integer, then zeros */
    uint16_t values[3];      /* 514 */
} SqlParamInfo;
#pragma pack(pop)

DIALEXAPI int16_t DIALEXQUERYSERVERBOOL(int16_t server, int16_t index);
DIALEXAPI int16_t DIALEXQUERYSERVERINT(int16_t server, int16_t index);
DIALEXAPI int16_t DIALEXQUERYSERVERSTR(int16_t server, int16_t index, char *buffer);
DIALEXAPI int16_t DIALEXQUERYFUNCTIONSTR(int16_t server, int16_t index, char *buffer);
DIALEXAPI int16_t DIALEXQUERYPARMKEYWORDSTR(int16_t server, int16_t index, char *buffer);
DIALEXAPI char   *DIALEXQUERYSYSTEMTABLES(char *buffer, int16_t *count);
DIALEXAPI const ColTypeInfo *DIALEXQUERYCOLTYPEINFO(int16_t server);
DIALEXAPI const ColTypeInfo *DIALEXCOLTYPEINFOFORTYPE(int16_t server, int16_t columnType);
DIALEXAPI const SqlParamInfo *DIALEXQUERYSQLPARAMLIST(int16_t server);
DIALEXAPI int16_t DIALEXQUERYSUPPORTEDSERVERS(int16_t position);
/* The library's own start and end (also run once at load); a host that loads ZEF21 as well
 * reaches the one that its dynamic linker binds first. */
DIALEXAPI int16_t LIBMAIN(HINSTANCE, uint16_t dataSeg, uint16_t heapSize, const char *cmdLine);
DIALEXAPI int16_t WEP(int16_t exitCode);

#ifdef __cplusplus
}
#endif
#endif
