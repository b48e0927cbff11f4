// argument_checks_test.cpp - every export over the whole range of 16-bit server codes and
// indices: outside the tables each answers its failure value and writes no buffer beyond
// what its answer allows.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "dialex21.h"

namespace {

constexpr int kMin = std::numeric_limits<int16_t>::min();
constexpr int kMax = std::numeric_limits<int16_t>::max();

TEST(ArgumentChecks, EveryBadServerCode) {
    for (int code = kMin; code <= kMax; ++code) {
        int16_t server = int16_t(code);
        if (server >= 1 && server <= 28) continue;
        char buffer[80];
        std::memset(buffer, 'x', sizeof buffer);
        ASSERT_EQ(DIALEXQUERYSERVERBOOL(server, 0), -1) << code;
        ASSERT_EQ(DIALEXQUERYSERVERINT(server, 0), -1) << code;
        ASSERT_EQ(DIALEXQUERYSERVERSTR(server, 12, buffer), 0) << code;
        ASSERT_EQ(buffer[0], 'x') << code;
        ASSERT_EQ(DIALEXQUERYFUNCTIONSTR(server, 0, buffer), 0) << code;
        ASSERT_EQ(DIALEXQUERYPARMKEYWORDSTR(server, 0, buffer), 0) << code;
        ASSERT_EQ(buffer[1], 'x') << code;
        ASSERT_EQ(DIALEXQUERYCOLTYPEINFO(server), nullptr) << code;
        ASSERT_EQ(DIALEXCOLTYPEINFOFORTYPE(server, 1), nullptr) << code;
        ASSERT_EQ(DIALEXQUERYSQLPARAMLIST(server), nullptr) << code;
        ASSERT_EQ(DIALEXQUERYSUPPORTEDSERVERS(server), 0) << code;
    }
}

// The number of texts that load from index 0 on.
int16_t loadableTexts(int16_t server, int16_t (*query)(int16_t, int16_t, char*)) {
    char text[80];
    int16_t n = 0;
    while (query(server, n, text) == 1) ++n;
    return n;
}

// Every index of every server: inside the tables the answers are values, outside they are
// failures, and a string copy never runs past the longest entry.
TEST(ArgumentChecks, EveryIndexOfEveryServer) {
    for (int16_t server = 1; server <= 28; ++server) {
        int16_t functions = loadableTexts(server, DIALEXQUERYFUNCTIONSTR);
        int16_t keywords = loadableTexts(server, DIALEXQUERYPARMKEYWORDSTR);
        for (int i = kMin; i <= kMax; ++i) {
            int16_t index = int16_t(i);
            int16_t flag = DIALEXQUERYSERVERBOOL(server, index);
            if (index < 0 || index > 48) {
                ASSERT_EQ(flag, -1) << server << " " << i;
            } else {
                ASSERT_TRUE(flag == 1 || flag == 0 || flag == -1) << server << " " << i;
            }
            if (index < 0 || index > 11) {
                ASSERT_EQ(DIALEXQUERYSERVERINT(server, index), -1) << server << " " << i;
            }

            char buffer[48];
            std::memset(buffer, 'x', sizeof buffer);
            int16_t copied = DIALEXQUERYSERVERSTR(server, index, buffer);
            if (index < 0 || index > 23) {
                ASSERT_EQ(copied, 0) << server << " " << i;
            }
            ASSERT_EQ(buffer[39], 'x') << server << " " << i;

            char text[80];
            ASSERT_EQ(DIALEXQUERYFUNCTIONSTR(server, index, text), index >= 0 && index < functions) << server << " " << i;
            ASSERT_EQ(DIALEXQUERYPARMKEYWORDSTR(server, index, text), index >= 0 && index < keywords) << server << " " << i;
        }
    }
}

}  // namespace
