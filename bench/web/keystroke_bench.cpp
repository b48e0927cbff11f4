// keystroke_bench.cpp - keystroke-to-frame latency of the web display in the browser: 200
// keystrokes typed into the Formula Editor's formula text (zef edit on
// examples/orders.csv, headless Chromium), each timed from the key event to the drawing of
// the frame that shows its character. Reported: the median as the benchmark's time, the
// 95th percentile, the bytes of frames and of input per keystroke, and the bytes of the
// first frame, which brings the whole screen, for comparison. Goals: a median
// within one frame at 60 Hz (16.7 ms); frames as differences, far smaller than the screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>

namespace {

// The numbers of the script's JSON line: {"name": number, ...}.
std::map<std::string, double> measure() {
    const std::string command = std::string("bash ") + WEB_BENCH_SCRIPT + " " + ZEF_BINARY + " " + CHROMIUM_BINARY + " " +
                                ZEF_EXAMPLES + " " + WEB_BENCH_WORK;
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    std::map<std::string, double> numbers;
    if (!pipe || pclose(pipe) != 0) return numbers;
    static const std::regex member("\"([A-Za-z0-9]+)\":([-0-9.eE]+)");
    for (std::sregex_iterator it(output.begin(), output.end(), member), end; it != end; ++it)
        numbers[(*it)[1]] = std::stod((*it)[2]);
    return numbers;
}

void BM_KeystrokeToFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto numbers = measure();
        if (!numbers.count("medianMs")) {
            state.SkipWithError("the browser measurement failed");
            return;
        }
        state.SetIterationTime(numbers.at("medianMs") / 1000.0);
        state.counters["median_ms"] = numbers.at("medianMs");
        state.counters["p95_ms"] = numbers.at("p95Ms");
        state.counters["frame_bytes_per_key"] = numbers.at("frameBytesPerKey");
        state.counters["frames_per_key"] = numbers.at("framesPerKey");
        state.counters["input_bytes_per_key"] = numbers.at("inputBytesPerKey");
        state.counters["whole_screen_bytes"] = numbers.at("wholeScreenBytes");
    }
}
BENCHMARK(BM_KeystrokeToFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
