// packing.cpp - comb packing of the deterministic automaton into the resource layout.
// Each state names a default state whose row it resembles most and keeps only the moves
// that differ; the kept moves of all states are laid over one another in the next/check
// arrays, each state at the first base where its moves fall into free slots.
#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "lexgen.h"

namespace lexgen {
namespace {

void put16(std::vector<uint8_t>& out, size_t at, int value) {
    out[at] = uint8_t(value & 0xFF);
    out[at + 1] = uint8_t((value >> 8) & 0xFF);
}

}  // namespace

std::vector<uint8_t> packTables(const Dfa& dfa, Layout& layout) {
    const int n = int(dfa.next.size());
    const int jam = n;
    if (n > 255) throw std::runtime_error("more than 255 states: next, check and default hold bytes");

    // Trailing-context rows, one per rule with a trailing context, in rule order.
    std::vector<int> rowOfRule(dfa.ruleCount, 0);
    int rows = 0;
    for (int r = 0; r < dfa.ruleCount; ++r) {
        for (const auto& m : dfa.marks) {
            if (std::find(m.begin(), m.end(), r) != m.end()) {
                rowOfRule[r] = ++rows;
                break;
            }
        }
    }
    if (rows > 127) throw std::runtime_error("more than 127 trailing contexts");

    // Default states: the earlier state whose full row differs in the fewest bytes, when
    // that saves moves over keeping the row alone. Only states without a default of their
    // own serve as defaults, so that a move costs at most two lookups.
    auto target = [&](int s, int c) { return dfa.next[s][c] < 0 ? jam : dfa.next[s][c]; };
    std::vector<int> fallback(n, jam);
    std::vector<std::vector<int>> kept(n);  // bytes whose move the state holds itself
    for (int s = 0; s < n; ++s) {
        int best = jam, bestCount = 0;
        for (int c = 0; c < 256; ++c) bestCount += target(s, c) != jam;
        for (int d = 0; d < s; ++d) {
            if (fallback[d] != jam) continue;
            int diff = 0;
            for (int c = 0; c < 256 && diff < bestCount; ++c) diff += target(s, c) != target(d, c);
            if (diff < bestCount) {
                best = d;
                bestCount = diff;
            }
        }
        fallback[s] = best;
        for (int c = 0; c < 256; ++c) {
            int inherited = best == jam ? jam : target(best, c);
            if (target(s, c) != inherited) kept[s].push_back(c);
        }
    }

    // First fit, fullest states first. Bases may be negative: the scanner compares the
    // index unsigned against the packed length.
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return kept[a].size() > kept[b].size(); });
    std::vector<int> owner, next;
    std::vector<int> base(n + 1, 0);
    for (int s : order) {
        if (kept[s].empty()) {
            base[s] = -1;  // set to the packed length below
            continue;
        }
        int b = -kept[s].front();
        for (;; ++b) {
            bool fits = true;
            for (int c : kept[s]) {
                size_t i = size_t(b + c);
                if (i < owner.size() && owner[i] != -1) {
                    fits = false;
                    break;
                }
            }
            if (fits) break;
        }
        for (int c : kept[s]) {
            size_t i = size_t(b + c);
            if (i >= owner.size()) {
                owner.resize(i + 1, -1);
                next.resize(i + 1, jam);
            }
            owner[i] = s;
            next[i] = target(s, c);
        }
        base[s] = b;
    }
    const int packed = int(owner.size());
    if (packed > 32000) throw std::runtime_error("packed tables too long");
    for (int s = 0; s < n; ++s) {
        if (base[s] == -1 && kept[s].empty()) base[s] = packed;
    }
    base[jam] = packed;

    size_t entries = 0;
    for (const auto& a : dfa.accepts) entries += a.size();
    layout.states = uint16_t(n);
    layout.ruleEntries = uint16_t(entries);
    layout.contextRows = uint16_t(rows);
    layout.rowBytes = uint16_t((n >> 3) + 1);
    layout.packedLength = uint16_t(packed);

    const size_t ruleListAt = 0;
    const size_t contextAt = ruleListAt + 2 * entries;
    size_t contextBytes = size_t(rows) * layout.rowBytes;
    contextBytes += contextBytes & 1;
    const size_t indexAt = contextAt + contextBytes;
    const size_t startAt = indexAt + 2 * size_t(n + 1);
    const size_t nextAt = startAt + 3;
    const size_t checkAt = nextAt + packed;
    const size_t defaultAt = checkAt + packed;
    const size_t baseAt = defaultAt + n;
    const size_t used = baseAt + 2 * size_t(n + 1);
    layout.usedBytes = uint32_t(used);

    std::vector<uint8_t> out((used + 15) / 16 * 16, 0);
    size_t entry = 0;
    for (int s = 0; s < n; ++s) {
        put16(out, indexAt + 2 * s, int(entry));
        for (int r : dfa.accepts[s]) put16(out, ruleListAt + 2 * entry++, r | (rowOfRule[r] << 9));
        for (int r : dfa.marks[s]) {
            size_t row = contextAt + size_t(rowOfRule[r] - 1) * layout.rowBytes;
            out[row + (s >> 3)] |= uint8_t(1 << (s & 7));
        }
    }
    put16(out, indexAt + 2 * n, int(entry));
    // start states: both entries of start condition 0 (after a newline or not) are state 0
    for (int i = 0; i < packed; ++i) {
        out[nextAt + i] = uint8_t(next[i]);
        out[checkAt + i] = uint8_t(owner[i] == -1 ? jam : owner[i]);
    }
    for (int s = 0; s < n; ++s) out[defaultAt + s] = uint8_t(fallback[s]);
    for (int s = 0; s <= n; ++s) put16(out, baseAt + 2 * s, base[s]);
    return out;
}

}  // namespace lexgen
