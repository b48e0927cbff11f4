// scanner.cpp - the table interpreter of the scanner: reads the formula text one character
// at a time (with one blank appended), runs the automaton of the scanner resource with
// longest-match semantics, falls back to shorter candidates and later rules when an
// action rejects, cuts a trailing context off, and hands the winning text to the rule's
// action (scanner_actions.cpp).
#include "language/scanner.h"

#include <bit>
#include <cstring>

#include "common/library.h"
#include "language/scanner_actions.h"
#include "language/scanner_tables.h"

namespace zef {
namespace {

constexpr int kMaxHeld = 2048;          // characters of one candidate
constexpr uint32_t kBufferSize = kMaxHeld + 1;
constexpr int kOverflowCode = 112;

// Addresses of the tables inside the resource block, and their counts.
struct Tables {
    const uint8_t* ruleList = nullptr;
    const uint8_t* context = nullptr;
    const uint8_t* ruleIndex = nullptr;
    const uint8_t* startStates = nullptr;
    const uint8_t* next = nullptr;
    const uint8_t* check = nullptr;
    const uint8_t* fallback = nullptr;
    const uint8_t* base = nullptr;
    unsigned states = 0;  // also the jam state
    unsigned packed = 0;
    unsigned rowBytes = 0;
};

struct Machine {
    Tables tables;
    HGLOBAL tokenBlock = 0, stateBlock = 0;
    char* token = nullptr;      // the candidate's characters and those read beyond it
    uint8_t* state = nullptr;   // state after each character of the candidate; [0] the start state
    const char* input = nullptr;   // the next character of the text
    bool endFlag = false;       // the appended blank has been delivered
    int read = 0;               // characters delivered
    int held = 0;               // characters in the token buffer
    int consumed = 0;           // characters of the last token, still at the buffer's start
    int lastLength = 0;
    char previous = '\n';        // last character of the last token: chooses the start state
    EC resolved = 0;            // the container whose record `record` is
    ExpressionContainer* record = nullptr;
};

Machine machine;
ScannerState state;

inline unsigned u16(const uint8_t* table, unsigned i) {
    if constexpr (std::endian::native == std::endian::little) {
        uint16_t v;
        std::memcpy(&v, table + 2 * i, sizeof v);
        return v;
    } else {
        return table[2 * i] | (unsigned(table[2 * i + 1]) << 8);
    }
}
inline int s16(const uint8_t* table, unsigned i) { return int16_t(u16(table, i)); }

// Feeds characters to the automaton from state s, those held first, then new ones from
// the input (the blank after its end once), storing the state after each, until the
// automaton has no move, jams or the input is used up. Returns the number of characters
// fed, or -1 when the buffer is full and the automaton could still move. Works on local
// copies so that the stores into the buffers do not force the tables to be reloaded.
int feed(Machine& m, unsigned s) {
    const uint8_t* const baseTable = m.tables.base;
    const uint8_t* const check = m.tables.check;
    const uint8_t* const next = m.tables.next;
    const uint8_t* const fallback = m.tables.fallback;
    const unsigned packed = m.tables.packed, jam = m.tables.states;
    char* const token = m.token;
    uint8_t* const states = m.state;
    const char* input = m.input;
    bool end = m.endFlag;
    int held = m.held, n = 0;
    int base = s16(baseTable, s);
    for (;;) {
        if (n == held) {
            if (held == kMaxHeld) {
                n = -1;
                break;
            }
            if (end) break;
            char c = *input;
            if (c == '\0') {
                c = ' ';
                end = true;
            } else {
                ++input;
            }
            token[held++] = c;
        }
        // The move on the character: the state's own entry, else its default's, and so on.
        const uint8_t c = uint8_t(token[n]);
        unsigned from = s;
        for (int b = base;;) {
            unsigned i = unsigned(c + b);
            if (i < packed && check[i] == from) {
                s = next[i];
                break;
            }
            if (from == jam) {
                s = from;
                break;
            }
            from = fallback[from];
            b = s16(baseTable, from);
        }
        if (s == jam) break;
        states[++n] = uint8_t(s);
        base = s16(baseTable, s);
        if (unsigned(base) >= packed && fallback[s] == jam) break;  // no moves
    }
    m.read += held - m.held;
    m.held = held;
    m.input = input;
    m.endFlag = end;
    return n;
}

// Shifts the last token's characters out of the token buffer.
void consumeLastToken(Machine& m) {
    const int consumed = m.consumed;
    if (consumed == 0) return;
    char* const token = m.token;
    m.previous = token[consumed - 1];
    const int held = m.held - consumed;
    for (int i = 0; i < held; ++i) token[i] = token[consumed + i];  // mostly a character or two
    m.held = held;
    m.consumed = 0;
}

// The length of the token that an accepted rule takes from a candidate: a trailing
// context ends the token at the last marked state before the candidate's end.
int tokenLength(const Machine& m, unsigned row, int candidate) {
    if (row == 0) return candidate;
    const uint8_t* bits = m.tables.context + (row - 1) * m.tables.rowBytes;
    for (int k = candidate - 1; k >= 1; --k) {
        unsigned s = m.state[k];
        if (bits[s >> 3] & (1u << (s & 7))) return k;
    }
    return candidate;
}

// Runs the rules accepted after n, n - 1, ..., 1 characters, each list in rule order,
// until an action takes the text; returns its token, or kActionSkip when the text was
// skipped or nothing took it (the first character is then dropped).
int decide(Machine& m, ExpressionContainer* c, int n) {
    const Tables& t = m.tables;
    const uint16_t start = uint16_t(m.read - m.held);
    for (int candidate = n; candidate >= 1; --candidate) {
        unsigned s = m.state[candidate];
        for (unsigned e = u16(t.ruleIndex, s), end = u16(t.ruleIndex, s + 1); e < end; ++e) {
            unsigned entry = u16(t.ruleList, e);
            int length = tokenLength(m, entry >> 9, candidate);
            char behind = m.token[length];
            m.token[length] = '\0';
            TokenValue value{start, uint16_t(length), 0};
            int token = runAction(c, int(entry & 0x1FF), m.token, length, value);
            m.token[length] = behind;
            if (token == kActionReject) continue;
            m.consumed = m.lastLength = length;
            if (token != kActionSkip) state.value = value;
            return token;
        }
    }
    m.consumed = m.lastLength = 1;
    return kActionSkip;
}

bool releaseBuffers(Machine& m) {
    for (HGLOBAL* block : {&m.tokenBlock, &m.stateBlock}) {
        if (*block != 0) {
            GlobalUnlock(*block);
            GlobalFree(*block);
            *block = 0;
        }
    }
    m.token = nullptr;
    m.state = nullptr;
    return false;
}

}  // namespace

ScannerState& scannerState() { return state; }

bool setUpScanner(const void* tables, uint32_t size) {
    const ScannerLayout& l = kScannerLayout;
    if (tables == nullptr || size < l.usedBytes || l.states == 0 || l.states > 255 || l.rowBytes * 8u <= l.states) {
        return false;
    }
    auto* bytes = static_cast<const uint8_t*>(tables);
    Tables t;
    uint32_t contextBytes = uint32_t(l.contextRows) * l.rowBytes;
    contextBytes += contextBytes & 1;
    t.ruleList = bytes;
    t.context = t.ruleList + 2 * l.ruleEntries;
    t.ruleIndex = t.context + contextBytes;
    t.startStates = t.ruleIndex + 2 * (l.states + 1);
    t.next = t.startStates + 3;
    t.check = t.next + l.packedLength;
    t.fallback = t.check + l.packedLength;
    t.base = t.fallback + l.states;
    t.states = l.states;
    t.packed = l.packedLength;
    t.rowBytes = l.rowBytes;
    if (uint32_t(t.base + 2 * (l.states + 1) - bytes) != l.usedBytes) return false;
    // The interpreter trusts every state number and index it meets: check them once here.
    if (u16(t.ruleIndex, 0) != 0 || u16(t.ruleIndex, l.states) != l.ruleEntries) return false;
    for (unsigned s = 0; s < l.states; ++s) {
        if (u16(t.ruleIndex, s) > u16(t.ruleIndex, s + 1) || t.fallback[s] > l.states) return false;
    }
    for (unsigned e = 0; e < l.ruleEntries; ++e) {
        if ((u16(t.ruleList, e) >> 9) > l.contextRows) return false;
    }
    for (unsigned i = 0; i < 3; ++i) {
        if (t.startStates[i] >= l.states) return false;
    }
    for (unsigned i = 0; i < l.packedLength; ++i) {
        if (t.next[i] > l.states || t.check[i] > l.states) return false;
    }
    if (unsigned(s16(t.base, l.states)) != l.packedLength) return false;

    Machine& m = machine;
    releaseBuffers(m);
    m.tables = t;
    m.tokenBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kBufferSize);
    m.stateBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kBufferSize);
    if (m.tokenBlock == 0 || m.stateBlock == 0) return releaseBuffers(m);
    m.token = static_cast<char*>(GlobalLock(m.tokenBlock));
    m.state = static_cast<uint8_t*>(GlobalLock(m.stateBlock));
    if (m.token == nullptr || m.state == nullptr) return releaseBuffers(m);
    resetScanner("", 0, false);
    return true;
}

void resetScanner(const char* text, EC container, bool nameValidation) {
    Machine& m = machine;
    m.input = text != nullptr ? text : "";
    m.endFlag = false;
    m.read = m.held = m.consumed = m.lastLength = 0;
    m.previous = '\n';
    state.container = container;
    m.resolved = container;
    m.record = containerOf(container);
    state.nameValidation = nameValidation;
    state.dateFailed = false;
    state.failedStart = state.failedLength = 0;
    state.value = {};
}

int nextToken() {
    Machine& m = machine;
    const Tables& t = m.tables;
    if (m.token == nullptr) return kTokEnd;
    // A container record is a fixed block: its address holds while the container lives,
    // and a container cannot go away in the middle of a parse.
    if (m.resolved != state.container || m.record == nullptr) {
        m.resolved = state.container;
        m.record = containerOf(state.container);
    }
    ExpressionContainer* c = m.record;
    for (;;) {
        consumeLastToken(m);
        unsigned s = t.startStates[m.previous == '\n' ? 1 : 0];
        m.state[0] = uint8_t(s);
        int n = feed(m, s);
        if (n < 0) {
            // The candidate fills the buffer and the automaton could still move. The error
            // spans the candidate; the rest of the text is not scanned.
            int start = m.read - m.held;
            m.lastLength = m.held;
            setError(kOverflowCode, int16_t(start), int16_t(m.held));
            state.value = {uint16_t(start), uint16_t(m.held), 0};
            m.held = 0;
            m.endFlag = true;
            return kTokEnd;
        }
        if (m.held == 0) {
            state.value = {uint16_t(m.read), 0, 0};
            return kTokEnd;
        }
        int token = decide(m, c, n);
        if (token != kActionSkip) return token;
    }
}

int charactersRead() { return machine.read; }

int lastTokenLength() { return machine.lastLength; }

}  // namespace zef
