// zef_run_bench.cpp - zef run over generated CSV files of orders beside the sqlite3 shell
// (importing the file and selecting the same expression) and Miller (mlr put), as whole
// programs that read, compute and write every row (the output going to /dev/null); zef
// with 1, 2, 4 and all the cores this program may use. For every run: the wall time, the
// CPU time of the program and of the processes it started, and its peak memory, as the
// largest resident set of one of its processes and as the peak of the proportional set
// sizes of the whole process tree (zef and its workers), sampled every 10 ms. The closing
// tables give the figures side by side (of files under 5,000,000 rows the fastest of
// three runs), zef's speed-up over its one-core run, and its time as a ratio to each
// peer's.
//
// ZEF_BENCH_ROWS lists the sizes of the files (default 1000000,10000000); they come from
// scripts/make_sample.py, the generator of the demo's sample, into a temporary folder.
// The share of each order in the total quantity is two runs of mlr (stats1 for the sum,
// then put), which is how Miller computes it without holding the file; sqlite3 takes a
// subquery. SQLite and Miller compute with binary doubles, zef with 22-digit decimals.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Expression {
    const char* name;
    const char* zef;     // the formula, named Value
    const char* sqlite;  // the same as an SQL expression over the table orders
    const char* mlr;     // the same as a Miller put expression; {sum} stands for SUM(Qty)
};

const Expression expressions[] = {
    {"arithmetic", "Qty * Price - Qty * Price * Discount", "Qty * Price - Qty * Price * Discount",
     "$Value = $Qty * $Price - $Qty * $Price * $Discount"},
    {"strings", "StrUpper(StrLeft(Customer, 3)) || '-' || Region", "upper(substr(Customer, 1, 3)) || '-' || Region",
     "$Value = toupper(substr($Customer, 0, 2)) . \"-\" . $Region"},
    {"dates", "OrderDate + 30 DAYS", "datetime(OrderDate, '+30 days')",
     "$Value = strftime(strptime($OrderDate, \"%Y-%m-%d %H:%M:%S\") + 2592000, \"%Y-%m-%d %H:%M:%S\")"},
    {"share", "Qty / SUM(Qty)", "Qty * 1.0 / (SELECT SUM(Qty) FROM orders)", "$Value = $Qty / {sum}"},
};

struct Measure {
    bool ok = true;
    double wall = 0;    // seconds
    double cpu = 0;     // seconds, user and system, of the process tree
    double treeMb = 0;  // peak of the summed proportional set sizes
    double rssMb = 0;   // largest resident set of one process

    void add(const Measure& next) {
        ok = ok && next.ok;
        wall += next.wall;
        cpu += next.cpu;
        treeMb = std::max(treeMb, next.treeMb);
        rssMb = std::max(rssMb, next.rssMb);
    }
};

std::map<std::string, Measure>& results() {
    static std::map<std::string, Measure> all;
    return all;
}

const std::string& folder() {
    static const std::string path = [] {
        char pattern[] = "/tmp/zef_bench_XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "/tmp");
    }();
    return path;
}

unsigned allCores() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<unsigned>(CPU_COUNT(&set)) : 1;
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The proportional set size of a process and of all its descendants, in kB.
double treePss(pid_t pid) {
    double total = 0;
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);)
        if (line.rfind("Pss:", 0) == 0) total += std::atof(line.c_str() + 4);
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    for (pid_t child; children >> child;) total += treePss(child);
    return total;
}

// Runs the program with its standard input from input and its output to output, and
// measures it.
Measure measure(std::vector<std::string> args, const std::string& input, const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    Measure result;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        result.ok = false;
        return result;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::atomic<bool> done{false};
    double peakKb = 0;
    std::thread sampler([&] {
        while (!done) {
            peakKb = std::max(peakKb, treePss(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);  // the usage of the process and of the processes it waited for
    result.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    done = true;
    sampler.join();
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.rssMb = usage.ru_maxrss / 1024.0;
    result.treeMb = peakKb / 1024.0;
    return result;
}

const std::string& dataFile(std::size_t rows) {
    static std::map<std::size_t, std::string> files;
    std::string& file = files[rows];
    if (file.empty()) {
        file = folder() + "/orders" + std::to_string(rows) + ".csv";
        measure({PYTHON3_BINARY, SAMPLE_SCRIPT, "--rows", std::to_string(rows), "--out", file}, "/dev/null", "/dev/null");
    }
    return file;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

Measure zefRun(const std::string& data, const Expression& expression, unsigned jobs) {
    return measure({ZEF_BINARY, "run", data, "-f", std::string("Value = ") + expression.zef, "--columns", "Value",
                    "--jobs", std::to_string(jobs)},
                   "/dev/null", "/dev/null");
}

Measure sqliteRun(const std::string& data, const Expression& expression) {
    const std::string script = folder() + "/" + expression.name + ".sql";
    std::ofstream(script) << "CREATE TABLE orders(OrderId TEXT, OrderDate TEXT, Customer TEXT, Region TEXT, Product TEXT,"
                             " Qty NUMERIC, Price NUMERIC, Discount NUMERIC);\n"
                             ".import --csv --skip 1 " << data << " orders\n"
                          << ".mode csv\nSELECT " << expression.sqlite << " AS Value FROM orders;\n";
    return measure({SQLITE3_BINARY, ":memory:"}, script, "/dev/null");
}

Measure mlrRun(const std::string& data, const Expression& expression) {
    Measure total;
    std::string put = expression.mlr;
    if (const std::size_t at = put.find("{sum}"); at != std::string::npos) {
        const std::string sumFile = folder() + "/sum.txt";
        total.add(measure({MLR_BINARY, "--icsv", "--onidx", "stats1", "-a", "sum", "-f", "Qty", data}, "/dev/null", sumFile));
        std::string sum = readFile(sumFile);
        while (!sum.empty() && (sum.back() == '\n' || sum.back() == ' ')) sum.pop_back();
        put.replace(at, 5, sum);
    }
    total.add(measure({MLR_BINARY, "--icsv", "--ocsv", "put", put, "then", "cut", "-f", "Value", data}, "/dev/null",
                      "/dev/null"));
    return total;
}

std::string key(std::size_t rows, const Expression& expression, const std::string& tool) {
    return std::to_string(rows) + "/" + expression.name + "/" + tool;
}

// Keeps the fastest of the runs of a benchmark for the tables.
void record(benchmark::State& state, const std::string& name, const Measure& measured) {
    if (!measured.ok) state.SkipWithError("the program failed");
    state.SetIterationTime(measured.wall);
    state.counters["cpu_s"] = measured.cpu;
    state.counters["tree_MB"] = measured.treeMb;
    state.counters["rss_MB"] = measured.rssMb;
    const auto [kept, first] = results().try_emplace(name, measured);
    if (!first && measured.wall < kept->second.wall) kept->second = measured;
}

std::string zefTool(unsigned jobs) { return "zef -j" + std::to_string(jobs); }

// A file of millions of rows is measured once per run of the benchmark, smaller ones
// three times (the tables keep the fastest: the machine may be shared).
void registerRuns(std::size_t rows) {
    const int iterations = rows < 5000000 ? 3 : 1;
    std::vector<unsigned> jobs = {1, 2, 4};
    if (allCores() > 4) jobs.push_back(allCores());
    for (const Expression& expression : expressions) {
        const auto add = [&, iterations](const std::string& tool, auto run) {
            const std::string name = key(rows, expression, tool);
            benchmark::RegisterBenchmark(name.c_str(), [name, run](benchmark::State& state) {
                for (auto _ : state) record(state, name, run());
            })->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
        };
        for (const unsigned n : jobs)
            add(zefTool(n), [rows, &expression, n] { return zefRun(dataFile(rows), expression, n); });
        add("sqlite3", [rows, &expression] { return sqliteRun(dataFile(rows), expression); });
        add("mlr", [rows, &expression] { return mlrRun(dataFile(rows), expression); });
    }
}

void printSummary(const std::vector<std::size_t>& sizes) {
    std::vector<std::string> tools = {zefTool(1), zefTool(2), zefTool(4)};
    if (allCores() > 4) tools.push_back(zefTool(allCores()));
    tools.insert(tools.end(), {"sqlite3", "mlr"});
    std::printf("\nwall s / CPU s / peak MB of the process tree (largest process), load average now %s\n",
                loadAverage().c_str());
    for (const std::size_t rows : sizes) {
        const std::string file = folder() + "/orders" + std::to_string(rows) + ".csv";
        if (!std::filesystem::exists(file)) continue;  // not run (--benchmark_filter)
        std::printf("\n%zu rows, %.0f MB\n%-11s", rows, std::filesystem::file_size(file) / 1e6, "");
        for (const std::string& tool : tools) std::printf(" %-22s", tool.c_str());
        std::printf(" | speed-up over -j1 %-14s | zef -j%u / sqlite3, / mlr\n", "", allCores());
        for (const Expression& expression : expressions) {
            std::printf("%-11s", expression.name);
            for (const std::string& tool : tools) {
                const auto found = results().find(key(rows, expression, tool));
                if (found == results().end()) {
                    std::printf(" %-22s", "-");
                    continue;
                }
                char cell[64];
                const Measure& m = found->second;
                std::snprintf(cell, sizeof cell, "%.2f/%.2f/%.0f (%.0f)", m.wall, m.cpu, m.treeMb, m.rssMb);
                std::printf(" %-22s", cell);
            }
            const auto figure = [&](const std::string& tool) {
                const auto found = results().find(key(rows, expression, tool));
                return found == results().end() ? 0.0 : found->second.wall;
            };
            std::printf(" |");
            for (std::size_t t = 1; t + 2 < tools.size(); ++t)
                if (figure(tools[t]) > 0) std::printf(" %s %.1fx", tools[t].c_str() + 4, figure(tools[0]) / figure(tools[t]));
            const double fastest = figure(tools[tools.size() - 3]);
            if (figure("sqlite3") > 0 && figure("mlr") > 0)
                std::printf(" | %.3f, %.3f", fastest / figure("sqlite3"), fastest / figure("mlr"));
            std::printf("\n");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<std::size_t> sizes;
    std::stringstream list(std::getenv("ZEF_BENCH_ROWS") ? std::getenv("ZEF_BENCH_ROWS") : "1000000,10000000");
    for (std::string size; std::getline(list, size, ',');) sizes.push_back(std::stoul(size));
    for (const std::size_t rows : sizes) registerRuns(rows);
    std::printf("load average at the start %s, %u cores\n", loadAverage().c_str(), allCores());
    benchmark::RunSpecifiedBenchmarks();
    printSummary(sizes);
    benchmark::Shutdown();
    std::filesystem::remove_all(folder());
    return 0;
}
