// number.cpp - decimal Number arithmetic of the tools library: the four operations,
// negation, comparison, rounding and truncation, on the coefficient-and-exponent form of
// number_coding.h with 128-bit integer arithmetic.
#include <algorithm>
#include <bit>
#include <utility>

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

// a + b, exact when the exact sum fits 22 digits, else rounded half away from zero.
void addDecoded(uint8_t* result, Decoded a, Decoded b) {
    if (a.exponent < b.exponent) std::swap(a, b);
    int shift = a.exponent - b.exponent;
    u128 x = a.coefficient;
    u128 y = b.coefficient;
    int exponent = b.exponent;  // the unit of the aligned sum, unless x is widened
    bool dropped = false;  // digits of y lost below the unit of the aligned sum
    if (shift != 0 && x != 0) {
        int lead = shift <= kWide - number::kDigits ? 0 : digitCount(x);
        if (lead + shift <= kWide) {
            x *= pow10(shift);
        } else {
            // x widened to 38 digits outweighs what is left of y (21 digits at most) so far
            // that only whether y lost digits can matter, and only to a difference.
            int widen = kWide - lead;
            int cut = shift - widen;
            x *= pow10(widen);
            exponent = a.exponent - widen;
            if (cut > number::kDigits) {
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
inline void splitAt11(u128 v, uint64_t& high, uint64_t& low) {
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
    u128 kept = low / unit;
    u128 rest = low - kept * unit;
    u128 coefficient = high * pow10(number::kDigits - cut) + kept;
    if (rest >= unit / 2) ++coefficient;
    exponent += cut;
    if (coefficient == number::kCoefficientLimit) {
        coefficient = pow10(number::kDigits - 1);
        ++exponent;
    }
    encode(result, negative, coefficient, exponent);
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
    u128 dividend = a.coefficient * pow10(widen);
    u128 q = dividend / b.coefficient;
    u128 r = dividend - q * b.coefficient;
    int exponent = a.exponent - b.exponent - widen;
    int dq = digitCount(q);
    if (dq < number::kDigits) {
        int more = number::kDigits - dq;  // at most 6: r < divisor < 10^22
        u128 next = r * pow10(more);
        u128 step = next / b.coefficient;
        r = next - step * b.coefficient;
        q = q * pow10(more) + step;
        exponent -= more;
        dq = number::kDigits;
    }
    bool up;
    if (dq > number::kDigits) {
        uint64_t digit = uint64_t(q % 10);
        q /= 10;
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
        kept = d.coefficient / unit;
        up = roundHalfUp && d.coefficient - kept * unit >= unit / 2;
    }
    if (up) ++kept;
    encode(result, d.negative, kept, target);
}

}  // namespace

void add(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    Decoded x{}, y{};
    if (!decode(a, x) || !decode(b, y)) {
        number::writeNull(result);
        return;
    }
    addDecoded(result, x, y);
}

void subtract(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    Decoded x{}, y{};
    if (!decode(a, x) || !decode(b, y)) {
        number::writeNull(result);
        return;
    }
    y.negative = !y.negative;
    addDecoded(result, x, y);
}

void multiply(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    Decoded x{}, y{};
    if (!decode(a, x) || !decode(b, y)) {
        number::writeNull(result);
        return;
    }
    multiplyDecoded(result, x, y);
}

void divide(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    Decoded x{}, y{};
    if (!decode(a, x) || !decode(b, y) || y.coefficient == 0) {
        number::writeNull(result);
        return;
    }
    divideDecoded(result, x, y);
}

void negate(uint8_t* number) {
    Decoded d{};
    if (decode(number, d) && d.coefficient != 0) number[1] ^= 1;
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
