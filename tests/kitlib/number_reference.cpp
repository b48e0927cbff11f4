// number_reference.cpp - the straightforward reference form of the decimal Number
// operations (the algorithms as they stood before the library's fast paths were added),
// kept inside the tests only: the differential test requires the library to write the
// same 13 bytes as this form for every pair of operands.
#include "number_reference.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "outside/kitlib/number_coding.h"

namespace reference {
namespace {

// The constants and powers of ten of the encoding are the library's own; what this file
// keeps apart are the algorithms.
using kit::number::digitCount;
using kit::number::kCoefficientLimit;
using kit::number::kDigits;
using kit::number::kLength;
using kit::number::kMaxAdjusted;
using kit::number::kMinAdjusted;
using kit::number::kPow10;
using kit::number::pow10;
using kit::number::u128;

// A Number taken apart: (-1)^negative * coefficient * 10^exponent. Coefficients need not
// be normalised: 1.5 may be 15e-1 or 150e-2. (A type of its own, so that the calls below
// reach this file's forms and not the library's.)
struct Decoded {
    u128 coefficient;
    int exponent;
    bool negative;
};

// Takes a Number apart; false for the null Number, a null pointer and any block that this
// library did not write (another length, a sign byte other than 0 or 1, a coefficient of
// more than 22 digits), which every operation treats as null.
bool decode(const uint8_t* number, Decoded& d) {
    if (number == nullptr || number[0] != kLength || number[1] > 1) return false;
    uint64_t lo;
    uint16_t hi;
    std::memcpy(&lo, number + 3, 8);
    std::memcpy(&hi, number + 11, 2);
    d.coefficient = (u128(hi) << 64) | lo;
    d.exponent = int8_t(number[2]);
    d.negative = number[1] != 0;
    return d.coefficient < kCoefficientLimit;
}

void writeNull(uint8_t* result) { std::memset(result, 0, 13); }

void writeZero(uint8_t* result) {
    std::memset(result, 0, 13);
    result[0] = kLength;
}

// Writes a coefficient below 10^22: null beyond the range, zero below it, and zero always
// positive.
void encode(uint8_t* result, bool negative, u128 coefficient, int exponent) {
    if (coefficient == 0) {
        writeZero(result);
        return;
    }
    // Any coefficient is in range for these exponents; only others need the digit count.
    if (exponent < kMinAdjusted || exponent > kMaxAdjusted - kDigits + 1) {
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
    uint64_t lo = uint64_t(coefficient);
    uint16_t hi = uint16_t(coefficient >> 64);
    result[0] = kLength;
    result[1] = negative ? 1 : 0;
    result[2] = uint8_t(int8_t(exponent));
    std::memcpy(result + 3, &lo, 8);
    std::memcpy(result + 11, &hi, 2);
}

// v / unit and v % unit for a divisor below 2^64. The general 128-bit division of the
// compiler's support library tries several ways first; two machine divisions of 128 by
// 64 bits (each with a remainder below the divisor, so neither overflows) do it at once.
u128 divideBy64(u128 v, uint64_t unit, uint64_t& remainder) {
#if defined(__x86_64__)
    uint64_t high = uint64_t(v >> 64), low = uint64_t(v);
    uint64_t qHigh = high / unit, rest = high % unit, qLow;
    __asm__("divq %[d]" : "=a"(qLow), "=d"(remainder) : "a"(low), "d"(rest), [d] "rm"(unit));
    return (u128(qHigh) << 64) | qLow;
#else
    u128 q = v / unit;
    remainder = uint64_t(v - q * unit);
    return q;
#endif
}

// Rounds v (any u128) to 22 significant digits, half away from zero, moving the exponent.
u128 roundToDigits(u128 v, int& exponent) {
    if (v < kCoefficientLimit) return v;
    int drop = digitCount(v) - kDigits;
    u128 unit = pow10(drop);
    u128 q, r;
    if (drop <= 19) {
        uint64_t small;
        q = divideBy64(v, uint64_t(unit), small);
        r = small;
    } else {
        q = v / unit;
        r = v - q * unit;
    }
    if (r >= unit / 2) ++q;
    exponent += drop;
    if (q == kCoefficientLimit) {
        q = pow10(kDigits - 1);
        ++exponent;
    }
    return q;
}

constexpr int kWide = 38;  // digits that always fit 128 bits, with room for a carry

// a + b, exact when the exact sum fits 22 digits, else rounded half away from zero.
void addDecoded(uint8_t* result, Decoded a, Decoded b) {
    if (a.exponent < b.exponent) std::swap(a, b);
    int shift = a.exponent - b.exponent;
    u128 x = a.coefficient;
    u128 y = b.coefficient;
    int exponent = b.exponent;  // the unit of the aligned sum, unless x is widened
    bool dropped = false;  // digits of y lost below the unit of the aligned sum
    if (shift != 0 && x != 0) {
        int lead = shift <= kWide - kDigits ? 0 : digitCount(x);
        if (lead + shift <= kWide) {
            x *= pow10(shift);
        } else {
            // x widened to 38 digits outweighs what is left of y (21 digits at most) so far
            // that only whether y lost digits can matter, and only to a difference.
            int widen = kWide - lead;
            int cut = shift - widen;
            x *= pow10(widen);
            exponent = a.exponent - widen;
            if (cut > kDigits) {
                dropped = y != 0;
                y = 0;
            } else {
                u128 unit = pow10(cut);
                u128 kept = y / unit;
                dropped = kept * unit != y;
                y = kept;
            }
        }
    }
    u128 sum;
    bool negative;
    if (a.negative == b.negative) {
        sum = x + y;  // a lost fraction of y cannot turn a rounding: ties go up anyway
        negative = a.negative;
    } else if (x >= y) {
        // x - (y + f) with 0 < f < 1 is (x - y - 1) + (1 - f): rounding the integer part
        // half away from zero decides the same as rounding the exact difference.
        sum = x - y - (dropped ? 1 : 0);
        negative = a.negative;
    } else {
        sum = y - x;
        negative = b.negative;
    }
    sum = roundToDigits(sum, exponent);
    encode(result, negative, sum, exponent);
}

// v = high * 10^11 + low for v below 2^75 (a coefficient, or a sum of two products of
// halves): 10^11 = 2^11 * 5^11 and v >> 11 fits 64 bits, so the division is a 64-bit one
// by a constant.
constexpr uint64_t kFive11 = 48'828'125;
constexpr uint64_t kTen11 = 100'000'000'000ULL;
void splitAt11(u128 v, uint64_t& high, uint64_t& low) {
    high = uint64_t(v >> 11) / kFive11;
    low = uint64_t(v - u128(high) * kTen11);
}

int bitLength(u128 v) {
    uint64_t hi = uint64_t(v >> 64);
    return hi != 0 ? 128 - std::countl_zero(hi) : 64 - std::countl_zero(uint64_t(v));
}

void multiplyDecoded(uint8_t* result, const Decoded& a, const Decoded& b) {
    int exponent = a.exponent + b.exponent;
    bool negative = a.negative != b.negative;
    // A product that fits 128 bits is rounded as it is; only longer ones need the halves.
    // Coefficients within 64 bits (the common case) need one machine multiply.
    uint64_t aHigh = uint64_t(a.coefficient >> 64);
    uint64_t bHigh = uint64_t(b.coefficient >> 64);
    if ((aHigh | bHigh) == 0 || bitLength(a.coefficient) + bitLength(b.coefficient) <= 128) {
        u128 product = (aHigh | bHigh) == 0 ? u128(uint64_t(a.coefficient)) * uint64_t(b.coefficient)
                                            : a.coefficient * b.coefficient;
        product = roundToDigits(product, exponent);
        encode(result, negative, product, exponent);
        return;
    }
    // Up to 44 digits: the product as high * 10^22 + low from 11-digit halves.
    uint64_t a1, a0, b1, b0;
    splitAt11(a.coefficient, a1, a0);
    splitAt11(b.coefficient, b1, b0);
    u128 middle = u128(a1) * b0 + u128(a0) * b1;
    uint64_t m1, m0;
    splitAt11(middle, m1, m0);
    u128 low = u128(a0) * b0 + u128(m0) * kTen11;
    u128 high = u128(a1) * b1 + m1;
    if (low >= kCoefficientLimit) {
        low -= kCoefficientLimit;
        ++high;
    }
    if (high == 0) {
        encode(result, negative, low, exponent);
        return;
    }
    int cut = digitCount(high);  // digits of low below the 22 kept
    u128 unit = pow10(cut);
    u128 kept = low / unit;
    u128 rest = low - kept * unit;
    u128 coefficient = high * pow10(kDigits - cut) + kept;
    if (rest >= unit / 2) ++coefficient;
    exponent += cut;
    if (coefficient == kCoefficientLimit) {
        coefficient = pow10(kDigits - 1);
        ++exponent;
    }
    encode(result, negative, coefficient, exponent);
}

void divideDecoded(uint8_t* result, const Decoded& a, const Decoded& b) {
    bool negative = a.negative != b.negative;
    if (a.coefficient == 0) {
        writeZero(result);
        return;
    }
    int da = digitCount(a.coefficient);
    int db = digitCount(b.coefficient);
    // A divisor of one followed by zeros divides exactly: the quotient is the dividend's
    // coefficient widened to the 22 digits that the long division below ends with.
    if (b.coefficient == pow10(db - 1)) {
        encode(result, negative, a.coefficient * pow10(kDigits - da),
               a.exponent - b.exponent - (db - 1) - (kDigits - da));
        return;
    }
    // Widen the dividend so that the quotient has 22 or 23 digits, or as far as 128 bits
    // allow when the divisor is long; then a second step brings the missing digits.
    int widen = std::min(kDigits + db - da, kWide - da);
    u128 dividend = a.coefficient * pow10(widen);
    u128 q = dividend / b.coefficient;
    u128 r = dividend - q * b.coefficient;
    int exponent = a.exponent - b.exponent - widen;
    int dq = digitCount(q);
    if (dq < kDigits) {
        int more = kDigits - dq;  // at most 6: r < divisor < 10^22
        u128 next = r * pow10(more);
        u128 step = next / b.coefficient;
        r = next - step * b.coefficient;
        q = q * pow10(more) + step;
        exponent -= more;
        dq = kDigits;
    }
    bool up;
    if (dq > kDigits) {
        uint64_t digit = uint64_t(q % 10);
        q /= 10;
        ++exponent;
        up = digit >= 5;  // a remainder beyond it only confirms rounding up
    } else {
        up = 2 * r >= b.coefficient;
    }
    if (up && ++q == kCoefficientLimit) {
        q = pow10(kDigits - 1);
        ++exponent;
    }
    encode(result, negative, q, exponent);
}

int compareMagnitude(const Decoded& a, const Decoded& b) {
    if (a.exponent == b.exponent) return a.coefficient < b.coefficient ? -1 : a.coefficient > b.coefficient;
    int lead = digitCount(a.coefficient) + a.exponent;
    int otherLead = digitCount(b.coefficient) + b.exponent;
    if (lead != otherLead) return lead < otherLead ? -1 : 1;
    // Same leading position: the exponents differ by at most 21, so aligning fits.
    u128 x = a.coefficient;
    u128 y = b.coefficient;
    if (a.exponent > b.exponent) {
        x *= pow10(a.exponent - b.exponent);
    } else {
        y *= pow10(b.exponent - a.exponent);
    }
    return x < y ? -1 : x > y;
}

}  // namespace

void add(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    Decoded x{}, y{};
    if (!decode(a, x) || !decode(b, y)) {
        writeNull(result);
        return;
    }
    addDecoded(result, x, y);
}

void subtract(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    Decoded x{}, y{};
    if (!decode(a, x) || !decode(b, y)) {
        writeNull(result);
        return;
    }
    y.negative = !y.negative;
    addDecoded(result, x, y);
}

void multiply(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    Decoded x{}, y{};
    if (!decode(a, x) || !decode(b, y)) {
        writeNull(result);
        return;
    }
    multiplyDecoded(result, x, y);
}

void divide(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    Decoded x{}, y{};
    if (!decode(a, x) || !decode(b, y) || y.coefficient == 0) {
        writeNull(result);
        return;
    }
    divideDecoded(result, x, y);
}

int compare(const uint8_t* a, const uint8_t* b) {
    Decoded x{}, y{};
    bool hasX = decode(a, x);
    bool hasY = decode(b, y);
    if (!hasX || !hasY) return int(hasX) - int(hasY);
    int signX = x.coefficient == 0 ? 0 : (x.negative ? -1 : 1);
    int signY = y.coefficient == 0 ? 0 : (y.negative ? -1 : 1);
    if (signX != signY) return signX < signY ? -1 : 1;
    if (signX == 0) return 0;
    int magnitude = compareMagnitude(x, y);
    return x.negative ? -magnitude : magnitude;
}

bool isZero(const uint8_t* number) {
    Decoded d{};
    return decode(number, d) && d.coefficient == 0;
}

bool isNull(const uint8_t* number) {
    Decoded d{};
    return !decode(number, d);
}

}  // namespace reference
