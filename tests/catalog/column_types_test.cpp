// column_types_test.cpp - the column-type records of every server against the documented
// lists, the lookup by column-type code, and the placeholder servers' records.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "dialex21.h"

namespace {

// Pins the binary layout of a record, which callers read directly from the returned array. The
// column type takes the two bytes at 90, and the six 16-bit values fill 92 to 103, so that the
// alternative name starts at 104. A change of packing or field size stops the build here instead
// of shifting fields at run time.
static_assert(sizeof(ColTypeInfo) == 124);
static_assert(offsetof(ColTypeInfo, declaration) == 40);
static_assert(offsetof(ColTypeInfo, columnType) == 90);
static_assert(offsetof(ColTypeInfo, values) == 92);
static_assert(offsetof(ColTypeInfo, altName) == 104);

// The documented lists: "name code,six values [declaration]", records separated by "; ".
struct DocumentedTypes {
    // The server code passed to the exports. The expected lists are kept as text and parsed by
    // each test that needs them.
    int16_t server;
    // In "DECIMAL 7,15,254,254,15,3,1" the column-type code is 7 and the six values are 15, 254,
    // 254, 15, 3 and 1. A declaration in brackets follows only where the record has one.
    const char* records;
};

// The order inside a list matters: records are compared index by index, and the lookup by code
// depends on which record of a code comes first. A name may occur more than once with different
// codes, as DATE does for server 4. The 13 servers listed here and the 15 accepted by
// isPlaceholder make up the codes 1 to 28, so a server that gets real records has to move from one
// group to the other.
const DocumentedTypes kDocumented[] = {
    {1, "INTEGER 1,10,0,0,0,-1,1; SMALLINT 2,5,0,0,0,-1,1; FLOAT 3,53,254,0,0,-1,1; CHAR 4,254,1,0,0,-1,1; VARCHAR 5,254,1,0,0,-1,1; LONG VARCHAR 6,0,0,0,0,-1,1; DECIMAL 7,15,254,254,15,3,1; DATE 8,100,0,0,0,-1,1; TIME 9,100,0,0,0,-1,1; DATETIME 10,100,0,0,0,-1,1; REAL 3,21,0,0,0,-1,1; NUMBER 3,53,0,0,0,-1,1; DOUBLE PRECISION 3,53,0,0,0,-1,1"},  // Veltrix
    {2, "INTEGER 1,10,0,0,0,-1,1; SMALLINT 2,5,0,0,0,-1,1; FLOAT 3,53,254,0,0,-1,1; CHAR 4,254,1,0,0,-1,1; VARCHAR 5,254,1,0,0,-1,1; LONG VARCHAR 6,0,0,0,0,-1,1; DECIMAL 7,15,254,254,15,3,1; DATE 8,100,0,0,0,-1,1; TIME 9,100,0,0,0,-1,1; TIMESTAMP 10,100,0,0,0,-1,1; REAL 3,21,0,0,0,-1,1; DOUBLE PRECISION 3,53,0,0,0,-1,1"},  // DB2
    {3, "INTEGER 1,10,0,0,0,-1,1; SMALLINT 2,5,0,0,0,-1,1; FLOAT 3,53,0,0,0,-1,1; CHAR 4,254,254,0,0,-1,1; VARCHAR 5,4000,1,0,0,-1,1; LONG VARCHAR 6,0,0,0,0,-1,1; DECIMAL 7,31,254,254,31,3,1; DATE 8,100,0,0,0,-1,1; TIME 9,100,0,0,0,-1,1; TIMESTAMP 10,100,0,0,0,-1,1"},  // Extended Edition
    {4, "INTEGER 1,38,0,0,0,-1,1; SMALLINT 2,38,0,0,0,-1,1; FLOAT 3,38,254,0,0,-1,1; CHAR 4,255,254,0,0,-1,1; VARCHAR 5,255,1,0,0,-1,1; LONG 6,0,0,0,0,-1,1; NUMBER 7,38,254,254,127,-1,1; DATE 10,100,0,0,0,-1,1; REAL 3,18,0,0,0,-1,1; DOUBLE PRECISION 3,38,0,0,0,-1,1; RAW 4,255,1,0,0,-1,1; LONG RAW 6,0,0,0,0,-1,1; DECIMAL 7,38,254,254,127,-1,1; DATE 8,100,0,0,0,-1,1; DATE 9,100,0,0,0,-1,1"},  // Oracle
    {5, "INTEGER 1,10,0,0,0,-1,1; SMALLINT 2,5,0,0,0,-1,1; FLOAT 3,20,0,0,0,7,1; SMALLFLOAT 3,20,0,0,0,7,1; CHAR 4,32511,1,0,0,-1,1; DECIMAL 7,32,254,254,32,-1,1; MONEY 7,32,254,254,32,-1,1; SERIAL 1,10,0,0,0,-1,0; DATE 8,100,0,0,0,-1,1; TIME 9,100,0,0,0,-1,1 [DATETIME HOUR TO FRACTION(5)]; DATETIME 10,100,0,0,0,-1,1 [DATETIME YEAR TO FRACTION(5)]; YEAR-MONTH INTERVAL 4,100,0,0,0,-1,1 [INTERVAL YEAR TO MONTH]; DAY-TIME INTERVAL 4,100,0,0,0,-1,1 [INTERVAL DAY TO FRACTION(5)]; CHAR 6,0,1,0,0,-2,1; CHAR 5,0,1,0,0,-2,1"},  // Informix SE
    {6, "CHARACTER 4,255,254,0,0,-1,1; LSTRING 4,255,254,0,0,-1,1; ZSTRING 4,255,254,0,0,-1,1; CHARACTER 5,255,254,0,0,-1,1; INT 1,5,0,0,0,-1,1; FLOAT 3,53,254,0,0,-1,1; DATE 8,100,0,0,0,-1,1; TIME 9,100,0,0,0,-1,1; DECIMAL 7,10,254,254,10,3,1; MONEY 7,32,254,0,2,3,1; LOGICAL 4,1,254,0,0,-1,1; BFLOAT 3,53,254,0,0,-1,1; NUMERIC 7,15,254,0,0,-1,1; AUTOINC 1,5,254,0,0,-1,1; BIT 2,1,0,0,0,-1,1; NOTE 6,0,0,0,0,-1,1; LVAR 6,0,0,0,0,-1,1"},  // Netware SQL
    {7, "INTEGER 1,10,0,0,0,-1,1; SMALLINT 2,5,0,0,0,-1,1; FLOAT 3,53,254,0,0,-1,1; REAL 3,21,0,0,0,-1,1; DOUBLE PRECISION 3,53,0,0,0,-1,1; DECIMAL 7,31,254,254,31,3,1; NUMERIC 7,31,254,254,31,3,1; CHAR 4,32765,254,0,0,-1,1; VARCHAR 5,32739,1,0,0,-1,1; DATE 8,100,0,0,0,-1,1; TIME 9,100,0,0,0,-1,1; TIMESTAMP 10,100,0,0,0,-1,1; VARCHAR 6,0,254,0,0,-2,1"},  // IBM AS400
    {8, "int 1,10,0,0,0,-1,1; smallint 2,5,0,0,0,-1,1; tinyint 2,1,0,0,0,-1,1; float 3,15,0,0,0,-1,1; real 3,7,0,0,0,-1,1; char 4,255,1,0,0,-1,1; varchar 5,255,1,0,0,-1,1; text 6,0,0,0,0,-1,1; bit 2,1,0,0,0,-1,0; money 7,19,0,0,2,3,1; smallmoney 7,10,0,0,2,3,1; datetime 10,100,0,0,0,-1,1; datetime 8,100,0,0,0,-1,1; datetime 9,100,0,0,0,-1,1; smalldatetime 10,100,0,0,0,-1,1; timestamp 5,0,0,0,0,-1,1"},  // SQL Server
    {9, "INTEGER 1,9,0,0,0,-1,1; SMALLINT 2,4,0,0,0,1,1; BYTEINT 2,2,0,0,0,2,1; FLOAT 3,15,0,0,0,-1,1; CHAR 4,32000,254,0,0,-1,1; BYTE 4,32000,254,0,0,-1,1; VARCHAR 5,32000,1,0,0,-1,1; VARBYTE 5,32000,1,0,0,-1,1; LONG VARCHAR 6,0,0,0,0,-1,1; DECIMAL 7,15,254,254,15,3,1; DATE 8,100,0,0,0,-1,1"},  // Teradata
    {10, "CHAR 4,3996,254,0,0,-1,1; VARCHAR 5,3996,1,0,0,-1,1; DECIMAL 7,15,254,254,15,3,1; NUMERIC 7,15,254,254,15,3,1; FLOAT 3,53,254,0,0,-1,1; DOUBLE PRECISION 3,53,0,0,0,-1,1; REAL 3,24,0,0,0,-1,1; INTEGER 1,10,0,0,0,-1,1; SMALLINT 2,5,0,0,0,-1,1; DATE 8,10,0,0,0,-1,1; TIME 9,8,0,0,0,-1,1; DATETIME 10,23,0,0,0,-1,1; LONG BINARY 6,0,1,0,0,-1,1; LONG VARBINARY 6,0,1,0,0,-1,1"},  // HP Allbase
    {15, "INTEGER 1,10,0,0,0,-1,1; INTEGER1 2,3,0,0,0,-1,1; SMALLINT 2,5,0,0,0,-1,1; FLOAT 3,38,0,0,0,7,1; FLOAT4 3,38,0,0,0,7,1; CHAR 4,2000,254,0,0,-1,1; VARCHAR 5,2000,254,0,0,-1,1; TEXT 5,2000,254,0,0,-1,1; C 4,2000,254,0,0,-1,1; MONEY 7,15,0,0,0,3,1; DATE 10,25,0,0,0,-1,1; TABLE_KEY 4,8,0,0,0,-1,1 [TABLE_KEY WITH SYSTEM_MAINTAINED]; OBJECT_KEY 4,16,0,0,0,-1,1 [OBJECT_KEY WITH SYSTEM_MAINTAINED]; CHAR 6,0,254,0,0,-1,1; VARCHAR 6,0,254,0,0,-1,1; TEXT 6,0,254,0,0,-1,1; C 6,0,254,0,0,-1,1; DATE 8,25,0,0,0,-1,1; DATE 9,25,0,0,0,-1,1"},  // Ingres
    {24, "INTEGER 1,10,0,0,0,-1,1; SMALLINT 2,5,0,0,0,-1,1; FLOAT 3,20,0,0,0,7,1; SMALLFLOAT 3,20,0,0,0,7,1; VARCHAR 5,255,1,0,0,-1,1; CHAR 4,32767,1,0,0,-1,1; DECIMAL 7,32,254,254,32,-1,1; MONEY 7,32,254,254,32,-1,1; SERIAL 1,10,0,0,0,-1,0; DATE 8,100,0,0,0,-1,1; TIME 9,100,0,0,0,-1,1 [DATETIME HOUR TO FRACTION(5)]; DATETIME 10,100,0,0,0,-1,1 [DATETIME YEAR TO FRACTION(5)]; YEAR-MONTH INTERVAL 5,100,0,0,0,-1,1 [INTERVAL YEAR TO MONTH]; DAY-TIME INTERVAL 5,100,0,0,0,-1,1 [INTERVAL DAY TO FRACTION(5)]; BYTE 6,0,0,0,0,-1,1; TEXT 6,0,0,0,0,-1,1; CHAR 6,0,0,0,0,-2,1"},  // Informix OL
    {28, "INTEGER 1,38,0,0,0,-1,1; SMALLINT 2,38,0,0,0,-1,1; FLOAT 3,38,254,0,0,-1,1; CHAR 4,255,254,0,0,-1,1; VARCHAR 5,2000,1,0,0,-1,1; VARCHAR2 5,2000,1,0,0,-1,1; LONG 6,0,0,0,0,-1,1; NUMBER 7,38,254,254,127,-1,1; DATE 10,100,0,0,0,-1,1; REAL 3,18,0,0,0,-1,1; DOUBLE PRECISION 3,38,0,0,0,-1,1; RAW 4,255,1,0,0,-1,1; LONG RAW 6,0,0,0,0,-1,1; VARCHAR 6,0,0,0,0,-1,1; VARCHAR2 6,0,0,0,0,-1,1; DECIMAL 7,38,254,254,127,-1,1; DATE 8,100,0,0,0,-1,1; DATE 9,100,0,0,0,-1,1"},  // Oracle7
};

// One parsed record. The declaration is empty when the list gives none, which matches a field of
// zeros in the table.
struct Record {
    std::string name;
    int16_t code;
    int16_t values[6];
    std::string declaration;
};

std::vector<Record> parse(const char* records) {
    // Group 1 is the name, group 2 the code, groups 3 to 8 the values and group 9 the optional
    // declaration. The name may contain spaces and digits, as in "LONG VARCHAR" or "INTEGER1",
    // because the whole record has to match and the name therefore extends up to the space before
    // the code. The expression is static so that it is compiled only once.
    static const std::regex one(R"((.+?) (-?\d+),(-?\d+),(-?\d+),(-?\d+),(-?\d+),(-?\d+),(-?\d+)(?: \[(.*)\])?)");
    std::vector<Record> parsed;
    std::string text = records;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find("; ", start);
        // The last record has no separator behind it and runs to the end of the text. The start
        // then moves to two past the end, which finishes the loop.
        if (end == std::string::npos) end = text.size();
        std::smatch m;
        // Kept in a variable because the match results point into this string and are read after
        // the match.
        std::string part = text.substr(start, end - start);
        // The expectation reports the malformed record by its text; the number conversion below
        // then throws on the empty match, so a bad list cannot pass unnoticed.
        EXPECT_TRUE(std::regex_match(part, m, one)) << part;
        Record r{m[1], int16_t(std::stoi(m[2])), {}, m[9]};
        for (int i = 0; i < 6; ++i) r.values[i] = int16_t(std::stoi(m[3 + i]));
        parsed.push_back(r);
        start = end + 2;
    }
    return parsed;
}

// A zero-padded text field holds the text and nothing but zeros after it.
void expectPadded(const char* field, size_t size, const std::string& text) {
    // Strictly less, so that at least one terminating zero fits. The assertion leaves only this
    // helper, and the calling test goes on with its next check.
    ASSERT_LT(text.size(), size);
    // Compares exactly the expected length without relying on a terminator in the field; the loop
    // then checks the rest. For "LONGVAR" the bytes from 7 on must be zero, so leftover characters
    // behind a terminator are found as well.
    EXPECT_EQ(std::string(field, text.size()), text);
    for (size_t i = text.size(); i < size; ++i) EXPECT_EQ(field[i], '\0') << text << " byte " << i;
}

TEST(ColumnTypes, EveryServerAsDocumented) {
    for (const DocumentedTypes& d : kDocumented) {
        SCOPED_TRACE(d.server);
        std::vector<Record> expected = parse(d.records);
        // Index 4 of the integer query is the number of column-type records, which ties the count
        // the server reports to the length of the documented list.
        EXPECT_EQ(DIALEXQUERYSERVERINT(d.server, 4), int16_t(expected.size()));
        const ColTypeInfo* records = DIALEXQUERYCOLTYPEINFO(d.server);
        // An assertion and not an expectation, because the loop below reads through the pointer.
        ASSERT_NE(records, nullptr);
        for (size_t i = 0; i < expected.size(); ++i) {
            const ColTypeInfo& r = records[i];
            SCOPED_TRACE(expected[i].name);
            expectPadded(r.typeName, sizeof r.typeName, expected[i].name);
            expectPadded(r.declaration, sizeof r.declaration, expected[i].declaration);
            EXPECT_EQ(r.columnType, expected[i].code);
            for (int v = 0; v < 6; ++v) EXPECT_EQ(r.values[v], expected[i].values[v]) << v;
            // Only the LONG VARCHAR of server 1 has an alternative name. The records of the same
            // name for servers 2, 3 and 9 must have an empty field.
            bool alternative = d.server == 1 && expected[i].name == "LONG VARCHAR";
            expectPadded(r.altName, sizeof r.altName, alternative ? "LONGVAR" : "");
        }
    }
}

// The lookup by code answers the first record of that code in array order, or null.
TEST(ColumnTypes, LookupByCodeFindsTheFirstRecord) {
    for (const DocumentedTypes& d : kDocumented) {
        std::vector<Record> expected = parse(d.records);
        const ColTypeInfo* records = DIALEXQUERYCOLTYPEINFO(d.server);
        // The codes in use run from 1 to 10; -1, 0, 11 and 32767 lie outside and must give null. A
        // code inside the range can be missing too: server 9 has no record of code 9 or 10.
        for (int16_t code : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 32767}) {
            const ColTypeInfo* first = nullptr;
            // Works out the expected answer from the documented list. For server 1 and code 3 this
            // is FLOAT at index 2, not REAL, NUMBER or DOUBLE PRECISION further down.
            for (size_t i = 0; i < expected.size() && first == nullptr; ++i) {
                if (expected[i].code == code) first = &records[i];
            }
            // Compares addresses, so the lookup has to return the entry of the array itself and
            // not a copy with equal contents.
            EXPECT_EQ(DIALEXCOLTYPEINFOFORTYPE(d.server, code), first) << d.server << " " << code;
        }
    }
}

// Spells out the case of one type name used for several codes. Server 4 has three DATE records, at
// index 7 for code 10, index 13 for code 8 and index 14 for code 9, and the lookup must tell them
// apart by code.
TEST(ColumnTypes, OracleDateRecords) {
    const ColTypeInfo* oracle = DIALEXQUERYCOLTYPEINFO(4);
    EXPECT_EQ(DIALEXCOLTYPEINFOFORTYPE(4, 10), &oracle[7]);
    EXPECT_EQ(DIALEXCOLTYPEINFOFORTYPE(4, 8), &oracle[13]);
    EXPECT_EQ(DIALEXCOLTYPEINFOFORTYPE(4, 9), &oracle[14]);
    for (const ColTypeInfo* r : {&oracle[7], &oracle[13], &oracle[14]}) EXPECT_STREQ(r->typeName, "DATE");
    const ColTypeInfo* sqlServer = DIALEXQUERYCOLTYPEINFO(8);
    // Code 10 occurs twice for server 8, as datetime at index 11 and as smalldatetime at index 14;
    // the earlier one has to win.
    EXPECT_EQ(DIALEXCOLTYPEINFOFORTYPE(8, 10), &sqlServer[11]);
    EXPECT_STREQ(sqlServer[11].typeName, "datetime");
}

// The codes from 1 to 28 that have no list in kDocumented.
bool isPlaceholder(int16_t server) {
    return (server >= 11 && server <= 14) || (server >= 16 && server <= 23) || (server >= 25 && server <= 27);
}

// Placeholder servers count -1 records, so the lookup finds nothing although their array
// holds a record of every code.
TEST(ColumnTypes, PlaceholderServers) {
    for (int16_t server = 1; server <= 28; ++server) {
        if (!isPlaceholder(server)) continue;
        SCOPED_TRACE(server);
        EXPECT_EQ(DIALEXQUERYSERVERINT(server, 4), -1);
        const ColTypeInfo* records = DIALEXQUERYCOLTYPEINFO(server);
        ASSERT_NE(records, nullptr);
        // Ten records with empty texts, where index i carries the code i + 1 and all six values
        // are -1.
        for (int16_t i = 0; i < 10; ++i) {
            expectPadded(records[i].typeName, sizeof records[i].typeName, "");
            expectPadded(records[i].declaration, sizeof records[i].declaration, "");
            expectPadded(records[i].altName, sizeof records[i].altName, "");
            EXPECT_EQ(records[i].columnType, i + 1);
            for (int16_t value : records[i].values) EXPECT_EQ(value, -1);
        }
        // The three entries behind them are zero in all their bytes, so the array has room for at
        // least 13 records.
        const ColTypeInfo zero{};
        for (int i = 10; i < 13; ++i) EXPECT_EQ(std::memcmp(&records[i], &zero, sizeof zero), 0) << i;
        // A lookup that ignored the count of -1 would find code 1 at index 0, and so on up to code
        // 10; null shows that the count decides.
        for (int16_t code = 1; code <= 10; ++code) EXPECT_EQ(DIALEXCOLTYPEINFOFORTYPE(server, code), nullptr);
    }
}

TEST(ColumnTypes, BadServerCodesAnswerNull) {
    // 0 and 29 are the direct neighbours of the valid range; the others are -1 and the two ends of
    // the 16-bit range.
    for (int16_t server : {0, 29, -1, 32767, -32768}) {
        EXPECT_EQ(DIALEXQUERYCOLTYPEINFO(server), nullptr) << server;
        EXPECT_EQ(DIALEXCOLTYPEINFOFORTYPE(server, 1), nullptr) << server;
    }
}

}  // namespace
