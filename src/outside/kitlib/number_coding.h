// number_coding.h - the decoded form of a Number (sign, coefficient, exponent) and its
// 12-byte encoding, shared by the arithmetic and the conversions of the tools library,
// with the integer steps they share: digit counts, 128-bit division by machine divisions
// and rounding to 22 digits.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace kit::number {

using u128 = unsigned __int128;

constexpr int kDigits = 22;       // significant decimal digits a coefficient holds
constexpr int kMaxAdjusted = 99;  // exponent of the leading digit: at most 99 ...
constexpr int kMinAdjusted = -99; // ... and at least -99
constexpr uint8_t kLength = 12;   // byte 0 of every Number that is not null

static_assert(std::endian::native == std::endian::little, "the coefficient is stored little-endian");

struct Pow10Table {
    u128 value[39];
    constexpr Pow10Table() : value{} {
        value[0] = 1;
        for (int i = 1; i < 39; ++i) value[i] = value[i - 1] * 10;
    }
};
inline constexpr Pow10Table kPow10;

// 10^n for 0 <= n <= 38 (every power below 2^128).
inline u128 pow10(int n) { return kPow10.value[n]; }

constexpr u128 kCoefficientLimit = u128(10'000'000'000ULL) * 1'000'000'000'000ULL;  // 10^22

// Number of decimal digits of v (0 for 0): the bit length gives the count or one less.
inline int digitCount(u128 v) {
    uint64_t hi = uint64_t(v >> 64);
    int bits = hi != 0 ? 128 - std::countl_zero(hi) : 64 - std::countl_zero(uint64_t(v));
    int guess = (bits * 1233) >> 12;
    return guess + (v >= kPow10.value[guess]);
}

// A Number taken apart: (-1)^negative * coefficient * 10^exponent. Coefficients need not
// be normalised: 1.5 may be 15e-1 or 150e-2.
struct Decoded {
    u128 coefficient;
    int exponent;
    bool negative;
};

// Takes a Number apart; false for the null Number, a null pointer and any block that this
// library did not write (another length, a sign byte other than 0 or 1, a coefficient of
// more than 22 digits), which every operation treats as null.
inline bool decode(const uint8_t* number, Decoded& d) {
    if (number == nullptr) return false;
    uint16_t head;  // the length and the sign byte, read together: 12 and 0 or 1
    uint64_t lo;
    uint16_t hi;
    std::memcpy(&head, number, 2);
    std::memcpy(&lo, number + 3, 8);
    std::memcpy(&hi, number + 11, 2);
    if ((head | 0x100) != (0x100 | kLength)) return false;
    d.coefficient = (u128(hi) << 64) | lo;
    d.exponent = int8_t(number[2]);
    d.negative = head > 0xff;
    return d.coefficient < kCoefficientLimit;
}

// A Number whose coefficient fits 64 bits, as data (amounts, counts) mostly has, read
// straight from its bytes by the fast paths of the arithmetic.
struct Small {
    uint64_t coefficient;
    int exponent;
    bool negative;
};

// Reads both operands of an operation; false when either is null or has a coefficient
// beyond 64 bits (those take decode). The tests are combined so that wider operands leave
// early.
inline bool readSmall(const uint8_t* a, const uint8_t* b, Small& x, Small& y) {
    if (a == nullptr || b == nullptr) return false;
    uint16_t headA, headB, hiA, hiB;  // the length and sign bytes; the coefficients' top bits
    std::memcpy(&hiA, a + 11, 2);
    std::memcpy(&hiB, b + 11, 2);
    std::memcpy(&headA, a, 2);
    std::memcpy(&headB, b, 2);
    if ((hiA | hiB) != 0 || (headA | 0x100) != (0x100 | kLength) || (headB | 0x100) != (0x100 | kLength)) {
        return false;
    }
    std::memcpy(&x.coefficient, a + 3, 8);
    std::memcpy(&y.coefficient, b + 3, 8);
    x.exponent = int8_t(a[2]);
    y.exponent = int8_t(b[2]);
    x.negative = headA > 0xff;
    y.negative = headB > 0xff;
    return true;
}

// Number of decimal digits of v (0 for 0), as digitCount for a value within 64 bits.
inline int digitCount64(uint64_t v) {
    int guess = ((64 - std::countl_zero(v)) * 1233) >> 12;
    return guess + (v >= uint64_t(kPow10.value[guess]));
}

inline void writeNull(uint8_t* result) { std::memset(result, 0, 13); }

inline void writeZero(uint8_t* result) {
    std::memset(result, 0, 13);
    result[0] = kLength;
}

// The exponents at which every coefficient below 10^22 is in range.
constexpr int kMinExponent = kMinAdjusted;
constexpr int kMaxExponent = kMaxAdjusted - kDigits + 1;

// Writes a coefficient below 10^22 as it stands: the caller knows that it is not zero and
// that the exponent is one of those above.
inline void writeValue(uint8_t* result, bool negative, u128 coefficient, int exponent) {
    uint64_t lo = uint64_t(coefficient);
    uint16_t hi = uint16_t(coefficient >> 64);
    result[0] = kLength;
    result[1] = negative ? 1 : 0;
    result[2] = uint8_t(int8_t(exponent));
    std::memcpy(result + 3, &lo, 8);
    std::memcpy(result + 11, &hi, 2);
}

// Writes a coefficient below 10^22: null beyond the range, zero below it, and zero always
// positive.
inline void encode(uint8_t* result, bool negative, u128 coefficient, int exponent) {
    if (coefficient == 0) {
        writeZero(result);
        return;
    }
    // Only the exponents outside those above need the digit count.
    if (exponent < kMinExponent || exponent > kMaxExponent) {
        int adjusted = digitCount(coefficient) + exponent - 1;
        if (adjusted > kMaxAdjusted) {
            writeNull(result);
            return;
        }
        if (adjusted < kMinAdjusted) {
            writeZero(result);
            return;
        }
    }
    writeValue(result, negative, coefficient, exponent);
}

// (high * 2^64 + low) / d and its remainder for high < d, so that the quotient fits 64
// bits: one machine division of 128 by 64 bits.
inline uint64_t divideWord(uint64_t high, uint64_t low, uint64_t d, uint64_t& remainder) {
#if defined(__x86_64__)
    uint64_t q;
    __asm__("divq %[d]" : "=a"(q), "=d"(remainder) : "a"(low), "d"(high), [d] "rm"(d));
    return q;
#else
    u128 v = (u128(high) << 64) | low;
    remainder = uint64_t(v % d);
    return uint64_t(v / d);
#endif
}

// v / unit and v % unit for a divisor below 2^64. The general 128-bit division of the
// compiler's support library tries several ways first; two machine divisions (the second
// with a remainder below the divisor, so it cannot overflow) do it at once.
inline u128 divideBy64(u128 v, uint64_t unit, uint64_t& remainder) {
    uint64_t high = uint64_t(v >> 64);
    uint64_t qLow = divideWord(high % unit, uint64_t(v), unit, remainder);
    return (u128(high / unit) << 64) | qLow;
}

// v / d and v % d for any d > 0 without the compiler's support library. A divisor of 2^64
// or more leaves a quotient within 64 bits: dividing v / 2 by the divisor's leading 64
// bits (normalised, top bit set) estimates it at most one too high (Hacker's Delight,
// 9-5); one step down and, when the remainder still reaches d, one up gives it exactly.
inline u128 divideWithRemainder(u128 v, u128 d, u128& remainder) {
    uint64_t dHigh = uint64_t(d >> 64);
    if (dHigh == 0) {
        uint64_t small;
        u128 q = divideBy64(v, uint64_t(d), small);
        remainder = small;
        return q;
    }
    if (v < d) {  // as when the digits below a unit of 10^22 are split off
        remainder = v;
        return 0;
    }
    int n = std::countl_zero(dHigh);
    uint64_t top = uint64_t((d << n) >> 64);
    u128 half = v >> 1;  // below 2^127, so its high word is below top and the division fits
    uint64_t unused;
    uint64_t estimate = divideWord(uint64_t(half >> 64), uint64_t(half), top, unused);
    uint64_t q = uint64_t((u128(estimate) << n) >> 63);
    if (q != 0) --q;
    u128 r = v - u128(q) * d;
    if (r >= d) {
        ++q;
        r -= d;
    }
    remainder = r;
    return q;
}

// Rounds v (any u128) to 22 significant digits, half away from zero, moving the exponent.
inline u128 roundToDigits(u128 v, int& exponent) {
    if (v < kCoefficientLimit) return v;
    int drop = digitCount(v) - kDigits;
    // v < 2^128 < 10^39: at most 17 digits go, so the unit fits 64 bits.
    uint64_t unit = uint64_t(pow10(drop));
    uint64_t r;
    u128 q = divideBy64(v, unit, r);
    if (r >= unit / 2) ++q;
    exponent += drop;
    if (q == kCoefficientLimit) {
        q = pow10(kDigits - 1);
        ++exponent;
    }
    return q;
}

}  // namespace kit::number
