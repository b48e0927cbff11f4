// formatting_bench.cpp - the formatting context's date-time reader and writer side by side
// with the C library's strptime and strftime on the same texts and the same fields, in
// one run; the closing table gives each case's time as a ratio to the C library's.
//
// Both sides read and write with United States conventions (the C locale and the
// context's country block); the reader of the context also checks the calendar, which
// strptime does not.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "outside/kitlib/formatting.h"
#include "support/ratio_reporter.h"

namespace {

constexpr size_t kTexts = 1024;

struct Case {
    const char* name;
    int16_t kind;
    const char* picture;   // the context's picture
    const char* format;    // the same fields for strptime and strftime
};

const Case cases[] = {
    {"datetime", kit::kindDateTime, "MM/dd/yyyy hhhh:mm:ss", "%m/%d/%Y %H:%M:%S"},
    {"date", kit::kindDate, "yyyy-MM-dd", "%Y-%m-%d"},
    {"monthname", kit::kindDate, "MMM d, yyyy", "%b %d, %Y"},
    {"clock", kit::kindTime, "hh:mm:ss AMPM", "%I:%M:%S %p"},
};

struct Sample {
    DATETIMEREC record;
    std::tm tm;
    std::string text[std::size(cases)];
};

W16COUNTRY country;
std::vector<Sample> samples;

void makeSamples() {
    W16SETCOUNTRY(nullptr);
    kit::loadCountry(country);  // the C locale: United States conventions
    std::mt19937 random(1995);
    for (size_t i = 0; i < kTexts; ++i) {
        Sample s{};
        s.record = DATETIMEREC{int16_t(1 + random() % 12), int16_t(1 + random() % 28), int16_t(1930 + random() % 100),
                               int16_t(random() % 24), int16_t(random() % 60), int16_t(random() % 60), 0};
        s.tm.tm_year = s.record.year - 1900;
        s.tm.tm_mon = s.record.month - 1;
        s.tm.tm_mday = s.record.day;
        s.tm.tm_hour = s.record.hour;
        s.tm.tm_min = s.record.minute;
        s.tm.tm_sec = s.record.second;
        std::tm copy = s.tm;
        time_t t = timegm(&copy);
        gmtime_r(&t, &s.tm);  // sets the week and year days
        for (size_t c = 0; c < std::size(cases); ++c) {
            char text[64];
            std::strftime(text, sizeof text, cases[c].format, &s.tm);
            s.text[c] = text;
        }
        samples.push_back(s);
    }
}

// Both readers must give the fields of the sample before they are timed.
void checkReaders(size_t c) {
    for (const Sample& s : samples) {
        DATETIMEREC r{};
        std::tm tm{};
        if (!kit::readDateTime(s.text[c], cases[c].kind, 0, country, r) ||
            strptime(s.text[c].c_str(), cases[c].format, &tm) == nullptr) {
            std::fprintf(stderr, "%s: \"%s\" is not read\n", cases[c].name, s.text[c].c_str());
            std::exit(1);
        }
        bool date = cases[c].kind != kit::kindTime, time = cases[c].kind != kit::kindDate;
        if ((date && (r.year != tm.tm_year + 1900 || r.month != tm.tm_mon + 1 || r.day != tm.tm_mday)) ||
            (time && (r.hour != tm.tm_hour || r.minute != tm.tm_min || r.second != tm.tm_sec))) {
            std::fprintf(stderr, "%s: \"%s\" is read differently\n", cases[c].name, s.text[c].c_str());
            std::exit(1);
        }
    }
}

void kitParse(benchmark::State& state, size_t c) {
    kit::FormatContext context;
    kit::initContext(context);
    context.kind = cases[c].kind;
    context.country = country;
    size_t i = 0;
    for (auto _ : state) {
        context.input = samples[i].text[c].c_str();
        benchmark::DoNotOptimize(kit::parseDateTime(context));
        benchmark::ClobberMemory();
        i = (i + 1) % kTexts;
    }
}

// The use-country flag 1: the system's settings are read at every call, as the host set
// them (W16SETCOUNTRY) or, with fromLocale, from the POSIX locale.
void kitParseSystem(benchmark::State& state, size_t c, bool fromLocale) {
    W16SETCOUNTRY(fromLocale ? nullptr : &country);
    kit::FormatContext context;
    kit::initContext(context);
    context.kind = cases[c].kind;
    context.useCountry = 1;
    size_t i = 0;
    for (auto _ : state) {
        context.input = samples[i].text[c].c_str();
        benchmark::DoNotOptimize(kit::parseDateTime(context));
        benchmark::ClobberMemory();
        i = (i + 1) % kTexts;
    }
    W16SETCOUNTRY(nullptr);
}

void libcParse(benchmark::State& state, size_t c) {
    size_t i = 0;
    for (auto _ : state) {
        std::tm tm{};
        benchmark::DoNotOptimize(strptime(samples[i].text[c].c_str(), cases[c].format, &tm));
        benchmark::DoNotOptimize(tm);
        i = (i + 1) % kTexts;
    }
}

void kitFormat(benchmark::State& state, size_t c) {
    char out[64];
    kit::FormatContext context;
    kit::initContext(context);
    context.kind = cases[c].kind;
    context.country = country;
    context.datePicture = cases[c].picture;
    context.output = out;
    context.outputSize = sizeof out;
    size_t i = 0;
    for (auto _ : state) {
        context.dateTime = samples[i].record;
        benchmark::DoNotOptimize(kit::formatDateTime(context));
        benchmark::ClobberMemory();
        i = (i + 1) % kTexts;
    }
}

void libcFormat(benchmark::State& state, size_t c) {
    char out[64];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::strftime(out, sizeof out, cases[c].format, &samples[i].tm));
        benchmark::ClobberMemory();
        i = (i + 1) % kTexts;
    }
}

void registerAll() {
    for (size_t c = 0; c < std::size(cases); ++c) {
        checkReaders(c);
        std::string name = cases[c].name;
        benchmark::RegisterBenchmark(("kit/parse/" + name).c_str(), kitParse, c);
        benchmark::RegisterBenchmark(("libc/parse/" + name).c_str(), libcParse, c);
        benchmark::RegisterBenchmark(("kit/format/" + name).c_str(), kitFormat, c);
        benchmark::RegisterBenchmark(("libc/format/" + name).c_str(), libcFormat, c);
        benchmark::RegisterBenchmark(("kit-system/parse/" + name).c_str(), kitParseSystem, c, false);
        benchmark::RegisterBenchmark(("kit-locale/parse/" + name).c_str(), kitParseSystem, c, true);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    makeSamples();
    registerAll();
    bench::RatioReporter reporter([](const bench::Figures& times, std::ostream& out) {
        bench::printRatios(times, out, "formatting context / C library time (goal: <= 1)", "kit/", "libc/");
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
