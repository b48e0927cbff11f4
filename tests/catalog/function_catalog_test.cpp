// function_catalog_test.cpp - the function and keyword catalogs: counts, ids and texts of
// every server, the rows whose exact form hosts depend on, and the field rules that every
// function text keeps.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "dialex21.h"

namespace {

// Splits on every occurrence of separator and keeps empty parts, so n separators give n + 1 parts
// and an empty text gives one empty part. Callers may therefore read part 0 without a check.
std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + separator.size()) {
        parts.emplace_back(text.substr(start, at - start));
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

// Both ids are inclusive: a server has lastId - firstId + 1 functions, and the function at index i
// has the id firstId + i.
struct ServerFunctions {
    int16_t server;
    uint16_t firstId;
    uint16_t lastId;
    const char* names;  // in id order
};

// The id ranges join without gaps from 1 to 481. Adding or removing a function therefore shifts
// the ids of every later server, and their rows here must move with it.
const ServerFunctions kFunctionNames[] = {
    {1, 1, 78, "AVG, COUNT, MIN, MAX, SUM, @SDV, @ABS, @MOD, @EXP, @ROUND, @SQRT, @ACOS, @ASIN, @ATAN, @ATAN2, @COS, @FACTORIAL, @LN, @LOG, @PI, @SIN, @TAN, @CTERM, @FV, @PMT, @PV, @RATE, @SLN, @SYD, @TERM, @INT, @CODE, @CHAR, @PROPER, @FIND, @LENGTH, @LOWER, @TRIM, @SUBSTRING, @REPLACE, @UPPER, @EXACT, @LEFT, @MID, @RIGHT, @NULLVALUE, @REPEAT, @SCAN, @VALUE, @STRING, @DATE, @DATETOCHAR, @DATEVALUE, @DAY, @HOUR, @MICROSECOND, @MINUTE, @MONTH, @MONTHBEG, @NOW, @QUARTER, @QUARTERBEG, @SECOND, @TIME, @TIMEVALUE, @WEEKBEG, @WEEKDAY, @YEAR, @YEARBEG, @YEARNO, @IF, @ISNA, @CHOOSE, @LICS, @DECODE, @HEX, @DECIMAL, @MEDIAN"},  // Veltrix
    {2, 79, 102, "AVG, COUNT, MIN, MAX, SUM, DECIMAL, FLOAT, HEX, INTEGER, LENGTH, SUBSTR, DIGITS, DATE, DAY, HOUR, MICROSECOND, MINUTE, MONTH, SECOND, TIME, YEAR, TIMESTAMP, CHAR, VALUE"},  // DB2
    {3, 103, 112, "AVG, COUNT, MIN, MAX, SUM, LENGTH, SUBSTR, DATE, TIME, TIMESTAMP"},  // Extended Edition
    {4, 113, 158, "AVG, COUNT, MIN, MAX, SUM, STDDEV, VARIANCE, ABS, CEIL, FLOOR, MOD, POWER, ROUND, SIGN, SQRT, TRUNC, ASCII, CHR, INITCAP, INSTR, LENGTH, LOWER, LPAD, LTRIM, RPAD, RTRIM, SOUNDEX, SUBSTR, TRANSLATE, UPPER, TO_NUMBER, TO_CHAR, REPLACE, NLSSORT, TO_DATE, ADD_MONTHS, LAST_DAY, MONTHS_BETWEEN, NEXT_DAY, NEW_TIME, NVL, GREATEST, LEAST, USERENV, VSIZE, DECODE"},  // Oracle
    {5, 159, 173, "AVG, COUNT, MIN, MAX, SUM, DATE, DAY, MDY, MONTH, WEEKDAY, YEAR, LENGTH, HEX, ROUND, TRUNC"},  // Informix SE
    {6, 174, 178, "AVG, COUNT, MIN, MAX, SUM"},  // Netware SQL
    {7, 179, 230, "AVG, COUNT, MIN, MAX, SUM, STDDEV, VAR, ABSVAL, ACOS, ANTILOG, ASIN, ATAN, ATANH, CHAR, COS, COSH, COT, DATE, DAY, DAYS, DECIMAL, DIGITS, EXP, FLOAT, HEX, HOUR, INTEGER, LAND, LENGTH, LN, LOG, LOR, LNOT, MICROSECOND, MINUTE, MOD, MONTH, SECOND, SIN, SINH, SQRT, STRIP, SUBSTR, TAN, TANH, TIME, TIMESTAMP, TRANSLATE, VALUE, XOR, YEAR, ZONED"},  // IBM AS400
    {8, 231, 293, "AVG, COUNT, MIN, MAX, SUM, ABS, ACOS, ASIN, ATAN, ATN2, CEILING, COS, COT, DEGREES, EXP, FLOOR, LOG, LOG10, PI, POWER, RADIANS, RAND, ROUND, SIGN, SIN, SQRT, TAN, ASCII, CHAR, CHARINDEX, DATALENGTH, DIFFERENCE, LOWER, LTRIM, REPLICATE, RIGHT, RTRIM, SOUNDEX, SPACE, STR, STUFF, SUBSTRING, UPPER, GETDATE, DATENAME, DATEPART, DATEDIFF, DATEADD, CONVERT, COL_LENGTH, COL_NAME, DB_ID, DB_NAME, HOST_ID, HOST_NAME, INDEX_COL, ISNULL, OBJECT_ID, OBJECT_NAME, SUSER_ID, SUSER_NAME, USER_ID, USER_NAME"},  // SQL Server
    {9, 294, 335, "AVG, AVERAGE, AVE, COUNT, MIN, MINIMUM, MAX, MAXIMUM, SUM, @ABS, ABS, @MOD, @EXP, EXP, @SQRT, SQRT, @LN, LN, @LOG, LOG, @INT, NULLIFZERO, ZEROIFNULL, @FIND, @LENGTH, CHARACTERS, BYTES, @TRIM, TRIM, @SUBSTRING, SUBSTR, @UPPER, @LEFT, @MID, @RIGHT, @SCAN, INDEX, @STRING, FORMAT, NAMED, TYPE, TITLE"},  // Teradata
    {10, 336, 355, "ADD_MONTHS, AVG, CURRENT_DATE, CURRENT_DATETIME, CURRENT_TIME, COUNT, MIN, MAX, OUTPUT_DEVICE, OUTPUT_NAME, STRING_LENGTH, SUBSTRING, SUM, TID, TO_CHAR, TO_DATE, TO_DATETIME, TO_INTEGER, TO_INTERVAL, TO_TIME"},  // HP Allbase
    {15, 356, 402, "AVG, COUNT, MIN, MAX, SUM, CONCAT, LEFT, LENGTH, LOCATE, LOWERCASE, PAD, RIGHT, SHIFT, SIZE, SQUEEZE, TRIM, UPPERCASE, CHAREXTRACT, DATE_TRUNC, DATE_PART, DATE_GMT, INTERVAL, _DATE, _TIME, ABS, ATAN, COS, EXP, LOG, MOD, SIN, SQRT, C, CHAR, DATE, DOW, FLOAT4, FLOAT8, HEX, INT1, INT2, INT4, MONEY, TEXT, VARCHAR, TABLE_KEY, OBJECT_KEY"},  // Ingres
    {24, 403, 417, "AVG, COUNT, MIN, MAX, SUM, DATE, DAY, MDY, MONTH, WEEKDAY, YEAR, LENGTH, HEX, ROUND, TRUNC"},  // Informix OL
    {28, 418, 481, "AVG, COUNT, MIN, MAX, SUM, STDDEV, VARIANCE, ABS, CEIL, FLOOR, MOD, POWER, ROUND, SIGN, SQRT, TRUNC, SIN, SINH, COS, COSH, TAN, TANH, EXP, LN, LOG, ASCII, CHR, INITCAP, INSTR, LENGTH, LOWER, LPAD, LTRIM, RPAD, RTRIM, SOUNDEX, SUBSTR, TRANSLATE, UPPER, TO_NUMBER, TO_CHAR, REPLACE, NLSSORT, CONCAT, INSTRB, LENGTHB, SUBSTRB, NLS_INITCAP, NLS_LOWER, NLS_UPPER, TO_DATE, ADD_MONTHS, LAST_DAY, MONTHS_BETWEEN, NEXT_DAY, NEW_TIME, NVL, GREATEST, LEAST, USERENV, VSIZE, DECODE, TO_MULTI_BYTE, TO_SINGLE_BYTE"},  // Oracle7
};

// There is no last id; it follows from the number of texts. Server 7 starts at 1024 and has 16
// texts, so it ends at 1039, and server 8 starts at 1040.
struct ServerKeywords {
    int16_t server;
    uint16_t firstId;
    std::vector<const char*> texts;
};

// The first number after the keyword is its class. Classes from 1000 up are what a function's
// parameter type can refer to, and they count per server: 1001 covers BOTH or LEADING for server 7
// but datetime or int for server 8. The ids run on from 1000 to 1083 across the rows.
const std::vector<ServerKeywords> kKeywords = {
    {1, 1000, {"SYSTIME,1,0,0", "SYSDATE,1,0,0", "SYSDATETIME,1,0,0", "SYSTIMEZONE,0,0,0", "CURRENT TIMESTAMP,1,0,0", "CURRENT DATETIME,1,0,0", "CURRENT DATE,1,0,0", "CURRENT TIME,1,0,0", "CURRENT TIMEZONE,0,0,0"}},  // Veltrix
    {2, 1009, {"ISO,1000,1,0", "USA,1000,1,0", "EUR,1000,1,0", "JIS,1000,1,0", "LOCAL,1000,1,0"}},  // DB2
    {3, 1014, {"USER,2,0,0", "CURRENT DATE,1,0,0", "CURRENT TIME,1,0,0", "CURRENT TIMESTAMP,1,0,0"}},  // Extended Edition
    {4, 1018, {"UID,0,0,0", "USER,2,0,0", "SYSDATE,1,0,0"}},  // Oracle
    {5, 1021, {"USER,2,0,2", "TODAY,1,0,0", "CURRENT,1,0,0"}},  // Informix SE
    {7, 1024, {"ISO,1000,1,0", "USA,1000,1,0", "EUR,1000,1,0", "JIS,1000,1,0", "BOTH,1001,1,0", "B,1001,1,0", "LEADING,1001,1,0", "L,1001,1,0", "TRAILING,1001,1,0", "T,1001,1,0", "CURRENT DATE,1,0,1", "CURRENT SERVER,2,0,2", "CURRENT TIME,1,0,1", "CURRENT TIMESTAMP,1,0,1", "CURRENT TIMEZONE,1,0,0", "USER,2,0,2"}},  // IBM AS400
    {8, 1040, {"year,1000,0,0", "month,1000,0,0", "day,1000,0,0", "hour,1000,0,0", "minute,1000,0,0", "second,1000,0,0", "millisecond,1000,0,0", "quarter,1000,0,0", "week,1000,0,0", "weekday,1000,0,0", "dayofyear,1000,0,0", "yy,1000,0,0", "mm,1000,0,0", "dd,1000,0,0", "hh,1000,0,0", "mi,1000,0,0", "ss,1000,0,0", "ms,1000,0,0", "qq,1000,0,0", "wk,1000,0,0", "dw,1000,0,0", "dy,1000,0,0", "char,1001,1,2", "datetime,1001,1,1", "float,1001,1,0", "int,1001,1,0", "smallint,1001,1,0", "tinyint,1001,1,0", "varchar,1001,1,2"}},  // SQL Server
    {9, 1069, {"SYSTIME,1,0,0", "SYSDATE,1,0,0", "DATE,1,0,0", "TIME,0,0,0", "USER,1,0,0", "NULL,1,0,0", "CURRENT DATE,1,0,0", "CURRENT TIME,1,0,0"}},  // Teradata
    {15, 1077, {"NULL,4,0,0", "USER,2,0,0"}},  // Ingres
    {24, 1079, {"USER,2,0,2", "TODAY,1,0,0", "CURRENT,1,0,0", "SITENAME,2,0,0", "DBSERVERNAME,2,0,0"}},  // Informix OL
};

struct TellingRow {
    int16_t server;
    const char* text;
};

// After the name come result type, aggregate code, parameter count, start, limit, and then one
// mode and type pair per described parameter. "STRIP,2,0,1,1,2,0,2,0,1001,0,3" reads as result 2,
// no aggregate, count 1, start 1, limit 2, and three pairs with the types 2, 1001 and 3.
const TellingRow kTellingRows[] = {
    {1, "AVG,0,6,1,0,0,1,4"},
    {1, "COUNT,0,6,1,0,0,1,5"},
    {2, "AVG,0,9,1,0,0,1,0"},
    {2, "COUNT,0,24,1,0,0,1,5"},
    {1, "@PI,0,0,-1,0,0"},
    {1, "@NOW,1,0,-1,0,0"},
    {1, "@IF,4,0,3,0,0,0,0,0,4,0,4"},
    {1, "@DECODE,4,0,3,1,0,0,4,0,4,0,4"},
    {1, "@MOD,0,0,2,0,0,0,0,0,0"},
    {1, "@CHOOSE,4,0,2,1,0,0,0,0,4,0,4"},
    {4, "ROUND,0,0,2,1,1,0,0,0,0"},
    {4, "SUBSTR,2,0,3,2,1,0,2,0,0,0,0"},
    {4, "INSTR,0,0,3,2,2,0,2,0,2,0,0"},
    {4, "GREATEST,4,0,3,2,0,0,4,0,4,0,4"},
    {2, "DECIMAL,0,0,2,1,2,0,0,0,0"},
    {2, "CHAR,2,0,2,1,1,0,1,0,1000"},
    {7, "HEX,3,0,1,0,0,0,4"},
    {7, "STRIP,2,0,1,1,2,0,2,0,1001,0,3"},
    {8, "GETDATE,1,0,0,0,0"},
    {8, "RAND,0,0,1,0,1,0,0"},
    {8, "DATEPART,0,0,2,0,0,0,1000,0,1"},
    {8, "CONVERT,4,0,3,2,1,0,1001,0,4,0,0"},
    {10, "TO_CHAR,2,0,2,2,1,0,1,0,2"},
    {28, "INSTRB,0,0,4,2,2,0,2,0,2,0,0,0,0"},
};

// EXPECT is used because an ASSERT needs a function that returns void. A failed query is reported
// with its server and index, and the test goes on to compare the returned text.
std::string functionText(int16_t server, int16_t index) {
    char buffer[80];
    EXPECT_EQ(DIALEXQUERYFUNCTIONSTR(server, index, buffer), 1) << server << " " << index;
    return buffer;
}

// Finds a function by comparing the name field of each text in index order, and stops at the first
// index that the query refuses. The bound of 100 lies above the longest list, the 78 functions of
// server 1. An unknown name gives -1, which callers must check before using the result as an
// index.
int16_t indexOf(int16_t server, std::string_view name) {
    for (int16_t i = 0; i < 100; ++i) {
        char buffer[80];
        if (DIALEXQUERYFUNCTIONSTR(server, i, buffer) == 0) break;
        if (split(buffer, ",")[0] == name) return i;
    }
    return -1;
}

bool hasFunctions(int16_t server) {
    for (const ServerFunctions& s : kFunctionNames) {
        if (s.server == server) return true;
    }
    return false;
}

// Every server's functions, by name and in id order, at the ids its position gives.
TEST(FunctionCatalog, NamesIdsAndCounts) {
    size_t total = 0;
    for (const ServerFunctions& s : kFunctionNames) {
        std::vector<std::string> names = split(s.names, ", ");
        // This checks the expectation table against itself: for server 2, 102 - 79 + 1 must equal
        // the 24 names listed. It is an ASSERT because the comparisons below would only report
        // follow-up errors from a miscounted row.
        ASSERT_EQ(names.size(), size_t(s.lastId - s.firstId + 1)) << s.server;
        EXPECT_EQ(dialex::functionCount(s.server), int16_t(names.size())) << s.server;
        total += names.size();
        for (size_t i = 0; i < names.size(); ++i) {
            std::string text = functionText(s.server, int16_t(i));
            EXPECT_EQ(split(text, ",")[0], names[i]) << s.server << " " << i;
            // The same text is fetched by string id as well, which ties the index of the query to
            // the id: index 0 of server 2 must be string 79.
            EXPECT_STREQ(w16::FindString(dialex::catalogInstance(), uint16_t(s.firstId + i)), text.c_str());
        }
        char buffer[80] = "unchanged";
        // The index just past the end must be refused, although the string table continues there.
        // For server 1, index 78 would lead to id 79, which is the first text of server 2.
        EXPECT_EQ(DIALEXQUERYFUNCTIONSTR(s.server, int16_t(names.size()), buffer), 0) << s.server;
        EXPECT_STREQ(buffer, "");
    }
    // With contiguous ranges the total equals the last id. The three lookups that follow probe the
    // edges: 0 lies before the first function, 482 just after the last one, and 999 just before
    // the first keyword.
    EXPECT_EQ(total, 481u);
    EXPECT_EQ(w16::FindString(dialex::catalogInstance(), 0), nullptr);
    EXPECT_EQ(w16::FindString(dialex::catalogInstance(), 482), nullptr);
    EXPECT_EQ(w16::FindString(dialex::catalogInstance(), 999), nullptr);
}

// Servers without a row in kFunctionNames must refuse even index 0. The buffer starts with text in
// it so that the emptying can be seen.
TEST(FunctionCatalog, PlaceholderServersHaveNoFunctions) {
    for (int16_t server = 1; server <= 28; ++server) {
        if (hasFunctions(server)) continue;
        char buffer[80] = "unchanged";
        EXPECT_EQ(DIALEXQUERYFUNCTIONSTR(server, 0, buffer), 0) << server;
        EXPECT_STREQ(buffer, "");
    }
}

TEST(FunctionCatalog, FirstTextsOfVeltrixAndDb2) {
    EXPECT_EQ(functionText(1, 0), "AVG,0,6,1,0,0,1,4");
    EXPECT_EQ(functionText(2, 0), "AVG,0,9,1,0,0,1,0");
    // Id 79 belongs to server 2. Its AVG differs from that of server 1 in the aggregate code, 9
    // against 6, and in the parameter type, 0 against 4, so a mix-up of the two servers would
    // show.
    EXPECT_STREQ(w16::FindString(dialex::catalogInstance(), 79), "AVG,0,9,1,0,0,1,0");
}

TEST(FunctionCatalog, TellingRowsAsStored) {
    for (const TellingRow& row : kTellingRows) {
        std::string name = split(row.text, ",")[0];
        int16_t index = indexOf(row.server, name);
        // A name that is not found gives -1, and the ASSERT stops the test before that is passed
        // on as an index.
        ASSERT_GE(index, 0) << row.text;
        EXPECT_EQ(functionText(row.server, index), row.text);
    }
}

// Bad server codes and indices answer 0; the buffer is emptied and nothing after its first
// byte is written.
TEST(FunctionCatalog, BadArgumentsAnswerZeroWithAnEmptyBuffer) {
    // 0 and 29 are the direct neighbours of the valid codes 1 to 28; the others are a negative
    // code and the two ends of the 16-bit range.
    const int16_t badServers[] = {0, 29, -1, 32767, -32768};
    // Both queries share one signature, so the same checks run on each through a function pointer.
    for (auto query : {DIALEXQUERYFUNCTIONSTR, DIALEXQUERYPARMKEYWORDSTR}) {
        for (int16_t server : badServers) {
            char buffer[80];
            // The fill makes every write visible: after the call byte 0 must be the terminator,
            // and the 79 bytes behind it must still be 'x'.
            std::memset(buffer, 'x', sizeof buffer);
            EXPECT_EQ(query(server, 0, buffer), 0) << server;
            EXPECT_EQ(buffer[0], '\0');
            EXPECT_EQ(std::string(buffer + 1, sizeof buffer - 1), std::string(sizeof buffer - 1, 'x'));
        }
        // 78 is the first index past the functions of server 1, and it also lies past that
        // server's nine keywords, so one list serves both queries.
        for (int16_t index : {int16_t(-1), int16_t(78), int16_t(32767), int16_t(-32768)}) {
            char buffer[80] = "unchanged";
            EXPECT_EQ(query(1, index, buffer), 0) << index;
            EXPECT_STREQ(buffer, "");
        }
        // Server and index are valid here, so the answer 0 can come only from the null buffer.
        EXPECT_EQ(query(1, 0, nullptr), 0);
    }
}

// A catalog text taken apart: fields[0] to fields[4] are the fixed part, and pair p has its mode
// at fields[5 + 2 * p] and its type at fields[6 + 2 * p].
struct FunctionText {
    std::string name;
    std::vector<int> fields;  // result type, aggregate code, count, start, limit, pairs...
};

// Works for function and keyword texts alike: "ISO,1000,1,0" gives the name ISO and the fields
// 1000, 1, 0.
FunctionText parse(const std::string& text) {
    std::vector<std::string> parts = split(text, ",");
    FunctionText f{parts[0], {}};
    for (size_t i = 1; i < parts.size(); ++i) {
        int value = 0;
        // from_chars accepts no leading space or plus sign, and the end check rejects trailing
        // characters, so each field must be a plain decimal number. A field that is no number is
        // reported and stored as 0, which keeps the later fields at their positions.
        auto [end, error] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), value);
        EXPECT_TRUE(error == std::errc() && end == parts[i].data() + parts[i].size()) << text;
        f.fields.push_back(value);
    }
    return f;
}

// The rules every function text keeps, so that a host can read all of them the same way.
TEST(FunctionCatalog, EveryTextKeepsTheFieldRules) {
    const std::set<std::string> aggregates = {"AVG", "COUNT", "MIN", "MAX", "SUM", "@SDV", "@MEDIAN",
        "STDDEV", "VARIANCE", "VAR", "AVERAGE", "AVE", "MINIMUM", "MAXIMUM"};
    // The keys join server and name because a name alone is not enough: server 2 also has DIGITS
    // and HEX, and for these the ordinary result types are required.
    const std::set<std::string> typeThree = {"7 DIGITS", "7 HEX", "10 OUTPUT_NAME", "10 TID", "10 TO_INTERVAL"};
    for (const ServerFunctions& s : kFunctionNames) {
        // Collects the classes that this server's own keywords offer. Small values such as 1 or 2
        // get in as well but do no harm, since only types from 1000 up are looked up.
        std::set<int> keywordClasses;
        for (const ServerKeywords& k : kKeywords) {
            if (k.server != s.server) continue;
            for (const char* text : k.texts) keywordClasses.insert(parse(text).fields[0]);
        }
        for (int16_t i = 0; i < dialex::functionCount(s.server); ++i) {
            std::string text = functionText(s.server, i);
            SCOPED_TRACE(std::to_string(s.server) + " " + text);
            EXPECT_EQ(text.find(' '), std::string::npos);
            FunctionText f = parse(text);
            // This must come before the fixed fields are read, and it also keeps the unsigned
            // size() - 5 below from wrapping around.
            ASSERT_GE(f.fields.size(), 5u);
            int result = f.fields[0], aggregate = f.fields[1], count = f.fields[2];
            int start = f.fields[3], limit = f.fields[4];
            // Everything behind the five fixed fields is pairs, so the remainder must be even.
            // "AVG,0,6,1,0,0,1,4" has seven fields, which leaves one pair with mode 1 and type 4.
            size_t pairs = (f.fields.size() - 5) / 2;
            ASSERT_EQ((f.fields.size() - 5) % 2, 0u);

            bool special = typeThree.count(std::to_string(s.server) + " " + f.name) != 0;
            if (special) {
                EXPECT_EQ(result, 3);
            } else {
                EXPECT_TRUE(result == 0 || result == 1 || result == 2 || result == 4);
            }
            // Names and codes are checked in both directions: a listed aggregate needs one of the
            // three codes, and any other function must have 0.
            if (aggregates.count(f.name)) {
                EXPECT_TRUE(aggregate == 6 || aggregate == 9 || aggregate == 24);
            } else {
                EXPECT_EQ(aggregate, 0);
            }
            // Only these two functions store -1 as their count. Others without parameters, such as
            // GETDATE of server 8, store 0.
            if (f.name == "@PI" || f.name == "@NOW") {
                EXPECT_EQ(count, -1);
            } else {
                EXPECT_GE(count, 0);
                EXPECT_LE(count, 4);
            }
            EXPECT_TRUE(start >= 0 && start <= 2);
            EXPECT_TRUE(limit >= 0 && limit <= 2);
            // With start and limit both 0 the count is exact, and a count of -1 is clamped to mean
            // no pairs. Otherwise the text may describe more parameters than it counts, as STRIP
            // of server 7 does with three pairs for a count of 1. The cast of count in that branch
            // relies on the functions with -1 having start and limit 0; -1 would turn into a huge
            // number there.
            if (start == 0 && limit == 0) {
                EXPECT_EQ(pairs, size_t(std::max(count, 0)));
            } else {
                EXPECT_GE(pairs, size_t(count));
            }
            for (size_t p = 0; p < pairs; ++p) {
                int mode = f.fields[5 + 2 * p], type = f.fields[6 + 2 * p];
                // The mode depends on the function and not on the single parameter: 1 throughout
                // an aggregate, 0 throughout any other function.
                EXPECT_EQ(mode, aggregate != 0 ? 1 : 0);
                if (type == 5) {
                    EXPECT_EQ(f.name, "COUNT");
                } else if (type == 3) {
                    EXPECT_TRUE(s.server == 7 && f.name == "STRIP");
                } else if (type >= 1000) {
                    EXPECT_TRUE(type == 1000 || type == 1001);
                    // A type from 1000 up must name a class with at least one keyword on the same
                    // server. DATEPART of server 8 uses 1000, which year, month and others supply;
                    // without such a keyword a host would have nothing to offer for the parameter.
                    EXPECT_TRUE(keywordClasses.count(type)) << "no keyword of class " << type;
                } else {
                    EXPECT_TRUE(type == 0 || type == 1 || type == 2 || type == 4);
                }
            }
            if (f.name == "COUNT") {
                // Exactly one pair means seven fields, so fields[6] exists when the next line
                // reads it.
                ASSERT_EQ(pairs, 1u);
                EXPECT_EQ(f.fields[6], 5);
            }
        }
    }
}

TEST(KeywordCatalog, TextsIdsAndCounts) {
    for (const ServerKeywords& k : kKeywords) {
        EXPECT_EQ(dialex::keywordCount(k.server), int16_t(k.texts.size())) << k.server;
        for (size_t i = 0; i < k.texts.size(); ++i) {
            char buffer[80];
            ASSERT_EQ(DIALEXQUERYPARMKEYWORDSTR(k.server, int16_t(i), buffer), 1) << k.server << " " << i;
            EXPECT_STREQ(buffer, k.texts[i]);
            // As with the functions, the text must be the same by index and by string id, which
            // fixes the first id of every server.
            EXPECT_STREQ(w16::FindString(dialex::catalogInstance(), uint16_t(k.firstId + i)), k.texts[i]);
        }
        char buffer[80] = "unchanged";
        // One past the end must be refused even where the next id has a text: index 9 of server 1
        // would be id 1009, the first keyword of server 2.
        EXPECT_EQ(DIALEXQUERYPARMKEYWORDSTR(k.server, int16_t(k.texts.size()), buffer), 0);
        EXPECT_STREQ(buffer, "");
    }
    char buffer[80];
    ASSERT_EQ(DIALEXQUERYPARMKEYWORDSTR(7, 0, buffer), 1);
    EXPECT_STREQ(buffer, "ISO,1000,1,0");
    EXPECT_EQ(dialex::keywordTextId(7, 0), 1024);
}

// Oracle7 counts three keywords that the string table lacks.
TEST(KeywordCatalog, Oracle7CountsThreeKeywordsWithoutTexts) {
    EXPECT_EQ(dialex::keywordCount(28), 3);
    // Indices 0 to 2 are within the count and 3 is past it, yet all four answer 0 with an emptied
    // buffer. A caller that loops up to keywordCount must therefore still check each answer.
    for (int16_t index = 0; index < 4; ++index) {
        char buffer[80] = "unchanged";
        EXPECT_EQ(DIALEXQUERYPARMKEYWORDSTR(28, index, buffer), 0) << index;
        EXPECT_STREQ(buffer, "");
    }
    // These are the ids that the three counted keywords would have, directly after 1083, the last
    // keyword of server 24.
    for (uint16_t id = 1084; id <= 1086; ++id) {
        EXPECT_EQ(w16::FindString(dialex::catalogInstance(), id), nullptr) << id;
    }
    EXPECT_STREQ(w16::FindString(dialex::catalogInstance(), 1083), "DBSERVERNAME,2,0,0");
    EXPECT_EQ(w16::FindString(dialex::catalogInstance(), 1087), nullptr);
}

TEST(KeywordCatalog, ServersWithoutKeywords) {
    for (int16_t server = 1; server <= 28; ++server) {
        // Server 28 is marked as listed by hand: it has no row in kKeywords, but its count is 3,
        // so the check for 0 below would fail.
        bool listed = server == 28;
        for (const ServerKeywords& k : kKeywords) listed = listed || k.server == server;
        if (listed) continue;
        EXPECT_EQ(dialex::keywordCount(server), 0) << server;
        char buffer[80] = "unchanged";
        EXPECT_EQ(DIALEXQUERYPARMKEYWORDSTR(server, 0, buffer), 0) << server;
        EXPECT_STREQ(buffer, "");
    }
}

}  // namespace
