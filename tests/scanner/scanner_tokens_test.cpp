// Token streams of the scanner: token numbers, starts, lengths and stored copies for the
// shapes whose rule order or container settings decide the outcome, the end of the text,
// token overflow, and the item store left as it was once the copies are released.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/library.h"
#include "item_record.h"
#include "platform/platform.h"
#include "language/scanner.h"
#include "language/scanner_tables.h"
#include "outside/kitlib/kitlib.h"
#include "zef21.h"

namespace {

using namespace zef;

struct Tok {
    int token;
    int start;
    int length;
    std::string stored;  // copied text, or for NUMBER the Number's text; "" for none

    bool operator==(const Tok&) const = default;
};

void PrintTo(const Tok& t, std::ostream* os) {
    *os << "{" << t.token << ", " << t.start << ", " << t.length << ", \"" << t.stored << "\"}";
}

// A container with the given creation flags and keyword items; scans whole texts.
class Scanner {
public:
    explicit Scanner(uint16_t flags, std::vector<std::string> keywords = {}) {
        ec = ZEFCREATEEC(0, nullptr, nullptr, flags);
        for (const std::string& k : keywords) test_support::addKeyword(ec, k.c_str(), 0);
    }
    ~Scanner() { ZEFDESTROYEC(ec); }

    StoreId store() const { return containerOf(ec)->itemStore; }

    // Scans to the end of input; the stored copies are checked and released.
    std::vector<Tok> scan(const std::string& text) {
        uint32_t before = w16::LocalUsedBytes(store());
        resetScanner(text.c_str(), ec, false);
        std::vector<Tok> out;
        for (int guard = 0; guard < 5000; ++guard) {
            int token = nextToken();
            if (token == kTokEnd) break;
            const TokenValue& v = scannerState().value;
            out.push_back({token, v.start, v.length, storedText(token, v.stored)});
            if (v.stored != 0) w16::LocalFree(store(), v.stored);
        }
        EXPECT_EQ(w16::LocalUsedBytes(store()), before) << "copies left in the item store for «" << text << "»";
        return out;
    }

    EC ec = 0;

private:
    std::string storedText(int token, LocalHandle h) const {
        if (h == 0) return "";
        const void* p = w16::LocalAddress(store(), h);
        if (token != kTokNumber) return static_cast<const char*>(p);
        char text[64];
        kit::toText(static_cast<const uint8_t*>(p), text, sizeof text);
        return text;
    }
};

std::string numberText(const char* literal) {
    kit::Number n;
    kit::fromText(n, literal);
    char text[64];
    kit::toText(n, text, sizeof text);
    return text;
}

struct Case {
    uint16_t flags;
    const char* text;
    std::vector<Tok> tokens;
};

class TokenStreams : public ::testing::TestWithParam<Case> {};

TEST_P(TokenStreams, Match) {
    const Case& c = GetParam();
    Scanner s(c.flags);
    std::vector<Tok> expected = c.tokens;
    for (Tok& t : expected) {
        if (t.token == kTokNumber) t.stored = numberText(t.stored.c_str());
    }
    EXPECT_EQ(s.scan(c.text), expected) << "«" << c.text << "» flags " << c.flags;
}

constexpr int N = kTokName, NUM = kTokNumber, BAD = kTokBadChar, DATE = kTokDate, STR = kTokString;

INSTANTIATE_TEST_SUITE_P(Scanner, TokenStreams, ::testing::Values(
    // AND is a keyword everywhere; in any case
    Case{0, "a AND b", {{N, 0, 1, "a"}, {kTokAnd, 2, 3, ""}, {N, 6, 1, "b"}}},
    Case{0, "and And", {{kTokAnd, 0, 3, ""}, {kTokAnd, 4, 3, ""}}},
    // unit words, with or without a final S; not with flag 0x20
    Case{0, "5 days", {{NUM, 0, 1, "5"}, {kTokUnit, 2, 4, ""}}},
    Case{0, "5 DAY*2 Minutes", {{NUM, 0, 1, "5"}, {kTokUnit, 2, 3, ""}, {'*', 5, 1, ""}, {NUM, 6, 1, "2"}, {kTokUnit, 8, 7, ""}}},
    Case{0, "5 DAY 2", {{DATE, 0, 7, "5 DAY 2"}}},
    Case{0, "DAYSS", {{N, 0, 5, "DAYSS"}}},
    Case{0x20, "DAYS", {{N, 0, 4, "DAYS"}}},
    // quantifiers only with flag 0x04
    Case{0x04, "COUNT(DISTINCT x)", {{kTokFuncName, 0, 6, "COUNT"}, {kTokQuantifier, 6, 8, ""}, {N, 15, 1, "x"}, {')', 16, 1, ""}}},
    Case{0, "COUNT(DISTINCT x)", {{kTokFuncName, 0, 6, "COUNT"}, {N, 6, 8, "DISTINCT"}, {N, 15, 1, "x"}, {')', 16, 1, ""}}},
    Case{0x04, "all", {{kTokQuantifier, 0, 3, ""}}},
    // function names: spaces before the parenthesis, not tabs; not after a dot
    Case{0, "SUM (x)", {{kTokFuncName, 0, 5, "SUM"}, {N, 5, 1, "x"}, {')', 6, 1, ""}}},
    Case{0, "SUM\t(x)", {{N, 0, 3, "SUM"}, {'(', 4, 1, ""}, {N, 5, 1, "x"}, {')', 6, 1, ""}}},
    Case{0, "a.SUM(", {{N, 0, 5, "a.SUM"}, {'(', 5, 1, ""}}},
    Case{0, "f1(", {{kTokFuncName, 0, 3, "f1"}}},
    // strings keep their escaped quotes; an unterminated quote is a bad character
    Case{0, "'it''s'", {{STR, 0, 7, "it''s"}}},
    Case{0, "'a\\'b'", {{STR, 0, 6, "a\\'b"}}},
    Case{0, "''", {{STR, 0, 2, ""}}},
    Case{0, "'abc", {{BAD, 0, 1, ""}, {N, 1, 3, "abc"}}},
    // date-times: the appended blank is the clock suffix's context
    Case{0, "12/31/1995 10:30 PM", {{DATE, 0, 19, "12/31/1995 10:30 PM"}}},
    Case{0, "10:30PM)", {{DATE, 0, 7, "10:30PM"}, {')', 7, 1, ""}}},
    Case{0, "10:30 PMX", {{DATE, 0, 5, "10:30"}, {N, 6, 3, "PMX"}}},
    Case{0, "1:30", {{DATE, 0, 4, "1:30"}}},
    Case{0, "1.2.3", {{DATE, 0, 5, "1.2.3"}}},
    Case{0, "12/31/1995", {{DATE, 0, 10, "12/31/1995"}}},
    Case{0, "13/45/1995", {{DATE, 0, 10, "13/45/1995"}}},
    Case{0, "Dec 31, 1995", {{DATE, 0, 12, "Dec 31, 1995"}}},
    Case{0, "31 Dec 1995", {{DATE, 0, 11, "31 Dec 1995"}}},
    Case{0, "31-Dec-1995", {{DATE, 0, 11, "31-Dec-1995"}}},
    // Numbers and where the rule order cuts them
    Case{0, "1", {{NUM, 0, 1, "1"}}},
    Case{0, "1.5", {{NUM, 0, 3, "1.5"}}},
    Case{0, "1.5E+3", {{NUM, 0, 6, "1500"}}},
    Case{0, "12.5E+3", {{NUM, 0, 4, "12.5"}, {N, 4, 1, "E"}, {'+', 5, 1, ""}, {NUM, 6, 1, "3"}}},
    Case{0, "1.5e10", {{NUM, 0, 3, "1.5"}, {N, 3, 3, "e10"}}},
    Case{0, ".5", {{NUM, 0, 2, "0.5"}}},
    Case{0, "7.", {{NUM, 0, 2, "7"}}},
    Case{0, ".", {{BAD, 0, 1, ""}}},
    // words, identifiers, constants, operators
    Case{0, "abc abc1", {{N, 0, 3, "abc"}, {N, 4, 4, "abc1"}}},
    Case{0, "@PI+@now", {{kTokConstName, 0, 3, "@PI"}, {'+', 3, 1, ""}, {kTokConstName, 4, 4, "@now"}}},
    Case{0, "a||b", {{N, 0, 1, "a"}, {kTokConcat, 1, 2, ""}, {N, 3, 1, "b"}}},
    Case{0, "{1,2}", {{'{', 0, 1, ""}, {NUM, 1, 1, "1"}, {',', 2, 1, ""}, {NUM, 3, 1, "2"}, {'}', 4, 1, ""}}},
    Case{0, "a<=b", {{N, 0, 1, "a"}, {'<', 1, 1, ""}, {'=', 2, 1, ""}, {N, 3, 1, "b"}}},
    Case{0, "t.c.d.e", {{N, 0, 5, "t.c.d"}, {BAD, 5, 1, ""}, {N, 6, 1, "e"}}},
    // "%" only with flag 0x40
    Case{0x40, "5 % 2", {{NUM, 0, 1, "5"}, {'%', 2, 1, ""}, {NUM, 4, 1, "2"}}},
    Case{0, "5 % 2", {{NUM, 0, 1, "5"}, {BAD, 2, 1, ""}, {NUM, 4, 1, "2"}}},
    // characters that are not allowed; the carriage return is not a blank
    Case{0, "a\rb", {{N, 0, 1, "a"}, {BAD, 1, 1, ""}, {N, 2, 1, "b"}}},
    Case{0, "[!]", {{BAD, 0, 1, ""}, {BAD, 1, 1, ""}, {BAD, 2, 1, ""}}},
    Case{0, "\x80", {{BAD, 0, 1, ""}}},
    // a second byte "|" that ends the candidate makes the name check reject it, so that
    // the first byte is tried alone; a byte that is no name character is a bad character
    Case{0, "\xe4||b", {{N, 0, 1, "\xe4"}, {kTokConcat, 1, 2, ""}, {N, 3, 1, "b"}}},
    Case{0, "\x81|", {{BAD, 0, 1, ""}}},
    // an identifier with a character that is not a name character: BADCHAR at it
    Case{0, "a\x81" "b", {{BAD, 1, 1, ""}}},
    Case{0, "Gr\xf6\xdf" "e", {{N, 0, 5, "Gr\xf6\xdf" "e"}}},
    Case{0, "a\nb", {{N, 0, 1, "a"}, {N, 2, 1, "b"}}}));

TEST(ScannerKeywords, TwoWordsAreOneNameOnlyAsAKeywordItem) {
    Scanner with(0, {"Total Sales"});
    EXPECT_EQ(with.scan("Total Sales"), (std::vector<Tok>{{N, 0, 11, "Total Sales"}}));
    Scanner without(0);
    EXPECT_EQ(without.scan("Total Sales"), (std::vector<Tok>{{N, 0, 5, "Total"}, {N, 6, 5, "Sales"}}));
}

TEST(ScannerKeywords, NameValidationNeverJoinsTwoWords) {
    Scanner s(0, {"Total Sales"});
    resetScanner("Total Sales", s.ec, true);
    EXPECT_EQ(nextToken(), kTokName);
    EXPECT_EQ(scannerState().value.length, 5);
    w16::LocalFree(s.store(), scannerState().value.stored);
}

TEST(ScannerState, UnitWordAndQuantifierAreRemembered) {
    Scanner s(0x04);
    s.scan("3 months");
    EXPECT_EQ(scannerState().unitWord, 2);
    s.scan("SECOND");
    EXPECT_EQ(scannerState().unitWord, 32);
    s.scan("SUM(ALL x)");
    EXPECT_EQ(scannerState().quantifier, 2);
}

TEST(ScannerState, CharactersReadCountTheAppendedBlank) {
    Scanner s(0);
    resetScanner("a b", s.ec, false);
    EXPECT_EQ(nextToken(), kTokName);
    w16::LocalFree(s.store(), scannerState().value.stored);
    EXPECT_EQ(nextToken(), kTokName);
    w16::LocalFree(s.store(), scannerState().value.stored);
    EXPECT_EQ(charactersRead(), 4);
    EXPECT_EQ(lastTokenLength(), 1);
    resetScanner("a +", s.ec, false);
    nextToken();
    w16::LocalFree(s.store(), scannerState().value.stored);
    EXPECT_EQ(nextToken(), '+');
    EXPECT_EQ(nextToken(), kTokEnd);
    EXPECT_EQ(charactersRead() - lastTokenLength(), 3);
    EXPECT_EQ(nextToken(), kTokEnd);
}

// With creation flag 0x80 a date-time candidate must be a valid date: one that is not
// falls back to shorter candidates, and the first one that failed is remembered.
TEST(ScannerDates, ValidatedWithFlag0x80) {
    Scanner s(0x80);
    EXPECT_EQ(s.scan("1995/12/31 + 1"), (std::vector<Tok>{{DATE, 0, 10, "1995/12/31"}, {'+', 11, 1, ""}, {NUM, 13, 1, "1"}}));
    EXPECT_FALSE(scannerState().dateFailed);
    EXPECT_EQ(s.scan("13/45/1995 - 14/50/1996"),
              (std::vector<Tok>{{NUM, 0, 2, "13"}, {'/', 2, 1, ""}, {NUM, 3, 2, "45"}, {'/', 5, 1, ""}, {NUM, 6, 4, "1995"},
                                {'-', 11, 1, ""}, {NUM, 13, 2, "14"}, {'/', 15, 1, ""}, {NUM, 16, 2, "50"}, {'/', 18, 1, ""},
                                {NUM, 19, 4, "1996"}}));
    EXPECT_TRUE(scannerState().dateFailed);
    EXPECT_EQ(scannerState().failedStart, 0);
    EXPECT_EQ(scannerState().failedLength, 10);
    s.scan("1 + 1");
    EXPECT_FALSE(scannerState().dateFailed);  // reset forgets the failure
}

class TokenOverflow : public ::testing::Test {
protected:
    void SetUp() override { setError(0, 0, 0); }
    Scanner s{0};
};

TEST_F(TokenOverflow, NameOf2047CharactersScansBeforeAnOperator) {
    std::string name(2047, 'a');
    EXPECT_EQ(s.scan(name + "+"), (std::vector<Tok>{{N, 0, 2047, name}, {'+', 2047, 1, ""}}));
    EXPECT_EQ(errorRecord().code, 0);
}

TEST_F(TokenOverflow, NameOf2047CharactersFailsBeforeABlank) {
    for (const std::string& text : {std::string(2047, 'a'), std::string(2047, 'a') + " +"}) {
        setError(0, 0, 0);
        EXPECT_TRUE(s.scan(text).empty());
        EXPECT_EQ(errorRecord().code, 112);
        EXPECT_EQ(errorRecord().start, 0);
        EXPECT_EQ(errorRecord().length, 2048);
    }
}

TEST_F(TokenOverflow, NameOf2048CharactersFailsAfterEarlierTokens) {
    std::vector<Tok> tokens = s.scan("x + " + std::string(2048, 'b') + " + y");
    EXPECT_EQ(tokens, (std::vector<Tok>{{N, 0, 1, "x"}, {'+', 2, 1, ""}}));
    EXPECT_EQ(errorRecord().code, 112);
    EXPECT_EQ(errorRecord().start, 4);
    EXPECT_EQ(errorRecord().length, 2048);
    EXPECT_EQ(nextToken(), kTokEnd);  // the rest of the text stays unscanned
}

TEST(ScannerMemory, FullItemStoreGivesNoMemory) {
    Scanner s(0);
    std::vector<LocalHandle> filler;
    while (LocalHandle h = w16::LocalAlloc(s.store(), w16::LMEM_FIXED, 64)) filler.push_back(h);
    while (LocalHandle h = w16::LocalAlloc(s.store(), w16::LMEM_FIXED, 4)) filler.push_back(h);
    for (const char* text : {"abc", "1.5", "'x'", "@PI", "f(", "12/31/1995"}) {
        resetScanner(text, s.ec, false);
        EXPECT_EQ(nextToken(), kTokNoMemory) << text;
        EXPECT_EQ(scannerState().value.stored, 0) << text;
    }
    resetScanner("AND 5 days +", s.ec, false);  // tokens without copies still scan
    EXPECT_EQ(nextToken(), kTokAnd);
    EXPECT_EQ(nextToken(), kTokNoMemory);
    for (LocalHandle h : filler) w16::LocalFree(s.store(), h);
}

TEST(ScannerSetUp, StartUpRegistersTheTablesAsResource300Id1) {
    uint32_t size = 0;
    const void* tables = w16::FindResource(library().instance, kScannerResourceType, kScannerResourceId, &size);
    EXPECT_EQ(tables, static_cast<const void*>(kScannerResource));
    EXPECT_EQ(size, kScannerResourceSize);
    EXPECT_EQ(size % 16, 0u);
    EXPECT_GE(size, kScannerLayout.usedBytes);
}

TEST(ScannerSetUp, RejectsDamagedTablesAndKeepsWorking) {
    std::vector<uint8_t> damaged(kScannerResource, kScannerResource + kScannerResourceSize);
    EXPECT_FALSE(setUpScanner(damaged.data(), kScannerLayout.usedBytes - 1));
    EXPECT_FALSE(setUpScanner(nullptr, kScannerResourceSize));
    // the first entry of the next table, which follows the three start-state bytes
    size_t nextAt = 2u * kScannerLayout.ruleEntries + (kScannerLayout.contextRows * kScannerLayout.rowBytes + 1) / 2 * 2 +
             2u * (kScannerLayout.states + 1) + 3;
    damaged[nextAt] = 0xFF;
    EXPECT_FALSE(setUpScanner(damaged.data(), kScannerResourceSize));
    ASSERT_TRUE(setUpScanner(kScannerResource, kScannerResourceSize));
    Scanner s(0);
    EXPECT_EQ(s.scan("a+1").size(), 3u);
}

TEST(QuoteAsLiteral, ScansBackToTheText) {
    Scanner s(0);
    for (const char* text : {"", "plain", "it's", "''", "a\\'b", "x'"}) {
        std::vector<char> out(2 * std::strlen(text) + 3);
        quoteAsLiteral(text, out.data());
        std::vector<Tok> tokens = s.scan(out.data());
        ASSERT_EQ(tokens.size(), 1u) << text;
        EXPECT_EQ(tokens[0].token, kTokString);
        EXPECT_EQ(tokens[0].length, int(std::strlen(out.data())));
    }
    char out[16];
    quoteAsLiteral("it's", out);
    EXPECT_STREQ(out, "'it''s'");
}

}  // namespace
