// server_tables_test.cpp - the flag, integer and string tables of every server, the system
// tables list, the supported-server list and the library's start, against the documented
// rows; and the answers to bad server codes and indices.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "dialex21.h"

namespace {

constexpr int16_t kServers = 28;
// The neighbours of the valid range 1 to 28, a negative code and both ends of the 16-bit range.
const int16_t kBadServers[] = {0, 29, -1, 32767, -32768};

// These 15 codes and the 13 rows of the integer table together make up the 28 servers.
bool isPlaceholder(int16_t server) {
    return (server >= 11 && server <= 14) || (server >= 16 && server <= 23) || (server >= 25 && server <= 27);
}

// Flags, as documented: "1", "0" or "-" for -1, per index.
const std::map<int16_t, std::string> kFlagRows = {
    {1, "0111111111100101010111110100011111001101100011101"},
    {2, "0001011100011010100111110100011111001101000011011"},
    {3, "0000011100000010100111110100011111001101000011011"},
    {4, "0110011101000010010011110101001111011100100111101"},
    {5, "1110001111000000001111110001111111010111100010101"},
    {6, "0010101100001010001101110000111111001101000011101"},
    {7, "0000001000001010000001110100011111101000000011001"},
    {8, "0110001100000010001000001010101100001100010111101"},
    {9, "0011111110000100010111110000001111001101000011101"},
    {10, "0100001100000111111111110101101111001101000111101"},
    {15, "0000001000000010001010000001001111000101001011100"},
    {24, "1110001111000000001111110001111111010111100010101"},
    {28, "0110011101000010010011110101001111011100100111101"},
};

// Gives the documented flag, or the common pattern for a server without a row. The exception for
// server 13 has to come first, because index 1 would otherwise fall under the -1 that holds up to
// 44.
int16_t expectedFlag(int16_t server, int16_t index) {
    auto row = kFlagRows.find(server);
    if (row == kFlagRows.end()) {
        // Placeholder rows: not set up to 44, then 1, 1, 0, 1; IBM SQL/DS has 0 at index 1.
        if (server == 13 && index == 1) return 0;
        if (index <= 44) return -1;
        // Picks one digit for the indices 45 to 48: index 47 takes position 2, which is '0'.
        return "1101"[index - 45] - '0';
    }
    // at() throws if a row is shorter than the index, so a row with a missing digit fails the test
    // and is not read past its end.
    char c = row->second.at(size_t(index));
    return c == '-' ? -1 : c - '0';
}

TEST(ServerFlags, EveryServerAndIndex) {
    for (int16_t server = 1; server <= kServers; ++server) {
        for (int16_t index = 0; index < 49; ++index) {
            EXPECT_EQ(DIALEXQUERYSERVERBOOL(server, index), expectedFlag(server, index)) << server << " " << index;
        }
    }
    // Literal checks that do not pass through expectedFlag, so an error in that helper cannot hide
    // them. Server 15 is the one server whose last flag is 0.
    EXPECT_EQ(DIALEXQUERYSERVERBOOL(15, 48), 0);
    EXPECT_EQ(DIALEXQUERYSERVERBOOL(11, 48), 1);
}

// -1 is also the stored value of unset flags, so a caller cannot tell from the answer alone
// whether the server code was bad or the flag is not set.
TEST(ServerFlags, BadCodesAndIndicesAnswerMinusOne) {
    for (int16_t server : kBadServers) {
        for (int16_t index : {0, 1, 45, 48}) EXPECT_EQ(DIALEXQUERYSERVERBOOL(server, index), -1) << server;
    }
    for (int16_t index : {-1, 49, 32767, -32768}) EXPECT_EQ(DIALEXQUERYSERVERBOOL(5, index), -1) << index;
}

// Twelve integers per server, by index. Entry 6 is the number of connection-parameter records, 1
// for server 7 and 4 for server 8, and has to change together with those lists.
const std::map<int16_t, std::array<int16_t, 12>> kIntegerRows = {
    {1, {18, 18, 8, 133, 13, 0, 0, 2, 2, 0, 0, 0}},
    {2, {18, 18, 8, 141, 12, 0, 0, 1, 0, 0, 0, 0}},
    {3, {18, 18, 8, 135, 10, 0, 0, 1, 0, 0, 0, 0}},
    {4, {30, 30, 30, 133, 15, 0, 0, 0, 2, 0, 0, 0}},
    {5, {18, 18, 8, 133, 15, 1, 0, 2, 2, 0, 0, 32511}},
    {6, {20, 20, 30, 133, 17, 2, 0, 0, 0, 0, 0, 0}},
    {7, {10, 10, 10, 133, 13, 0, 1, 1, 0, 0, 0, 32735}},
    {8, {30, 30, 30, 247, 16, 2, 4, 0, 0, 0, 0, 0}},
    {9, {30, 30, 30, 5, 11, 2, 0, 0, 0, 0, 0, 0}},
    {10, {20, 20, 20, 13, 14, 2, 0, 0, 0, 0, 0, 0}},
    {15, {24, 24, 24, 151, 19, 1, 0, 1, 0, 0, 1, 2000}},
    {24, {18, 18, 8, 133, 17, 1, 0, 2, 2, 0, 0, 0}},
    {28, {30, 30, 30, 133, 18, 0, 0, 0, 2, 0, 0, 0}},
};

TEST(ServerIntegers, EveryServerAndIndex) {
    for (int16_t server = 1; server <= kServers; ++server) {
        auto row = kIntegerRows.find(server);
        // Checks the map against isPlaceholder in both directions. Without this, a row left out by
        // mistake would be tested as if its server were a placeholder.
        ASSERT_EQ(row == kIntegerRows.end(), isPlaceholder(server)) << server;
        for (int16_t index = 0; index < 12; ++index) {
            // Placeholder servers hold -1 at indices 0 to 7 and 0 at 8 to 11, so their rows are
            // not uniformly unset.
            int16_t expected = row != kIntegerRows.end() ? row->second[index] : (index <= 7 ? -1 : 0);
            EXPECT_EQ(DIALEXQUERYSERVERINT(server, index), expected) << server << " " << index;
        }
    }
    EXPECT_EQ(DIALEXQUERYSERVERINT(8, 6), 4);
    EXPECT_EQ(DIALEXQUERYSERVERINT(11, 4), -1);
}

TEST(ServerIntegers, BadCodesAndIndicesAnswerMinusOne) {
    for (int16_t server : kBadServers) {
        for (int16_t index : {0, 4, 8, 11}) EXPECT_EQ(DIALEXQUERYSERVERINT(server, index), -1) << server;
    }
    // 12 is the first index past this table. 24 and 49 are the lengths of the string and flag
    // rows, so a bound taken from one of those tables would show up here.
    for (int16_t index : {-1, 12, 24, 49, 32767}) EXPECT_EQ(DIALEXQUERYSERVERINT(1, index), -1) << index;
}

// String entries: std::nullopt is a null entry, "" an empty one.
using Entry = std::optional<std::string>;
using StringRow = std::array<Entry, 24>;
// A null entry and an empty one behave differently: for null the query answers 0 and leaves the
// buffer alone, for "" it answers 1 and writes an empty string.
const Entry null = std::nullopt;

// Indexed by server code minus 1. Names are not unique: codes 23, 25, 26 and 27 share one, so a
// name cannot be turned back into a code.
const char* const kNames[kServers] = {"Veltrix", "DB2", "Extended Edition", "Oracle", "Informix SE",
    "Netware SQL", "IBM AS400", "SQL Server", "Teradata", "HP Allbase", "DEC RDB", "Tandem",
    "IBM SQL/DS", "SNI SESAM", "Ingres", "SQL Access", "DBase", "SNI DDB4", "RDBII", "Cincom SUPRA",
    "CCA Mdi 204", "Apple DAL", "TD ShareBase", "Informix OL", "TD ShareBase", "TD ShareBase",
    "TD ShareBase", "Oracle7"};

// The default covers the placeholder servers and also 6, 9 and 10, which do have documented rows.
std::string versionRange(int16_t server) {
    switch (server) {
        case 1: return "5.1.1;9.9.9";
        case 2: return "3.1.0;9.9.9";
        case 15: return "2.1.B;9.9.9";
        case 3: case 4: case 5: case 7: case 8: case 24: case 28: return "2.1.0;9.9.9";
        default: return "1.0.A;9.9.9";
    }
}

// The documented table, column group by column group; "as code n" copies that group.
struct Documented {
    Entry literal;              // 0
    // The order is date, time, then both together; the samples below keep the same order.
    std::array<Entry, 3> pictures;  // 1-3
    std::array<Entry, 3> samples;   // 4-6
    std::array<Entry, 2> owners;    // 7, 8
    std::array<Entry, 2> outerJoins;  // 9, 10
    // The pattern for a date, then the one for a time. The pattern for both together is the
    // separate entry 0.
    std::array<Entry, 2> literals;  // 13, 14
    Entry rowId;                // 15
};

// Rows are filled in order because some copy from earlier ones: 3 from 2, 24 from 5 and 28 from 4.
// Reading a row before it is filled would not fail; operator[] would create it with null entries,
// and those would be copied.
std::map<int16_t, Documented> documentedRows() {
    std::map<int16_t, Documented> rows;
    const std::array<Entry, 2> joins1 = {"%s.%s(+) %s %s.%s", "%s.%s %s %s.%s(+)"};
    rows[1] = {"'%s'", {"yyyy-MM-dd", "hhhh:mm:ss", "yyyy-MM-dd-hhhh.mm.ss"},
               {"1990-01-01", "12:12:12", "1990-01-01-12:12:12"}, {"SYSSQL", "SYS"}, joins1,
               {"'%s'", "'%s'"}, "ROWID"};
    rows[2] = {"TIMESTAMP('%s')", {"yyyy-MM-dd", "hhhh.mm.ss", "yyyy-MM-dd-hhhh.mm.ss"},
               {"1990-01-01", "12.12.12", "1990-01-01-12.12.12"}, {"SYSIBM", "SYS"}, joins1,
               {"DATE('%s')", "TIME('%s')"}, null};
    rows[3] = {rows[2].literal, rows[2].pictures, rows[2].samples, {"SYSIBM", "SYS"}, joins1,
               {"DATE('%s')", "TIME('%s')"}, null};
    rows[4] = {"TO_DATE('%s','MON DD YYYY hh24.mi.ss')", {"MMM dd yyyy", "hhhh.mm.ss", "MMM dd yyyy hhhh.mm.ss"},
               {"JAN 1 1990", "12.12.12", "JAN 1 1990 12.12.12"}, {"SYS", "SYS"}, joins1,
               {"TO_DATE('%s','MON DD YYYY')", "TO_DATE('%s','hh24.mi.ss')"}, "ROWID"};
    rows[5] = {"datetime(%s) year to second", {"yyyy-MM-dd", "hhhh:mm:ss", "yyyy-MM-dd hhhh:mm:ss"},
               {"1990-01-01", "12.12.12", "1990-01-01 12.12.12"}, {"", "vtq"},
               {"%s.%s %s %s.%s", "%s.%s %s %s.%s"},
               {"datetime(%s) year to day", "datetime(%s) hour to second"}, "rowid"};
    rows[6] = {null, {"M-d-yyyy", "hhhh.mm.ss", "M-d-yyyy hhhh.mm.ss"},
               {"1-1-1990", "12.12.12", "1-1-1990 12.12.12"}, {"", "VTQ"}, joins1, {null, null}, null};
    rows[7] = {"TIMESTAMP('%s')", {"MM/dd/yy", "hhhh:mm:ss", "yyyy-MM-dd-hhhh.mm.ss"},
               {"01-01-90", "12:12:12", "1990-01-01-12.12.12"}, {"SYSIBM", "SYS"}, joins1,
               {"DATE('%s')", "TIME('%s')"}, null};
    rows[8] = {"CONVERT(datetime,'%s')", {"MMM d yyyy", "hh:mm:ssAMPM", "MMM d yyyy hh:mm:ssAMPM"},
               {"Jan 1 1990", "12:12:12AM", "Jan 1 1990 12:12:12AM"}, {"", "SYS"},
               {"%s.%s %s* %s.%s", "%s.%s *%s %s.%s"},
               {"CONVERT(datetime,'%s')", "CONVERT(datetime,'%s')"}, null};
    rows[9] = {null, {"yyyy/MM/dd", "hhhh:mm:ss", "M-d-yyyy hhhh:mm:ss"},
               {"1990/01/01", "12:12:12", "1-1-1990 12:12:12"}, {"SYSSQL", "DBC"}, joins1, {null, null}, null};
    // The outer-join entries of this row are empty and not null, so the query must answer 1 for
    // them.
    rows[10] = {"'%s'", {"yyyy-MM-dd", "hh:mm:ss", "yyyy-MM-dd hh:mm:ss"},
                {"1990-01-01", "12:12:12", "1990-01-01 12:12:12"}, {"ALLBASE", "SYS"}, {"", ""},
                {"'%s'", "'%s'"}, null};
    rows[15] = {"'%s'", {"dd-MMM-yyyy", "hh:mm:ssAMPM", "dd-MMM-yyyy hh:mm:ssAMPM"},
                {"01-JAN-1990", "12:12:12AM", "01-JAN-1990 12:12:12AM"}, {"", ""}, {"", ""},
                {"'%s'", "'%s'"}, null};
    rows[24] = {rows[5].literal, rows[5].pictures, rows[5].samples, {"", "vtq"}, rows[5].outerJoins,
                rows[5].literals, "rowid"};
    rows[28] = {rows[4].literal, rows[4].pictures, rows[4].samples, {"SYS", "SYS"}, joins1,
                rows[4].literals, "ROWID"};
    return rows;
}

// Builds all 24 entries, starting from empty strings. Indices 18 and 19 stay empty for every
// server, 16 and 17 start as null, and 20 to 23 are filled for servers 8 and 15 only.
StringRow expectedStrings(int16_t server) {
    StringRow row;
    row.fill("");
    row[11] = versionRange(server);
    row[12] = kNames[server - 1];
    row[16] = row[17] = null;
    auto documented = documentedRows();
    auto found = documented.find(server);
    // A placeholder still has its version range and name at 11 and 12. Entries 0 and 13 to 17 are
    // null, while 1 to 10 stay empty, so the query answers 1 for those.
    if (found == documented.end()) {
        row[0] = null;
        for (int i = 13; i <= 17; ++i) row[i] = null;
        return row;
    }
    const Documented& d = found->second;
    row[0] = d.literal;
    for (int i = 0; i < 3; ++i) row[1 + i] = d.pictures[i];
    for (int i = 0; i < 3; ++i) row[4 + i] = d.samples[i];
    row[7] = d.owners[0];
    row[8] = d.owners[1];
    row[9] = d.outerJoins[0];
    row[10] = d.outerJoins[1];
    row[13] = d.literals[0];
    row[14] = d.literals[1];
    row[15] = d.rowId;
    if (server == 8) {
        row[16] = "timestamp";
        row[20] = "tsequal(%%,0x%%";
        row[21] = ")";
    }
    if (server == 15) {
        row[17] = "table_key:object_key";
        row[22] = "table_key(:object_key(";
        row[23] = "):)";
    }
    return row;
}

TEST(ServerStrings, EveryServerAndIndex) {
    size_t longest = 0;
    for (int16_t server = 1; server <= kServers; ++server) {
        StringRow expected = expectedStrings(server);
        for (int16_t index = 0; index < 24; ++index) {
            char buffer[64];
            // The fill is what lets the null case below prove that not a single byte was written.
            std::memset(buffer, 'x', sizeof buffer);
            int16_t answer = DIALEXQUERYSERVERSTR(server, index, buffer);
            if (expected[index]) {
                EXPECT_EQ(answer, 1) << server << " " << index;
                EXPECT_EQ(std::string(buffer), *expected[index]) << server << " " << index;
                longest = std::max(longest, expected[index]->size());
            } else {
                EXPECT_EQ(answer, 0) << server << " " << index;
                EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x')) << server << " " << index;
            }
        }
    }
    // The longest entry is the TO_DATE pattern at index 0 of servers 4 and 28. With its terminator
    // it needs 39 bytes, which the 64-byte buffer above holds.
    EXPECT_EQ(longest, 38u);
}

// The two kinds of entry side by side: index 7 of server 5 is empty and clears the buffer, index
// 15 of server 2 is null and leaves the old text in place.
TEST(ServerStrings, EmptyAndNullEntries) {
    char buffer[16] = "unchanged";
    EXPECT_EQ(DIALEXQUERYSERVERSTR(5, 7, buffer), 1);
    EXPECT_STREQ(buffer, "");
    std::strcpy(buffer, "unchanged");
    EXPECT_EQ(DIALEXQUERYSERVERSTR(2, 15, buffer), 0);
    EXPECT_STREQ(buffer, "unchanged");
}

// Unlike the function and keyword queries, which empty the buffer when they answer 0, this query
// must not touch it. A caller therefore has to look at the answer before reading the buffer.
TEST(ServerStrings, BadCodesAndIndicesLeaveTheBufferUntouched) {
    auto untouched = [](int16_t server, int16_t index) {
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(DIALEXQUERYSERVERSTR(server, index, buffer), 0) << server << " " << index;
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x')) << server << " " << index;
    };
    for (int16_t server : kBadServers) {
        for (int16_t index : {0, 11, 12, 23}) untouched(server, index);
    }
    for (int16_t index : {-1, 24, 32, 49, 32767, -32768}) untouched(1, index);
    // Index 12 of server 1 has a text, so the 0 here comes from the null buffer alone.
    EXPECT_EQ(DIALEXQUERYSERVERSTR(1, 12, nullptr), 0);
}

TEST(SystemTables, TheListAndItsCount) {
    // The single space before '%TABCONSTRAINTS' belongs to the text and counts towards its 175
    // characters.
    const std::string expected =
        "('%TABLES','%COLUMNS','%COLAUTH','%TABAUTH','%INDEXES','%COMMANDS','%KEYS','%ROWIDLISTS',"
        "'%SYNONYMS','%USERAUTH','%VIEWS', '%TABCONSTRAINTS','%FKCONSTRAINTS','%PKCONSTRAINTS')";
    char buffer[200];
    std::memset(buffer, 'x', sizeof buffer);
    int16_t count = 0;
    EXPECT_EQ(DIALEXQUERYSYSTEMTABLES(buffer, &count), buffer);
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(expected.size(), 175u);
    // The characters fill bytes 0 to 174 and the terminator is byte 175, so byte 176 is the first
    // one that must remain untouched.
    EXPECT_EQ(buffer[176], 'x');
    EXPECT_EQ(count, 14);
}

TEST(SystemTables, NullArguments) {
    // -7 cannot be a real count, so it shows that a null buffer leaves the count unwritten as
    // well.
    int16_t count = -7;
    EXPECT_EQ(DIALEXQUERYSYSTEMTABLES(nullptr, &count), nullptr);
    EXPECT_EQ(count, -7);
    // Exactly 175 characters plus the terminator, the smallest buffer that holds the list. The
    // count pointer may be null, and the text is still delivered.
    char buffer[176];
    EXPECT_EQ(DIALEXQUERYSYSTEMTABLES(buffer, nullptr), buffer);
    EXPECT_EQ(std::strlen(buffer), 175u);
}

// Positions start at 1 and equal the server codes. Outside 1 to 28 the answer is 0, not the -1 of
// the flag and integer queries.
TEST(SupportedServers, PositionsGiveTheirCodes) {
    for (int16_t position = 1; position <= kServers; ++position) {
        EXPECT_EQ(DIALEXQUERYSUPPORTEDSERVERS(position), position);
    }
    for (int16_t position : {0, 29, -1, 32767, -32768}) EXPECT_EQ(DIALEXQUERYSUPPORTEDSERVERS(position), 0);
}

// The library started when it was loaded; LIBMAIN called by a host afterwards keeps the
// instance that the texts are loaded with.
TEST(LibraryStart, LibMainKeepsTheInstance) {
    // Two calls with different instance values, one of them 0. If either replaced the stored
    // instance, the text lookups below could fail.
    EXPECT_EQ(LIBMAIN(4711, 0, 1024, ""), 1);
    EXPECT_EQ(LIBMAIN(0, 0, 0, nullptr), 1);
    char buffer[80];
    // Index 63 is the last function of server 28, string id 418 + 63 = 481, so the lookup reaches
    // the end of the function texts.
    EXPECT_EQ(DIALEXQUERYFUNCTIONSTR(28, 63, buffer), 1);
    EXPECT_STREQ(buffer, "TO_SINGLE_BYTE,2,0,1,0,0,0,2");
    // The keyword query comes after WEP on purpose: it shows that texts can still be loaded once
    // WEP has been called.
    EXPECT_EQ(WEP(0), 1);
    EXPECT_EQ(DIALEXQUERYPARMKEYWORDSTR(1, 0, buffer), 1);
    EXPECT_STREQ(buffer, "SYSTIME,1,0,0");
}

}  // namespace
