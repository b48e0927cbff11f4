// connection_parameters_test.cpp - the connection-parameter records of IBM AS400 and SQL
// Server, and the null answer for every other server.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "dialex21.h"

namespace {

// The layout is pinned at compile time, so a changed member or packing stops the build before any
// test runs. value starts at the odd offset 257, right after name, which is why the checks below
// read it byte by byte.
static_assert(sizeof(SqlParamInfo) == 520);
static_assert(offsetof(SqlParamInfo, name) == 2);
static_assert(offsetof(SqlParamInfo, value) == 257);
static_assert(offsetof(SqlParamInfo, values) == 514);

struct Parameter {
    uint16_t id;
    std::string name;
    uint16_t value;
    uint16_t values[3];
};

const std::vector<Parameter> kSqlServer = {
    {5103, "MapVTQCursors", 1, {1, 0, 0}},
    {5108, "SybAutoCommit", 0, {1, 0, 0}},
    {3002, "LockTimeout", 60, {1, 1, 0}},
    {5116, "YieldOnServerCall", 10, {1, 1, 1}},
};
const std::vector<Parameter> kAs400 = {
    {3006, "AutoCommit", 0, {1, 0, 0}},
};

// The list comes back as a bare pointer with no length, so the count has to come from integer
// entry 6 of the same server. The null check is an ASSERT because the loop dereferences the
// pointer; it leaves only this helper, and the calling test goes on to its next server.
void expectRecords(int16_t server, const std::vector<Parameter>& expected) {
    SCOPED_TRACE(server);
    EXPECT_EQ(DIALEXQUERYSERVERINT(server, 6), int16_t(expected.size()));
    const SqlParamInfo* records = DIALEXQUERYSQLPARAMLIST(server);
    ASSERT_NE(records, nullptr);
    for (size_t i = 0; i < expected.size(); ++i) {
        const SqlParamInfo& r = records[i];
        const Parameter& p = expected[i];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(r.id, p.id);
        EXPECT_EQ(std::string(r.name, p.name.size()), p.name);
        // The bytes after the name must all be zero, so leftover text behind a shorter name fails
        // too.
        for (size_t b = p.name.size(); b < sizeof r.name; ++b) EXPECT_EQ(r.name[b], '\0') << b;
        // The number is stored low byte first: 60 is expected as 0x3C, 0x00, with zeros in the
        // rest of the field.
        EXPECT_EQ(r.value[0], p.value & 0xFF);
        EXPECT_EQ(r.value[1], p.value >> 8);
        for (size_t b = 2; b < sizeof r.value; ++b) EXPECT_EQ(r.value[b], 0) << b;
        for (int v = 0; v < 3; ++v) EXPECT_EQ(r.values[v], p.values[v]) << v;
    }
}

TEST(ConnectionParameters, As400AndSqlServer) {
    expectRecords(7, kAs400);
    expectRecords(8, kSqlServer);
}

TEST(ConnectionParameters, EveryOtherServerAnswersNull) {
    for (int16_t server = 1; server <= 28; ++server) {
        if (server == 7 || server == 8) continue;
        EXPECT_EQ(DIALEXQUERYSQLPARAMLIST(server), nullptr) << server;
    }
    // A null list goes with a record count of 0, shown here for server 15.
    EXPECT_EQ(DIALEXQUERYSERVERINT(15, 6), 0);
    for (int16_t server : {0, 29, -1, 32767, -32768}) EXPECT_EQ(DIALEXQUERYSQLPARAMLIST(server), nullptr);
}

}  // namespace
