// exact_sum.h - the exact sum of Numbers, for SUM and AVG.
//
// Every value is added without rounding, in fixed point wide enough for any Number (22
// significant digits, magnitudes from 1e-99 to below 1e100) and for more values than a
// file can hold; the sum is rounded once, at the end, to the 22 digits of a Number (half
// away from zero, as the engine rounds). So a sum does not depend on the order of its
// values, and sums of parts combine into the sum of the whole, digit for digit. A sum of
// 1e100 or more is the null Number, as the engine's own arithmetic gives beyond its range.
#pragma once

#include <array>
#include <cstdint>

#include "values.h"
#include "wire.h"

namespace zefhost {

class ExactSum {
public:
    void add(const uint8_t* number);  // a Number that is not null
    void add(const ExactSum& other);
    Value13 value() const;

    void write(WireWriter& out) const;
    void read(WireReader& in);

private:
    static constexpr int limbDigits = 18;
    static constexpr int fractionDigits = 126;  // 10^-126 is the unit of the lowest digit
    using Limbs = std::array<uint64_t, 14>;     // base 10^18, lowest first: 252 digits

    static void addLimbs(Limbs& to, const Limbs& from);
    Limbs positive_{}, negative_{};
};

}  // namespace zefhost
