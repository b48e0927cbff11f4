// parser_bench.cpp - how many formulas per second the engine parses and type-checks into
// expressions (ZEFPARSESTRING, then ZEFDESTROYEXP), over a corpus of report formulas of 20
// to 200 characters, next to muParser setting and compiling the numeric ones (SetExpr and
// the first Eval, which builds its byte code). The last line gives the ratio on the
// numeric formulas from the same run.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "item_record.h"
#include "support/ratio_reporter.h"
#include "zef21.h"

namespace {

// Formulas that both engines read: numbers, data items, arithmetic, parentheses and the
// functions min, max and abs.
const std::vector<std::string> kNumeric = {
    "Qty * Price - Discount",
    "(Qty * Price - Discount) * (1 + Tax / 100)",
    "max(Qty * Price - Cost, 0) / (Qty + 1)",
    "abs(Price - Cost) * Qty + Freight * (Weight / 1000)",
    "((Price - Cost) / Price) * 100 - min(Discount, 15) * 2.5",
    "Qty * Price * (1 - Discount / 100) * (1 + Tax / 100) + Freight - Rebate * 0.75",
    "min(Qty, Stock) * Price + max(Qty - Stock, 0) * Price * 1.15 - Discount",
    "(Sales - Returns) / (Units + 1) * 12 - (Cost + Freight) / (Weight + 0.001) + Tax * 0.19",
    "abs((Price - Cost) * Qty - (Budget - Actual)) / max(abs(Budget), 1) * 100 + min(Rebate, Discount) * 3",
    "(((Sales - Returns) * (1 - Discount / 100)) - (Cost * Units + Freight)) / max(Units, 1) + Tax * (Price - Cost) / 100 - Rebate",
    "Qty * Price * 0.5 + Qty * Cost * 0.25 + Units * Weight * 0.125 + Freight * 0.0625 + Budget * 0.03125 - Actual * 0.015625 + Stock",
    "max(min(Sales / max(Units, 1), Price * 2), Cost) * Qty - abs(Budget - Actual) / 12 + (Tax + Freight) * (1 + Discount / 100) - Rebate * (Returns / max(Sales, 1))",
};

// Formulas of the engine's own language: strings, dates, aggregates.
const std::vector<std::string> kOwn = {
    "Region || ' - ' || Customer",
    "OrderDate + 30 DAYS",
    "ShipDate - OrderDate",
    "SUM(Qty * Price) / COUNT(*)",
    "IIF(Qty, Customer || ' (' || Region || ')', 'none')",
    "OrderDate - 1 MONTH + (Qty * 2) DAYS",
    "SUM(Qty) * 100 / max(SUM(Stock), 1) + abs(Budget - Actual) / 12",
};

// Both engines take their numeric names from this list, as data items in makeContainer and as
// variables in MuParserNumeric. A name used in kNumeric has to be here, or the formula refers to
// something undeclared.
const char* const kNumbers[] = {"Qty", "Price", "Discount", "Tax", "Cost", "Freight", "Weight", "Rebate", "Stock",
                                "Sales", "Returns", "Units", "Budget", "Actual"};

// Declares what the two corpora refer to. The formulas are parsed and type-checked but not
// evaluated, so names and types are what matters here. The caller owns the container and must
// destroy it with ZEFDESTROYEC.
EC makeContainer() {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    using namespace test_support;
    for (const char* name : kNumbers) addDataItem(ec, name, DT_NUMBER);
    addDataItem(ec, "Region", DT_STRING);
    addDataItem(ec, "Customer", DT_STRING);
    addDataItem(ec, "OrderDate", DT_DATETIME);
    addDataItem(ec, "ShipDate", DT_DATETIME);
    addFunction(ec, "min", DT_NUMBER, nullptr, {{0, DT_NUMBER}, {0, DT_NUMBER}});
    addFunction(ec, "max", DT_NUMBER, nullptr, {{0, DT_NUMBER}, {0, DT_NUMBER}});
    addFunction(ec, "abs", DT_NUMBER, nullptr, {{0, DT_NUMBER}});
    // An aggregate whose by-name parameter takes any expression.
    addFunction(ec, "SUM", DT_NUMBER, nullptr, {{1, DT_NUMBER}}, 0, 0, 0x04);
    addFunction(ec, "COUNT", DT_NUMBER, nullptr, {{1, DT_ANYSTAR}}, 0, 1);
    // The first parameter is a number, which is why the corpus can pass Qty as the condition; the
    // DT_ANY branches let it pass strings in the same call.
    addFunction(ec, "IIF", DT_ANY, nullptr, {{0, DT_NUMBER}, {0, DT_ANY}, {0, DT_ANY}});
    return ec;
}

void parseAll(benchmark::State& state, const std::vector<std::string>& corpus) {
    EC ec = makeContainer();
    // An untimed pass first checks that each formula is accepted. Without it a refused formula
    // would count as a parsed one and distort the rate; SkipWithError also keeps the timed loop
    // from running.
    for (const std::string& text : corpus) {
        HEXP h = ZEFPARSESTRING(ec, text.c_str(), "F", nullptr, nullptr);
        if (h == 0) state.SkipWithError(("refused: " + text).c_str());
        ZEFDESTROYEXP(ec, h);
    }
    for (auto _ : state) {
        for (const std::string& text : corpus) {
            HEXP h = ZEFPARSESTRING(ec, text.c_str(), "F", nullptr, nullptr);
            benchmark::DoNotOptimize(h);
            // All formulas are parsed under the name F, so each expression is destroyed before the
            // next parse. This also keeps the container from growing as iterations add up.
            ZEFDESTROYEXP(ec, h);
        }
    }
    // An item is one formula, not one pass over the corpus: 1000 iterations over the 12 numeric
    // formulas count as 12,000 items.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(corpus.size()));
    ZEFDESTROYEC(ec);
}

void ZefNumeric(benchmark::State& state) { parseAll(state, kNumeric); }
// The mixed corpus has 19 formulas, 12 numeric and 7 of the engine's own. muParser has no
// counterpart for it, so its rate is left out of the closing ratio.
void ZefAll(benchmark::State& state) {
    std::vector<std::string> all = kNumeric;
    all.insert(all.end(), kOwn.begin(), kOwn.end());
    parseAll(state, all);
}

void MuParserNumeric(benchmark::State& state) {
    mu::Parser parser;
    // The parser keeps the addresses of these elements, so the vector must not be resized after
    // DefineVar and must outlive the use of the parser.
    std::vector<double> values(std::size(kNumbers), 1.5);
    for (size_t i = 0; i < values.size(); ++i) parser.DefineVar(kNumbers[i], &values[i]);
    for (auto _ : state) {
        for (const std::string& text : kNumeric) {
            // Setting the expression again discards the byte code of the previous one. Calling
            // Eval alone would reuse compiled code and measure evaluation instead of parsing. One
            // evaluation per formula remains part of muParser's time.
            parser.SetExpr(text);
            benchmark::DoNotOptimize(parser.Eval());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kNumeric.size()));
}

BENCHMARK(ZefNumeric);
BENCHMARK(ZefAll);
BENCHMARK(MuParserNumeric);


}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The figures here are rates, not times, so a ratio above 1 means that the engine is faster:
    // 300,000 against 200,000 formulas per second prints 1.50. The counter exists because both
    // benchmarks call SetItemsProcessed.
    bench::RatioReporter reporter(
        [](const bench::Figures& rates, std::ostream& out) {
            // The keys are the function names given to BENCHMARK, so renaming a function means
            // changing them here. If a filter leaves one benchmark out, or the peer's rate is
            // zero, no ratio is printed.
            auto zef = rates.find("ZefNumeric"), mu = rates.find("MuParserNumeric");
            if (zef == rates.end() || mu == rates.end() || mu->second == 0) return;
            char line[80];
            std::snprintf(line, sizeof line, "numeric formulas per second: ZEF21 / muParser = %.2f\n",
                          zef->second / mu->second);
            out << line;
        },
        "items_per_second");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
