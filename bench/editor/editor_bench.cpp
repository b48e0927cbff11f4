// editor_bench.cpp - opening the Formula Editor to its first idle (the dialog made, its
// lists filled and arranged, and painted) and closing it, on containers of 20, 200 and
// 2,000 items and formulas: a fifth of them data items, the rest formulas, with the 45
// built-in functions. A container's stores hold at most 64 KB, which bounds the count of
// data items; the counters report the cost per entry, which shows how the cost grows.
#include <benchmark/benchmark.h>

#include <string>

#include "item_record.h"
#include "zef21.h"

namespace {

int16_t valueProc(EC, HEXP, int16_t, void*, const char*) { return 1; }
int16_t listValues(EC, const char*, HWND, int16_t, int16_t*) { return 1; }

// The screen goes away at the first idle: the editor has been made and painted, and ends
// as Cancel ends it.
int16_t closeAtOnce(void*, int32_t) { return 0; }

EC containerOf(int entries) {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, ZEF_FLAG_RANGES);
    FUNDEFINEFUNCTIONS(ec);
    int dataItems = entries / 5;
    for (int i = 0; i < dataItems; ++i) {
        std::string name = "Item" + std::to_string(i);
        test_support::addDataItem(ec, name.c_str(), DT_NUMBER, reinterpret_cast<ZEFPROC>(&valueProc));
    }
    for (int i = 0; i < entries - dataItems; ++i) {
        std::string text = "Item" + std::to_string(i % dataItems);
        std::string name = "F" + std::to_string(i);
        ZEFERROR error{};
        int16_t type = 0;
        ZEFPARSESTRING(ec, text.c_str(), name.c_str(), &error, &type);
    }
    ZEFSETLISTVALUESCALLBACK(ec, &listValues);
    return ec;
}

void BM_OpenEditorToFirstIdle(benchmark::State& state) {
    int entries = int(state.range(0));
    EC ec = containerOf(entries);
    W16DISPLAY display{nullptr, 1024, 768, &closeAtOnce, nullptr};
    W16SETDISPLAY(&display);
    for (auto _ : state) benchmark::DoNotOptimize(ZEFBUILDEXPRESSION(0, ec, 0, 0));
    W16SETDISPLAY(nullptr);
    if (ZEFGETEXPRESSIONCOUNT(ec) != entries - entries / 5) state.SkipWithError("the container did not take every formula");
    ZEFDESTROYEC(ec);
    state.counters["entries"] = entries;
    state.counters["per_entry_us"] =
        benchmark::Counter(double(entries), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenEditorToFirstIdle)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
