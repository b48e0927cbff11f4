// function_catalog.cpp - the SQL functions and keywords of each server, kept as texts in the
// library's string table, and the lookups of their ids.
//
// A function text is the function's name and comma-separated integers, without blanks:
//   name, result type, aggregate code, parameter count, variable-argument start,
//   variable-argument limit, then one (passing mode, type) pair per parameter.
// Types: 0 number, 1 date-time, 2 string, 3 the server's own kinds (hex and digit strings,
// tuple ids, intervals, the character STRIP strips), 4 any type, 5 any type or the star of
// COUNT(*), 1000 and 1001 one of the server's keywords of that class (date formats and date
// parts; data types and strip modes).
// Aggregate codes are the function flags of the formula engine's items: 6 lets DISTINCT or
// ALL be written and any expression be aggregated; 9 allows DISTINCT only on a column; 24
// also requires DISTINCT unless COUNT(*) is written. An aggregate passes its argument by
// name (passing mode 1); every other argument is passed by value (0).
// The variable-argument start is the number of parameters before the optional or repeated
// ones, the limit the number of optional ones (0 with a start: the parameters from the start
// on repeat without limit, as in DECODE's search and result pairs). A parameter count of -1
// marks a function written without parentheses.
// A keyword text is the keyword, its type (as above, or the class 1000 / 1001 of a keyword
// argument) and two numbers that only the host reads.
#include <array>
#include <cstddef>
#include <string>

#include "catalog/catalog.h"

namespace dialex {
namespace {

using Texts = std::span<const char* const>;

constexpr const char* kVeltrixFunctions[] = {
    "AVG,0,6,1,0,0,1,4",
    "COUNT,0,6,1,0,0,1,5",
    "MIN,4,6,1,0,0,1,4",
    "MAX,4,6,1,0,0,1,4",
    "SUM,0,6,1,0,0,1,4",
    "@SDV,0,6,1,0,0,1,0",
    "@ABS,0,0,1,0,0,0,0",
    "@MOD,0,0,2,0,0,0,0,0,0",
    "@EXP,0,0,1,0,0,0,0",
    "@ROUND,0,0,2,0,0,0,0,0,0",
    "@SQRT,0,0,1,0,0,0,0",
    "@ACOS,0,0,1,0,0,0,0",
    "@ASIN,0,0,1,0,0,0,0",
    "@ATAN,0,0,1,0,0,0,0",
    "@ATAN2,0,0,2,0,0,0,0,0,0",
    "@COS,0,0,1,0,0,0,0",
    "@FACTORIAL,0,0,1,0,0,0,0",
    "@LN,0,0,1,0,0,0,0",
    "@LOG,0,0,1,0,0,0,0",
    "@PI,0,0,-1,0,0",
    "@SIN,0,0,1,0,0,0,0",
    "@TAN,0,0,1,0,0,0,0",
    "@CTERM,0,0,3,0,0,0,0,0,0,0,0",      // rate, future value, present value
    "@FV,0,0,3,0,0,0,0,0,0,0,0",         // payment, rate, periods
    "@PMT,0,0,3,0,0,0,0,0,0,0,0",        // principal, rate, periods
    "@PV,0,0,3,0,0,0,0,0,0,0,0",         // payment, rate, periods
    "@RATE,0,0,3,0,0,0,0,0,0,0,0",       // future value, present value, periods
    "@SLN,0,0,3,0,0,0,0,0,0,0,0",        // cost, salvage, life
    "@SYD,0,0,4,0,0,0,0,0,0,0,0,0,0",    // cost, salvage, life, period
    "@TERM,0,0,3,0,0,0,0,0,0,0,0",       // payment, rate, future value
    "@INT,0,0,1,0,0,0,0",
    "@CODE,0,0,1,0,0,0,2",
    "@CHAR,2,0,1,0,0,0,0",
    "@PROPER,2,0,1,0,0,0,2",
    "@FIND,0,0,3,0,0,0,2,0,2,0,0",       // pattern, string, start position
    "@LENGTH,0,0,1,0,0,0,2",
    "@LOWER,2,0,1,0,0,0,2",
    "@TRIM,2,0,1,0,0,0,2",
    "@SUBSTRING,2,0,3,0,0,0,2,0,0,0,0",  // string, start position, length
    "@REPLACE,2,0,4,0,0,0,2,0,0,0,0,0,2",  // string, start, length, replacement
    "@UPPER,2,0,1,0,0,0,2",
    "@EXACT,0,0,2,0,0,0,2,0,2",
    "@LEFT,2,0,2,0,0,0,2,0,0",
    "@MID,2,0,3,0,0,0,2,0,0,0,0",
    "@RIGHT,2,0,2,0,0,0,2,0,0",
    "@NULLVALUE,4,0,2,0,0,0,4,0,4",
    "@REPEAT,2,0,2,0,0,0,2,0,0",
    "@SCAN,0,0,2,0,0,0,2,0,2",
    "@VALUE,0,0,1,0,0,0,2",
    "@STRING,2,0,2,0,0,0,0,0,0",         // number, scale
    "@DATE,1,0,3,0,0,0,0,0,0,0,0",       // year, month, day
    "@DATETOCHAR,2,0,2,0,0,0,1,0,2",     // date, picture
    "@DATEVALUE,1,0,1,0,0,0,4",         // date text or date-time
    "@DAY,0,0,1,0,0,0,1",
    "@HOUR,0,0,1,0,0,0,1",
    "@MICROSECOND,0,0,1,0,0,0,1",
    "@MINUTE,0,0,1,0,0,0,1",
    "@MONTH,0,0,1,0,0,0,1",
    "@MONTHBEG,1,0,1,0,0,0,1",
    "@NOW,1,0,-1,0,0",
    "@QUARTER,0,0,1,0,0,0,1",
    "@QUARTERBEG,1,0,1,0,0,0,1",
    "@SECOND,0,0,1,0,0,0,1",
    "@TIME,1,0,3,0,0,0,0,0,0,0,0",       // hour, minute, second
    "@TIMEVALUE,1,0,1,0,0,0,2",
    "@WEEKBEG,1,0,1,0,0,0,1",
    "@WEEKDAY,0,0,1,0,0,0,1",
    "@YEAR,0,0,1,0,0,0,1",
    "@YEARBEG,1,0,1,0,0,0,1",
    "@YEARNO,0,0,1,0,0,0,1",
    "@IF,4,0,3,0,0,0,0,0,4,0,4",
    "@ISNA,0,0,1,0,0,0,4",
    "@CHOOSE,4,0,2,1,0,0,0,0,4,0,4",     // selector, then any number of values
    "@LICS,2,0,1,0,0,0,2",
    "@DECODE,4,0,3,1,0,0,4,0,4,0,4",     // value, search and result pairs, default
    "@HEX,2,0,1,0,0,0,0",
    "@DECIMAL,0,0,1,0,0,0,2",
    "@MEDIAN,0,6,1,0,0,1,0",
};

constexpr const char* kDb2Functions[] = {
    "AVG,0,9,1,0,0,1,0",
    "COUNT,0,24,1,0,0,1,5",
    "MIN,4,9,1,0,0,1,4",
    "MAX,4,9,1,0,0,1,4",
    "SUM,0,9,1,0,0,1,0",
    "DECIMAL,0,0,2,1,2,0,0,0,0",         // number[, precision[, scale]]
    "FLOAT,0,0,1,0,0,0,0",
    "HEX,2,0,1,0,0,0,4",
    "INTEGER,0,0,1,0,0,0,0",
    "LENGTH,0,0,1,0,0,0,4",
    "SUBSTR,2,0,3,2,1,0,2,0,0,0,0",      // string, start[, length]
    "DIGITS,2,0,1,0,0,0,0",
    "DATE,1,0,1,0,0,0,4",
    "DAY,0,0,1,0,0,0,1",
    "HOUR,0,0,1,0,0,0,1",
    "MICROSECOND,0,0,1,0,0,0,1",
    "MINUTE,0,0,1,0,0,0,1",
    "MONTH,0,0,1,0,0,0,1",
    "SECOND,0,0,1,0,0,0,1",
    "TIME,1,0,1,0,0,0,4",
    "YEAR,0,0,1,0,0,0,1",
    "TIMESTAMP,1,0,2,1,1,0,4,0,4",       // date-time or date[, time]
    "CHAR,2,0,2,1,1,0,1,0,1000",         // date-time[, ISO | USA | EUR | JIS | LOCAL]
    "VALUE,4,0,2,1,0,0,4,0,4",           // the first non-null of two or more values
};

constexpr const char* kExtendedEditionFunctions[] = {
    "AVG,0,9,1,0,0,1,0",
    "COUNT,0,24,1,0,0,1,5",
    "MIN,4,9,1,0,0,1,4",
    "MAX,4,9,1,0,0,1,4",
    "SUM,0,9,1,0,0,1,0",
    "LENGTH,0,0,1,0,0,0,4",
    "SUBSTR,2,0,3,2,1,0,2,0,0,0,0",
    "DATE,1,0,1,0,0,0,4",
    "TIME,1,0,1,0,0,0,4",
    "TIMESTAMP,1,0,2,1,1,0,4,0,4",
};

constexpr const char* kOracleFunctions[] = {
    "AVG,0,6,1,0,0,1,0",
    "COUNT,0,6,1,0,0,1,5",
    "MIN,4,6,1,0,0,1,4",
    "MAX,4,6,1,0,0,1,4",
    "SUM,0,6,1,0,0,1,0",
    "STDDEV,0,6,1,0,0,1,0",
    "VARIANCE,0,6,1,0,0,1,0",
    "ABS,0,0,1,0,0,0,0",
    "CEIL,0,0,1,0,0,0,0",
    "FLOOR,0,0,1,0,0,0,0",
    "MOD,0,0,2,0,0,0,0,0,0",
    "POWER,0,0,2,0,0,0,0,0,0",
    "ROUND,0,0,2,1,1,0,0,0,0",           // number[, places]
    "SIGN,0,0,1,0,0,0,0",
    "SQRT,0,0,1,0,0,0,0",
    "TRUNC,0,0,2,1,1,0,0,0,0",           // number[, places]
    "ASCII,0,0,1,0,0,0,2",
    "CHR,2,0,1,0,0,0,0",
    "INITCAP,2,0,1,0,0,0,2",
    "INSTR,0,0,3,2,2,0,2,0,2,0,0",       // string, search[, start[, occurrence]]
    "LENGTH,0,0,1,0,0,0,2",
    "LOWER,2,0,1,0,0,0,2",
    "LPAD,2,0,3,2,1,0,2,0,0,0,2",        // string, length[, padding]
    "LTRIM,2,0,2,1,1,0,2,0,2",           // string[, set]
    "RPAD,2,0,3,2,1,0,2,0,0,0,2",
    "RTRIM,2,0,2,1,1,0,2,0,2",
    "SOUNDEX,2,0,1,0,0,0,2",
    "SUBSTR,2,0,3,2,1,0,2,0,0,0,0",      // string, start[, length]
    "TRANSLATE,2,0,3,0,0,0,2,0,2,0,2",   // string, from, to
    "UPPER,2,0,1,0,0,0,2",
    "TO_NUMBER,0,0,1,0,0,0,2",
    "TO_CHAR,2,0,2,1,1,0,4,0,2",         // number or date[, format]
    "REPLACE,2,0,3,2,1,0,2,0,2,0,2",     // string, search[, replacement]
    "NLSSORT,2,0,1,0,0,0,2",
    "TO_DATE,1,0,2,1,1,0,2,0,2",         // string[, format]
    "ADD_MONTHS,1,0,2,0,0,0,1,0,0",
    "LAST_DAY,1,0,1,0,0,0,1",
    "MONTHS_BETWEEN,0,0,2,0,0,0,1,0,1",
    "NEXT_DAY,1,0,2,0,0,0,1,0,2",
    "NEW_TIME,1,0,3,0,0,0,1,0,2,0,2",    // date, from zone, to zone
    "NVL,4,0,2,0,0,0,4,0,4",
    "GREATEST,4,0,3,2,0,0,4,0,4,0,4",
    "LEAST,4,0,3,2,0,0,4,0,4,0,4",
    "USERENV,2,0,1,0,0,0,2",
    "VSIZE,0,0,1,0,0,0,4",
    "DECODE,4,0,3,1,0,0,4,0,4,0,4",      // value, search and result pairs, default
};

// Informix SE and Informix OL offer the same functions.
constexpr const char* kInformixFunctions[] = {
    "AVG,0,9,1,0,0,1,0",
    "COUNT,0,24,1,0,0,1,5",
    "MIN,4,9,1,0,0,1,4",
    "MAX,4,9,1,0,0,1,4",
    "SUM,0,9,1,0,0,1,0",
    "DATE,1,0,1,0,0,0,4",
    "DAY,0,0,1,0,0,0,1",
    "MDY,1,0,3,0,0,0,0,0,0,0,0",         // month, day, year
    "MONTH,0,0,1,0,0,0,1",
    "WEEKDAY,0,0,1,0,0,0,1",
    "YEAR,0,0,1,0,0,0,1",
    "LENGTH,0,0,1,0,0,0,2",
    "HEX,2,0,1,0,0,0,0",
    "ROUND,0,0,2,1,1,0,0,0,0",
    "TRUNC,0,0,2,1,1,0,0,0,0",
};

constexpr const char* kNetwareFunctions[] = {
    "AVG,0,6,1,0,0,1,0",
    "COUNT,0,6,1,0,0,1,5",
    "MIN,4,6,1,0,0,1,4",
    "MAX,4,6,1,0,0,1,4",
    "SUM,0,6,1,0,0,1,0",
};

constexpr const char* kAs400Functions[] = {
    "AVG,0,9,1,0,0,1,0",
    "COUNT,0,24,1,0,0,1,5",
    "MIN,4,9,1,0,0,1,4",
    "MAX,4,9,1,0,0,1,4",
    "SUM,0,9,1,0,0,1,0",
    "STDDEV,0,9,1,0,0,1,0",
    "VAR,0,9,1,0,0,1,0",
    "ABSVAL,0,0,1,0,0,0,0",
    "ACOS,0,0,1,0,0,0,0",
    "ANTILOG,0,0,1,0,0,0,0",
    "ASIN,0,0,1,0,0,0,0",
    "ATAN,0,0,1,0,0,0,0",
    "ATANH,0,0,1,0,0,0,0",
    "CHAR,2,0,2,1,1,0,1,0,1000",         // date-time[, ISO | USA | EUR | JIS]
    "COS,0,0,1,0,0,0,0",
    "COSH,0,0,1,0,0,0,0",
    "COT,0,0,1,0,0,0,0",
    "DATE,1,0,1,0,0,0,4",
    "DAY,0,0,1,0,0,0,1",
    "DAYS,0,0,1,0,0,0,1",
    "DECIMAL,0,0,2,1,2,0,0,0,0",         // number[, precision[, scale]]
    "DIGITS,3,0,1,0,0,0,0",
    "EXP,0,0,1,0,0,0,0",
    "FLOAT,0,0,1,0,0,0,0",
    "HEX,3,0,1,0,0,0,4",
    "HOUR,0,0,1,0,0,0,1",
    "INTEGER,0,0,1,0,0,0,0",
    "LAND,2,0,2,1,0,0,2,0,2",            // two or more strings
    "LENGTH,0,0,1,0,0,0,4",
    "LN,0,0,1,0,0,0,0",
    "LOG,0,0,1,0,0,0,0",
    "LOR,2,0,2,1,0,0,2,0,2",
    "LNOT,2,0,1,0,0,0,2",
    "MICROSECOND,0,0,1,0,0,0,1",
    "MINUTE,0,0,1,0,0,0,1",
    "MOD,0,0,2,0,0,0,0,0,0",
    "MONTH,0,0,1,0,0,0,1",
    "SECOND,0,0,1,0,0,0,1",
    "SIN,0,0,1,0,0,0,0",
    "SINH,0,0,1,0,0,0,0",
    "SQRT,0,0,1,0,0,0,0",
    "STRIP,2,0,1,1,2,0,2,0,1001,0,3",    // string[, BOTH | LEADING | TRAILING[, character]]
    "SUBSTR,2,0,3,2,1,0,2,0,0,0,0",
    "TAN,0,0,1,0,0,0,0",
    "TANH,0,0,1,0,0,0,0",
    "TIME,1,0,1,0,0,0,4",
    "TIMESTAMP,1,0,2,1,1,0,4,0,4",
    "TRANSLATE,2,0,3,1,2,0,2,0,2,0,2",   // string[, to[, from]]
    "VALUE,4,0,2,1,0,0,4,0,4",
    "XOR,2,0,2,1,0,0,2,0,2",
    "YEAR,0,0,1,0,0,0,1",
    "ZONED,0,0,2,1,2,0,0,0,0",           // number[, precision[, scale]]
};

constexpr const char* kSqlServerFunctions[] = {
    "AVG,0,6,1,0,0,1,0",
    "COUNT,0,6,1,0,0,1,5",
    "MIN,4,6,1,0,0,1,4",
    "MAX,4,6,1,0,0,1,4",
    "SUM,0,6,1,0,0,1,0",
    "ABS,0,0,1,0,0,0,0",
    "ACOS,0,0,1,0,0,0,0",
    "ASIN,0,0,1,0,0,0,0",
    "ATAN,0,0,1,0,0,0,0",
    "ATN2,0,0,2,0,0,0,0,0,0",
    "CEILING,0,0,1,0,0,0,0",
    "COS,0,0,1,0,0,0,0",
    "COT,0,0,1,0,0,0,0",
    "DEGREES,0,0,1,0,0,0,0",
    "EXP,0,0,1,0,0,0,0",
    "FLOOR,0,0,1,0,0,0,0",
    "LOG,0,0,1,0,0,0,0",
    "LOG10,0,0,1,0,0,0,0",
    "PI,0,0,0,0,0",
    "POWER,0,0,2,0,0,0,0,0,0",
    "RADIANS,0,0,1,0,0,0,0",
    "RAND,0,0,1,0,1,0,0",                // [seed]
    "ROUND,0,0,2,0,0,0,0,0,0",           // number, places
    "SIGN,0,0,1,0,0,0,0",
    "SIN,0,0,1,0,0,0,0",
    "SQRT,0,0,1,0,0,0,0",
    "TAN,0,0,1,0,0,0,0",
    "ASCII,0,0,1,0,0,0,2",
    "CHAR,2,0,1,0,0,0,0",
    "CHARINDEX,0,0,2,0,0,0,2,0,2",
    "DATALENGTH,0,0,1,0,0,0,4",
    "DIFFERENCE,0,0,2,0,0,0,2,0,2",
    "LOWER,2,0,1,0,0,0,2",
    "LTRIM,2,0,1,0,0,0,2",
    "REPLICATE,2,0,2,0,0,0,2,0,0",
    "RIGHT,2,0,2,0,0,0,2,0,0",
    "RTRIM,2,0,1,0,0,0,2",
    "SOUNDEX,2,0,1,0,0,0,2",
    "SPACE,2,0,1,0,0,0,0",
    "STR,2,0,3,1,2,0,0,0,0,0,0",         // number[, length[, decimals]]
    "STUFF,2,0,4,0,0,0,2,0,0,0,0,0,2",   // string, start, length, insertion
    "SUBSTRING,2,0,3,0,0,0,2,0,0,0,0",
    "UPPER,2,0,1,0,0,0,2",
    "GETDATE,1,0,0,0,0",
    "DATENAME,2,0,2,0,0,0,1000,0,1",     // date part, date
    "DATEPART,0,0,2,0,0,0,1000,0,1",
    "DATEDIFF,0,0,3,0,0,0,1000,0,1,0,1", // date part, start date, end date
    "DATEADD,1,0,3,0,0,0,1000,0,0,0,1",  // date part, number, date
    "CONVERT,4,0,3,2,1,0,1001,0,4,0,0",  // data type, value[, style]
    "COL_LENGTH,0,0,2,0,0,0,2,0,2",      // table, column
    "COL_NAME,2,0,2,0,0,0,0,0,0",        // table id, column id
    "DB_ID,0,0,1,0,1,0,2",               // [database name]
    "DB_NAME,2,0,1,0,1,0,0",             // [database id]
    "HOST_ID,2,0,0,0,0",
    "HOST_NAME,2,0,0,0,0",
    "INDEX_COL,2,0,3,0,0,0,2,0,0,0,0",   // table, index id, key number
    "ISNULL,4,0,2,0,0,0,4,0,4",
    "OBJECT_ID,0,0,1,0,0,0,2",
    "OBJECT_NAME,2,0,1,0,0,0,0",
    "SUSER_ID,0,0,1,0,1,0,2",            // [login name]
    "SUSER_NAME,2,0,1,0,1,0,0",          // [login id]
    "USER_ID,0,0,1,0,1,0,2",             // [user name]
    "USER_NAME,2,0,1,0,1,0,0",           // [user id]
};

// Teradata accepts both its own names and the @ forms of the Veltrix functions.
constexpr const char* kTeradataFunctions[] = {
    "AVG,0,6,1,0,0,1,0",
    "AVERAGE,0,6,1,0,0,1,0",
    "AVE,0,6,1,0,0,1,0",
    "COUNT,0,6,1,0,0,1,5",
    "MIN,4,6,1,0,0,1,4",
    "MINIMUM,4,6,1,0,0,1,4",
    "MAX,4,6,1,0,0,1,4",
    "MAXIMUM,4,6,1,0,0,1,4",
    "SUM,0,6,1,0,0,1,0",
    "@ABS,0,0,1,0,0,0,0",
    "ABS,0,0,1,0,0,0,0",
    "@MOD,0,0,2,0,0,0,0,0,0",
    "@EXP,0,0,1,0,0,0,0",
    "EXP,0,0,1,0,0,0,0",
    "@SQRT,0,0,1,0,0,0,0",
    "SQRT,0,0,1,0,0,0,0",
    "@LN,0,0,1,0,0,0,0",
    "LN,0,0,1,0,0,0,0",
    "@LOG,0,0,1,0,0,0,0",
    "LOG,0,0,1,0,0,0,0",
    "@INT,0,0,1,0,0,0,0",
    "NULLIFZERO,0,0,1,0,0,0,0",
    "ZEROIFNULL,0,0,1,0,0,0,0",
    "@FIND,0,0,3,0,0,0,2,0,2,0,0",
    "@LENGTH,0,0,1,0,0,0,2",
    "CHARACTERS,0,0,1,0,0,0,2",
    "BYTES,0,0,1,0,0,0,4",
    "@TRIM,2,0,1,0,0,0,2",
    "TRIM,2,0,1,0,0,0,2",
    "@SUBSTRING,2,0,3,0,0,0,2,0,0,0,0",
    "SUBSTR,2,0,3,2,1,0,2,0,0,0,0",      // string, start[, length]
    "@UPPER,2,0,1,0,0,0,2",
    "@LEFT,2,0,2,0,0,0,2,0,0",
    "@MID,2,0,3,0,0,0,2,0,0,0,0",
    "@RIGHT,2,0,2,0,0,0,2,0,0",
    "@SCAN,0,0,2,0,0,0,2,0,2",
    "INDEX,0,0,2,0,0,0,2,0,2",           // string, search
    "@STRING,2,0,2,0,0,0,0,0,0",
    "FORMAT,2,0,2,0,0,0,4,0,2",          // value, format picture
    "NAMED,4,0,2,0,0,0,4,0,2",           // value, name
    "TYPE,2,0,1,0,0,0,4",
    "TITLE,4,0,2,0,0,0,4,0,2",           // value, column title
};

constexpr const char* kAllbaseFunctions[] = {
    "ADD_MONTHS,1,0,2,0,0,0,1,0,0",
    "AVG,0,9,1,0,0,1,0",
    "CURRENT_DATE,1,0,0,0,0",
    "CURRENT_DATETIME,1,0,0,0,0",
    "CURRENT_TIME,1,0,0,0,0",
    "COUNT,0,24,1,0,0,1,5",
    "MIN,4,9,1,0,0,1,4",
    "MAX,4,9,1,0,0,1,4",
    "OUTPUT_DEVICE,2,0,0,0,0",
    "OUTPUT_NAME,3,0,0,0,0",
    "STRING_LENGTH,0,0,1,0,0,0,2",
    "SUBSTRING,2,0,3,2,1,0,2,0,0,0,0",   // string, start[, length]
    "SUM,0,9,1,0,0,1,0",
    "TID,3,0,0,0,0",
    "TO_CHAR,2,0,2,2,1,0,1,0,2",
    "TO_DATE,1,0,2,1,1,0,2,0,2",         // string[, format]
    "TO_DATETIME,1,0,2,1,1,0,2,0,2",
    "TO_INTEGER,0,0,1,0,0,0,4",
    "TO_INTERVAL,3,0,2,1,1,0,2,0,2",
    "TO_TIME,1,0,2,1,1,0,2,0,2",
};

constexpr const char* kIngresFunctions[] = {
    "AVG,0,6,1,0,0,1,0",
    "COUNT,0,6,1,0,0,1,5",
    "MIN,4,6,1,0,0,1,4",
    "MAX,4,6,1,0,0,1,4",
    "SUM,0,6,1,0,0,1,0",
    "CONCAT,2,0,2,0,0,0,2,0,2",
    "LEFT,2,0,2,0,0,0,2,0,0",
    "LENGTH,0,0,1,0,0,0,2",
    "LOCATE,0,0,2,0,0,0,2,0,2",
    "LOWERCASE,2,0,1,0,0,0,2",
    "PAD,2,0,1,0,0,0,2",
    "RIGHT,2,0,2,0,0,0,2,0,0",
    "SHIFT,2,0,2,0,0,0,2,0,0",
    "SIZE,0,0,1,0,0,0,2",
    "SQUEEZE,2,0,1,0,0,0,2",
    "TRIM,2,0,1,0,0,0,2",
    "UPPERCASE,2,0,1,0,0,0,2",
    "CHAREXTRACT,2,0,2,0,0,0,2,0,0",
    "DATE_TRUNC,1,0,2,0,0,0,2,0,1",      // unit, date
    "DATE_PART,0,0,2,0,0,0,2,0,1",       // unit, date
    "DATE_GMT,2,0,1,0,0,0,1",
    "INTERVAL,0,0,2,0,0,0,2,0,1",        // unit, interval
    "_DATE,2,0,1,0,0,0,0",
    "_TIME,2,0,1,0,0,0,0",
    "ABS,0,0,1,0,0,0,0",
    "ATAN,0,0,1,0,0,0,0",
    "COS,0,0,1,0,0,0,0",
    "EXP,0,0,1,0,0,0,0",
    "LOG,0,0,1,0,0,0,0",
    "MOD,0,0,2,0,0,0,0,0,0",
    "SIN,0,0,1,0,0,0,0",
    "SQRT,0,0,1,0,0,0,0",
    "C,2,0,2,1,1,0,4,0,0",               // value[, length]
    "CHAR,2,0,2,1,1,0,4,0,0",
    "DATE,1,0,1,0,0,0,2",
    "DOW,2,0,1,0,0,0,1",
    "FLOAT4,0,0,1,0,0,0,4",
    "FLOAT8,0,0,1,0,0,0,4",
    "HEX,2,0,1,0,0,0,4",
    "INT1,0,0,1,0,0,0,4",
    "INT2,0,0,1,0,0,0,4",
    "INT4,0,0,1,0,0,0,4",
    "MONEY,0,0,1,0,0,0,4",
    "TEXT,2,0,2,1,1,0,4,0,0",
    "VARCHAR,2,0,2,1,1,0,4,0,0",
    "TABLE_KEY,2,0,1,0,0,0,2",
    "OBJECT_KEY,2,0,1,0,0,0,2",
};

constexpr const char* kOracle7Functions[] = {
    "AVG,0,6,1,0,0,1,0",
    "COUNT,0,6,1,0,0,1,5",
    "MIN,4,6,1,0,0,1,4",
    "MAX,4,6,1,0,0,1,4",
    "SUM,0,6,1,0,0,1,0",
    "STDDEV,0,6,1,0,0,1,0",
    "VARIANCE,0,6,1,0,0,1,0",
    "ABS,0,0,1,0,0,0,0",
    "CEIL,0,0,1,0,0,0,0",
    "FLOOR,0,0,1,0,0,0,0",
    "MOD,0,0,2,0,0,0,0,0,0",
    "POWER,0,0,2,0,0,0,0,0,0",
    "ROUND,0,0,2,1,1,0,0,0,0",
    "SIGN,0,0,1,0,0,0,0",
    "SQRT,0,0,1,0,0,0,0",
    "TRUNC,0,0,2,1,1,0,0,0,0",
    "SIN,0,0,1,0,0,0,0",
    "SINH,0,0,1,0,0,0,0",
    "COS,0,0,1,0,0,0,0",
    "COSH,0,0,1,0,0,0,0",
    "TAN,0,0,1,0,0,0,0",
    "TANH,0,0,1,0,0,0,0",
    "EXP,0,0,1,0,0,0,0",
    "LN,0,0,1,0,0,0,0",
    "LOG,0,0,2,0,0,0,0,0,0",             // base, number
    "ASCII,0,0,1,0,0,0,2",
    "CHR,2,0,1,0,0,0,0",
    "INITCAP,2,0,1,0,0,0,2",
    "INSTR,0,0,4,2,2,0,2,0,2,0,0,0,0",   // string, search[, start[, occurrence]]
    "LENGTH,0,0,1,0,0,0,2",
    "LOWER,2,0,1,0,0,0,2",
    "LPAD,2,0,3,2,1,0,2,0,0,0,2",
    "LTRIM,2,0,2,1,1,0,2,0,2",
    "RPAD,2,0,3,2,1,0,2,0,0,0,2",
    "RTRIM,2,0,2,1,1,0,2,0,2",
    "SOUNDEX,2,0,1,0,0,0,2",
    "SUBSTR,2,0,3,2,1,0,2,0,0,0,0",
    "TRANSLATE,2,0,3,0,0,0,2,0,2,0,2",
    "UPPER,2,0,1,0,0,0,2",
    "TO_NUMBER,0,0,3,1,2,0,2,0,2,0,2",   // string[, format[, language parameters]]
    "TO_CHAR,2,0,3,1,2,0,4,0,2,0,2",     // number or date[, format[, language parameters]]
    "REPLACE,2,0,3,2,1,0,2,0,2,0,2",
    "NLSSORT,2,0,2,1,1,0,2,0,2",         // string[, language parameters]
    "CONCAT,2,0,2,0,0,0,2,0,2",
    "INSTRB,0,0,4,2,2,0,2,0,2,0,0,0,0",
    "LENGTHB,0,0,1,0,0,0,2",
    "SUBSTRB,2,0,3,2,1,0,2,0,0,0,0",
    "NLS_INITCAP,2,0,2,1,1,0,2,0,2",
    "NLS_LOWER,2,0,2,1,1,0,2,0,2",
    "NLS_UPPER,2,0,2,1,1,0,2,0,2",
    "TO_DATE,1,0,3,1,2,0,2,0,2,0,2",     // string[, format[, language parameters]]
    "ADD_MONTHS,1,0,2,0,0,0,1,0,0",
    "LAST_DAY,1,0,1,0,0,0,1",
    "MONTHS_BETWEEN,0,0,2,0,0,0,1,0,1",
    "NEXT_DAY,1,0,2,0,0,0,1,0,2",
    "NEW_TIME,1,0,3,0,0,0,1,0,2,0,2",
    "NVL,4,0,2,0,0,0,4,0,4",
    "GREATEST,4,0,3,2,0,0,4,0,4,0,4",
    "LEAST,4,0,3,2,0,0,4,0,4,0,4",
    "USERENV,2,0,1,0,0,0,2",
    "VSIZE,0,0,1,0,0,0,4",
    "DECODE,4,0,3,1,0,0,4,0,4,0,4",
    "TO_MULTI_BYTE,2,0,1,0,0,0,2",
    "TO_SINGLE_BYTE,2,0,1,0,0,0,2",
};

constexpr const char* kVeltrixKeywords[] = {
    "SYSTIME,1,0,0", "SYSDATE,1,0,0", "SYSDATETIME,1,0,0", "SYSTIMEZONE,0,0,0",
    "CURRENT TIMESTAMP,1,0,0", "CURRENT DATETIME,1,0,0", "CURRENT DATE,1,0,0",
    "CURRENT TIME,1,0,0", "CURRENT TIMEZONE,0,0,0",
};

constexpr const char* kDb2Keywords[] = {
    "ISO,1000,1,0", "USA,1000,1,0", "EUR,1000,1,0", "JIS,1000,1,0", "LOCAL,1000,1,0",
};

constexpr const char* kExtendedEditionKeywords[] = {
    "USER,2,0,0", "CURRENT DATE,1,0,0", "CURRENT TIME,1,0,0", "CURRENT TIMESTAMP,1,0,0",
};

constexpr const char* kOracleKeywords[] = {
    "UID,0,0,0", "USER,2,0,0", "SYSDATE,1,0,0",
};

constexpr const char* kInformixSeKeywords[] = {
    "USER,2,0,2", "TODAY,1,0,0", "CURRENT,1,0,0",
};

constexpr const char* kAs400Keywords[] = {
    "ISO,1000,1,0", "USA,1000,1,0", "EUR,1000,1,0", "JIS,1000,1,0",
    "BOTH,1001,1,0", "B,1001,1,0", "LEADING,1001,1,0", "L,1001,1,0", "TRAILING,1001,1,0",
    "T,1001,1,0", "CURRENT DATE,1,0,1", "CURRENT SERVER,2,0,2", "CURRENT TIME,1,0,1",
    "CURRENT TIMESTAMP,1,0,1", "CURRENT TIMEZONE,1,0,0", "USER,2,0,2",
};

constexpr const char* kSqlServerKeywords[] = {
    "year,1000,0,0", "month,1000,0,0", "day,1000,0,0", "hour,1000,0,0", "minute,1000,0,0",
    "second,1000,0,0", "millisecond,1000,0,0", "quarter,1000,0,0", "week,1000,0,0",
    "weekday,1000,0,0", "dayofyear,1000,0,0", "yy,1000,0,0", "mm,1000,0,0", "dd,1000,0,0",
    "hh,1000,0,0", "mi,1000,0,0", "ss,1000,0,0", "ms,1000,0,0", "qq,1000,0,0", "wk,1000,0,0",
    "dw,1000,0,0", "dy,1000,0,0", "char,1001,1,2", "datetime,1001,1,1", "float,1001,1,0",
    "int,1001,1,0", "smallint,1001,1,0", "tinyint,1001,1,0", "varchar,1001,1,2",
};

constexpr const char* kTeradataKeywords[] = {
    "SYSTIME,1,0,0", "SYSDATE,1,0,0", "DATE,1,0,0", "TIME,0,0,0", "USER,1,0,0", "NULL,1,0,0",
    "CURRENT DATE,1,0,0", "CURRENT TIME,1,0,0",
};

constexpr const char* kIngresKeywords[] = {
    "NULL,4,0,0", "USER,2,0,0",
};

constexpr const char* kInformixOlKeywords[] = {
    "USER,2,0,2", "TODAY,1,0,0", "CURRENT,1,0,0", "SITENAME,2,0,0", "DBSERVERNAME,2,0,0",
};

// Oracle7 counts three keywords whose texts were never added to the string table: its ids
// stay free and every keyword query for Oracle7 answers 0.
constexpr Texts kOracle7Keywords = {};

struct ServerCatalog {
    int16_t functionCount;
    Texts functions;
    int16_t keywordCount;
    Texts keywords;
};

constexpr ServerCatalog kCatalogs[kServerCount] = {
    /*  1 Veltrix          */ {78, kVeltrixFunctions, 9, kVeltrixKeywords},
    /*  2 DB2              */ {24, kDb2Functions, 5, kDb2Keywords},
    /*  3 Extended Edition */ {10, kExtendedEditionFunctions, 4, kExtendedEditionKeywords},
    /*  4 Oracle           */ {46, kOracleFunctions, 3, kOracleKeywords},
    /*  5 Informix SE      */ {15, kInformixFunctions, 3, kInformixSeKeywords},
    /*  6 Netware SQL      */ {5, kNetwareFunctions, 0, {}},
    /*  7 IBM AS400        */ {52, kAs400Functions, 16, kAs400Keywords},
    /*  8 SQL Server       */ {63, kSqlServerFunctions, 29, kSqlServerKeywords},
    /*  9 Teradata         */ {42, kTeradataFunctions, 8, kTeradataKeywords},
    /* 10 HP Allbase       */ {20, kAllbaseFunctions, 0, {}},
    /* 11 DEC RDB          */ {},
    /* 12 Tandem           */ {},
    /* 13 IBM SQL/DS       */ {},
    /* 14 SNI SESAM        */ {},
    /* 15 Ingres           */ {47, kIngresFunctions, 2, kIngresKeywords},
    /* 16 SQL Access       */ {},
    /* 17 DBase            */ {},
    /* 18 SNI DDB4         */ {},
    /* 19 RDBII            */ {},
    /* 20 Cincom SUPRA     */ {},
    /* 21 CCA Mdi 204      */ {},
    /* 22 Apple DAL        */ {},
    /* 23 TD ShareBase     */ {},
    /* 24 Informix OL      */ {15, kInformixFunctions, 5, kInformixOlKeywords},
    /* 25 TD ShareBase     */ {},
    /* 26 TD ShareBase     */ {},
    /* 27 TD ShareBase     */ {},
    /* 28 Oracle7          */ {64, kOracle7Functions, 3, kOracle7Keywords},
};

constexpr int16_t kOracle7 = 28;

consteval bool countsMatchTexts() {
    for (int16_t server = 1; server <= kServerCount; ++server) {
        const ServerCatalog& c = kCatalogs[server - 1];
        if (c.functions.size() != size_t(c.functionCount)) return false;
        size_t keywordTexts = server == kOracle7 ? 0 : size_t(c.keywordCount);
        if (c.keywords.size() != keywordTexts) return false;
    }
    return true;
}
static_assert(countsMatchTexts(), "a server's count differs from the number of its texts");

consteval size_t totalTexts(Texts ServerCatalog::* texts) {
    size_t total = 0;
    for (const ServerCatalog& c : kCatalogs) total += (c.*texts).size();
    return total;
}

constexpr size_t kFunctionTexts = totalTexts(&ServerCatalog::functions);
constexpr size_t kKeywordTexts = totalTexts(&ServerCatalog::keywords);
static_assert(kFunctionTexts == 481);

consteval bool textsFitTheBuffer() {
    for (const ServerCatalog& c : kCatalogs) {
        for (Texts texts : {c.functions, c.keywords}) {
            for (const char* text : texts) {
                if (std::char_traits<char>::length(text) >= size_t(kCatalogTextSize)) return false;
            }
        }
    }
    return true;
}
static_assert(textsFitTheBuffer(), "a catalog text does not fit the 80-byte buffer");

// The first id of each server's texts: its predecessors' counts (not their texts) decide.
consteval std::array<uint16_t, kServerCount> firstIds(uint16_t first, int16_t ServerCatalog::* count) {
    std::array<uint16_t, kServerCount> ids{};
    uint16_t id = first;
    for (int server = 0; server < kServerCount; ++server) {
        ids[server] = id;
        id = uint16_t(id + kCatalogs[server].*count);
    }
    return ids;
}

constexpr auto kFirstFunctionIds = firstIds(kFirstFunctionId, &ServerCatalog::functionCount);
constexpr auto kFirstKeywordIds = firstIds(kFirstKeywordId, &ServerCatalog::keywordCount);

using StringTable = std::array<w16::StringResource, kFunctionTexts + kKeywordTexts>;

consteval StringTable buildStringTable() {
    StringTable table{};
    size_t n = 0;
    for (int server = 0; server < kServerCount; ++server) {
        const ServerCatalog& c = kCatalogs[server];
        for (size_t i = 0; i < c.functions.size(); ++i) {
            table[n++] = {uint16_t(kFirstFunctionIds[server] + i), c.functions[i]};
        }
    }
    for (int server = 0; server < kServerCount; ++server) {
        const ServerCatalog& c = kCatalogs[server];
        for (size_t i = 0; i < c.keywords.size(); ++i) {
            table[n++] = {uint16_t(kFirstKeywordIds[server] + i), c.keywords[i]};
        }
    }
    return table;
}

constexpr StringTable kStringTable = buildStringTable();

}  // namespace

int16_t functionCount(int16_t server) { return kCatalogs[server - 1].functionCount; }

int16_t keywordCount(int16_t server) { return kCatalogs[server - 1].keywordCount; }

uint16_t functionTextId(int16_t server, int16_t index) {
    return uint16_t(kFirstFunctionIds[server - 1] + index);
}

uint16_t keywordTextId(int16_t server, int16_t index) {
    return uint16_t(kFirstKeywordIds[server - 1] + index);
}

bool loadCatalogText(uint16_t id, char* buffer) {
    return w16::LoadString(catalogInstance(), id, buffer, kCatalogTextSize) > 0;
}

std::span<const w16::StringResource> stringTable() { return kStringTable; }

}  // namespace dialex
