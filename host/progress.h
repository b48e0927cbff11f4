// progress.h - the progress bar on standard error for long runs.
//
// It appears only when standard error is a terminal and only for work that takes more
// than a second: nothing is drawn during the first second of the command (the start that
// the bar is given), and a run that ends within it never shows a bar. It redraws at most
// ten times a second and clears its line at the end.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace zefhost {

class Progress {
public:
    using Clock = std::chrono::steady_clock;
    // unit names what is counted ("rows", "bytes"); a total of 0 shows nothing.
    Progress(std::string label, std::size_t total, std::string unit, Clock::time_point start);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Cheap enough to call for every row: it looks at the clock once in 1,024 calls.
    void update(std::size_t done) {
        if (enabled_ && (++calls_ & 1023) == 0) draw(done);
    }
    // For work done in large steps: looks at the clock at every call.
    void show(std::size_t done) {
        if (enabled_) draw(done);
    }

private:
    void draw(std::size_t done);

    std::string label_;
    std::size_t total_;
    std::string unit_;
    bool enabled_;
    bool shown_ = false;
    std::size_t calls_ = 0;
    Clock::time_point start_;
    Clock::time_point lastDraw_;
};

}  // namespace zefhost
