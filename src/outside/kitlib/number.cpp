// number.cpp - decimal Number arithmetic of the tools library: the four operations,
// negation, comparison, rounding and truncation, on the coefficient-and-exponent form of
// number_coding.h with 128-bit integer arithmetic. The four operations and the comparison
// first try a short path for the operands that data mostly has (coefficients within 64
// bits: amounts, counts); the general operations, out of line, take every other operand
// and write the same bytes for those too.
#include <algorithm>
#include <bit>

#include "kitlib.h"
#include "number_coding.h"

namespace kit {
namespace {

using number::Decoded;
using number::u128;
using number::decode;
using number::digitCount;
using number::encode;
using number::pow10;
using number::roundToDigits;

constexpr int kWide = 38;  // digits that always fit 128 bits, with room for a carry

// Writes ±x ± y for x and y aligned at the unit 10^exponent, rounded to 22 digits half
// away from zero; `dropped` tells that y lost nonzero digits below that unit.
inline void writeSum(uint8_t* result, bool xNegative, u128 x, bool yNegative, u128 y, bool dropped, int exponent) {
    u128 sum;
    bool negative;
    if (xNegative == yNegative) {
        sum = x + y;  // a lost fraction of y cannot turn a rounding: ties go up anyway
        negative = xNegative;
    } else if (x >= y) {
        // x - (y + f) with 0 < f < 1 is (x - y - 1) + (1 - f): rounding the integer part
        // half away from zero decides the same as rounding the exact difference.
        sum = x - y - (dropped ? 1 : 0);
        negative = xNegative;
    } else {
        sum = y - x;
        negative = yNegative;
    }
    sum = roundToDigits(sum, exponent);
    encode(result, negative, sum, exponent);
}

// a + b where a's coefficient, aligned to b's exponent, would pass 128 bits: a widened to
// 38 digits outweighs what is left of b (21 digits at most) so far that only whether b
// lost digits can matter, and only to a difference.
__attribute__((noinline)) void addFar(uint8_t* result, Decoded a, Decoded b) {
    int widen = kWide - digitCount(a.coefficient);
    int cut = a.exponent - b.exponent - widen;
    u128 y = 0;
    bool dropped;
    if (cut > number::kDigits) {
        dropped = b.coefficient != 0;
    } else {
        u128 rest;
        y = number::divideWithRemainder(b.coefficient, pow10(cut), rest);
        dropped = rest != 0;
    }
    writeSum(result, a.negative, a.coefficient * pow10(widen), b.negative, y, dropped, a.exponent - widen);
}

// a + b for a with the larger exponent (the first of equal ones), exact when the exact sum
// fits 22 digits, else rounded half away from zero. Inlined for either order, so that the
// operands need not be swapped.
[[gnu::always_inline]] inline void addOrdered(uint8_t* result, const Decoded& a, const Decoded& b) {
    int shift = a.exponent - b.exponent;
    u128 x = a.coefficient;
    if (shift != 0 && x != 0) {
        if (shift > kWide || x >= pow10(kWide - shift)) {
            addFar(result, a, b);
            return;
        }
        x *= pow10(shift);
    }
    writeSum(result, a.negative, x, b.negative, b.coefficient, false, b.exponent);
}

void addDecoded(uint8_t* result, const Decoded& a, const Decoded& b) {
    if (a.exponent >= b.exponent) {
        addOrdered(result, a, b);
    } else {
        addOrdered(result, b, a);
    }
}

// v = high * 10^11 + low for v below 2^75 (a coefficient, or a sum of two products of
// halves): 10^11 = 2^11 * 5^11 and v >> 11 fits 64 bits, so the division is a 64-bit one
// by a constant.
constexpr uint64_t kFive11 = 48'828'125;
constexpr uint64_t kTen11 = 100'000'000'000ULL;
inline void splitAt11(u128 v, uint64_t& high, uint64_t& low) {
    high = uint64_t(v >> 11) / kFive11;
    low = uint64_t(v - u128(high) * kTen11);
}

int bitLength(u128 v) {
    uint64_t hi = uint64_t(v >> 64);
    return hi != 0 ? 128 - std::countl_zero(hi) : 64 - std::countl_zero(uint64_t(v));
}

// A product of more than 128 bits (up to 44 digits): high * 10^22 + low from 11-digit halves.
__attribute__((noinline)) void multiplyLong(uint8_t* result, Decoded a, Decoded b) {
    int exponent = a.exponent + b.exponent;
    bool negative = a.negative != b.negative;
    uint64_t a1, a0, b1, b0;
    splitAt11(a.coefficient, a1, a0);
    splitAt11(b.coefficient, b1, b0);
    u128 middle = u128(a1) * b0 + u128(a0) * b1;
    uint64_t m1, m0;
    splitAt11(middle, m1, m0);
    u128 low = u128(a0) * b0 + u128(m0) * kTen11;
    u128 high = u128(a1) * b1 + m1;
    if (low >= number::kCoefficientLimit) {
        low -= number::kCoefficientLimit;
        ++high;
    }
    if (high == 0) {
        encode(result, negative, low, exponent);
        return;
    }
    int cut = digitCount(high);  // digits of low below the 22 kept
    u128 unit = pow10(cut);
    u128 rest;
    u128 kept = number::divideWithRemainder(low, unit, rest);
    u128 coefficient = high * pow10(number::kDigits - cut) + kept;
    if (rest >= unit / 2) ++coefficient;
    exponent += cut;
    if (coefficient == number::kCoefficientLimit) {
        coefficient = pow10(number::kDigits - 1);
        ++exponent;
    }
    encode(result, negative, coefficient, exponent);
}

void multiplyDecoded(uint8_t* result, const Decoded& a, const Decoded& b) {
    // A product that fits 128 bits is rounded as it is; only longer ones need the halves.
    // A coefficient below 2^54 (amounts, counts) times one below 10^22 < 2^74 fits without
    // the bit lengths.
    if ((a.coefficient >> 54) == 0 || (b.coefficient >> 54) == 0 ||
        bitLength(a.coefficient) + bitLength(b.coefficient) <= 128) {
        int exponent = a.exponent + b.exponent;
        u128 product = roundToDigits(a.coefficient * b.coefficient, exponent);
        encode(result, a.negative != b.negative, product, exponent);
        return;
    }
    multiplyLong(result, a, b);
}

void divideDecoded(uint8_t* result, const Decoded& a, const Decoded& b) {
    bool negative = a.negative != b.negative;
    if (a.coefficient == 0) {
        number::writeZero(result);
        return;
    }
    int da = digitCount(a.coefficient);
    int db = digitCount(b.coefficient);
    // A divisor of one followed by zeros divides exactly: the quotient is the dividend's
    // coefficient widened to the 22 digits that the long division below ends with.
    if (b.coefficient == pow10(db - 1)) {
        encode(result, negative, a.coefficient * pow10(number::kDigits - da),
               a.exponent - b.exponent - (db - 1) - (number::kDigits - da));
        return;
    }
    // Widen the dividend so that the quotient has 22 or 23 digits, or as far as 128 bits
    // allow when the divisor is long; then a second step brings the missing digits.
    int widen = std::min(number::kDigits + db - da, kWide - da);
    u128 r;
    u128 q = number::divideWithRemainder(a.coefficient * pow10(widen), b.coefficient, r);
    int exponent = a.exponent - b.exponent - widen;
    int dq = digitCount(q);
    if (dq < number::kDigits) {
        int more = number::kDigits - dq;  // at most 6: r < divisor < 10^22
        u128 step = number::divideWithRemainder(r * pow10(more), b.coefficient, r);
        q = q * pow10(more) + step;
        exponent -= more;
        dq = number::kDigits;
    }
    bool up;
    if (dq > number::kDigits) {
        u128 digit;
        q = number::divideWithRemainder(q, 10, digit);
        ++exponent;
        up = digit >= 5;  // a remainder beyond it only confirms rounding up
    } else {
        up = 2 * r >= b.coefficient;
    }
    if (up && ++q == number::kCoefficientLimit) {
        q = pow10(number::kDigits - 1);
        ++exponent;
    }
    encode(result, negative, q, exponent);
}

// Compares |a| and |b|, both nonzero. Aligned to the smaller exponent, a coefficient that
// would pass 10^38 outweighs the other (below 10^22); otherwise the aligned ones decide.
int compareMagnitude(const Decoded& a, const Decoded& b) {
    bool ordered = a.exponent >= b.exponent;
    const Decoded& high = ordered ? a : b;  // the one with the larger exponent
    const Decoded& low = ordered ? b : a;
    int shift = high.exponent - low.exponent;
    int order;
    if (shift > kWide || high.coefficient >= pow10(kWide - shift)) {
        order = 1;
    } else {
        u128 x = high.coefficient * pow10(shift);
        order = x < low.coefficient ? -1 : x > low.coefficient;
    }
    return ordered ? order : -order;
}

// Rounds or truncates to `places` digits after the point (before it when negative).
void quantize(uint8_t* result, const uint8_t* source, int places, bool roundHalfUp) {
    Decoded d{};
    if (!decode(source, d)) {
        number::writeNull(result);
        return;
    }
    // Beyond these bounds every Number is either kept or cleared, so clamping is exact.
    if (places > 200) places = 200;
    if (places < -200) places = -200;
    int target = -places;
    if (d.exponent >= target) {
        if (result != source) std::memcpy(result, source, 13);
        return;
    }
    int cut = target - d.exponent;
    u128 kept = 0;
    bool up = false;
    if (cut <= number::kDigits) {
        u128 unit = pow10(cut);
        u128 rest;
        kept = number::divideWithRemainder(d.coefficient, unit, rest);
        up = roundHalfUp && rest >= unit / 2;
    }
    if (up) ++kept;
    encode(result, d.negative, kept, target);
}

// The general operations on encoded operands, apart from the fast paths of the entry
// points below (which call them for every operand that the fast paths do not take).
__attribute__((noinline)) void addNumbers(uint8_t* result, const uint8_t* a, const uint8_t* b, bool subtract) {
    Decoded x{}, y{};
    if (!decode(a, x) || !decode(b, y)) {
        number::writeNull(result);
        return;
    }
    y.negative ^= subtract;
    addDecoded(result, x, y);
}

__attribute__((noinline)) void multiplyNumbers(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    Decoded x{}, y{};
    if (!decode(a, x) || !decode(b, y)) {
        number::writeNull(result);
        return;
    }
    multiplyDecoded(result, x, y);
}

__attribute__((noinline)) void divideNumbers(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    Decoded x{}, y{};
    if (!decode(a, x) || !decode(b, y) || y.coefficient == 0) {
        number::writeNull(result);
        return;
    }
    divideDecoded(result, x, y);
}

__attribute__((noinline)) int compareNumbers(const uint8_t* a, const uint8_t* b) {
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

// Fast path of a + b and a - b: coefficients within 64 bits at the same exponent (amounts
// with amounts, counts with counts) need neither alignment nor rounding, their sum being
// below 2^65. The sign is addDecoded's: the first operand's unless the second outweighs it.
inline bool addSmall(uint8_t* result, const uint8_t* a, const uint8_t* b, bool subtract) {
    number::Small x, y;
    if (!number::readSmall(a, b, x, y) || x.exponent != y.exponent) return false;
    bool negative = x.negative;
    u128 sum;
    if (x.negative != (y.negative != subtract)) {
        sum = x.coefficient >= y.coefficient ? x.coefficient - y.coefficient : y.coefficient - x.coefficient;
        negative = x.coefficient >= y.coefficient ? x.negative : !x.negative;
    } else {
        sum = u128(x.coefficient) + y.coefficient;
    }
    encode(result, negative, sum, x.exponent);
    return true;
}

}  // namespace

void add(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    if (!addSmall(result, a, b, false)) addNumbers(result, a, b, false);
}

void subtract(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    if (!addSmall(result, a, b, true)) addNumbers(result, a, b, true);
}

void multiply(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    // Fast path: coefficients within 64 bits (amounts, counts) whose product is below 10^22
    // and not zero, at an exponent where any coefficient is in range: the product as it
    // stands, which is what the rounding and the range checks would leave.
    number::Small x, y;
    if (number::readSmall(a, b, x, y)) {
        u128 product = u128(x.coefficient) * y.coefficient;
        int exponent = x.exponent + y.exponent;
        if (product - 1 < number::kCoefficientLimit - 1 && exponent >= number::kMinExponent &&
            exponent <= number::kMaxExponent) {
            number::writeValue(result, x.negative != y.negative, product, exponent);
            return;
        }
    }
    multiplyNumbers(result, a, b);
}

void divide(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    // Fast path: an exact quotient of coefficients within 64 bits. The long division ends
    // with the quotient's digits widened to 22, so an exact one is written so at once. Two
    // kinds are cheap to see: a divisor of one followed by zeros (x/100) and one that
    // divides the dividend's coefficient (x/4 of a multiple of 4).
    number::Small x, y;
    if (number::readSmall(a, b, x, y) && x.coefficient != 0 && y.coefficient != 0) {
        int zeros = number::digitCount64(y.coefficient) - 1;
        uint64_t exact = 0;
        if (y.coefficient == uint64_t(pow10(zeros))) {
            exact = x.coefficient;
        } else if (x.coefficient % y.coefficient == 0) {
            exact = x.coefficient / y.coefficient;
            zeros = 0;
        }
        if (exact != 0) {
            int widen = number::kDigits - number::digitCount64(exact);
            encode(result, x.negative != y.negative, exact * pow10(widen), x.exponent - y.exponent - zeros - widen);
            return;
        }
    }
    divideNumbers(result, a, b);
}

void negate(uint8_t* number) {
    Decoded d{};
    if (decode(number, d) && d.coefficient != 0) number[1] ^= 1;
}

int compare(const uint8_t* a, const uint8_t* b) {
    // Fast path: coefficients within 64 bits at the same exponent compare as they stand;
    // a zero counts as positive whatever its sign byte.
    number::Small x, y;
    if (number::readSmall(a, b, x, y) && x.exponent == y.exponent) {
        bool negative = x.negative && x.coefficient != 0;
        if (negative != (y.negative && y.coefficient != 0)) return negative ? -1 : 1;
        int magnitude = x.coefficient < y.coefficient ? -1 : x.coefficient > y.coefficient;
        return negative ? -magnitude : magnitude;
    }
    return compareNumbers(a, b);
}

void truncate(uint8_t* number, int places) { quantize(number, number, places, false); }

void round(uint8_t* result, const uint8_t* number, int places) { quantize(result, number, places, true); }

bool isZero(const uint8_t* number) {
    Decoded d{};
    return decode(number, d) && d.coefficient == 0;
}

bool isNull(const uint8_t* number) {
    Decoded d{};
    return !decode(number, d);
}

void setNull(uint8_t* number) { number::writeNull(number); }

void setZero(uint8_t* number) { number::writeZero(number); }

}  // namespace kit
