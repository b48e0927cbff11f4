// The stored-name test: the span an error marks, without its "(" and trailing blanks,
// against the names of a block's pairs, never reading past the pairs.
#include <gtest/gtest.h>

#include <string>

#include "persistence/stored_pairs.h"

namespace {

using zef::isStoredName;
using zef::StoredPairs;

// Three pairs: ("1", "One"), ("B()+1", "A"), ("2", "B"); the literal's own terminator ends "B".
constexpr char kBytes[] = "1\0One\0B()+1\0A\0" "2\0B";
const std::string kPairs(kBytes, sizeof kBytes);

TEST(StoredName, MarkedSpanAgainstThePairNames) {
    StoredPairs pairs{kPairs.data(), kPairs.size(), 3};
    struct Case { const char* text; int16_t start; int16_t length; bool stored; } cases[] = {
        {"B()+1", 0, 2, true},        // the FUNCNAME token "B("
        {"1 + B  ( )", 4, 4, true},   // blanks before the "(" are dropped
        {"One()", 0, 4, true},
        {"b()+1", 0, 2, false},       // names compare case-sensitively
        {"Bx()", 0, 3, false},
        {"B()", 0, 0, false},         // no span
        {"x+B(", 2, 40, true},        // a span past the end stops at the end
        {"B(", 9, 2, false},          // a span after the end marks nothing
    };
    for (const Case& k : cases) {
        EXPECT_EQ(isStoredName(k.text, pairs, ZEFERROR{103, k.start, k.length}), k.stored) << k.text;
    }
}

TEST(StoredName, PairsCutShortEndTheSearch) {
    // The last name "B" lies beyond the bytes given: it is not found, and nothing past the
    // bytes is read.
    StoredPairs cut{kPairs.data(), kPairs.size() - 2, 3};
    EXPECT_FALSE(isStoredName("B(", cut, ZEFERROR{103, 0, 2}));
    EXPECT_TRUE(isStoredName("A(", cut, ZEFERROR{103, 0, 2}));
}

}  // namespace
