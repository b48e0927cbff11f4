// Scanner throughput: the table interpreter with its real actions (token copies in the
// item store, Number conversion, keyword and unit tests) against a flex scanner of the
// same rules whose actions only return the rule number, over the same corpus of
// formulas. Prints the ratio of the two throughputs at the end of the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/library.h"
#include "language/scanner.h"
#include "support/ratio_reporter.h"
#include "zef21.h"

extern "C" {
struct yy_buffer_state;
yy_buffer_state* formula_scan_buffer(char* base, size_t size);
void formula_delete_buffer(yy_buffer_state* buffer);
int formulalex();
}

namespace {

const char* const kFormulas[] = {
    "SUM(Sales) / COUNT(DISTINCT Customer) * 100",
    "IF(Region = 'North', Amount * 1.15, Amount)",
    "Order_Date + 30 days",
    "StrLeft(Name, 3) || ' - ' || StrRight(Code, 2)",
    "{1, 2, 3, 5, 8, 13, 21}",
    "12/31/1995 10:30 PM - Ship_Date",
    "Price * Qty - Discount + Tax_Rate * (Price * Qty)",
    "1.5E+3 + .5 + 42 - 7.25",
    "@NOW - Birth_Date",
    "Sales.Q1.Total > 1000",
    "'it''s' || Customer_Name",
    "MAX(Price) - MIN(Price)",
    "Round(Amount / 3, 2)",
    "Ship_Date - Order_Date > 14",
    "Year(Order_Date) = 1995",
    "StrUpper(StrTrim(Last_Name)) || ', ' || First_Name",
};

// The corpus: the formulas repeated, one per line, with the two zero bytes flex needs.
std::string corpus() {
    std::string text;
    while (text.size() < 60000) {
        for (const char* f : kFormulas) {
            text += f;
            text += '\n';
        }
    }
    return text;
}

const std::string& corpusText() {
    static const std::string text = corpus();
    return text;
}


void recordRate(benchmark::State& state, int64_t tokens) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(corpusText().size()));
    state.counters["tokens"] = double(tokens);
}

void BM_TableScanner(benchmark::State& state) {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    w16::StoreId store = zef::containerOf(ec)->itemStore;
    const std::string& text = corpusText();
    int64_t tokens = 0;
    for (auto _ : state) {
        tokens = 0;
        zef::resetScanner(text.c_str(), ec, false);
        while (zef::nextToken() != zef::kTokEnd) {
            ++tokens;
            if (w16::LocalHandle h = zef::scannerState().value.stored) w16::LocalFree(store, h);
        }
        benchmark::DoNotOptimize(tokens);
    }
    recordRate(state, tokens);
    ZEFDESTROYEC(ec);
}
BENCHMARK(BM_TableScanner);

void BM_FlexScanner(benchmark::State& state) {
    std::vector<char> text(corpusText().begin(), corpusText().end());
    text.push_back('\0');
    text.push_back('\0');
    int64_t tokens = 0;
    for (auto _ : state) {
        tokens = 0;
        yy_buffer_state* buffer = formula_scan_buffer(text.data(), text.size());
        while (formulalex() != 0) ++tokens;
        formula_delete_buffer(buffer);
        benchmark::DoNotOptimize(tokens);
    }
    recordRate(state, tokens);
}
BENCHMARK(BM_FlexScanner);


}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter(
        [](const bench::Figures& rates, std::ostream& out) {
            auto table = rates.find("BM_TableScanner"), flex = rates.find("BM_FlexScanner");
            if (table == rates.end() || flex == rates.end() || flex->second == 0) return;
            char line[80];
            std::snprintf(line, sizeof line, "table scanner / flex scanner throughput: %.2f (goal: at least 0.70)\n",
                          table->second / flex->second);
            out << line;
        },
        "bytes_per_second");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
