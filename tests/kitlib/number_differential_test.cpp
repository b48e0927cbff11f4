// number_differential_test.cpp - the library's Number operations against their
// straightforward reference form (number_reference.cpp): for a table of chosen operands
// and a seeded sweep over many operand shapes, every result must match in all 13 bytes,
// also when the result overwrites an operand.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "number_reference.h"
#include "outside/kitlib/kitlib.h"

namespace {

using u128 = unsigned __int128;

struct Block {
    uint8_t bytes[13];
};

u128 power10(int n) {
    u128 v = 1;
    while (n-- > 0) v *= 10;
    return v;
}

// Any block, also one no operation would write (an exponent beyond the range, a negative
// zero, a coefficient of 10^22 or more).
Block raw(bool negative, u128 coefficient, int exponent, uint8_t length = 12) {
    Block b{};
    b.bytes[0] = length;
    b.bytes[1] = negative ? 1 : 0;
    b.bytes[2] = uint8_t(int8_t(exponent));
    for (int i = 0; i < 10; ++i) b.bytes[3 + i] = uint8_t(coefficient >> (8 * i));
    return b;
}

std::string hex(const uint8_t* bytes) {
    std::string s;
    char part[4];
    for (int i = 0; i < 13; ++i) {
        std::snprintf(part, sizeof part, "%02x", bytes[i]);
        s += part;
        if (i < 2) s += ' ';
    }
    return s;
}

using Operation = void (*)(uint8_t*, const uint8_t*, const uint8_t*);

struct OperationPair {
    const char* name;
    Operation library;
    Operation reference;
};

const OperationPair kOperations[] = {{"add", kit::add, reference::add},
                                     {"subtract", kit::subtract, reference::subtract},
                                     {"multiply", kit::multiply, reference::multiply},
                                     {"divide", kit::divide, reference::divide}};

// Compares every operation on (a, b), into a fresh block and over each operand; returns
// false, with a message naming the operands, at the first difference.
testing::AssertionResult sameResults(const Block& a, const Block& b) {
    for (const OperationPair& op : kOperations) {
        for (int target = 0; target < 3; ++target) {
            Block expected, actual;
            std::memset(expected.bytes, 0xa5, 13);
            std::memset(actual.bytes, 0xa5, 13);
            Block left = a, right = b;
            if (target == 0) {
                op.reference(expected.bytes, a.bytes, b.bytes);
                op.library(actual.bytes, left.bytes, right.bytes);
            } else {
                Block refLeft = a, refRight = b;
                uint8_t* refResult = target == 1 ? refLeft.bytes : refRight.bytes;
                uint8_t* result = target == 1 ? left.bytes : right.bytes;
                op.reference(refResult, refLeft.bytes, refRight.bytes);
                op.library(result, left.bytes, right.bytes);
                std::memcpy(expected.bytes, refResult, 13);
                std::memcpy(actual.bytes, result, 13);
            }
            if (std::memcmp(expected.bytes, actual.bytes, 13) != 0) {
                return testing::AssertionFailure()
                       << op.name << (target == 0 ? "" : target == 1 ? " over a" : " over b") << " of "
                       << hex(a.bytes) << " and " << hex(b.bytes) << ": " << hex(actual.bytes) << ", expected "
                       << hex(expected.bytes);
            }
        }
    }
    if (kit::compare(a.bytes, b.bytes) != reference::compare(a.bytes, b.bytes)) {
        return testing::AssertionFailure() << "compare of " << hex(a.bytes) << " and " << hex(b.bytes);
    }
    for (const Block* n : {&a, &b}) {
        if (kit::isZero(n->bytes) != reference::isZero(n->bytes) || kit::isNull(n->bytes) != reference::isNull(n->bytes)) {
            return testing::AssertionFailure() << "isZero or isNull of " << hex(n->bytes);
        }
    }
    return testing::AssertionSuccess();
}

const u128 kTwo64 = u128(1) << 64;
const u128 kLimit = power10(22);

// Operands around the edges that fast paths test: 2^64, 10^19 and 10^22 in the
// coefficient, the ends of the exponent range, powers of ten, zeros and foreign blocks.
std::vector<Block> edgeOperands() {
    std::vector<Block> v;
    for (u128 c : {u128(0), u128(1), u128(3), u128(4), u128(100), power10(11) - 1, power10(11), kTwo64 - 1, kTwo64,
                   kTwo64 + 1, power10(19) - 1, power10(19), power10(21), 5 * power10(21), kLimit - 1}) {
        for (int e : {-128, -121, -99, -23, -2, 0, 1, 78, 79, 99, 127}) {
            v.push_back(raw(false, c, e));
            v.push_back(raw(true, c, e));
        }
    }
    v.push_back(raw(false, 5, 0, 0));
    v.push_back(raw(false, 5, 0, 7));
    Block badSign = raw(false, 5, 0);
    badSign.bytes[1] = 2;
    v.push_back(badSign);
    v.push_back(raw(false, kLimit, 0));
    v.push_back(raw(false, (u128(1) << 80) - 1, 0));
    return v;
}

TEST(NumberDifferentialTest, EdgeOperandsInEveryPairing) {
    std::vector<Block> edges = edgeOperands();
    for (const Block& a : edges) {
        for (const Block& b : edges) ASSERT_TRUE(sameResults(a, b));
    }
    ASSERT_EQ(kit::isNull(nullptr), reference::isNull(nullptr));
    ASSERT_EQ(kit::isZero(nullptr), reference::isZero(nullptr));
}

// Operands drawn from the shapes that data and intermediate results take.
class OperandMaker {
public:
    explicit OperandMaker(uint64_t seed) : random_(seed) {}

    Block next() {
        bool negative = below(4) == 0;
        switch (below(11)) {
            case 0: return raw(negative, below(1001), 0);                              // small integers
            case 1: return raw(negative, below(100'000'000), -2);                      // money
            case 2: return raw(negative, digits(22), int(below(41)) - 30);             // 22 digits
            case 3: return raw(negative, digits(1 + int(below(22))), int(below(256)) - 128);  // any exponent
            case 4: return raw(negative, 0, int(below(256)) - 128);                    // zeros, also negative
            case 5: return foreign();
            case 6: {                                                                  // trailing zeros
                int d = 1 + int(below(8));
                return raw(negative, digits(d) * power10(int(below(23 - d))), int(below(21)) - 10);
            }
            case 7: {                                                                  // near 2^64, 10^19, 10^22
                const u128 bases[] = {kTwo64, power10(19), kLimit - 1, u128(1) << 63};
                u128 base = bases[below(4)];
                return raw(negative, base - 50 + below(100) % (base == kLimit - 1 ? 51 : 100), int(below(11)) - 5);
            }
            case 8: {                                                                  // divisors that divide exactly
                const u128 divisors[] = {power10(int(below(22))), 1 + below(16), u128(1) << below(64),
                                         power10(int(below(15))) * 5, u128(125) << below(20)};
                return raw(negative, divisors[below(5)], int(below(11)) - 5);
            }
            case 9: {                                                                  // quotients widened to 22 digits
                int d = 1 + int(below(6));
                return raw(negative, digits(d) * power10(22 - d), int(below(11)) - 26);
            }
            default: return raw(negative, digits(1 + int(below(22))), int(below(81)) - 40);
        }
    }

private:
    uint64_t below(uint64_t n) { return random_() % n; }

    // A coefficient of exactly d digits.
    u128 digits(int d) {
        u128 v = 1 + below(9);
        for (int i = 1; i < d; ++i) v = v * 10 + below(10);
        return v;
    }

    Block foreign() {
        switch (below(4)) {
            case 0: return raw(false, 0, 0, 0);
            case 1: return raw(false, 1 + below(1000), 0, uint8_t(1 + below(11)));
            case 2: {
                Block b = raw(false, 1 + below(1000), 0);
                b.bytes[1] = uint8_t(2 + below(254));
                return b;
            }
            default: return raw(false, kLimit + below(1000), int(below(11)) - 5);
        }
    }

    std::mt19937_64 random_;
};

TEST(NumberDifferentialTest, SeededSweepOverOperandShapes) {
    OperandMaker maker(2026);
    for (int i = 0; i < 300'000; ++i) {
        Block a = maker.next();
        Block b = maker.next();
        ASSERT_TRUE(sameResults(a, b)) << "pair " << i;
    }
}

// The steps of Price*Qty*(1-Discount/100), each on the previous results, as a report
// evaluates them row by row.
TEST(NumberDifferentialTest, ReportFormulaSteps) {
    std::mt19937_64 random(100);
    Block one = raw(false, 1, 0), hundred = raw(false, 100, 0);
    for (int i = 0; i < 20'000; ++i) {
        Block price = raw(false, 100 + random() % 100'000, -2);
        Block qty = raw(false, 1 + random() % 100, 0);
        Block discount = raw(false, random() % 31, 0);
        Block amount, share, rest;
        reference::multiply(amount.bytes, price.bytes, qty.bytes);
        reference::divide(share.bytes, discount.bytes, hundred.bytes);
        reference::subtract(rest.bytes, one.bytes, share.bytes);
        ASSERT_TRUE(sameResults(price, qty));
        ASSERT_TRUE(sameResults(discount, hundred));
        ASSERT_TRUE(sameResults(one, share));
        ASSERT_TRUE(sameResults(amount, rest));
    }
}

}  // namespace
