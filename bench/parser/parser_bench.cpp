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

const char* const kNumbers[] = {"Qty", "Price", "Discount", "Tax", "Cost", "Freight", "Weight", "Rebate", "Stock",
                                "Sales", "Returns", "Units", "Budget", "Actual"};

void addItem(EC ec, int16_t kind, const char* name, int16_t type, std::vector<ZEFPARAM> params = {},
             int16_t start = 0, int16_t limit = 0, uint16_t flags = 0) {
    std::vector<uint8_t> bytes(sizeof(ExpressionItem) + sizeof(ZEFPARAM) * (params.size() + 1));
    auto* item = reinterpret_cast<ExpressionItem*>(bytes.data());
    item->kind = kind;
    item->dataType = type;
    std::snprintf(item->displayName, sizeof item->displayName, "%s", name);
    item->paramCount = int16_t(params.size());
    item->third = start;
    item->fourth = limit;
    item->fifth = flags;
    for (size_t i = 0; i < params.size(); ++i) item->params[i] = params[i];
    ZEFADDEXPRESSIONITEM(ec, item);
}

EC makeContainer() {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    for (const char* name : kNumbers) addItem(ec, ZEF_KIND_DATAITEM, name, DT_NUMBER);
    addItem(ec, ZEF_KIND_DATAITEM, "Region", DT_STRING);
    addItem(ec, ZEF_KIND_DATAITEM, "Customer", DT_STRING);
    addItem(ec, ZEF_KIND_DATAITEM, "OrderDate", DT_DATETIME);
    addItem(ec, ZEF_KIND_DATAITEM, "ShipDate", DT_DATETIME);
    addItem(ec, ZEF_KIND_FUNCTION, "min", DT_NUMBER, {{0, DT_NUMBER, 0}, {0, DT_NUMBER, 0}});
    addItem(ec, ZEF_KIND_FUNCTION, "max", DT_NUMBER, {{0, DT_NUMBER, 0}, {0, DT_NUMBER, 0}});
    addItem(ec, ZEF_KIND_FUNCTION, "abs", DT_NUMBER, {{0, DT_NUMBER, 0}});
    // An aggregate whose by-name parameter takes any expression.
    addItem(ec, ZEF_KIND_FUNCTION, "SUM", DT_NUMBER, {{1, DT_NUMBER, 0}}, 0, 0, 0x04);
    addItem(ec, ZEF_KIND_FUNCTION, "COUNT", DT_NUMBER, {{1, DT_ANYSTAR, 0}}, 0, 1);
    addItem(ec, ZEF_KIND_FUNCTION, "IIF", DT_ANY, {{0, DT_NUMBER, 0}, {0, DT_ANY, 0}, {0, DT_ANY, 0}});
    return ec;
}

void parseAll(benchmark::State& state, const std::vector<std::string>& corpus) {
    EC ec = makeContainer();
    for (const std::string& text : corpus) {
        HEXP h = ZEFPARSESTRING(ec, text.c_str(), "F", nullptr, nullptr);
        if (h == 0) state.SkipWithError(("refused: " + text).c_str());
        ZEFDESTROYEXP(ec, h);
    }
    for (auto _ : state) {
        for (const std::string& text : corpus) {
            HEXP h = ZEFPARSESTRING(ec, text.c_str(), "F", nullptr, nullptr);
            benchmark::DoNotOptimize(h);
            ZEFDESTROYEXP(ec, h);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(corpus.size()));
    ZEFDESTROYEC(ec);
}

void ZefNumeric(benchmark::State& state) { parseAll(state, kNumeric); }
void ZefAll(benchmark::State& state) {
    std::vector<std::string> all = kNumeric;
    all.insert(all.end(), kOwn.begin(), kOwn.end());
    parseAll(state, all);
}

void MuParserNumeric(benchmark::State& state) {
    mu::Parser parser;
    std::vector<double> values(std::size(kNumbers), 1.5);
    for (size_t i = 0; i < values.size(); ++i) parser.DefineVar(kNumbers[i], &values[i]);
    for (auto _ : state) {
        for (const std::string& text : kNumeric) {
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
    bench::RatioReporter reporter(
        [](const bench::Figures& rates, std::ostream& out) {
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
