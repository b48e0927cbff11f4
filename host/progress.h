// progress.h - the progress bar on standard error for long runs.
//
// It appears only when standard error is a terminal and only for work that takes more
// than a second: nothing is drawn during the first second, and a run that ends within it
// never shows a bar. It redraws at most ten times a second and clears its line at the end.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace zefhost {

class Progress {
public:
    Progress(std::string label, std::size_t total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Cheap enough to call for every row.
    void update(std::size_t done) {
        if (enabled_ && (done & 1023) == 0) draw(done);
    }

private:
    void draw(std::size_t done);

    std::string label_;
    std::size_t total_;
    bool enabled_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace zefhost
