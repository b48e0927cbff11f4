// progress.cpp - drawing the progress bar.
#include "progress.h"

#include <cstdio>
#include <unistd.h>

#include "output.h"

namespace zefhost {

// Draws a one-line bar that overwrites itself: \r returns to the start of the line and the escape
// \033[K clears what is left of a longer one. lastDraw_ limits how often, and shown_ tells the
// destructor whether there is a line to clear.
Progress::Progress(std::string label, std::size_t total, std::string unit, Clock::time_point start)
    : label_(std::move(label)), total_(total), unit_(std::move(unit)), enabled_(total > 0 && isatty(STDERR_FILENO)),
      start_(start), lastDraw_(start) {}

Progress::~Progress() {
    if (shown_) std::fprintf(stderr, "\r\033[K");
}

void Progress::draw(std::size_t done) {
    const auto now = Clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - lastDraw_ < std::chrono::milliseconds(100)) return;
    lastDraw_ = now;
    shown_ = true;
    constexpr int width = 30;
    // Half done fills 15 of the 30 places. enabled_ requires a total above 0, so the division is
    // defined.
    const int filled = static_cast<int>(width * done / total_);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(width - filled), '.');
    std::fprintf(stderr, "\r%s [%s] %3d%%  %s of %s %s\033[K", label_.c_str(), bar.c_str(),
                 static_cast<int>(100 * done / total_), groupDigits(done).c_str(), groupDigits(total_).c_str(),
                 unit_.c_str());
    std::fflush(stderr);
}

}  // namespace zefhost
