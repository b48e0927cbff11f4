// lexgen.h - the scanner-table generator: rule file -> syntax trees -> nondeterministic
// automaton (Thompson) -> deterministic automaton (subset construction, accepted rules per
// state in rule order, trailing-context marks) -> packed tables in the resource layout
// (rule list, context table, rule index, start states, next, check, default, base).
#pragma once

#include <bitset>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace lexgen {

using ByteSet = std::bitset<256>;

// One node of a rule's syntax tree.
struct Node {
    enum Kind { Set, Concat, Alt, Star, Plus, Opt, Repeat, Mark } kind;
    ByteSet set;            // Set: the bytes it matches
    std::vector<int> kids;  // Concat, Alt: all; Star, Plus, Opt, Repeat: one
    int min = 0, max = 0;   // Repeat: bounds, max -1 for no upper bound
};

struct RuleSet {
    std::vector<Node> nodes;
    std::vector<int> rules;  // root node of each rule, in rule order
};

// Reads a rule file; throws std::runtime_error naming the line of a fault.
RuleSet readRules(std::istream& in);

// Nondeterministic automaton: every state has epsilon moves and at most one byte-set move.
struct Nfa {
    struct State {
        std::vector<int> epsilon;
        ByteSet on;
        int target = -1;  // target of the byte-set move
        int accepts = -1; // rule accepted here
        int mark = -1;    // rule whose trailing context begins here
    };
    std::vector<State> states;
    int start = 0;
};

Nfa buildNfa(const RuleSet& rules);

// Deterministic automaton; state 0 is the start state, -1 is no state.
struct Dfa {
    std::vector<std::vector<int>> next;     // [state][byte]
    std::vector<std::vector<int>> accepts;  // rules accepted per state, in rule order
    std::vector<std::vector<int>> marks;    // rules whose trailing context begins per state
    int ruleCount = 0;
};

// Throws std::runtime_error when a rule can never be matched alone or the trailing context
// of a rule appears in more than one place.
Dfa buildDfa(const Nfa& nfa, int ruleCount);

// Counts of a packed automaton: what the scanner needs to read the resource.
struct Layout {
    uint16_t states = 0;        // numbered 0 .. states - 1; `states` itself is the jam state
    uint16_t ruleEntries = 0;   // entries of the rule list
    uint16_t contextRows = 0;
    uint16_t rowBytes = 0;      // bytes of one context-table row
    uint16_t packedLength = 0;  // entries of next and check
    uint32_t usedBytes = 0;     // bytes before the zero padding
};

// Packs the automaton into the resource layout (16-bit values little-endian, padded with
// zeros to a multiple of 16 bytes).
std::vector<uint8_t> packTables(const Dfa& dfa, Layout& layout);

// Writes a flex input with the same rules (the trailing context of a rule moved to the
// top level by splitting the rule) whose actions return the rule number + 1 (0 is the end of input).
void writeFlexInput(const RuleSet& rules, std::ostream& out);

}  // namespace lexgen
