// number_conversion.cpp - Numbers to and from integers, texts and doubles. Texts are
// read and written in plain decimal; doubles go through their shortest decimal text, the
// only place where the library touches binary floating point.
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "kitlib.h"
#include "number_coding.h"

namespace kit {
namespace {

using number::Decoded;
using number::u128;
using number::decode;
using number::pow10;

// The digits of a coefficient below 10^22, most significant first; returns their count.
// 10^19 = 2^19 * 5^19, so the split needs only a 64-bit division by a constant.
int coefficientDigits(u128 coefficient, char* out) {
    constexpr uint64_t kFive19 = 19'073'486'328'125ULL;
    constexpr uint64_t kTen19 = 10'000'000'000'000'000'000ULL;
    uint64_t high = uint64_t(coefficient >> 19) / kFive19;
    uint64_t low = uint64_t(coefficient - u128(high) * kTen19);
    char* end = out;
    if (high != 0) {
        end = std::to_chars(out, out + 3, high).ptr;
        for (int i = 18; i >= 0; --i, low /= 10) end[i] = char('0' + low % 10);
        end += 19;
    } else {
        end = std::to_chars(out, out + 20, low).ptr;
    }
    return int(end - out);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int32_t toInteger(const uint8_t* number) {
    Decoded d{};
    if (!decode(number, d) || d.coefficient == 0) return 0;
    u128 magnitude = d.coefficient;
    if (d.exponent < 0) {
        magnitude = -d.exponent > number::kDigits ? 0 : magnitude / pow10(-d.exponent);
    } else if (d.exponent > 0) {
        // Anything of more than 11 digits saturates, so the widening cannot overflow.
        magnitude = number::digitCount(magnitude) + d.exponent > 11 ? u128(1) << 40 : magnitude * pow10(d.exponent);
    }
    if (d.negative) return magnitude >= u128(1) << 31 ? INT32_MIN : -int32_t(magnitude);
    return magnitude > u128(INT32_MAX) ? INT32_MAX : int32_t(magnitude);
}

void fromInteger(uint8_t* result, int32_t value) {
    int64_t v = value;
    number::encode(result, v < 0, u128(v < 0 ? -v : v), 0);
}

// Digits keep their first 22 significant ones; the rest round half away from zero, which
// the first dropped digit alone decides. Exponents are read with saturation, so a text
// of any length is read without overflow and a huge exponent gives null (false) or zero.
bool fromText(uint8_t* result, const char* text) {
    number::writeNull(result);
    if (text == nullptr) return false;
    const char* p = text;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    u128 coefficient = 0;
    int kept = 0;
    int scale = 0;         // exponent contributed by the position of the point
    int firstDropped = -1; // the digit after the 22 kept, -1 while none is dropped
    bool anyDigit = false;
    bool afterPoint = false;
    for (;; ++p) {
        if (*p == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (!isDigit(*p)) break;
        anyDigit = true;
        int digit = *p - '0';
        if (kept == 0 && digit == 0) {
            // Past 100000 leading zeros the value is zero whatever follows.
            if (afterPoint && scale > -100000) --scale;
        } else if (kept < number::kDigits) {
            coefficient = coefficient * 10 + unsigned(digit);
            ++kept;
            if (afterPoint) --scale;
        } else {
            if (firstDropped < 0) firstDropped = digit;
            if (!afterPoint && scale < 100000) ++scale;
        }
    }
    if (!anyDigit) return false;
    int exponent = 0;
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool negativeExponent = false;
        if (*p == '-' || *p == '+') negativeExponent = *p++ == '-';
        if (!isDigit(*p)) return false;
        for (; isDigit(*p); ++p) {
            if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (*p != 0) return false;
    exponent += scale;
    if (firstDropped >= 5 && ++coefficient == number::kCoefficientLimit) {
        coefficient = pow10(number::kDigits - 1);
        ++exponent;
    }
    number::encode(result, negative, coefficient, exponent);
    return result[0] != 0;  // null only when the value is beyond the range
}

int toText(const uint8_t* number, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    Decoded d{};
    if (!decode(number, d)) {
        buffer[0] = 0;
        return 0;
    }
    // Longest text: a sign, 22 digits and 127 zeros (exponent byte 127).
    char text[160];
    char* out = text;
    char digits[24];
    int count = coefficientDigits(d.coefficient, digits);
    int exponent = d.exponent;
    while (exponent < 0 && count > 1 && digits[count - 1] == '0') {
        --count;
        ++exponent;
    }
    if (d.coefficient == 0) {
        *out++ = '0';
    } else {
        if (d.negative) *out++ = '-';
        int whole = count + exponent;  // digits before the point
        if (exponent >= 0) {
            out = std::copy(digits, digits + count, out);
            out = std::fill_n(out, exponent, '0');
        } else if (whole > 0) {
            out = std::copy(digits, digits + whole, out);
            *out++ = '.';
            out = std::copy(digits + whole, digits + count, out);
        } else {
            *out++ = '0';
            *out++ = '.';
            out = std::fill_n(out, -whole, '0');
            out = std::copy(digits, digits + count, out);
        }
    }
    int length = std::min(int(out - text), size - 1);
    std::memcpy(buffer, text, size_t(length));
    buffer[length] = 0;
    return length;
}

double toDouble(const uint8_t* number) {
    Decoded d{};
    if (!decode(number, d)) return 0;
    // "<digits>e<exponent>" is read correctly rounded and needs no decimal point.
    char text[40];
    char* out = text + coefficientDigits(d.coefficient, text);
    *out++ = 'e';
    out = std::to_chars(out, text + sizeof text, d.exponent).ptr;
    double value = 0;
    std::from_chars(text, out, value);
    return d.negative ? -value : value;
}

void fromDouble(uint8_t* result, double value) {
    if (!std::isfinite(value)) {
        number::writeNull(result);
        return;
    }
    // The shortest text that reads back as the same double: 0.1 becomes 0.1, not the
    // binary fraction's 0.1000000000000000055511151231257827.
    char text[40];
    auto end = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::scientific).ptr;
    *end = 0;
    fromText(result, text);
}

}  // namespace kit
