// chunk_plan.cpp - where the parts of a CSV file for the worker processes begin.
#include "chunk_plan.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>

namespace zefhost {

namespace {

// Quotes are rare in most files: memchr leaps from one to the next.
uint64_t countQuotes(const InputSource& input, uint64_t begin, uint64_t end) {
    uint64_t quotes = 0;
    char buffer[1 << 16];
    const auto bytes = input.range(begin, end);
    while (const std::size_t got = bytes->read(buffer, sizeof buffer)) {
        for (const char* quote = buffer;
             (quote = static_cast<const char*>(std::memchr(quote, '"', got - static_cast<std::size_t>(quote - buffer))));
             ++quote)
            ++quotes;
    }
    return quotes;
}

// The quotes of every span, counted by threads that each take every threads-th span.
std::vector<uint64_t> countSpans(const InputSource& input, const std::vector<uint64_t>& starts, uint64_t end,
                                 unsigned threads) {
    std::vector<uint64_t> quotes(starts.size());
    std::vector<std::exception_ptr> failures(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            try {
                for (std::size_t k = t; k < starts.size(); k += threads)
                    quotes[k] = countQuotes(input, starts[k], k + 1 < starts.size() ? starts[k + 1] : end);
            } catch (...) {
                failures[t] = std::current_exception();
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    return quotes;
}

// The first record boundary at or after place, which is inside a quoted field when quoted.
uint64_t nextBoundary(const InputSource& input, uint64_t place, uint64_t end, bool quoted) {
    char buffer[1 << 12];  // a record or two: most cuts are found in the first read
    if (!quoted && input.range(place - 1, place)->read(buffer, 1) == 1 && buffer[0] == '\n') return place;
    const auto bytes = input.range(place, end);
    for (uint64_t at = place; const std::size_t got = bytes->read(buffer, sizeof buffer); at += got) {
        for (std::size_t i = 0; i < got; ++i) {
            if (buffer[i] == '"') {
                quoted = !quoted;
            } else if (buffer[i] == '\n' && !quoted) {
                return at + i + 1;
            }
        }
    }
    return end;
}

}  // namespace

std::vector<Chunk> planChunks(const InputSource& input, uint64_t begin, uint64_t end, std::size_t count,
                              unsigned threads) {
    if (end <= begin) return {};
    count = static_cast<std::size_t>(std::clamp<uint64_t>(count, 1, end - begin));
    const uint64_t span = (end - begin + count - 1) / count;
    std::vector<uint64_t> starts;
    for (uint64_t start = begin; start < end; start += span) starts.push_back(start);
    const std::vector<uint64_t> quotes =
        countSpans(input, starts, end, std::max(1U, std::min<unsigned>(threads, static_cast<unsigned>(starts.size()))));

    std::vector<Chunk> chunks;
    Chunk chunk{begin, end};
    uint64_t quotesBefore = 0;
    for (std::size_t k = 1; k < starts.size(); ++k) {
        quotesBefore += quotes[k - 1];
        if (starts[k] <= chunk.begin) continue;  // the last cut lies beyond this span's start
        const uint64_t cut = nextBoundary(input, starts[k], end, quotesBefore % 2 != 0);
        if (cut >= end) break;
        if (cut == chunk.begin) continue;
        chunk.end = cut;
        chunks.push_back(chunk);
        chunk = Chunk{cut, end};
    }
    chunks.push_back(chunk);
    return chunks;
}

std::vector<Chunk> partsFrom(const std::vector<Chunk>& chunks, uint64_t from) {
    std::vector<Chunk> parts;
    for (Chunk chunk : chunks) {
        if (chunk.end <= from) continue;
        chunk.begin = std::max(chunk.begin, from);
        parts.push_back(chunk);
    }
    return parts;
}

}  // namespace zefhost
