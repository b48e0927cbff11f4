// editor_bench.cpp - opening the Formula Editor to its first idle (the dialog made, its
// lists filled and arranged, and painted) and closing it, on containers whose lists grow:
// 20, 200 and 2,000 formulas over 20 data items, and 20, 200 and 500 data items under 20
// formulas, with the 45 built-in functions each. A container's item store holds at most
// 64 KB: about 2,000 formulas of one reference, or some 600 data items (85-byte records),
// so the data items stop at 500. The counter per_entry shows how the cost grows.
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

// A container of `dataItems` data items and `formulas` formulas, each a reference to one
// of the data items; false when the container cannot hold them.
bool fill(EC ec, int dataItems, int formulas) {
    FUNDEFINEFUNCTIONS(ec);
    for (int i = 0; i < dataItems; ++i) {
        std::string name = "I" + std::to_string(i);
        if (test_support::addDataItem(ec, name.c_str(), DT_NUMBER, reinterpret_cast<ZEFPROC>(&valueProc)) != 1) {
            return false;
        }
    }
    for (int i = 0; i < formulas; ++i) {
        std::string text = "I" + std::to_string(i % dataItems);
        std::string name = "F" + std::to_string(i);
        ZEFERROR error{};
        int16_t type = 0;
        if (ZEFPARSESTRING(ec, text.c_str(), name.c_str(), &error, &type) == 0) return false;
    }
    ZEFSETLISTVALUESCALLBACK(ec, &listValues);
    return true;
}

void openToFirstIdle(benchmark::State& state, int dataItems, int formulas) {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, ZEF_FLAG_RANGES);
    if (!fill(ec, dataItems, formulas)) state.SkipWithError("the container cannot hold the entries");
    // A screen that has gone is forgotten: each opening gets the screen again.
    W16DISPLAY display{nullptr, 1024, 768, &closeAtOnce, nullptr};
    for (auto _ : state) {
        W16SETDISPLAY(&display);
        benchmark::DoNotOptimize(ZEFBUILDEXPRESSION(0, ec, 0, 0));
    }
    W16SETDISPLAY(nullptr);
    ZEFDESTROYEC(ec);
    int entries = dataItems + formulas;
    state.counters["per_entry"] =
        benchmark::Counter(double(entries), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_OpenEditorWithFormulas(benchmark::State& state) { openToFirstIdle(state, 20, int(state.range(0))); }
BENCHMARK(BM_OpenEditorWithFormulas)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_OpenEditorWithDataItems(benchmark::State& state) { openToFirstIdle(state, int(state.range(0)), 20); }
BENCHMARK(BM_OpenEditorWithDataItems)->Arg(20)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
