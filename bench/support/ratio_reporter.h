// ratio_reporter.h - the reporter of the side-by-side benchmarks: it prints Google
// Benchmark's usual table, keeps one figure per benchmark (its real time, or a counter
// such as items_per_second; with repetitions the median), and after the table prints the
// summary that the benchmark writes from those figures, usually ratios to the peer.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

using Figures = std::map<std::string, double>;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    using Summary = std::function<void(const Figures&, std::ostream&)>;

    // counter: the name of the counter to keep, or nullptr for the real time.
    explicit RatioReporter(Summary summary, const char* counter = nullptr)
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular),
          summary_(std::move(summary)),
          counter_(counter) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            const std::string name = run.run_name.str();  // without the aggregate's suffix
            if (counter_ == nullptr) {
                figures_[name] = run.GetAdjustedRealTime();
            } else if (auto it = run.counters.find(counter_); it != run.counters.end()) {
                figures_[name] = it->second;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        summary_(figures_, out);
        out.flush();
    }

    const Figures& figures() const { return figures_; }

private:
    Summary summary_;
    const char* counter_;
    Figures figures_;
};

// For every figure named own + rest, the line "rest  ratio" of that figure to peer + rest.
inline void printRatios(const Figures& figures, std::ostream& out, const char* title, const std::string& own,
                        const std::string& peer) {
    out << '\n' << title << '\n';
    for (const auto& [name, value] : figures) {
        if (name.rfind(own, 0) != 0) continue;
        auto other = figures.find(peer + name.substr(own.size()));
        if (other == figures.end() || other->second == 0) continue;
        char line[96];
        std::snprintf(line, sizeof line, "  %-28s %.2f\n", name.substr(own.size()).c_str(), value / other->second);
        out << line;
    }
}

}  // namespace bench
