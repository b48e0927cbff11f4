// run_passes.h - the passes of zef run over the whole input: the aggregates pass (when a
// formula calls an aggregate) and the rows pass, in this process, or over the parts of a
// file in worker processes (worker_pool.h) when more than one job is asked for.
#pragma once

#include <cstddef>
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
    // jobs: the worker processes; 1 for a pass in this process. More need a file.
    Passes(InputSource& input, const DataTable& table, unsigned jobs, Progress::Clock::time_point start)
        : input_(input), table_(table), jobs_(jobs), start_(start) {}

    // Adds every row to the aggregates' states, then finishes them.
    void aggregates(Aggregates& aggregates);
    RowTally rows(const RowJob& job, const RowOutput& output);

    // The parts the passes were split into (1 in this process) and the workers.
    std::size_t parts() const { return chunks_.empty() ? 1 : chunks_.size(); }
    unsigned workers() const;

private:
    const std::vector<Chunk>& chunks();

    InputSource& input_;
    const DataTable& table_;
    unsigned jobs_;
    Progress::Clock::time_point start_;
    std::vector<Chunk> chunks_;
};

}  // namespace zefhost
