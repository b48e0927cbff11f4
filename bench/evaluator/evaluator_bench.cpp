// evaluator_bench.cpp - evaluation per row over 1,000,000 generated order rows, side by
// side in one run with muParser (doubles) and with SQLite (the same expression in a SELECT
// over an in-memory table), for three formulas:
//   a  Price*Qty*(1-Discount/100)
//   b  StrLeft(Customer,3) || '-' || NumberToStr(Qty,0)
//   c  DateYear(OrderDate + 30)
// Each iteration evaluates one row. The engine's runs also report the C++ heap
// allocations per evaluation (the binary counts every operator new). After the table the
// run prints the engine's time per row as a ratio to each peer's.
#include <benchmark/benchmark.h>
#include <muParser.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "decmat21.h"
#include "item_record.h"
#include "support/ratio_reporter.h"
#include "outside/kitlib/kitlib.h"
#include "zef21.h"

namespace {

constexpr int kRows = 1000000;

// The key names the formula in the container and ends the benchmark names, by which the closing
// table finds the times.
struct Formula {
    const char* key;
    const char* zef;
    const char* sql;
};

// The order matters: index 0 is the formula muParser runs too, and index 1 the one with a string
// result. The SQL divides by 100.0 because discount is an INTEGER column: 17/100 would give 0
// there, 17/100.0 gives 0.17.
const Formula kFormulas[] = {
    {"a_arithmetic", "Price*Qty*(1-Discount/100)", "SELECT price*qty*(1-discount/100.0) FROM orders"},
    {"b_strings", "StrLeft(Customer,3) || '-' || NumberToStr(Qty,0)",
     "SELECT substr(customer,1,3)||'-'||qty FROM orders"},
    {"c_dates", "DateYear(OrderDate + 30)", "SELECT CAST(strftime('%Y', orderDate, '+30 days') AS INTEGER) FROM orders"},
};

// The generated rows, in the shapes each engine reads.
struct Rows {
    // The vectors run in parallel: one index is one order in all of them. Numbers and dates take
    // 13 bytes, the size that numberColumn copies out.
    std::vector<std::array<uint8_t, 13>> price, qty, discount, orderDate;
    std::vector<std::array<char, 16>> customer;
    std::vector<double> priceD, qtyD, discountD;
    std::vector<std::string> orderDateText;
};

// Made once, at the first call, and kept to the end of the program. The engine reads it through a
// pointer and SQLite binds its texts in place, so the vectors must not be resized later.
Rows& rows() {
    static Rows r = [] {
        Rows g;
        for (auto* v : {&g.price, &g.qty, &g.discount, &g.orderDate}) v->resize(kRows);
        g.customer.resize(kRows);
        g.priceD.resize(kRows);
        g.qtyD.resize(kRows);
        g.discountD.resize(kRows);
        g.orderDateText.resize(kRows);
        DATETIMEREC start{1, 1, 2000, 0, 0, 0, 0};
        int32_t firstDay = DECDATETOSERIAL(&start);
        uint32_t seed = 12345;
        for (int i = 0; i < kRows; ++i) {
            // The fixed start and the unsigned wrap-around give the same rows in every run. The
            // first step gives 3554416254, so row 0 has price 163.54, quantity 39, discount 17,
            // Customer1015 and the date 2006-09-20.
            seed = seed * 1103515245u + 12345u;
            int cents = int(seed % 100000u) + 100;
            char text[32];
            std::snprintf(text, sizeof text, "%d.%02d", cents / 100, cents % 100);
            // The decimal is read from the text of the cents, not from the double, which cannot
            // hold a price such as 163.54 exactly.
            kit::fromText(g.price[i].data(), text);
            g.priceD[i] = cents / 100.0;
            g.qtyD[i] = 1 + int(seed >> 8) % 100;
            kit::fromInteger(g.qty[i].data(), int32_t(g.qtyD[i]));
            g.discountD[i] = int(seed >> 16) % 31;
            kit::fromInteger(g.discount[i].data(), int32_t(g.discountD[i]));
            std::snprintf(g.customer[i].data(), 16, "Customer%04d", int(seed >> 4) % 5000);
            DATETIMEREC d{};
            // The offset is 0 to 3649 days from 1 January 2000, so the last possible date is 28
            // December 2009.
            DECSERIALTODATE(firstDay + int32_t(seed % 3650u), &d);
            // The byte that DECDATEENCODE returns goes in front of the encoding, which starts at
            // byte 1.
            g.orderDate[i][0] = DECDATEENCODE(g.orderDate[i].data() + 1, &d);
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
            g.orderDateText[i] = text;
        }
        return g;
    }();
    return r;
}

// The row that the value procedures read, from the generated rows (made before the first
// evaluation, so that the procedures need not ask for them at every call).
const Rows* table = nullptr;
// zefRow sets it before each evaluation; the value procedures have no other way to learn the row.
int currentRow = 0;

// The first letter of the name picks the column, and any letter but P, Q or D means OrderDate. A
// new column sharing a first letter needs a longer comparison.
int16_t numberColumn(EC, HEXP, int16_t, void* result, const char* name) {
    const Rows& r = *table;
    const auto& column = name[0] == 'P' ? r.price : name[0] == 'Q' ? r.qty : name[0] == 'D' ? r.discount : r.orderDate;
    std::memcpy(result, column[currentRow].data(), 13);
    return 1;
}

int16_t customerColumn(EC, HEXP, int16_t capacity, void* result, const char*) {
    return FUNSTRVARRESULT(result, capacity, table->customer[currentRow].data());
}

// One container with the five columns as data items and the built-ins. It validates date
// literals while scanning, so that "1-Discount/100" is not taken for a date.
struct Engine {
    EC ec = 0;
    HEXP formulas[3] = {};
    Engine() {
        ec = ZEFCREATEEC(0, nullptr, nullptr, ZEF_FLAG_RANGES);
        FUNDEFINEFUNCTIONS(ec);
        const struct {
            const char* name;
            int16_t type;
            ZEFVALUEPROC proc;
        } columns[] = {{"Price", DT_NUMBER, numberColumn}, {"Qty", DT_NUMBER, numberColumn},
                       {"Discount", DT_NUMBER, numberColumn}, {"OrderDate", DT_DATETIME, numberColumn},
                       {"Customer", DT_STRING, customerColumn}};
        // The functions and data items go in before the parsing below, as the formulas refer to
        // them by name.
        for (const auto& c : columns) test_support::addDataItem(ec, c.name, c.type, reinterpret_cast<ZEFPROC>(c.proc));
        for (int i = 0; i < 3; ++i) {
            ZEFERROR error{};
            int16_t type = 0;
            formulas[i] = ZEFPARSEFORMULA(ec, 0, kFormulas[i].zef, kFormulas[i].key, &error, &type);
            // A formula that does not parse is reported and leaves a handle of 0; the loop goes on
            // to the others.
            if (formulas[i] == 0) std::fprintf(stderr, "%s: parse error %d\n", kFormulas[i].zef, error.code);
        }
    }
};

// The table is set before the container is made and so before any evaluation, since the value
// procedures follow the pointer unchecked.
Engine& engine() {
    table = &rows();
    static Engine e;
    return e;
}

void zefRow(benchmark::State& state, int formula) {
    Engine& e = engine();
    HEXP h = e.formulas[formula];
    char buffer[256];
    int i = 0;
    int64_t failures = 0;
    // Read after engine() has returned, so that making the rows and parsing the formulas are not
    // counted.
    uint64_t before = bench::heapAllocations();
    for (auto _ : state) {
        currentRow = i;
        if (ZEFEVALUATEEXPRESSION(e.ec, h, sizeof buffer, buffer) == 0) ++failures;
        benchmark::DoNotOptimize(buffer);
        // A comparison wraps the index (999999 goes to 0) and keeps a division out of the timed
        // loop.
        i = i + 1 == kRows ? 0 : i + 1;
    }
    state.counters["heap_allocs_per_row"] =
        benchmark::Counter(double(bench::heapAllocations() - before) / double(state.iterations()));
    // Failures are only counted while timing; a single one marks the whole run as failed.
    if (failures != 0) state.SkipWithError("an evaluation failed");
}

// muParser keeps the addresses of the three variables, so assigning them is enough to change the
// next Eval without parsing again. They are declared before the parser and so outlive it.
void muParserRow(benchmark::State& state) {
    const Rows& r = rows();
    double price = 0, qty = 0, discount = 0;
    mu::Parser parser;
    parser.DefineVar("Price", &price);
    parser.DefineVar("Qty", &qty);
    parser.DefineVar("Discount", &discount);
    parser.SetExpr(kFormulas[0].zef);
    int i = 0;
    for (auto _ : state) {
        price = r.priceD[i];
        qty = r.qtyD[i];
        discount = r.discountD[i];
        benchmark::DoNotOptimize(parser.Eval());
        i = i + 1 == kRows ? 0 : i + 1;
    }
}

// Filled once, at the first call, and left open for the later runs.
sqlite3* database() {
    static sqlite3* db = [] {
        const Rows& r = rows();
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        sqlite3_exec(d, "CREATE TABLE orders(price REAL, qty INTEGER, discount INTEGER, customer TEXT, orderDate TEXT)",
                     nullptr, nullptr, nullptr);
        // One transaction around all the inserts; without it each would be committed by itself.
        sqlite3_exec(d, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(d, "INSERT INTO orders VALUES(?,?,?,?,?)", -1, &insert, nullptr);
        for (int i = 0; i < kRows; ++i) {
            sqlite3_bind_double(insert, 1, r.priceD[i]);
            sqlite3_bind_int(insert, 2, int(r.qtyD[i]));
            sqlite3_bind_int(insert, 3, int(r.discountD[i]));
            // SQLITE_STATIC makes SQLite use the text without copying it, which holds because
            // rows() keeps its strings in place.
            sqlite3_bind_text(insert, 4, r.customer[i].data(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 5, r.orderDateText[i].c_str(), -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr);
        return d;
    }();
    return db;
}

void sqliteRow(benchmark::State& state, int formula) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(database(), kFormulas[formula].sql, -1, &select, nullptr);
    for (auto _ : state) {
        // One step computes one row. When the select has run out, after 1,000,000 rows, it is
        // reset and stepped again, so that this iteration also gets a row.
        if (sqlite3_step(select) != SQLITE_ROW) {
            sqlite3_reset(select);
            sqlite3_step(select);
        }
        if (formula == 1) {
            benchmark::DoNotOptimize(sqlite3_column_text(select, 0));
        } else {
            benchmark::DoNotOptimize(sqlite3_column_double(select, 0));
        }
    }
    sqlite3_finalize(select);
}

// The first row's value from each, so that a run shows the three compute the same thing.
void printFirstRow() {
    // Row 0 works out to 163.54*39*0.83 = 5293.7898, Cus-39 and 2006. Running this first also
    // builds the rows, the container and the database before the benchmarks start.
    Engine& e = engine();
    currentRow = 0;
    for (int f = 0; f < 3; ++f) {
        char buffer[256] = {};
        ZEFEVALUATEEXPRESSION(e.ec, e.formulas[f], sizeof buffer, buffer);
        char text[64] = {};
        // The string formula leaves text in the buffer; the other two leave a number that must be
        // converted for printing.
        if (f == 1) {
            std::snprintf(text, sizeof text, "%s", buffer);
        } else {
            kit::toText(reinterpret_cast<uint8_t*>(buffer), text, sizeof text);
        }
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(database(), kFormulas[f].sql, -1, &select, nullptr);
        sqlite3_step(select);
        // The text belongs to the statement, so it is printed before sqlite3_finalize releases it.
        std::printf("row 0, %s: engine %s, SQLite %s\n", kFormulas[f].key, text,
                    reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        sqlite3_finalize(select);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    printFirstRow();
    for (int f = 0; f < 3; ++f) {
        std::string key = kFormulas[f].key;
        benchmark::RegisterBenchmark(("zef/" + key).c_str(), zefRow, f);
        benchmark::RegisterBenchmark(("sqlite/" + key).c_str(), sqliteRow, f);
        if (f == 0) benchmark::RegisterBenchmark(("muparser/" + key).c_str(), muParserRow);
    }
    bench::RatioReporter reporter([](const bench::Figures& times, std::ostream& out) {
        out << "\nengine time per row / peer time per row (goals: < 1 against SQLite; <= 4 against muParser for a)\n";
        for (const Formula& f : kFormulas) {
            auto zef = times.find("zef/" + std::string(f.key));
            // A benchmark left out by a filter has no time, and muParser has none for b and c;
            // such pairs are skipped, as is a time of 0, which cannot be divided by.
            if (zef == times.end()) continue;
            for (const char* peer : {"sqlite/", "muparser/"}) {
                auto it = times.find(peer + std::string(f.key));
                if (it == times.end() || it->second <= 0) continue;
                char line[80];
                // Below 1 the engine is faster: 300 against 400 prints 0.75.
                std::snprintf(line, sizeof line, "  %-14s %-10s %.2f\n", f.key, peer, zef->second / it->second);
                out << line;
            }
        }
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
