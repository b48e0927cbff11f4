// run_passes.cpp - the aggregates and rows passes, serial or over parts in workers.
#include "run_passes.h"

#include <cstring>

#include "worker_pool.h"

namespace zefhost {

namespace {

// Parts of at most this size: a worker holds one part's result at a time.
constexpr uint64_t largestPart = 1 << 20;

// A pass over a part shows no progress: the parent shows the parts done.
Progress noProgress() { return Progress("", 0, "", Progress::Clock::now()); }

}  // namespace

Passes::Passes(InputSource& input, unsigned jobs, Progress::Clock::time_point start)
    : input_(input), jobs_(jobs), start_(start) {
    // With one job nothing is cut: chunks_ stays empty, and workers() therefore gives 0.
    if (jobs_ <= 1) return;
    // Four parts per worker at least, so that the workers finish close together.
    const std::size_t count = static_cast<std::size_t>(std::max<uint64_t>(jobs_ * 4ULL, (input_.size() + largestPart - 1) / largestPart));
    // With 8 jobs a 10 MiB file gets max(32, 10) = 32 parts, one of 100 MiB gets 100. The cutting
    // starts at byte 0 because the start of the data is not known yet; chunks() adjusts the parts
    // to it.
    cutter_ = std::thread([this, count] {
        try {
            cut_ = planChunks(input_, 0, input_.size(), count, jobs_);
        } catch (...) {
            // An exception that left the thread would end the program, so it is kept for chunks()
            // to throw in the caller's thread.
            cutFailure_ = std::current_exception();
        }
    });
}

// When a run ends before chunks() was called, the thread is still joinable, and destroying it in
// that state would end the program.
Passes::~Passes() {
    if (cutter_.joinable()) cutter_.join();
}

const std::vector<Chunk>& Passes::chunks(uint64_t dataStart) {
    // The first call waits for the cutting and fixes the parts; later calls return the same list,
    // whatever dataStart they pass.
    if (cutter_.joinable()) {
        cutter_.join();
        if (cutFailure_) std::rethrow_exception(cutFailure_);
        chunks_ = partsFrom(cut_, dataStart);
    }
    return chunks_;
}

unsigned Passes::workers() const {
    return chunks_.empty() ? 0 : static_cast<unsigned>(std::min<std::size_t>(jobs_, chunks_.size()));
}

void Passes::aggregates(const DataTable& table, Aggregates& aggregates) {
    Progress progress("zef: aggregates of " + input_.name(), input_.isFile() ? input_.size() : 0, "bytes", start_);
    if (jobs_ <= 1) {
        DataRecords data(input_);
        aggregatePass(data.records(), table, aggregates, progress);
    } else {
        const std::vector<Chunk>& parts = chunks(table.dataStart);
        const auto work = [&](const Chunk& chunk, std::string& out) {
            const auto bytes = input_.range(chunk.begin, chunk.end);
            RecordStream records(*bytes, input_.name(), 1, false);
            Progress none = noProgress();
            // A worker may take several parts in turn. Without this, a part's result would include
            // the states of the parts before it, and the parent would merge them twice.
            aggregates.clear();
            aggregatePass(records, table, aggregates, none);
            WireWriter states(out);
            aggregates.writeStates(states);
            return records.line() - 1;
        };
        const auto take = [&](std::size_t index, std::string_view result) {
            WireReader states(result);
            aggregates.mergeStates(states);
            progress.show(parts[index].end);
        };
        runWorkers(parts, jobs_, table.dataLine, work, take);
    }
    // Called once for either path, after all states are in.
    aggregates.finish();
}

RowTally Passes::rows(const RowJob& job, const RowOutput& output) {
    Progress progress("zef run", input_.isFile() ? input_.size() : 0, "bytes", start_);
    if (jobs_ <= 1) {
        DataRecords data(input_);
        return rowsPass(data.records(), job, output.writer, progress);
    }
    const std::vector<Chunk>& parts = chunks(job.table.dataStart);
    // A part's result: its tally (of a fixed size), then its rows.
    std::string emptyTally;
    WireWriter sizing(emptyTally);
    RowTally(job.formulas.size()).write(sizing);
    const auto work = [&](const Chunk& chunk, std::string& out) {
        const auto bytes = input_.range(chunk.begin, chunk.end);
        RecordStream records(*bytes, input_.name(), 1, false);
        Progress none = noProgress();
        // The tally is known only after the rows, yet stands before them, so its room is reserved
        // now. The place is kept as an offset because out may move in memory as it grows.
        const std::size_t tallyAt = out.size();
        out += emptyTally;
        std::unique_ptr<RowWriter> writer;
        if (output.format) writer = std::make_unique<FormattedRows>(out, *output.format);
        else writer = std::make_unique<PackedRows>(out);
        const RowTally tally = rowsPass(records, job, *writer, none);
        std::string written;
        WireWriter tallyOut(written);
        tally.write(tallyOut);
        // Fits the reserved room because both tallies are made for the same number of formulas.
        std::memcpy(out.data() + tallyAt, written.data(), written.size());
        return records.line() - 1;
    };
    RowTally total(job.formulas.size());
    // Parts have to arrive in file order: append() shifts row numbers by the rows so far, and the
    // rows are passed on at once.
    const auto take = [&](std::size_t index, std::string_view result) {
        WireReader in(result);
        RowTally part(job.formulas.size());
        part.read(in);
        total.append(part);
        const std::string_view rows = in.take(in.remaining());
        if (output.format) output.stream->write(rows);
        else unpackRows(rows, job.entries.size(), output.writer);
        progress.show(parts[index].end);
    };
    runWorkers(parts, jobs_, job.table.dataLine, work, take);
    return total;
}

}  // namespace zefhost
