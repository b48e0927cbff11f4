// zef_sqlite_bench.cpp - zef run over a CSV file of 1,000,000 orders side by side with the
// sqlite3 shell importing the same file and computing the same expression, as whole
// programs (reading, computing and writing every row, the output going to /dev/null).
// The closing table gives each expression's zef time as a ratio to sqlite3's.
//
// The file comes from scripts/make_sample.py (the generator of the demo's sample);
// ZEF_BENCH_ROWS sets another number of rows. SQLite computes with binary doubles, zef
// with 22-digit decimals.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/ratio_reporter.h"

extern char** environ;

namespace {

struct Expression {
    const char* name;
    const char* zef;     // the formula, named Value
    const char* sqlite;  // the same as an SQL expression over the table orders
};

const Expression expressions[] = {
    {"arithmetic", "Qty * Price - Qty * Price * Discount", "Qty * Price - Qty * Price * Discount"},
    {"strings", "StrUpper(StrLeft(Customer, 3)) || '-' || Region", "upper(substr(Customer, 1, 3)) || '-' || Region"},
    {"dates", "OrderDate + 30 DAYS", "datetime(OrderDate, '+30 days')"},
    {"share", "Qty / SUM(Qty)", "Qty * 1.0 / (SELECT SUM(Qty) FROM orders)"},
};

const std::string& folder() {
    static const std::string path = [] {
        char pattern[] = "/tmp/zef_bench_XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "/tmp");
    }();
    return path;
}

int spawn(std::vector<std::string> args, const std::string& input = "/dev/null") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string& dataFile() {
    static const std::string path = [] {
        const char* rows = std::getenv("ZEF_BENCH_ROWS");
        const std::string file = folder() + "/orders.csv";
        spawn({PYTHON3_BINARY, SAMPLE_SCRIPT, "--rows", rows ? rows : "1000000", "--out", file});
        return file;
    }();
    return path;
}

// The processor time of the children so far, in milliseconds: the benchmark's own CPU
// column counts only this program, which merely waits.
double childCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

void zefRun(benchmark::State& state, const Expression* expression) {
    const std::string& data = dataFile();
    const double cpuBefore = childCpuMilliseconds();
    for (auto _ : state) {
        if (spawn({ZEF_BINARY, "run", data, "-f", std::string("Value = ") + expression->zef, "--columns", "Value"}) != 0)
            state.SkipWithError("zef run failed");
    }
    state.counters["child_cpu_ms"] = childCpuMilliseconds() - cpuBefore;
}

void sqliteRun(benchmark::State& state, const Expression* expression) {
    const std::string& data = dataFile();
    const std::string script = folder() + "/" + expression->name + ".sql";
    if (FILE* out = std::fopen(script.c_str(), "w")) {
        std::fprintf(out,
                     "CREATE TABLE orders(OrderId TEXT, OrderDate TEXT, Customer TEXT, Region TEXT, Product TEXT,"
                     " Qty NUMERIC, Price NUMERIC, Discount NUMERIC);\n"
                     ".import --csv --skip 1 %s orders\n"
                     ".mode csv\n"
                     "SELECT %s AS Value FROM orders;\n",
                     data.c_str(), expression->sqlite);
        std::fclose(out);
    }
    const double cpuBefore = childCpuMilliseconds();
    for (auto _ : state) {
        if (spawn({SQLITE3_BINARY, ":memory:"}, script) != 0) state.SkipWithError("sqlite3 failed");
    }
    state.counters["child_cpu_ms"] = childCpuMilliseconds() - cpuBefore;
}


}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const Expression& expression : expressions) {
        benchmark::RegisterBenchmark((std::string("zef/") + expression.name).c_str(), zefRun, &expression)
            ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("sqlite3/") + expression.name).c_str(), sqliteRun, &expression)
            ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    }
    bench::RatioReporter reporter([](const bench::Figures& times, std::ostream& out) {
        out << "\nzef run / sqlite3 time, whole programs over the same CSV file\n";
        for (const Expression& expression : expressions) {
            const auto zef = times.find(std::string("zef/") + expression.name + "/iterations:1/real_time");
            const auto sqlite = times.find(std::string("sqlite3/") + expression.name + "/iterations:1/real_time");
            if (zef == times.end() || sqlite == times.end()) continue;
            char line[96];
            std::snprintf(line, sizeof line, "  %-12s %8.0f ms %8.0f ms   %.2f\n", expression.name, zef->second,
                          sqlite->second, zef->second / sqlite->second);
            out << line;
        }
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(folder());
    return 0;
}
