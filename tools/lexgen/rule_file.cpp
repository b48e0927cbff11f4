// rule_file.cpp - reads the rule file into syntax trees. Definitions are parsed when a
// rule names them, so every use gets its own copy of the tree.
#include <map>
#include <sstream>
#include <stdexcept>

#include "lexgen.h"

namespace lexgen {
namespace {

// Turns rule text into syntax trees by recursive descent. readRules stores the definitions before
// %% as raw text and gives each later rule line to a Parser of its own, which appends nodes to the
// shared RuleSet and returns the index of the root. Inside it, alternation, sequence, postfix and
// primary go from the loosest binding to the tightest, moving one position through the current
// text. A {name} makes parse call itself on the definition, with the outer text put aside and
// resumed afterwards.
class Parser {
public:
    Parser(RuleSet& out, const std::map<std::string, std::string>& defs, int line)
        : out_(out), defs_(defs), line_(line) {}

    // A definition is parsed as a whole expression, not pasted in, so it acts as one unit: with X
    // defined as a|b, {X}c means (a|b)c. Definitions may nest 32 deep, which also stops one that
    // names itself.
    int parse(const std::string& text, int depth = 0) {
        if (depth > 32) fail("definitions refer to each other");
        Source saved = src_;
        src_ = {text, 0, depth};
        int root = alternation();
        // alternation stops at a ')' it did not open, so leftover text means an unmatched
        // parenthesis.
        if (src_.pos != src_.text.size()) fail("unexpected '" + std::string(1, src_.text[src_.pos]) + "'");
        src_ = saved;
        return root;
    }

private:
    struct Source {
        std::string text;
        size_t pos = 0;
        int depth = 0;
    };

    // Must not return: the failing cases in primary have no break and would run into the next
    // case.
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error("line " + std::to_string(line_) + ": " + why);
    }
    bool atEnd() const { return src_.pos >= src_.text.size(); }
    // The zero at the end matches no operator, so callers need no bounds check. A zero byte in the
    // text looks the same, which is why sequence also asks atEnd.
    char peek() const { return atEnd() ? '\0' : src_.text[src_.pos]; }
    char take() {
        if (atEnd()) fail("unexpected end of expression");
        return src_.text[src_.pos++];
    }

    // Nodes refer to each other by index, because the vector may move them as it grows.
    int add(Node n) {
        out_.nodes.push_back(std::move(n));
        return int(out_.nodes.size()) - 1;
    }
    int setNode(const ByteSet& s) { return add(Node{Node::Set, s, {}, 0, 0}); }
    int listNode(Node::Kind k, std::vector<int> kids) {
        if (kids.size() == 1 && k != Node::Concat) return kids[0];
        return add(Node{k, {}, std::move(kids), 0, 0});
    }

    int alternation() {
        std::vector<int> alts{sequence()};
        while (peek() == '|') {
            ++src_.pos;
            alts.push_back(sequence());
        }
        return listNode(Node::Alt, std::move(alts));
    }

    // An empty sequence, as in (a|), becomes a Concat without children; a single item is returned
    // without a wrapper.
    int sequence() {
        std::vector<int> items;
        while (!atEnd() && peek() != '|' && peek() != ')') {
            if (peek() == '/') {
                ++src_.pos;
                // The mark does not pass through postfix, so a '*' right after '/' is refused by
                // primary as misplaced.
                items.push_back(add(Node{Node::Mark, {}, {}, 0, 0}));
                continue;
            }
            items.push_back(postfix());
        }
        if (items.size() == 1) return items[0];
        return add(Node{Node::Concat, {}, std::move(items), 0, 0});
    }

    int postfix() {
        int atom = primary();
        for (;;) {
            char c = peek();
            if (c == '*' || c == '+' || c == '?') {
                ++src_.pos;
                Node::Kind k = c == '*' ? Node::Star : c == '+' ? Node::Plus : Node::Opt;
                atom = add(Node{k, {}, {atom}, 0, 0});
            } else if (c == '{' && src_.pos + 1 < src_.text.size() && isdigit(uint8_t(src_.text[src_.pos + 1]))) {
                // Only a digit after '{' makes a repetition; otherwise the brace is left for
                // primary to read as a name. {3} gives bounds 3 and 3, {2,} gives 2 and -1.
                ++src_.pos;
                int lo = number(), hi = lo;
                if (peek() == ',') {
                    ++src_.pos;
                    hi = peek() == '}' ? -1 : number();
                }
                if (take() != '}') fail("bad repetition");
                if (hi != -1 && hi < lo) fail("repetition bounds out of order");
                atom = add(Node{Node::Repeat, {}, {atom}, lo, hi});
            } else {
                return atom;
            }
        }
    }

    int number() {
        int n = 0;
        if (!isdigit(uint8_t(peek()))) fail("number expected");
        while (isdigit(uint8_t(peek()))) n = n * 10 + (take() - '0');
        if (n > 64) fail("repetition count too large");
        return n;
    }

    // The caller has already taken the backslash. \x takes exactly two hex digits: \x4A is 4 * 16
    // + 10 = 74. Characters without a case here stand for themselves.
    uint8_t escape() {
        char c = take();
        switch (c) {
            case 'n': return '\n';
            case 't': return '\t';
            case 'x': {
                int v = 0;
                for (int i = 0; i < 2; ++i) {
                    char h = take();
                    if (!isxdigit(uint8_t(h))) fail("bad \\x escape");
                    v = v * 16 + (isdigit(uint8_t(h)) ? h - '0' : (tolower(h) - 'a' + 10));
                }
                return uint8_t(v);
            }
            default: return uint8_t(c);
        }
    }

    int primary() {
        char c = take();
        switch (c) {
            case '(': {
                int inner = alternation();
                if (take() != ')') fail("')' expected");
                return inner;
            }
            case '[': return setNode(byteClass());
            case '"': {
                std::vector<int> chars;
                while (peek() != '"') {
                    uint8_t b = uint8_t(take());
                    if (b == '\\') b = escape();
                    ByteSet s;
                    s.set(b);
                    chars.push_back(setNode(s));
                }
                ++src_.pos;
                if (chars.empty()) fail("empty literal");
                // One node for the whole literal, so that a following operator covers all of it:
                // "ab"+ repeats ab, not b.
                return add(Node{Node::Concat, {}, std::move(chars), 0, 0});
            }
            case '{': {
                size_t close = src_.text.find('}', src_.pos);
                if (close == std::string::npos) fail("'}' expected");
                std::string name = src_.text.substr(src_.pos, close - src_.pos);
                // Step past the '}' first, since parse saves this position and resumes from it.
                src_.pos = close + 1;
                auto it = defs_.find(name);
                if (it == defs_.end()) fail("undefined name {" + name + "}");
                return parse(it->second, src_.depth + 1);
            }
            case '\\': {
                ByteSet s;
                s.set(escape());
                return setNode(s);
            }
            case '.': {
                ByteSet s;
                s.set();
                s.reset('\n');
                return setNode(s);
            }
            case ' ': case '\t': fail("blank outside a class or literal");
            case '*': case '+': case '?': case '|': case ')': fail("misplaced '" + std::string(1, c) + "'");
            default: {
                ByteSet s;
                s.set(uint8_t(c));
                return setNode(s);
            }
        }
    }

    ByteSet byteClass() {
        ByteSet s;
        bool negate = peek() == '^';
        if (negate) ++src_.pos;
        bool first = true;
        // A ']' in first place, also right after '^', is a member and does not close the class.
        while (first || peek() != ']') {
            first = false;
            uint8_t lo = uint8_t(take());
            if (lo == '\\') lo = escape();
            uint8_t hi = lo;
            if (peek() == '-' && src_.pos + 1 < src_.text.size() && src_.text[src_.pos + 1] != ']') {
                ++src_.pos;
                hi = uint8_t(take());
                if (hi == '\\') hi = escape();
                if (hi < lo) fail("class range out of order");
            }
            // The counter is an int because a uint8_t would wrap and never pass a hi of 255.
            for (int b = lo; b <= hi; ++b) s.set(b);
        }
        ++src_.pos;
        // Flips all 256 bytes, so [^a] matches a newline too, unlike '.'.
        if (negate) s.flip();
        return s;
    }

    RuleSet& out_;
    const std::map<std::string, std::string>& defs_;
    int line_;
    Source src_;
};

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

RuleSet readRules(std::istream& in) {
    RuleSet out;
    std::map<std::string, std::string> defs;
    std::string line;
    bool inRules = false;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string text = trimmed(line);
        if (text.empty() || text[0] == '#') continue;
        if (text == "%%") {
            if (inRules) throw std::runtime_error("line " + std::to_string(number) + ": second %%");
            inRules = true;
            continue;
        }
        if (!inRules) {
            size_t gap = text.find_first_of(" \t");
            if (gap == std::string::npos) throw std::runtime_error("line " + std::to_string(number) + ": definition without expression");
            std::string name = text.substr(0, gap);
            // The expression stays unparsed here, so it may name later definitions, and a fault in
            // it is reported on the line of the rule that uses it.
            if (!defs.emplace(name, trimmed(text.substr(gap))).second) {
                throw std::runtime_error("line " + std::to_string(number) + ": {" + name + "} defined twice");
            }
            continue;
        }
        Parser parser(out, defs, number);
        out.rules.push_back(parser.parse(text));
    }
    if (out.rules.empty()) throw std::runtime_error("no rules");
    // packTables keeps the rule number in the low 9 bits of a 16-bit entry, below the context row;
    // 511 rules are numbered 0 to 510, which fits.
    if (out.rules.size() > 511) throw std::runtime_error("more than 511 rules");
    return out;
}

}  // namespace lexgen
