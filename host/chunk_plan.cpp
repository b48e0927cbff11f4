// chunk_plan.cpp - where the parts of a CSV file for the worker processes begin.
#include "chunk_plan.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <unistd.h>

#include "csv_reader.h"

namespace zefhost {

namespace {

struct SpanCounts {
    uint64_t quotes = 0;
    uint64_t lineBreaks = 0;
};

std::size_t readAt(int fd, char* buffer, std::size_t size, uint64_t offset, const std::string& fileName) {
    for (;;) {
        const ssize_t got = pread(fd, buffer, size, static_cast<off_t>(offset));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw InputError(fileName, 0, 0, std::string("cannot read the file: ") + std::strerror(errno));
    }
}

SpanCounts countSpan(int fd, uint64_t begin, uint64_t end, const std::string& fileName) {
    SpanCounts counts;
    std::string buffer(std::min<uint64_t>(end - begin, 1 << 16), '\0');
    for (uint64_t at = begin; at < end;) {
        const std::size_t got = readAt(fd, buffer.data(), static_cast<std::size_t>(std::min<uint64_t>(buffer.size(), end - at)), at, fileName);
        if (got == 0) break;
        counts.quotes += static_cast<uint64_t>(std::count(buffer.data(), buffer.data() + got, '"'));
        counts.lineBreaks += static_cast<uint64_t>(std::count(buffer.data(), buffer.data() + got, '\n'));
        at += got;
    }
    return counts;
}

// The counts of every span, by threads that each take every threads-th span.
std::vector<SpanCounts> countSpans(int fd, const std::vector<uint64_t>& starts, uint64_t end, unsigned threads,
                                   const std::string& fileName) {
    std::vector<SpanCounts> counts(starts.size());
    std::vector<std::exception_ptr> failures(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            try {
                for (std::size_t k = t; k < starts.size(); k += threads)
                    counts[k] = countSpan(fd, starts[k], k + 1 < starts.size() ? starts[k + 1] : end, fileName);
            } catch (...) {
                failures[t] = std::current_exception();
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    return counts;
}

// The first record boundary at or after place, which is inside a quoted field when quoted;
// the line breaks passed on the way are added to line.
uint64_t nextBoundary(int fd, uint64_t place, uint64_t end, bool quoted, std::size_t& line, const std::string& fileName) {
    char buffer[1 << 16];
    if (!quoted && readAt(fd, buffer, 1, place - 1, fileName) == 1 && buffer[0] == '\n') return place;
    for (uint64_t at = place; at < end;) {
        const std::size_t got = readAt(fd, buffer, static_cast<std::size_t>(std::min<uint64_t>(sizeof buffer, end - at)), at, fileName);
        if (got == 0) break;
        for (std::size_t i = 0; i < got; ++i) {
            if (buffer[i] == '"') {
                quoted = !quoted;
            } else if (buffer[i] == '\n') {
                ++line;
                if (!quoted) return at + i + 1;
            }
        }
        at += got;
    }
    return end;
}

}  // namespace

std::vector<Chunk> planChunks(int fd, uint64_t begin, uint64_t end, std::size_t firstLine, std::size_t count,
                              unsigned threads, const std::string& fileName) {
    if (end <= begin) return {};
    count = static_cast<std::size_t>(std::clamp<uint64_t>(count, 1, end - begin));
    const uint64_t span = (end - begin + count - 1) / count;
    std::vector<uint64_t> starts;
    for (uint64_t start = begin; start < end; start += span) starts.push_back(start);
    const std::vector<SpanCounts> counts =
        countSpans(fd, starts, end, std::max(1U, std::min<unsigned>(threads, static_cast<unsigned>(starts.size()))), fileName);

    std::vector<Chunk> chunks;
    Chunk chunk{begin, end, firstLine};
    uint64_t quotesBefore = 0;
    std::size_t linesBefore = 0;
    for (std::size_t k = 1; k < starts.size(); ++k) {
        quotesBefore += counts[k - 1].quotes;
        linesBefore += static_cast<std::size_t>(counts[k - 1].lineBreaks);
        if (starts[k] <= chunk.begin) continue;  // the last cut lies beyond this span's start
        std::size_t line = firstLine + linesBefore;
        const uint64_t cut = nextBoundary(fd, starts[k], end, quotesBefore % 2 != 0, line, fileName);
        if (cut >= end) break;
        if (cut == chunk.begin) continue;
        chunk.end = cut;
        chunks.push_back(chunk);
        chunk = Chunk{cut, end, line};
    }
    chunks.push_back(chunk);
    return chunks;
}

}  // namespace zefhost
