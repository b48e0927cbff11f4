// number_bench.cpp - the tools library's decimal Numbers side by side with GCC's
// decimal128 (std::decimal::decimal128) on the same operands, in one run; the closing
// table gives each operation's time as a ratio to decimal128's.
//
// Two operand sets: "amounts" (up to 8 digits, 2 decimals, as in bookkeeping) and "full"
// (22 significant digits at scattered exponents, where every result must be rounded).
#include <benchmark/benchmark.h>
#include <decimal/decimal>

#include <cstdio>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "outside/kitlib/kitlib.h"
#include "support/ratio_reporter.h"

namespace {

using std::decimal::decimal128;

// makeSet fills left and right with exactly this many entries, and the loops step with (i + 1) %
// kPairs, so an index stays in range however long a benchmark runs. As a power of two it lets the
// wrap compile to a bit mask rather than a division, which would weigh on the short operations.
constexpr size_t kPairs = 1024;

// One value in three forms: text feeds fromText, number the Number operations and decimal the
// decimal128 ones. All three come from the same coefficient, exponent and sign, so both sides work
// on equal operands.
struct Operand {
    std::string text;
    kit::Number number;
    decimal128 decimal;
};

// coefficient * 10^exponent as decimal128, exactly (22 digits fit its 34).
decimal128 makeDecimal(bool negative, unsigned __int128 coefficient, int exponent) {
    // The coefficient goes in as two halves split at 10^19, the largest power of ten that fits 64
    // bits. A 22-digit coefficient leaves 3 digits for the high half and 19 for the low one.
    decimal128 value = decimal128(static_cast<unsigned long long>(coefficient / 10'000'000'000'000'000'000ULL));
    value = value * decimal128(10'000'000'000'000'000'000ULL) +
            decimal128(static_cast<unsigned long long>(coefficient % 10'000'000'000'000'000'000ULL));
    decimal128 ten(10);
    for (; exponent > 0; --exponent) value *= ten;
    for (; exponent < 0; ++exponent) value /= ten;
    return negative ? -value : value;
}

// The generator is drawn from in a fixed order: digits, exponent, sign. Another order or an extra
// draw changes this operand and those after it, and so the data being timed. digits must stay
// small enough for 128 bits (38 is the limit), and minExponent must not exceed maxExponent.
Operand makeOperand(std::mt19937_64& random, int digits, int minExponent, int maxExponent) {
    unsigned __int128 coefficient = 0;
    // The first digit is drawn from 1 to 9, so the coefficient has exactly the digits asked for
    // and is never zero. Divide therefore never meets a zero divisor, and digitText below is never
    // empty.
    for (int i = 0; i < digits; ++i) coefficient = coefficient * 10 + (i == 0 ? 1 + random() % 9 : random() % 10);
    // Both ends are included: -30 to 10 gives 41 exponents, while -2 to -2 takes the remainder by
    // 1 and always yields -2.
    int exponent = minExponent + int(random() % unsigned(maxExponent - minExponent + 1));
    bool negative = random() % 4 == 0;
    std::string digitText;
    // std::to_string takes no 128-bit integer, so the digits are peeled off from the low end and
    // each is put in front.
    for (unsigned __int128 c = coefficient; c != 0; c /= 10) digitText.insert(digitText.begin(), char('0' + int(c % 10)));
    Operand op;
    // Coefficient 12345 with exponent -2 and a minus sign becomes "-12345e-2", that is -123.45.
    op.text = (negative ? "-" : "") + digitText + "e" + std::to_string(exponent);
    kit::fromText(op.number, op.text.c_str());
    op.decimal = makeDecimal(negative, coefficient, exponent);
    return op;
}

struct OperandSet {
    std::vector<Operand> left, right;
};

OperandSet makeSet(bool full) {
    // Fixed seeds give the same operands in each run, so times from different runs can be
    // compared.
    std::mt19937_64 random(full ? 22 : 8);
    OperandSet set;
    for (size_t i = 0; i < kPairs; ++i) {
        if (full) {
            // 22 digits with these exponents span magnitudes from 1e-9 to just under 1e32, so the
            // two operands of an addition are often far apart in scale.
            set.left.push_back(makeOperand(random, 22, -30, 10));
            set.right.push_back(makeOperand(random, 22, -30, 10));
        } else {
            // One to eight digits at exponent -2 give amounts from 0.01 to 999999.99 before the
            // sign.
            set.left.push_back(makeOperand(random, 1 + int(random() % 8), -2, -2));
            set.right.push_back(makeOperand(random, 1 + int(random() % 8), -2, -2));
        }
    }
    return set;
}

// The first call builds both sets, whichever is asked for. The benchmarks call this ahead of their
// timing loop, so that cost stays out of the figures; later calls return the same objects.
const OperandSet& operands(bool full) {
    static const OperandSet amounts = makeSet(false);
    static const OperandSet fullSet = makeSet(true);
    return full ? fullSet : amounts;
}

enum class Op { Add, Subtract, Multiply, Divide, Compare };

void numberOp(benchmark::State& state, Op op, bool full) {
    const OperandSet& set = operands(full);
    kit::Number result;
    size_t i = 0;
    for (auto _ : state) {
        const uint8_t* a = set.left[i].number;
        const uint8_t* b = set.right[i].number;
        switch (op) {
            case Op::Add: kit::add(result, a, b); break;
            case Op::Subtract: kit::subtract(result, a, b); break;
            case Op::Multiply: kit::multiply(result, a, b); break;
            case Op::Divide: kit::divide(result, a, b); break;
            // The comparison's outcome goes into the first byte of result so that the
            // DoNotOptimize below covers it too. result then holds no meaningful number, and
            // nothing reads it as one.
            case Op::Compare: result[0] = uint8_t(kit::compare(a, b)); break;
        }
        benchmark::DoNotOptimize(result);
        // Together with DoNotOptimize this makes the compiler treat memory as read and changed, so
        // it must store the result and cannot carry operand bytes over to the next round.
        benchmark::ClobberMemory();
        i = (i + 1) % kPairs;
    }
}

void decimalOp(benchmark::State& state, Op op, bool full) {
    const OperandSet& set = operands(full);
    decimal128 result;
    bool less = false;
    size_t i = 0;
    for (auto _ : state) {
        decimal128 a = set.left[i].decimal;
        decimal128 b = set.right[i].decimal;
        // Passing the copies through DoNotOptimize before the switch hides their values, so the
        // operation has to be carried out at run time.
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        switch (op) {
            case Op::Add: result = a + b; break;
            case Op::Subtract: result = a - b; break;
            case Op::Multiply: result = a * b; break;
            case Op::Divide: result = a / b; break;
            case Op::Compare: less = a < b; break;  // one comparison: kinder to decimal128 than three-way
        }
        benchmark::DoNotOptimize(result);
        // Both outputs are kept alive in each round, whichever one the chosen operation wrote, so
        // the loop's tail is the same for the five operations.
        benchmark::DoNotOptimize(less);
        i = (i + 1) % kPairs;
    }
}

void numberToText(benchmark::State& state, bool full) {
    const OperandSet& set = operands(full);
    char text[200];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kit::toText(set.left[i].number, text, sizeof text));
        benchmark::ClobberMemory();
        i = (i + 1) % kPairs;
    }
}

void numberFromText(benchmark::State& state, bool full) {
    const OperandSet& set = operands(full);
    kit::Number result;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kit::fromText(result, set.left[i].text.c_str()));
        benchmark::ClobberMemory();
        i = (i + 1) % kPairs;
    }
}

void registerAll() {
    const std::pair<const char*, Op> ops[] = {{"add", Op::Add},
                                              {"subtract", Op::Subtract},
                                              {"multiply", Op::Multiply},
                                              {"divide", Op::Divide},
                                              {"compare", Op::Compare}};
    for (bool full : {false, true}) {
        std::string set = full ? "/full" : "/amounts";
        for (const auto& [name, op] : ops) {
            // The two names must agree after the prefix, because printRatios pairs them by that
            // rest: "Number/add/full" is divided by "decimal128/add/full". A rest that differs
            // loses its ratio line.
            benchmark::RegisterBenchmark(("Number/" + std::string(name) + set).c_str(), numberOp, op, full);
            benchmark::RegisterBenchmark(("decimal128/" + std::string(name) + set).c_str(), decimalOp, op, full);
        }
        // These have no decimal128 peer. Their prefix "NumberText/" does not match "Number/", so
        // they appear in the usual table and stay out of the ratios.
        benchmark::RegisterBenchmark(("NumberText/toText" + set).c_str(), numberToText, full);
        benchmark::RegisterBenchmark(("NumberText/fromText" + set).c_str(), numberFromText, full);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    registerAll();
    // With no counter named, the reporter keeps real times, so a ratio below 1 means that Number
    // is the faster one.
    bench::RatioReporter reporter([](const bench::Figures& times, std::ostream& out) {
        bench::printRatios(times, out,
                           "Number / decimal128 time (goal: <= 1 for add, subtract, multiply, compare; <= 2 for divide)",
                           "Number/", "decimal128/");
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
