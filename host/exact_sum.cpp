// exact_sum.cpp - adding Numbers in fixed point and rounding the total once.
#include "exact_sum.h"

#include <cstring>
#include <string>

namespace zefhost {

namespace {

// Keeps two running totals in limbs of 18 decimal digits, one for the positive values and one for
// the negative ones, so adding never has to subtract. A Number comes in through its decimal text,
// whose digits are spread over the limbs; value takes the smaller total from the larger and turns
// the difference back into text for the engine to round. Each limb stays below limbBase between
// calls, and comparing, subtracting and printing depend on that.
constexpr uint64_t limbBase = 1'000'000'000'000'000'000ULL;

constexpr std::array<uint64_t, 18> powersOfTen = [] {
    std::array<uint64_t, 18> powers{};
    uint64_t power = 1;
    for (uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// Compares from the highest limb down. Equal totals are not less, so a sum of zero gets no minus
// sign.
template <std::size_t N>
bool lessThan(const std::array<uint64_t, N>& a, const std::array<uint64_t, N>& b) {
    for (std::size_t i = N; i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i];
    return false;
}

// a - b for a >= b.
template <std::size_t N>
std::array<uint64_t, N> difference(const std::array<uint64_t, N>& a, const std::array<uint64_t, N>& b) {
    std::array<uint64_t, N> result{};
    uint64_t borrow = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const uint64_t subtrahend = b[i] + borrow;
        // Example, lowest limb first: {0, 1} - {1, 0} borrows in the lowest limb, which becomes
        // 10^18 - 1, and the next is 1 - (0 + 1) = 0.
        borrow = a[i] < subtrahend ? 1 : 0;
        result[i] = a[i] + (borrow ? limbBase : 0) - subtrahend;
    }
    return result;
}

}  // namespace

void ExactSum::addLimbs(Limbs& to, const Limbs& from) {
    uint64_t carry = 0;
    for (std::size_t i = 0; i < to.size(); ++i) {
        // Two limbs and a carry stay below 2 * 10^18, which fits in 64 bits.
        to[i] += from[i] + carry;
        carry = to[i] / limbBase;
        to[i] %= limbBase;
    }
}

void ExactSum::add(const uint8_t* number) {
    char text[160];
    const int16_t length = KITNUMTOTEXT(number, text, sizeof text);
    const char* digits = text;
    const bool negative = length > 0 && text[0] == '-';
    if (negative) ++digits;
    const char* end = text + length;
    const char* point = static_cast<const char*>(std::memchr(digits, '.', static_cast<std::size_t>(end - digits)));
    int power = static_cast<int>((point ? point : end) - digits) - 1;  // of the first digit
    Limbs value{};
    for (const char* c = digits; c < end; ++c) {
        if (*c == '.') continue;
        // For -12.5 power starts at 1: the digits 1 and 2 go to positions 127 and 126, so limb 7
        // becomes 12, and 5 goes to position 125, the top digit of limb 6.
        const int position = power-- + fractionDigits;
        value[static_cast<std::size_t>(position / limbDigits)] +=
            static_cast<uint64_t>(*c - '0') * powersOfTen[static_cast<std::size_t>(position % limbDigits)];
    }
    addLimbs(negative ? negative_ : positive_, value);
}

void ExactSum::add(const ExactSum& other) {
    addLimbs(positive_, other.positive_);
    addLimbs(negative_, other.negative_);
}

Value13 ExactSum::value() const {
    const bool negative = lessThan(positive_, negative_);
    const Limbs magnitude = negative ? difference(negative_, positive_) : difference(positive_, negative_);
    std::string digits;
    for (std::size_t i = magnitude.size(); i-- > 0;) {
        const std::string limb = std::to_string(magnitude[i]);
        // A limb of 5 stands for 18 digits; without the zeros in front, the digits of the higher
        // limbs would move down.
        digits.append(static_cast<std::size_t>(limbDigits) - limb.size(), '0');
        digits += limb;
    }
    std::string text = negative ? "-" : "";
    text += digits.substr(0, digits.size() - fractionDigits);
    text += '.';
    text += digits.substr(digits.size() - fractionDigits);
    Value13 sum{};
    KITNUMFROMTEXT(sum.data(), text.c_str());
    return sum;
}

void ExactSum::write(WireWriter& out) const {
    // The limbs go out as raw memory, so both ends need the same byte order, and read must take
    // the two totals in this order.
    out.bytes(positive_.data(), sizeof positive_);
    out.bytes(negative_.data(), sizeof negative_);
}

void ExactSum::read(WireReader& in) {
    in.bytes(positive_.data(), sizeof positive_);
    in.bytes(negative_.data(), sizeof negative_);
}

}  // namespace zefhost
