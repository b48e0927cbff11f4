// number_division_test.cpp - the 128-bit division of the Number arithmetic against the
// compiler's own, for divisors on either side of 2^64 and quotients up to 64 bits.
#include <gtest/gtest.h>

#include <random>

#include "outside/kitlib/number_coding.h"

namespace {

using kit::number::u128;

void expectDivision(u128 v, u128 d) {
    u128 remainder = 0;
    u128 q = kit::number::divideWithRemainder(v, d, remainder);
    EXPECT_TRUE(q == v / d && remainder == v % d)
        << "v = " << uint64_t(v >> 64) << ':' << uint64_t(v) << ", d = " << uint64_t(d >> 64) << ':' << uint64_t(d);
}

TEST(NumberDivisionTest, EdgesOfTheWords) {
    const u128 top = ~u128(0);
    const u128 two64 = u128(1) << 64;
    // Divisors just above 2^64 and near 2^128 need the estimate's correction most.
    for (u128 d : {u128(1), u128(10), u128(UINT64_MAX), two64, two64 + 1, two64 * 3 - 1, (two64 << 9) + 12345,
                   top / 3, top - 1, top}) {
        for (u128 v : {u128(0), d - 1, d, d + 1, two64 - 1, two64, top / 2, top - 1, top}) expectDivision(v, d);
    }
}

TEST(NumberDivisionTest, RandomOperandsOfEveryWidth) {
    std::mt19937_64 random(64);
    auto draw = [&](int bits) {
        u128 v = (u128(random()) << 64) | random();
        return bits >= 128 ? v : v & ((u128(1) << bits) - 1);
    };
    for (int i = 0; i < 200'000; ++i) {
        u128 d = draw(1 + int(random() % 128));
        if (d == 0) d = 1;
        expectDivision(draw(1 + int(random() % 128)), d);
    }
}

}  // namespace
