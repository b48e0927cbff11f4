// server_tables.cpp - the three per-server tables of the catalog: flags, integers and dialect
// strings (literal formats, date and time pictures, owner names, outer-join forms, version
// range, display name), and the list of system tables.
#include <array>

#include "catalog/catalog.h"

namespace dialex {
namespace {

// Flags. One row per server, written as the host's documentation writes them: the character
// at position i is flag i, "1", "0", or "-" for a flag that is not set for the server (-1).
// The rows are turned into 16-bit values when the library is compiled; a row of the wrong
// length or with another character does not compile.
constexpr const char* kPlaceholderFlags = "---------------------------------------------1101";

constexpr const char* kFlagRows[kServerCount] = {
    /*  1 Veltrix          */ "0111111111100101010111110100011111001101100011101",
    /*  2 DB2              */ "0001011100011010100111110100011111001101000011011",
    /*  3 Extended Edition */ "0000011100000010100111110100011111001101000011011",
    /*  4 Oracle           */ "0110011101000010010011110101001111011100100111101",
    /*  5 Informix SE      */ "1110001111000000001111110001111111010111100010101",
    /*  6 Netware SQL      */ "0010101100001010001101110000111111001101000011101",
    /*  7 IBM AS400        */ "0000001000001010000001110100011111101000000011001",
    /*  8 SQL Server       */ "0110001100000010001000001010101100001100010111101",
    /*  9 Teradata         */ "0011111110000100010111110000001111001101000011101",
    /* 10 HP Allbase       */ "0100001100000111111111110101101111001101000111101",
    /* 11 DEC RDB          */ kPlaceholderFlags,
    /* 12 Tandem           */ kPlaceholderFlags,
    /* 13 IBM SQL/DS       */ "-0-------------------------------------------1101",
    /* 14 SNI SESAM        */ kPlaceholderFlags,
    /* 15 Ingres           */ "0000001000000010001010000001001111000101001011100",
    /* 16 SQL Access       */ kPlaceholderFlags,
    /* 17 DBase            */ kPlaceholderFlags,
    /* 18 SNI DDB4         */ kPlaceholderFlags,
    /* 19 RDBII            */ kPlaceholderFlags,
    /* 20 Cincom SUPRA     */ kPlaceholderFlags,
    /* 21 CCA Mdi 204      */ kPlaceholderFlags,
    /* 22 Apple DAL        */ kPlaceholderFlags,
    /* 23 TD ShareBase     */ kPlaceholderFlags,
    /* 24 Informix OL      */ "1110001111000000001111110001111111010111100010101",
    /* 25 TD ShareBase     */ kPlaceholderFlags,
    /* 26 TD ShareBase     */ kPlaceholderFlags,
    /* 27 TD ShareBase     */ kPlaceholderFlags,
    /* 28 Oracle7          */ "0110011101000010010011110101001111011100100111101",
};

using FlagTable = std::array<std::array<int16_t, kFlagCount>, kServerCount>;

// Throwing in a constant evaluation stops the compilation at the faulty row.
consteval FlagTable flagTable() {
    FlagTable table{};
    for (int server = 0; server < kServerCount; ++server) {
        const char* row = kFlagRows[server];
        for (int i = 0; i < kFlagCount; ++i) {
            switch (row[i]) {
                case '1': table[server][i] = 1; break;
                case '0': table[server][i] = 0; break;
                case '-': table[server][i] = -1; break;
                default: throw "a flag row holds a character other than 1, 0 and -";
            }
        }
        if (row[kFlagCount] != '\0') throw "a flag row is longer than the flag count";
    }
    return table;
}

constexpr FlagTable kFlags = flagTable();

// Integers. Index 4 is the number of the server's column-type records and index 6 the
// number of its connection-parameter records; the host alone reads the others.
constexpr int16_t P = -1;  // a placeholder server's value
constexpr int16_t kIntegers[kServerCount][kIntegerCount] = {
    //   0   1   2    3   4  5  6  7  8  9 10     11
    {18, 18,  8, 133, 13, 0, 0, 2, 2, 0, 0,     0},  //  1 Veltrix
    {18, 18,  8, 141, 12, 0, 0, 1, 0, 0, 0,     0},  //  2 DB2
    {18, 18,  8, 135, 10, 0, 0, 1, 0, 0, 0,     0},  //  3 Extended Edition
    {30, 30, 30, 133, 15, 0, 0, 0, 2, 0, 0,     0},  //  4 Oracle
    {18, 18,  8, 133, 15, 1, 0, 2, 2, 0, 0, 32511},  //  5 Informix SE
    {20, 20, 30, 133, 17, 2, 0, 0, 0, 0, 0,     0},  //  6 Netware SQL
    {10, 10, 10, 133, 13, 0, 1, 1, 0, 0, 0, 32735},  //  7 IBM AS400
    {30, 30, 30, 247, 16, 2, 4, 0, 0, 0, 0,     0},  //  8 SQL Server
    {30, 30, 30,   5, 11, 2, 0, 0, 0, 0, 0,     0},  //  9 Teradata
    {20, 20, 20,  13, 14, 2, 0, 0, 0, 0, 0,     0},  // 10 HP Allbase
    { P,  P,  P,   P,  P, P, P, P, 0, 0, 0,     0},  // 11 DEC RDB
    { P,  P,  P,   P,  P, P, P, P, 0, 0, 0,     0},  // 12 Tandem
    { P,  P,  P,   P,  P, P, P, P, 0, 0, 0,     0},  // 13 IBM SQL/DS
    { P,  P,  P,   P,  P, P, P, P, 0, 0, 0,     0},  // 14 SNI SESAM
    {24, 24, 24, 151, 19, 1, 0, 1, 0, 0, 1,  2000},  // 15 Ingres
    { P,  P,  P,   P,  P, P, P, P, 0, 0, 0,     0},  // 16 SQL Access
    { P,  P,  P,   P,  P, P, P, P, 0, 0, 0,     0},  // 17 DBase
    { P,  P,  P,   P,  P, P, P, P, 0, 0, 0,     0},  // 18 SNI DDB4
    { P,  P,  P,   P,  P, P, P, P, 0, 0, 0,     0},  // 19 RDBII
    { P,  P,  P,   P,  P, P, P, P, 0, 0, 0,     0},  // 20 Cincom SUPRA
    { P,  P,  P,   P,  P, P, P, P, 0, 0, 0,     0},  // 21 CCA Mdi 204
    { P,  P,  P,   P,  P, P, P, P, 0, 0, 0,     0},  // 22 Apple DAL
    { P,  P,  P,   P,  P, P, P, P, 0, 0, 0,     0},  // 23 TD ShareBase
    {18, 18,  8, 133, 17, 1, 0, 2, 2, 0, 0,     0},  // 24 Informix OL
    { P,  P,  P,   P,  P, P, P, P, 0, 0, 0,     0},  // 25 TD ShareBase
    { P,  P,  P,   P,  P, P, P, P, 0, 0, 0,     0},  // 26 TD ShareBase
    { P,  P,  P,   P,  P, P, P, P, 0, 0, 0,     0},  // 27 TD ShareBase
    {30, 30, 30, 133, 18, 0, 0, 0, 2, 0, 0,     0},  // 28 Oracle7
};

// Dialect strings, 24 entries per server. A null entry (no string) differs from an empty
// one: the query answers 0 for the first and copies "" for the second.
//  0 date-time literal, 1 date picture, 2 time picture, 3 date-time picture,
//  4-6 sample date, time and date-time, 7-8 owner names, 9-10 outer-join forms,
//  11 version range "minimum;maximum", 12 display name, 13-14 date and time literal,
//  15 row id, 16-23 the host's (row versions and keys of SQL Server and Ingres).
constexpr const char* null = nullptr;

using StringRow = std::array<const char*, kStringCount>;

// Placeholder servers have a version range and a display name and nothing else.
constexpr StringRow placeholder(const char* name) {
    return {null, "", "", "", "", "", "", "", "", "", "", "1.0.A;9.9.9", name,
            null, null, null, null, null, "", "", "", "", "", ""};
}

constexpr StringRow kStrings[kServerCount] = {
    /*  1 */ {"'%s'", "yyyy-MM-dd", "hhhh:mm:ss", "yyyy-MM-dd-hhhh.mm.ss",
              "1990-01-01", "12:12:12", "1990-01-01-12:12:12", "SYSSQL", "SYS",
              "%s.%s(+) %s %s.%s", "%s.%s %s %s.%s(+)", "5.1.1;9.9.9", "Veltrix",
              "'%s'", "'%s'", "ROWID", null, null, "", "", "", "", "", ""},
    /*  2 */ {"TIMESTAMP('%s')", "yyyy-MM-dd", "hhhh.mm.ss", "yyyy-MM-dd-hhhh.mm.ss",
              "1990-01-01", "12.12.12", "1990-01-01-12.12.12", "SYSIBM", "SYS",
              "%s.%s(+) %s %s.%s", "%s.%s %s %s.%s(+)", "3.1.0;9.9.9", "DB2",
              "DATE('%s')", "TIME('%s')", null, null, null, "", "", "", "", "", ""},
    /*  3 */ {"TIMESTAMP('%s')", "yyyy-MM-dd", "hhhh.mm.ss", "yyyy-MM-dd-hhhh.mm.ss",
              "1990-01-01", "12.12.12", "1990-01-01-12.12.12", "SYSIBM", "SYS",
              "%s.%s(+) %s %s.%s", "%s.%s %s %s.%s(+)", "2.1.0;9.9.9", "Extended Edition",
              "DATE('%s')", "TIME('%s')", null, null, null, "", "", "", "", "", ""},
    /*  4 */ {"TO_DATE('%s','MON DD YYYY hh24.mi.ss')", "MMM dd yyyy", "hhhh.mm.ss", "MMM dd yyyy hhhh.mm.ss",
              "JAN 1 1990", "12.12.12", "JAN 1 1990 12.12.12", "SYS", "SYS",
              "%s.%s(+) %s %s.%s", "%s.%s %s %s.%s(+)", "2.1.0;9.9.9", "Oracle",
              "TO_DATE('%s','MON DD YYYY')", "TO_DATE('%s','hh24.mi.ss')", "ROWID", null, null, "", "", "", "", "", ""},
    /*  5 */ {"datetime(%s) year to second", "yyyy-MM-dd", "hhhh:mm:ss", "yyyy-MM-dd hhhh:mm:ss",
              "1990-01-01", "12.12.12", "1990-01-01 12.12.12", "", "vtq",
              "%s.%s %s %s.%s", "%s.%s %s %s.%s", "2.1.0;9.9.9", "Informix SE",
              "datetime(%s) year to day", "datetime(%s) hour to second", "rowid", null, null, "", "", "", "", "", ""},
    /*  6 */ {null, "M-d-yyyy", "hhhh.mm.ss", "M-d-yyyy hhhh.mm.ss",
              "1-1-1990", "12.12.12", "1-1-1990 12.12.12", "", "VTQ",
              "%s.%s(+) %s %s.%s", "%s.%s %s %s.%s(+)", "1.0.A;9.9.9", "Netware SQL",
              null, null, null, null, null, "", "", "", "", "", ""},
    /*  7 */ {"TIMESTAMP('%s')", "MM/dd/yy", "hhhh:mm:ss", "yyyy-MM-dd-hhhh.mm.ss",
              "01-01-90", "12:12:12", "1990-01-01-12.12.12", "SYSIBM", "SYS",
              "%s.%s(+) %s %s.%s", "%s.%s %s %s.%s(+)", "2.1.0;9.9.9", "IBM AS400",
              "DATE('%s')", "TIME('%s')", null, null, null, "", "", "", "", "", ""},
    /*  8 */ {"CONVERT(datetime,'%s')", "MMM d yyyy", "hh:mm:ssAMPM", "MMM d yyyy hh:mm:ssAMPM",
              "Jan 1 1990", "12:12:12AM", "Jan 1 1990 12:12:12AM", "", "SYS",
              "%s.%s %s* %s.%s", "%s.%s *%s %s.%s", "2.1.0;9.9.9", "SQL Server",
              "CONVERT(datetime,'%s')", "CONVERT(datetime,'%s')", null, "timestamp", null,
              "", "", "tsequal(%%,0x%%", ")", "", ""},
    /*  9 */ {null, "yyyy/MM/dd", "hhhh:mm:ss", "M-d-yyyy hhhh:mm:ss",
              "1990/01/01", "12:12:12", "1-1-1990 12:12:12", "SYSSQL", "DBC",
              "%s.%s(+) %s %s.%s", "%s.%s %s %s.%s(+)", "1.0.A;9.9.9", "Teradata",
              null, null, null, null, null, "", "", "", "", "", ""},
    /* 10 */ {"'%s'", "yyyy-MM-dd", "hh:mm:ss", "yyyy-MM-dd hh:mm:ss",
              "1990-01-01", "12:12:12", "1990-01-01 12:12:12", "ALLBASE", "SYS",
              "", "", "1.0.A;9.9.9", "HP Allbase",
              "'%s'", "'%s'", null, null, null, "", "", "", "", "", ""},
    /* 11 */ placeholder("DEC RDB"),
    /* 12 */ placeholder("Tandem"),
    /* 13 */ placeholder("IBM SQL/DS"),
    /* 14 */ placeholder("SNI SESAM"),
    /* 15 */ {"'%s'", "dd-MMM-yyyy", "hh:mm:ssAMPM", "dd-MMM-yyyy hh:mm:ssAMPM",
              "01-JAN-1990", "12:12:12AM", "01-JAN-1990 12:12:12AM", "", "",
              "", "", "2.1.B;9.9.9", "Ingres",
              "'%s'", "'%s'", null, null, "table_key:object_key",
              "", "", "", "", "table_key(:object_key(", "):)"},
    /* 16 */ placeholder("SQL Access"),
    /* 17 */ placeholder("DBase"),
    /* 18 */ placeholder("SNI DDB4"),
    /* 19 */ placeholder("RDBII"),
    /* 20 */ placeholder("Cincom SUPRA"),
    /* 21 */ placeholder("CCA Mdi 204"),
    /* 22 */ placeholder("Apple DAL"),
    /* 23 */ placeholder("TD ShareBase"),
    /* 24 */ {"datetime(%s) year to second", "yyyy-MM-dd", "hhhh:mm:ss", "yyyy-MM-dd hhhh:mm:ss",
              "1990-01-01", "12.12.12", "1990-01-01 12.12.12", "", "vtq",
              "%s.%s %s %s.%s", "%s.%s %s %s.%s", "2.1.0;9.9.9", "Informix OL",
              "datetime(%s) year to day", "datetime(%s) hour to second", "rowid", null, null, "", "", "", "", "", ""},
    /* 25 */ placeholder("TD ShareBase"),
    /* 26 */ placeholder("TD ShareBase"),
    /* 27 */ placeholder("TD ShareBase"),
    /* 28 */ {"TO_DATE('%s','MON DD YYYY hh24.mi.ss')", "MMM dd yyyy", "hhhh.mm.ss", "MMM dd yyyy hhhh.mm.ss",
              "JAN 1 1990", "12.12.12", "JAN 1 1990 12.12.12", "SYS", "SYS",
              "%s.%s(+) %s %s.%s", "%s.%s %s %s.%s(+)", "2.1.0;9.9.9", "Oracle7",
              "TO_DATE('%s','MON DD YYYY')", "TO_DATE('%s','hh24.mi.ss')", "ROWID", null, null, "", "", "", "", "", ""},
};

}  // namespace

// Note the blank after the eleventh comma: hosts have always received the list this way.
const char kSystemTables[] =
    "('%TABLES','%COLUMNS','%COLAUTH','%TABAUTH','%INDEXES','%COMMANDS','%KEYS','%ROWIDLISTS',"
    "'%SYNONYMS','%USERAUTH','%VIEWS', '%TABCONSTRAINTS','%FKCONSTRAINTS','%PKCONSTRAINTS')";

int16_t serverFlag(int16_t server, int16_t index) { return kFlags[server - 1][index]; }

int16_t serverInteger(int16_t server, int16_t index) { return kIntegers[server - 1][index]; }

const char* serverString(int16_t server, int16_t index) { return kStrings[server - 1][index]; }

}  // namespace dialex
