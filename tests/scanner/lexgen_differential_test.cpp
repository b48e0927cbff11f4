// The generated tables against a direct matcher of the same rules: for many random texts
// over the formula alphabet, the rules that the automaton accepts after each prefix (read
// straight from the resource bytes, by the layout's own rules of interpretation) are
// exactly the rules whose regular expression (std::regex, one per rule, built from the
// rule file) matches that prefix whole, in rule order. The longest-match choice follows.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "language/scanner_tables.h"

namespace {

using namespace zef;

// Rule file expressions as ECMAScript: definitions become groups, literals are escaped,
// the trailing-context mark disappears (the context counts towards the match length).
class RuleRegexes {
public:
    explicit RuleRegexes(const char* path) {
        std::ifstream in(path);
        std::string line;
        bool inRules = false;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            if (line == "%%") {
                inRules = true;
                continue;
            }
            if (!inRules) {
                size_t gap = line.find_first_of(" \t");
                size_t text = line.find_first_not_of(" \t", gap);
                defs_[line.substr(0, gap)] = line.substr(text);
            } else {
                sources.push_back(translate(line));
                rules.emplace_back(sources.back(), std::regex::ECMAScript | std::regex::optimize);
            }
        }
    }
    std::vector<std::string> sources;
    std::vector<std::regex> rules;

private:
    std::string translate(const std::string& e) {
        std::string out;
        for (size_t i = 0; i < e.size(); ++i) {
            char c = e[i];
            if (c == '\\') {
                out += e.substr(i, 2);
                ++i;
            } else if (c == '[') {
                size_t end = e.find(']', i + 2);
                while (e[end - 1] == '\\') end = e.find(']', end + 1);
                out += e.substr(i, end - i + 1);
                i = end;
            } else if (c == '"') {
                size_t end = e.find('"', i + 1);
                for (size_t k = i + 1; k < end; ++k) out += std::string("\\") + e[k];
                i = end;
            } else if (c == '{' && !isdigit(uint8_t(e[i + 1]))) {
                size_t end = e.find('}', i);
                out += "(?:" + translate(defs_.at(e.substr(i + 1, end - i - 1))) + ")";
                i = end;
            } else if (c != '/') {
                out += c;
            }
        }
        return out;
    }
    std::map<std::string, std::string> defs_;
};

// The automaton of the resource, decoded by the layout.
class Tables {
public:
    Tables() {
        const ScannerLayout& l = kScannerLayout;
        const uint8_t* p = kScannerResource;
        ruleList_ = p;
        size_t context = size_t(l.contextRows) * l.rowBytes;
        index_ = p + 2 * l.ruleEntries + context + (context & 1);
        start_ = index_ + 2 * (l.states + 1);
        next_ = start_ + 3;
        check_ = next_ + l.packedLength;
        default_ = check_ + l.packedLength;
        base_ = default_ + l.states;
    }
    unsigned start() const { return start_[0]; }
    unsigned jam() const { return kScannerLayout.states; }
    unsigned move(unsigned s, uint8_t c) const {
        for (;;) {
            long i = long(c) + int16_t(word(base_, s));
            if (i >= 0 && i < kScannerLayout.packedLength && check_[i] == s) return next_[i];
            if (s == jam()) return s;
            s = default_[s];
        }
    }
    std::vector<int> accepted(unsigned s) const {
        std::vector<int> rules;
        if (s == jam()) return rules;
        for (unsigned e = word(index_, s); e < word(index_, s + 1); ++e) rules.push_back(word(ruleList_, e) & 0x1FF);
        return rules;
    }

private:
    static unsigned word(const uint8_t* t, unsigned i) { return t[2 * i] | (t[2 * i + 1] << 8); }
    const uint8_t *ruleList_, *index_, *start_, *next_, *check_, *default_, *base_;
};

// Texts built from words, digit runs, separators and other characters in about equal
// shares, so that dates, times, dotted names and exponents are met often; and random bytes.
std::string randomText(std::mt19937& rng) {
    static const std::vector<std::string> kinds[] = {
        {"a", "Dec", "PM", "e", "E", "x1", "AND", "@PI", "\xe4", "\x81", "_"},
        {"1", "12", "1995", "0"},
        {".", ":", "/", "-", " ", ",", "\t", "\n", "(", "'", "|", "\\"},
        {"@", "#", "$", "''", "\\'", ")", "*", "+", "%", "<", "=", ">", "{", "}", "[", "!", "\"", "?", "~",
         "\r", ";", "  ", "\x80", "\x9f", "\xe0", "\xfc", "\xff", "\x40", "\x7e"}};
    std::uniform_int_distribution<int> length(1, 10), kind(0, 10), byte(1, 255);
    std::string text;
    for (int n = length(rng); n > 0; --n) {
        int k = kind(rng);
        if (k == 10) {
            text += char(byte(rng));
            continue;
        }
        const std::vector<std::string>& pieces = kinds[k < 9 ? k / 3 : 3];
        text += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(rng)];
    }
    return text.substr(0, 20);
}

TEST(LexgenDifferential, AcceptedRulesAfterEveryPrefixMatchTheRegularExpressions) {
    RuleRegexes regexes(ZEF_SCANNER_RULES);
    ASSERT_EQ(regexes.rules.size(), 15u);
    Tables tables;
    std::mt19937 rng(20261222);
    int longestChecked = 0;
    for (int round = 0; round < 40000; ++round) {
        std::string text = randomText(rng);
        unsigned s = tables.start();
        int longest = 0, longestRule = -1;
        for (size_t len = 1; len <= text.size(); ++len) {
            s = tables.move(s, uint8_t(text[len - 1]));
            std::vector<int> expected;
            for (size_t r = 0; r < regexes.rules.size(); ++r) {
                if (std::regex_match(text.begin(), text.begin() + long(len), regexes.rules[r])) expected.push_back(int(r));
            }
            std::vector<int> got = tables.accepted(s);
            ASSERT_EQ(got, expected) << "prefix «" << text.substr(0, len) << "» of «" << text << "»";
            if (!expected.empty()) {
                longest = int(len);
                longestRule = expected[0];
            }
        }
        longestChecked += longestRule >= 0 && longest > 1;
    }
    EXPECT_GT(longestChecked, 1000);  // the texts reach beyond single characters
}

TEST(LexgenDifferential, RegexTranslationMatchesKnownShapes) {
    // The direct matcher itself must see the rules as they are meant: spot checks.
    RuleRegexes regexes(ZEF_SCANNER_RULES);
    struct Case { int rule; const char* text; bool match; } cases[] = {
        {0, "abc", true},          {1, "Total Sales", true}, {2, "@pI", true},        {3, "a.b.c", true},
        {3, "a.b.c.d", false},     {3, "\x81|", true},       {5, "1.5E+3", true},     {5, "12.5E+3", false},
        {6, ".5", true},           {7, "31 Dec 1995", true}, {8, "10:30 PM ", true},  {8, "10:30 PMX", false},
        {9, "'it''s'", true},      {10, "SUM (", true},      {10, "SUM\t(", false},   {11, "||", true},
        {12, "%", true},           {13, " \t\n", true},      {14, "\r", true},        {14, "\n", false},
        {14, "\xff", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::regex_match(c.text, regexes.rules[size_t(c.rule)]), c.match)
            << "rule " << c.rule << " «" << c.text << "» as " << regexes.sources[size_t(c.rule)];
    }
}

}  // namespace
