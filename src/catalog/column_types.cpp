// column_types.cpp - the column types of each server, as constant records that the host
// reads through a pointer. A record names the type, gives the declaration text where the
// type is declared with a longer text than its name, its column-type code (1 integer,
// 2 small integer, 3 floating point, 4 fixed character, 5 varying character, 6 long,
// 7 decimal, 8 date, 9 time, 10 date-time), six values that only the host reads, and an
// alternative name. The number of a server's records is its integer 4.
#include "catalog/catalog.h"

namespace dialex {
namespace {

// The host receives a bare pointer and steps through the records itself, so the record size is
// part of the interface: record 3 lies 3 * 124 = 372 bytes after the first. A changed field or a
// different packing that alters the size stops the build here instead of shifting every record
// after the first. Only the total is checked, so two fields of equal size that change places still
// pass.
static_assert(sizeof(ColTypeInfo) == 124);

// Records: type name, declaration, code, the six values, alternative name.
constexpr ColTypeInfo kVeltrixTypes[] = {  // Veltrix
    {"INTEGER",             "",                                   1, {10, 0, 0, 0, -1, 1}, ""},
    {"SMALLINT",            "",                                   2, {5, 0, 0, 0, -1, 1}, ""},
    {"FLOAT",               "",                                   3, {53, 254, 0, 0, -1, 1}, ""},
    {"CHAR",                "",                                   4, {254, 1, 0, 0, -1, 1}, ""},
    {"VARCHAR",             "",                                   5, {254, 1, 0, 0, -1, 1}, ""},
    {"LONG VARCHAR",        "",                                   6, {0, 0, 0, 0, -1, 1}, "LONGVAR"},
    {"DECIMAL",             "",                                   7, {15, 254, 254, 15, 3, 1}, ""},
    {"DATE",                "",                                   8, {100, 0, 0, 0, -1, 1}, ""},
    {"TIME",                "",                                   9, {100, 0, 0, 0, -1, 1}, ""},
    {"DATETIME",            "",                                  10, {100, 0, 0, 0, -1, 1}, ""},
    {"REAL",                "",                                   3, {21, 0, 0, 0, -1, 1}, ""},
    {"NUMBER",              "",                                   3, {53, 0, 0, 0, -1, 1}, ""},
    {"DOUBLE PRECISION",    "",                                   3, {53, 0, 0, 0, -1, 1}, ""},
};

// The first ten records run through codes 1 to 10 in order, and two further floating-point names
// follow. Because FLOAT stands before REAL and DOUBLE PRECISION, a lookup of code 3 answers FLOAT;
// the later names are reached only by walking the array. A new synonym therefore belongs behind
// the name that should stay the default for its code.
constexpr ColTypeInfo kDb2Types[] = {  // DB2
    {"INTEGER",             "",                                   1, {10, 0, 0, 0, -1, 1}, ""},
    {"SMALLINT",            "",                                   2, {5, 0, 0, 0, -1, 1}, ""},
    {"FLOAT",               "",                                   3, {53, 254, 0, 0, -1, 1}, ""},
    {"CHAR",                "",                                   4, {254, 1, 0, 0, -1, 1}, ""},
    {"VARCHAR",             "",                                   5, {254, 1, 0, 0, -1, 1}, ""},
    {"LONG VARCHAR",        "",                                   6, {0, 0, 0, 0, -1, 1}, ""},
    {"DECIMAL",             "",                                   7, {15, 254, 254, 15, 3, 1}, ""},
    {"DATE",                "",                                   8, {100, 0, 0, 0, -1, 1}, ""},
    {"TIME",                "",                                   9, {100, 0, 0, 0, -1, 1}, ""},
    {"TIMESTAMP",           "",                                  10, {100, 0, 0, 0, -1, 1}, ""},
    {"REAL",                "",                                   3, {21, 0, 0, 0, -1, 1}, ""},
    {"DOUBLE PRECISION",    "",                                   3, {53, 0, 0, 0, -1, 1}, ""},
};

// Exactly one record for each code, in code order, so here a record's index is its code minus 1
// (code 5, VARCHAR, is at index 4). Other tables break this pattern, so code that reads the
// records must compare the code and not compute an index from it.
constexpr ColTypeInfo kExtendedEditionTypes[] = {  // Extended Edition
    {"INTEGER",             "",                                   1, {10, 0, 0, 0, -1, 1}, ""},
    {"SMALLINT",            "",                                   2, {5, 0, 0, 0, -1, 1}, ""},
    {"FLOAT",               "",                                   3, {53, 0, 0, 0, -1, 1}, ""},
    {"CHAR",                "",                                   4, {254, 254, 0, 0, -1, 1}, ""},
    {"VARCHAR",             "",                                   5, {4000, 1, 0, 0, -1, 1}, ""},
    {"LONG VARCHAR",        "",                                   6, {0, 0, 0, 0, -1, 1}, ""},
    {"DECIMAL",             "",                                   7, {31, 254, 254, 31, 3, 1}, ""},
    {"DATE",                "",                                   8, {100, 0, 0, 0, -1, 1}, ""},
    {"TIME",                "",                                   9, {100, 0, 0, 0, -1, 1}, ""},
    {"TIMESTAMP",           "",                                  10, {100, 0, 0, 0, -1, 1}, ""},
};

// DATE stands three times, under code 10 at index 7, code 8 at index 13 and code 9 at index 14, so
// that lookups of date, time and date-time all find a type. The name alone therefore does not
// identify a record; name and code together do. NUMBER stands before DECIMAL and is the answer for
// code 7, although both carry the same six values. RAW and LONG RAW share the codes of CHAR and
// LONG and stand behind them.
constexpr ColTypeInfo kOracleTypes[] = {  // Oracle
    {"INTEGER",             "",                                   1, {38, 0, 0, 0, -1, 1}, ""},
    {"SMALLINT",            "",                                   2, {38, 0, 0, 0, -1, 1}, ""},
    {"FLOAT",               "",                                   3, {38, 254, 0, 0, -1, 1}, ""},
    {"CHAR",                "",                                   4, {255, 254, 0, 0, -1, 1}, ""},
    {"VARCHAR",             "",                                   5, {255, 1, 0, 0, -1, 1}, ""},
    {"LONG",                "",                                   6, {0, 0, 0, 0, -1, 1}, ""},
    {"NUMBER",              "",                                   7, {38, 254, 254, 127, -1, 1}, ""},
    {"DATE",                "",                                  10, {100, 0, 0, 0, -1, 1}, ""},
    {"REAL",                "",                                   3, {18, 0, 0, 0, -1, 1}, ""},
    {"DOUBLE PRECISION",    "",                                   3, {38, 0, 0, 0, -1, 1}, ""},
    {"RAW",                 "",                                   4, {255, 1, 0, 0, -1, 1}, ""},
    {"LONG RAW",            "",                                   6, {0, 0, 0, 0, -1, 1}, ""},
    {"DECIMAL",             "",                                   7, {38, 254, 254, 127, -1, 1}, ""},
    {"DATE",                "",                                   8, {100, 0, 0, 0, -1, 1}, ""},
    {"DATE",                "",                                   9, {100, 0, 0, 0, -1, 1}, ""},
};

// Here the declaration text matters: a TIME column is declared as DATETIME HOUR TO FRACTION(5),
// and the two intervals, filed as fixed character, also have a longer text than their name. They
// stand behind CHAR, so code 4 still answers CHAR. No type of its own exists for codes 5 and 6;
// the last two records offer CHAR for them, with first value 0 and fifth value -2 to set them
// apart from the ordinary CHAR at index 4.
constexpr ColTypeInfo kInformixSeTypes[] = {  // Informix SE
    {"INTEGER",             "",                                   1, {10, 0, 0, 0, -1, 1}, ""},
    {"SMALLINT",            "",                                   2, {5, 0, 0, 0, -1, 1}, ""},
    {"FLOAT",               "",                                   3, {20, 0, 0, 0, 7, 1}, ""},
    {"SMALLFLOAT",          "",                                   3, {20, 0, 0, 0, 7, 1}, ""},
    {"CHAR",                "",                                   4, {32511, 1, 0, 0, -1, 1}, ""},
    {"DECIMAL",             "",                                   7, {32, 254, 254, 32, -1, 1}, ""},
    {"MONEY",               "",                                   7, {32, 254, 254, 32, -1, 1}, ""},
    {"SERIAL",              "",                                   1, {10, 0, 0, 0, -1, 0}, ""},
    {"DATE",                "",                                   8, {100, 0, 0, 0, -1, 1}, ""},
    {"TIME",                "DATETIME HOUR TO FRACTION(5)",       9, {100, 0, 0, 0, -1, 1}, ""},
    {"DATETIME",            "DATETIME YEAR TO FRACTION(5)",      10, {100, 0, 0, 0, -1, 1}, ""},
    {"YEAR-MONTH INTERVAL", "INTERVAL YEAR TO MONTH",             4, {100, 0, 0, 0, -1, 1}, ""},
    {"DAY-TIME INTERVAL",   "INTERVAL DAY TO FRACTION(5)",        4, {100, 0, 0, 0, -1, 1}, ""},
    {"CHAR",                "",                                   6, {0, 1, 0, 0, -2, 1}, ""},
    {"CHAR",                "",                                   5, {0, 1, 0, 0, -2, 1}, ""},
};

// No record has code 10, so a date-time lookup for this server gives nullptr although the server
// is no placeholder. Code 2 is carried by BIT alone, at index 14, and is what a small-integer
// lookup returns. CHARACTER is listed twice, as fixed (index 0) and as varying (index 3), with the
// same six values; only the code tells the two apart.
constexpr ColTypeInfo kNetwareTypes[] = {  // Netware SQL
    {"CHARACTER",           "",                                   4, {255, 254, 0, 0, -1, 1}, ""},
    {"LSTRING",             "",                                   4, {255, 254, 0, 0, -1, 1}, ""},
    {"ZSTRING",             "",                                   4, {255, 254, 0, 0, -1, 1}, ""},
    {"CHARACTER",           "",                                   5, {255, 254, 0, 0, -1, 1}, ""},
    {"INT",                 "",                                   1, {5, 0, 0, 0, -1, 1}, ""},
    {"FLOAT",               "",                                   3, {53, 254, 0, 0, -1, 1}, ""},
    {"DATE",                "",                                   8, {100, 0, 0, 0, -1, 1}, ""},
    {"TIME",                "",                                   9, {100, 0, 0, 0, -1, 1}, ""},
    {"DECIMAL",             "",                                   7, {10, 254, 254, 10, 3, 1}, ""},
    {"MONEY",               "",                                   7, {32, 254, 0, 2, 3, 1}, ""},
    {"LOGICAL",             "",                                   4, {1, 254, 0, 0, -1, 1}, ""},
    {"BFLOAT",              "",                                   3, {53, 254, 0, 0, -1, 1}, ""},
    {"NUMERIC",             "",                                   7, {15, 254, 0, 0, -1, 1}, ""},
    {"AUTOINC",             "",                                   1, {5, 254, 0, 0, -1, 1}, ""},
    {"BIT",                 "",                                   2, {1, 0, 0, 0, -1, 1}, ""},
    {"NOTE",                "",                                   6, {0, 0, 0, 0, -1, 1}, ""},
    {"LVAR",                "",                                   6, {0, 0, 0, 0, -1, 1}, ""},
};

// VARCHAR serves two codes: at index 8 as varying character with first value 32739, and at index
// 12 as long with first value 0 and fifth value -2. Code that searches by name and stops at the
// first hit sees only the varying one. DECIMAL and NUMERIC have equal values, and the earlier
// DECIMAL answers code 7.
constexpr ColTypeInfo kAs400Types[] = {  // IBM AS400
    {"INTEGER",             "",                                   1, {10, 0, 0, 0, -1, 1}, ""},
    {"SMALLINT",            "",                                   2, {5, 0, 0, 0, -1, 1}, ""},
    {"FLOAT",               "",                                   3, {53, 254, 0, 0, -1, 1}, ""},
    {"REAL",                "",                                   3, {21, 0, 0, 0, -1, 1}, ""},
    {"DOUBLE PRECISION",    "",                                   3, {53, 0, 0, 0, -1, 1}, ""},
    {"DECIMAL",             "",                                   7, {31, 254, 254, 31, 3, 1}, ""},
    {"NUMERIC",             "",                                   7, {31, 254, 254, 31, 3, 1}, ""},
    {"CHAR",                "",                                   4, {32765, 254, 0, 0, -1, 1}, ""},
    {"VARCHAR",             "",                                   5, {32739, 1, 0, 0, -1, 1}, ""},
    {"DATE",                "",                                   8, {100, 0, 0, 0, -1, 1}, ""},
    {"TIME",                "",                                   9, {100, 0, 0, 0, -1, 1}, ""},
    {"TIMESTAMP",           "",                                  10, {100, 0, 0, 0, -1, 1}, ""},
    {"VARCHAR",             "",                                   6, {0, 254, 0, 0, -2, 1}, ""},
};

// The names are in lower case, unlike those of the other servers, so a comparison of type names
// across servers has to ignore case. The datetime type is repeated for codes 10, 8 and 9, and its
// code 10 record stands before smalldatetime, which makes it the answer for date-time. In spite of
// its name, timestamp is filed under code 5, not 10; it stands behind varchar, so a lookup of code
// 5 still gives varchar.
constexpr ColTypeInfo kSqlServerTypes[] = {  // SQL Server
    {"int",                 "",                                   1, {10, 0, 0, 0, -1, 1}, ""},
    {"smallint",            "",                                   2, {5, 0, 0, 0, -1, 1}, ""},
    {"tinyint",             "",                                   2, {1, 0, 0, 0, -1, 1}, ""},
    {"float",               "",                                   3, {15, 0, 0, 0, -1, 1}, ""},
    {"real",                "",                                   3, {7, 0, 0, 0, -1, 1}, ""},
    {"char",                "",                                   4, {255, 1, 0, 0, -1, 1}, ""},
    {"varchar",             "",                                   5, {255, 1, 0, 0, -1, 1}, ""},
    {"text",                "",                                   6, {0, 0, 0, 0, -1, 1}, ""},
    {"bit",                 "",                                   2, {1, 0, 0, 0, -1, 0}, ""},
    {"money",               "",                                   7, {19, 0, 0, 2, 3, 1}, ""},
    {"smallmoney",          "",                                   7, {10, 0, 0, 2, 3, 1}, ""},
    {"datetime",            "",                                  10, {100, 0, 0, 0, -1, 1}, ""},
    {"datetime",            "",                                   8, {100, 0, 0, 0, -1, 1}, ""},
    {"datetime",            "",                                   9, {100, 0, 0, 0, -1, 1}, ""},
    {"smalldatetime",       "",                                  10, {100, 0, 0, 0, -1, 1}, ""},
    {"timestamp",           "",                                   5, {0, 0, 0, 0, -1, 1}, ""},
};

// The codes end at 8: there is no record for time (9) or date-time (10), and both lookups give
// nullptr. BYTE and VARBYTE are filed under the character codes 4 and 5, each behind its character
// type, so CHAR and VARCHAR remain the answers. SMALLINT and BYTEINT carry 1 and 2 as fifth value
// where most records have -1.
constexpr ColTypeInfo kTeradataTypes[] = {  // Teradata
    {"INTEGER",             "",                                   1, {9, 0, 0, 0, -1, 1}, ""},
    {"SMALLINT",            "",                                   2, {4, 0, 0, 0, 1, 1}, ""},
    {"BYTEINT",             "",                                   2, {2, 0, 0, 0, 2, 1}, ""},
    {"FLOAT",               "",                                   3, {15, 0, 0, 0, -1, 1}, ""},
    {"CHAR",                "",                                   4, {32000, 254, 0, 0, -1, 1}, ""},
    {"BYTE",                "",                                   4, {32000, 254, 0, 0, -1, 1}, ""},
    {"VARCHAR",             "",                                   5, {32000, 1, 0, 0, -1, 1}, ""},
    {"VARBYTE",             "",                                   5, {32000, 1, 0, 0, -1, 1}, ""},
    {"LONG VARCHAR",        "",                                   6, {0, 0, 0, 0, -1, 1}, ""},
    {"DECIMAL",             "",                                   7, {15, 254, 254, 15, 3, 1}, ""},
    {"DATE",                "",                                   8, {100, 0, 0, 0, -1, 1}, ""},
};

// This table starts with the character types, and INTEGER comes only at index 7, so the first
// record is not the integer type for every server. Code 6 is carried by two binary types alone,
// and LONG BINARY, the earlier one, answers it. The first values of the date and time records are
// 10, 8 and 23 here, not the 100 that most tables use.
constexpr ColTypeInfo kAllbaseTypes[] = {  // HP Allbase
    {"CHAR",                "",                                   4, {3996, 254, 0, 0, -1, 1}, ""},
    {"VARCHAR",             "",                                   5, {3996, 1, 0, 0, -1, 1}, ""},
    {"DECIMAL",             "",                                   7, {15, 254, 254, 15, 3, 1}, ""},
    {"NUMERIC",             "",                                   7, {15, 254, 254, 15, 3, 1}, ""},
    {"FLOAT",               "",                                   3, {53, 254, 0, 0, -1, 1}, ""},
    {"DOUBLE PRECISION",    "",                                   3, {53, 0, 0, 0, -1, 1}, ""},
    {"REAL",                "",                                   3, {24, 0, 0, 0, -1, 1}, ""},
    {"INTEGER",             "",                                   1, {10, 0, 0, 0, -1, 1}, ""},
    {"SMALLINT",            "",                                   2, {5, 0, 0, 0, -1, 1}, ""},
    {"DATE",                "",                                   8, {10, 0, 0, 0, -1, 1}, ""},
    {"TIME",                "",                                   9, {8, 0, 0, 0, -1, 1}, ""},
    {"DATETIME",            "",                                  10, {23, 0, 0, 0, -1, 1}, ""},
    {"LONG BINARY",         "",                                   6, {0, 1, 0, 0, -1, 1}, ""},
    {"LONG VARBINARY",      "",                                   6, {0, 1, 0, 0, -1, 1}, ""},
};

// The order decides several answers: code 2 gives INTEGER1 because it stands before SMALLINT, and
// code 6 gives the CHAR at index 13. The four character types appear twice, first under 4 or 5
// with first value 2000, then under 6 with first value 0. DATE is listed for codes 10, 8 and 9.
// The two key types need their longer declaration text, since the name alone leaves out the WITH
// clause.
constexpr ColTypeInfo kIngresTypes[] = {  // Ingres
    {"INTEGER",             "",                                   1, {10, 0, 0, 0, -1, 1}, ""},
    {"INTEGER1",            "",                                   2, {3, 0, 0, 0, -1, 1}, ""},
    {"SMALLINT",            "",                                   2, {5, 0, 0, 0, -1, 1}, ""},
    {"FLOAT",               "",                                   3, {38, 0, 0, 0, 7, 1}, ""},
    {"FLOAT4",              "",                                   3, {38, 0, 0, 0, 7, 1}, ""},
    {"CHAR",                "",                                   4, {2000, 254, 0, 0, -1, 1}, ""},
    {"VARCHAR",             "",                                   5, {2000, 254, 0, 0, -1, 1}, ""},
    {"TEXT",                "",                                   5, {2000, 254, 0, 0, -1, 1}, ""},
    {"C",                   "",                                   4, {2000, 254, 0, 0, -1, 1}, ""},
    {"MONEY",               "",                                   7, {15, 0, 0, 0, 3, 1}, ""},
    {"DATE",                "",                                  10, {25, 0, 0, 0, -1, 1}, ""},
    {"TABLE_KEY",           "TABLE_KEY WITH SYSTEM_MAINTAINED",   4, {8, 0, 0, 0, -1, 1}, ""},
    {"OBJECT_KEY",          "OBJECT_KEY WITH SYSTEM_MAINTAINED",  4, {16, 0, 0, 0, -1, 1}, ""},
    {"CHAR",                "",                                   6, {0, 254, 0, 0, -1, 1}, ""},
    {"VARCHAR",             "",                                   6, {0, 254, 0, 0, -1, 1}, ""},
    {"TEXT",                "",                                   6, {0, 254, 0, 0, -1, 1}, ""},
    {"C",                   "",                                   6, {0, 254, 0, 0, -1, 1}, ""},
    {"DATE",                "",                                   8, {25, 0, 0, 0, -1, 1}, ""},
    {"DATE",                "",                                   9, {25, 0, 0, 0, -1, 1}, ""},
};

// Close to the Informix SE table, but not interchangeable with it: this server has a VARCHAR of
// its own, the intervals are filed under code 5 instead of 4, and code 6 has BYTE and TEXT before
// the CHAR record with fifth value -2. So code 5 answers VARCHAR here and CHAR there, and code 6
// answers BYTE here and CHAR there. A change to one table does not carry over to the other.
constexpr ColTypeInfo kInformixOlTypes[] = {  // Informix OL
    {"INTEGER",             "",                                   1, {10, 0, 0, 0, -1, 1}, ""},
    {"SMALLINT",            "",                                   2, {5, 0, 0, 0, -1, 1}, ""},
    {"FLOAT",               "",                                   3, {20, 0, 0, 0, 7, 1}, ""},
    {"SMALLFLOAT",          "",                                   3, {20, 0, 0, 0, 7, 1}, ""},
    {"VARCHAR",             "",                                   5, {255, 1, 0, 0, -1, 1}, ""},
    {"CHAR",                "",                                   4, {32767, 1, 0, 0, -1, 1}, ""},
    {"DECIMAL",             "",                                   7, {32, 254, 254, 32, -1, 1}, ""},
    {"MONEY",               "",                                   7, {32, 254, 254, 32, -1, 1}, ""},
    {"SERIAL",              "",                                   1, {10, 0, 0, 0, -1, 0}, ""},
    {"DATE",                "",                                   8, {100, 0, 0, 0, -1, 1}, ""},
    {"TIME",                "DATETIME HOUR TO FRACTION(5)",       9, {100, 0, 0, 0, -1, 1}, ""},
    {"DATETIME",            "DATETIME YEAR TO FRACTION(5)",      10, {100, 0, 0, 0, -1, 1}, ""},
    {"YEAR-MONTH INTERVAL", "INTERVAL YEAR TO MONTH",             5, {100, 0, 0, 0, -1, 1}, ""},
    {"DAY-TIME INTERVAL",   "INTERVAL DAY TO FRACTION(5)",        5, {100, 0, 0, 0, -1, 1}, ""},
    {"BYTE",                "",                                   6, {0, 0, 0, 0, -1, 1}, ""},
    {"TEXT",                "",                                   6, {0, 0, 0, 0, -1, 1}, ""},
    {"CHAR",                "",                                   6, {0, 0, 0, 0, -2, 1}, ""},
};

// Extends the Oracle list with VARCHAR2 and larger varying types (2000 instead of 255). VARCHAR
// and VARCHAR2 appear under code 5 and again under code 6 with first value 0; the later pair
// stands behind LONG, so code 6 still answers LONG. As with Oracle, DATE covers codes 10, 8 and 9,
// the last two at the very end of the array, where a count that is too small would hide them
// first.
constexpr ColTypeInfo kOracle7Types[] = {  // Oracle7
    {"INTEGER",             "",                                   1, {38, 0, 0, 0, -1, 1}, ""},
    {"SMALLINT",            "",                                   2, {38, 0, 0, 0, -1, 1}, ""},
    {"FLOAT",               "",                                   3, {38, 254, 0, 0, -1, 1}, ""},
    {"CHAR",                "",                                   4, {255, 254, 0, 0, -1, 1}, ""},
    {"VARCHAR",             "",                                   5, {2000, 1, 0, 0, -1, 1}, ""},
    {"VARCHAR2",            "",                                   5, {2000, 1, 0, 0, -1, 1}, ""},
    {"LONG",                "",                                   6, {0, 0, 0, 0, -1, 1}, ""},
    {"NUMBER",              "",                                   7, {38, 254, 254, 127, -1, 1}, ""},
    {"DATE",                "",                                  10, {100, 0, 0, 0, -1, 1}, ""},
    {"REAL",                "",                                   3, {18, 0, 0, 0, -1, 1}, ""},
    {"DOUBLE PRECISION",    "",                                   3, {38, 0, 0, 0, -1, 1}, ""},
    {"RAW",                 "",                                   4, {255, 1, 0, 0, -1, 1}, ""},
    {"LONG RAW",            "",                                   6, {0, 0, 0, 0, -1, 1}, ""},
    {"VARCHAR",             "",                                   6, {0, 0, 0, 0, -1, 1}, ""},
    {"VARCHAR2",            "",                                   6, {0, 0, 0, 0, -1, 1}, ""},
    {"DECIMAL",             "",                                   7, {38, 254, 254, 127, -1, 1}, ""},
    {"DATE",                "",                                   8, {100, 0, 0, 0, -1, 1}, ""},
    {"DATE",                "",                                   9, {100, 0, 0, 0, -1, 1}, ""},
};
// Placeholder servers count -1 records; their pointer still leads to one record of every
// code with empty names, followed by three empty records.
constexpr ColTypeInfo kPlaceholderTypes[] = {
    {"", "",  1, {-1, -1, -1, -1, -1, -1}, ""},
    {"", "",  2, {-1, -1, -1, -1, -1, -1}, ""},
    {"", "",  3, {-1, -1, -1, -1, -1, -1}, ""},
    {"", "",  4, {-1, -1, -1, -1, -1, -1}, ""},
    {"", "",  5, {-1, -1, -1, -1, -1, -1}, ""},
    {"", "",  6, {-1, -1, -1, -1, -1, -1}, ""},
    {"", "",  7, {-1, -1, -1, -1, -1, -1}, ""},
    {"", "",  8, {-1, -1, -1, -1, -1, -1}, ""},
    {"", "",  9, {-1, -1, -1, -1, -1, -1}, ""},
    {"", "", 10, {-1, -1, -1, -1, -1, -1}, ""},
    {},
    {},
    {},
};

// Entry server - 1 belongs to each server code, so the order must follow the codes: SQL Server,
// code 8, is entry 7. Each span refers to its constant array without copying it and brings the
// array's true length. An entry left out at the end would still compile and become an empty span
// with a null pointer, so a larger kServerCount needs a new line here. A record added to a
// server's array also needs that server's integer 4 raised, or readers that go by the count will
// not see it.
constexpr std::span<const ColTypeInfo> kServerTypes[kServerCount] = {
    /*  1 Veltrix          */ kVeltrixTypes,
    /*  2 DB2              */ kDb2Types,
    /*  3 Extended Edition */ kExtendedEditionTypes,
    /*  4 Oracle           */ kOracleTypes,
    /*  5 Informix SE      */ kInformixSeTypes,
    /*  6 Netware SQL      */ kNetwareTypes,
    /*  7 IBM AS400        */ kAs400Types,
    /*  8 SQL Server       */ kSqlServerTypes,
    /*  9 Teradata         */ kTeradataTypes,
    /* 10 HP Allbase       */ kAllbaseTypes,
    /* 11 DEC RDB          */ kPlaceholderTypes,
    /* 12 Tandem           */ kPlaceholderTypes,
    /* 13 IBM SQL/DS       */ kPlaceholderTypes,
    /* 14 SNI SESAM        */ kPlaceholderTypes,
    /* 15 Ingres           */ kIngresTypes,
    /* 16 SQL Access       */ kPlaceholderTypes,
    /* 17 DBase            */ kPlaceholderTypes,
    /* 18 SNI DDB4         */ kPlaceholderTypes,
    /* 19 RDBII            */ kPlaceholderTypes,
    /* 20 Cincom SUPRA     */ kPlaceholderTypes,
    /* 21 CCA Mdi 204      */ kPlaceholderTypes,
    /* 22 Apple DAL        */ kPlaceholderTypes,
    /* 23 TD ShareBase     */ kPlaceholderTypes,
    /* 24 Informix OL      */ kInformixOlTypes,
    /* 25 TD ShareBase     */ kPlaceholderTypes,
    /* 26 TD ShareBase     */ kPlaceholderTypes,
    /* 27 TD ShareBase     */ kPlaceholderTypes,
    /* 28 Oracle7          */ kOracle7Types,
};

}  // namespace

// Performs no range check: code 0 would read entry -1, so the caller must have passed the code
// through isServer. The length is lost in this step, and the caller has to take the number of
// records from integer 4. The pointer is not null even for a placeholder server, and codes 11 and
// 12 return the same one, so neither a null test nor the address tells which server it belongs to.
// The records are constants of static duration and must not be freed.
const ColTypeInfo* columnTypes(int16_t server) { return kServerTypes[server - 1].data(); }

// The count comes from the integer table, as the host sees it, so a placeholder server (-1)
// matches nothing; the scan never leaves the server's array.
const ColTypeInfo* columnTypeOfCode(int16_t server, int16_t columnType) {
    // Takes the span itself and not the pointer from columnTypes, because the loop needs the
    // array's real length as a limit. Only a pointer and a length are copied. The server code must
    // already be within 1 to 28, as for columnTypes.
    std::span<const ColTypeInfo> records = kServerTypes[server - 1];
    // Kept signed on purpose of the loop test below: the -1 of a placeholder server must stay
    // negative there.
    int16_t count = serverInteger(server, kColumnTypeCountIndex);
    // Both limits are needed. The array size stops the scan if the count is larger than the array;
    // the count stops it for placeholder servers, whose shared array does hold a nameless record
    // for each code. With count -1 the test 0 < -1 fails at once, so server 11 never yields such a
    // record. The index is converted to int because a comparison of size_t with a negative count
    // would turn -1 into a huge unsigned number and let the loop run.
    for (size_t i = 0; i < records.size() && int(i) < count; ++i) {
        // The first match wins, which makes the order within each table part of the result. For
        // Oracle7 and code 7 the scan passes indexes 0 to 6, returns NUMBER at index 7 and does
        // not reach DECIMAL at index 15. The result points into the constant table itself, so it
        // stays valid for as long as the library is loaded.
        if (records[i].columnType == columnType) return &records[i];
    }
    // Reached for a placeholder server, for a code outside 1 to 10, and for a real server without
    // a type of that code, such as Netware SQL with 10 or Teradata with 9. Callers must therefore
    // test the result even when the server is known to have records.
    return nullptr;
}

}  // namespace dialex
