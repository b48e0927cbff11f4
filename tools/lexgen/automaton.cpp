// automaton.cpp - Thompson construction of one automaton for all rules, and the subset
// construction that turns it into the deterministic automaton of the scanner. A
// deterministic state keeps every rule that any of its states accepts, in rule order, so
// that the scanner can fall back to a later rule when an action rejects the first.
#include <algorithm>
#include <map>
#include <stdexcept>

#include "lexgen.h"

namespace lexgen {
namespace {

// Turns parsed rules into a scanner's transition table in two steps. buildNfa has Thompson turn
// each rule's tree into a fragment, a piece of automaton with one entry and one exit state, and
// hangs them all on a shared start state. buildDfa then follows sets of those states over the 256
// byte values, using closure to add what is reachable without input, and numbers each new set as a
// state. It throws when a rule has more than one mark or can never match.
struct Fragment {
    int in, out;
};

class Thompson {
public:
    Thompson(const RuleSet& rules, Nfa& nfa) : rules_(rules), nfa_(nfa) {}

    // Appends states for the node and its children. Each call makes new states even for a node
    // built before, so copies of a repeated operand never share any.
    Fragment build(int node, int rule) {
        const Node& n = rules_.nodes[node];
        switch (n.kind) {
            case Node::Set: {
                Fragment f{state(), state()};
                nfa_.states[f.in].on = n.set;
                nfa_.states[f.in].target = f.out;
                return f;
            }
            case Node::Mark: {
                Fragment f{state(), state()};
                link(f.in, f.out);
                nfa_.states[f.out].mark = rule;
                return f;
            }
            case Node::Concat: {
                Fragment f = build(n.kids[0], rule);
                for (size_t i = 1; i < n.kids.size(); ++i) {
                    Fragment g = build(n.kids[i], rule);
                    link(f.out, g.in);
                    f.out = g.out;
                }
                return f;
            }
            case Node::Alt: {
                Fragment f{state(), state()};
                for (int kid : n.kids) {
                    Fragment g = build(kid, rule);
                    link(f.in, g.in);
                    link(g.out, f.out);
                }
                return f;
            }
            case Node::Star: case Node::Plus: case Node::Opt: {
                Fragment g = build(n.kids[0], rule);
                Fragment f{state(), state()};
                link(f.in, g.in);
                link(g.out, f.out);
                // Plus must run once, so it gets no bypass; Opt runs at most once, so it gets no
                // way back; Star has both.
                if (n.kind != Node::Plus) link(f.in, f.out);
                if (n.kind != Node::Opt) link(g.out, g.in);
                return f;
            }
            case Node::Repeat: {
                // min required copies, then (max - min) optional ones or one starred copy.
                Fragment f{state(), state()};
                int last = f.in;
                for (int i = 0; i < n.min; ++i) {
                    Fragment g = build(n.kids[0], rule);
                    link(last, g.in);
                    last = g.out;
                }
                // A negative max means no upper limit: one further copy loops on itself and can be
                // skipped.
                if (n.max < 0) {
                    Fragment g = build(n.kids[0], rule);
                    link(last, g.in);
                    link(g.out, g.in);
                    link(last, f.out);
                    link(g.out, f.out);
                } else {
                    // For min 2 and max 4: two more copies with an exit before each, after 2 and
                    // after 3; the link after the branch adds the exit after 4.
                    for (int i = n.min; i < n.max; ++i) {
                        Fragment g = build(n.kids[0], rule);
                        link(last, g.in);
                        link(last, f.out);
                        last = g.out;
                    }
                }
                link(last, f.out);
                return f;
            }
        }
        throw std::logic_error("unknown node kind");
    }

private:
    // Returns an index because growing the vector can move the states, which would leave
    // references dangling.
    int state() {
        nfa_.states.emplace_back();
        return int(nfa_.states.size()) - 1;
    }
    void link(int from, int to) { nfa_.states[from].epsilon.push_back(to); }

    const RuleSet& rules_;
    Nfa& nfa_;
};

// The seen flags stop epsilon loops, such as those of Star, from running forever.
std::vector<int> closure(const Nfa& nfa, std::vector<int> set) {
    std::vector<char> seen(nfa.states.size(), 0);
    std::vector<int> work = set;
    for (int s : set) seen[s] = 1;
    while (!work.empty()) {
        int s = work.back();
        work.pop_back();
        for (int t : nfa.states[s].epsilon) {
            if (!seen[t]) {
                seen[t] = 1;
                set.push_back(t);
                work.push_back(t);
            }
        }
    }
    // Sorted, so that the same states compare equal as a map key however they were found.
    std::sort(set.begin(), set.end());
    return set;
}

}  // namespace

Nfa buildNfa(const RuleSet& rules) {
    Nfa nfa;
    nfa.states.emplace_back();
    nfa.start = 0;
    Thompson builder(rules, nfa);
    for (size_t r = 0; r < rules.rules.size(); ++r) {
        Fragment f = builder.build(rules.rules[r], int(r));
        nfa.states[nfa.start].epsilon.push_back(f.in);
        nfa.states[f.out].accepts = int(r);
    }
    return nfa;
}

Dfa buildDfa(const Nfa& nfa, int ruleCount) {
    // Counts states, so a mark inside a repeated operand counts once per copy and can be refused
    // too.
    for (int r = 0; r < ruleCount; ++r) {
        int marks = 0;
        for (const auto& s : nfa.states) marks += s.mark == r;
        if (marks > 1) throw std::runtime_error("rule " + std::to_string(r) + " has more than one trailing context");
    }
    Dfa dfa;
    dfa.ruleCount = ruleCount;
    std::map<std::vector<int>, int> numbers;
    std::vector<std::vector<int>> sets;
    // A set's number is its index in sets, which is also its row in the result; the start set is
    // 0.
    auto number = [&](std::vector<int> set) {
        auto [it, added] = numbers.emplace(set, int(sets.size()));
        if (added) sets.push_back(std::move(set));
        return it->second;
    };
    number(closure(nfa, {nfa.start}));
    // number() appends to sets while this loop runs, so it goes by index and ends when no new set
    // turns up.
    for (size_t d = 0; d < sets.size(); ++d) {
        std::vector<int> row(256, -1);
        for (int c = 0; c < 256; ++c) {
            std::vector<int> targets;
            for (int s : sets[d]) {
                const Nfa::State& st = nfa.states[s];
                if (st.target >= 0 && st.on.test(c)) targets.push_back(st.target);
            }
            if (!targets.empty()) row[c] = number(closure(nfa, targets));
        }
        std::vector<int> accepts, marks;
        for (int s : sets[d]) {
            if (nfa.states[s].accepts >= 0) accepts.push_back(nfa.states[s].accepts);
            if (nfa.states[s].mark >= 0) marks.push_back(nfa.states[s].mark);
        }
        // Puts the lowest rule number, the earliest rule, first.
        std::sort(accepts.begin(), accepts.end());
        accepts.erase(std::unique(accepts.begin(), accepts.end()), accepts.end());
        std::sort(marks.begin(), marks.end());
        marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
        dfa.next.push_back(std::move(row));
        dfa.accepts.push_back(std::move(accepts));
        dfa.marks.push_back(std::move(marks));
    }
    // A rule hidden behind an earlier one still passes, since every accepting rule is kept; one
    // that needs a character from an empty set fails.
    std::vector<char> reachable(ruleCount, 0);
    for (const auto& a : dfa.accepts) {
        for (int r : a) reachable[r] = 1;
    }
    for (int r = 0; r < ruleCount; ++r) {
        if (!reachable[r]) throw std::runtime_error("rule " + std::to_string(r) + " matches nothing");
    }
    return dfa;
}

}  // namespace lexgen
