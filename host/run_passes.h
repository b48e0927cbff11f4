// run_passes.h - the passes of zef run over the whole input: the aggregates pass (when a
// formula calls an aggregate) and the rows pass, in this process, or over the parts of a
// file in worker processes (worker_pool.h) when more than one job is asked for.
#pragma once

#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

#include "chunk_plan.h"
#include "input_source.h"
#include "row_pass.h"

namespace zefhost {

// Where the rows go. In this process every row goes to writer. Worker processes write
// their rows in format (for stream) or, without a format, send the cells that writer (the
// aligned table) lays out.
struct RowOutput {
    RowWriter& writer;
    const RowFormat* format = nullptr;
    StreamWriter* stream = nullptr;
};

class Passes {
public:
    // jobs: the worker processes; 1 for the passes in this process. With more (which need
    // a file) the file is cut into parts at once, by threads, while the run reads the
    // first rows and the formulas (see partsFrom).
    Passes(InputSource& input, unsigned jobs, Progress::Clock::time_point start);
    ~Passes();
    Passes(const Passes&) = delete;
    Passes& operator=(const Passes&) = delete;

    // Adds every row to the aggregates' states, then finishes them.
    void aggregates(const DataTable& table, Aggregates& aggregates);
    RowTally rows(const RowJob& job, const RowOutput& output);

    // The parts the passes were split into (1 in this process) and the workers.
    std::size_t parts() const { return chunks_.empty() ? 1 : chunks_.size(); }
    unsigned workers() const;

private:
    // The parts of the rows, which start at dataStart. The thread that cuts the file has
    // ended then: the workers are forks of a process with one thread.
    const std::vector<Chunk>& chunks(uint64_t dataStart);

    InputSource& input_;
    unsigned jobs_;
    Progress::Clock::time_point start_;
    std::thread cutter_;
    std::vector<Chunk> cut_;            // the parts of the whole file, from the cutter
    std::exception_ptr cutFailure_;
    std::vector<Chunk> chunks_;
};

}  // namespace zefhost
