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

/* Every query checks its arguments first: a server code outside 1-28 or an index outside
 * the table answers -1 (flags, integers), 0 (strings, catalog texts, supported servers) or
 * NULL (pointers), and so does a NULL buffer. No query writes a table.
 *
 * DIALEXQUERYSERVERBOOL: flag 0-48 of the server (1, 0, or -1 when not set).
 * DIALEXQUERYSERVERINT: integer 0-11 (4: number of column-type records, -1 for placeholder
 *   servers; 6: number of connection-parameter records).
 * DIALEXQUERYSERVERSTR: copies string 0-23 and answers 1; answers 0 for a null entry and
 *   then leaves the buffer untouched. The buffer must hold 39 bytes (the longest entry).
 * DIALEXQUERYFUNCTIONSTR, DIALEXQUERYPARMKEYWORDSTR: empty the buffer first, whatever the
 *   answer, then load the server's function or keyword text `index` (at most 80 bytes with
 *   the terminator) and answer 1; 0 when the index is outside the server's count or the
 *   string table lacks the text (Oracle7's keywords).
 * DIALEXQUERYSYSTEMTABLES: copies the 175-character list of system tables (the buffer must
 *   hold 176 bytes), stores 14 in *count and returns the buffer; a NULL buffer returns NULL
 *   and writes nothing, a NULL count pointer only skips the count.
 * DIALEXQUERYCOLTYPEINFO: the server's first column-type record (placeholder servers: ten
 *   unnamed records of codes 1-10, then three zero records).
 * DIALEXCOLTYPEINFOFORTYPE: the first of the server's counted records (integer 4) with that
 *   column-type code, NULL when none.
 * DIALEXQUERYSQLPARAMLIST: the connection-parameter records of servers 7 and 8, NULL for
 *   every other code.
 * DIALEXQUERYSUPPORTEDSERVERS: the server code at list position 1-28 (equal to it). */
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
 * reaches the one that its dynamic linker binds first.
 * LIBMAIN returns 1 and changes nothing after the start at load (the instance is kept from
 * the first start); WEP does nothing and returns 1. */
DIALEXAPI int16_t LIBMAIN(HINSTANCE, uint16_t dataSeg, uint16_t heapSize, const char *cmdLine);
DIALEXAPI int16_t WEP(int16_t exitCode);
/* The version of this library as built, "major.minor.patch" (the number its shared object
 * file carries): a constant text. */
DIALEXAPI const char *DIALEXGETVERSION(void);

#ifdef __cplusplus
}
#endif
#endif
