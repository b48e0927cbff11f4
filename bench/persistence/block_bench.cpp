// block_bench.cpp - the container block of a container with 20 data items and 200
// formulas: writing (bytes per second) and reading, which parses every formula again
// (formulas per second).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "item_record.h"
#include "zef21.h"

namespace {

constexpr int kDataItems = 20;
constexpr int kFormulas = 200;

int16_t valueProc(EC, HEXP, int16_t, void*, const char*) { return 1; }
// Answers any name with the same stub, so a container created with this resolver gets a procedure
// for "ItemValue" as for any other name.
ZEFPROC resolve(const char*) { return reinterpret_cast<ZEFPROC>(valueProc); }

EC containerWithFormulas() {
    EC ec = ZEFCREATEEC(0, resolve, nullptr, 0);
    for (int i = 0; i < kDataItems; ++i) {
        std::string name = "Item" + std::to_string(i);
        test_support::addDataItem(ec, name.c_str(), DT_NUMBER, nullptr, "ItemValue");
    }
    for (int i = 0; i < kFormulas; ++i) {
        // Every fourth formula refers to the one before it.
        std::string text = "Item" + std::to_string(i % kDataItems) + " * " + std::to_string(i) + " + Item" +
                           std::to_string((i + 7) % kDataItems) + " - 1.5";
        // For i = 3 the text is "Item3 * 3 + Item10 - 1.5 + F2()". The formula referred to has
        // already been parsed and has no such reference itself, so references go one level deep.
        if (i % 4 == 3) text += " + F" + std::to_string(i - 1) + "()";
        std::string name = "F" + std::to_string(i);
        ZEFERROR error{};
        int16_t type = 0;
        ZEFPARSESTRING(ec, text.c_str(), name.c_str(), &error, &type);
    }
    return ec;
}

void BM_BlockWrite(benchmark::State& state) {
    EC ec = containerWithFormulas();
    // The buffer is sized once, before timing, and each iteration writes over it, so allocation
    // stays out of the figure.
    std::vector<uint8_t> block(ZEFGETECBLOCKSIZE(ec, 1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZEFGETECBLOCK(ec, uint32_t(block.size()), block.data()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
    // Reports the count the container itself gives, so formulas that were not accepted would show
    // as a number below kFormulas.
    state.counters["formulas"] = double(ZEFGETEXPRESSIONCOUNT(ec));
    ZEFDESTROYEC(ec);
}
BENCHMARK(BM_BlockWrite);

void BM_BlockRead(benchmark::State& state) {
    EC source = containerWithFormulas();
    std::vector<uint8_t> block(ZEFGETECBLOCKSIZE(source, 1));
    ZEFGETECBLOCK(source, uint32_t(block.size()), block.data());
    // The count has to be taken before the source is destroyed. The block lives in its own vector,
    // so the loop can go on reading it afterwards.
    int formulas = ZEFGETEXPRESSIONCOUNT(source);
    ZEFDESTROYEC(source);
    for (auto _ : state) {
        // Each iteration reads into a new, empty container, so creating and destroying it is part
        // of the measured time. It gets the same resolver as the source.
        EC ec = ZEFCREATEEC(0, resolve, nullptr, 0);
        if (ZEFSETECCONTENTS(ec, uint32_t(block.size()), block.data(), 1, nullptr) != 1) state.SkipWithError("read failed");
        ZEFDESTROYEC(ec);
    }
    // Items are the formulas in the block, so the rate is formulas read per second, next to the
    // bytes per second set below.
    state.SetItemsProcessed(int64_t(state.iterations()) * formulas);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
}
BENCHMARK(BM_BlockRead);

}  // namespace
