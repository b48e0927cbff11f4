// worker_pool.h - the worker processes of zef run --jobs.
//
// The formula engine runs one thread per process, so the parts of a file are computed by
// processes: each is a fork of zef run when its formulas are parsed (and the aggregates
// known), so it has its own container, made from the same formulas. A worker takes the
// next part that no worker has taken (a counter in memory the processes share), computes
// the part's result in memory and sends it through its pipe; the parent takes the results
// in the order of the parts. So a worker that the machine slows down holds back no other,
// and a worker takes no part more than twice the number of workers beyond the parent:
// memory holds at most that many parts' results, whatever the size of the file.
//
// A worker reads its part from line 1 on: the parent knows the line a part starts on only
// when the parts before it are done, from the line breaks each worker counted in its
// part. A worker that meets a fault sends it in place of its part's result and stops:
// the parent reports the first fault in the order of the file (InputError with its place
// in the file, as the serial run reports it), and the parts after it are not used. When
// the parent stops early, for a fault or because its output failed, it ends the workers
// (SIGTERM to each of them by its process id) and waits for them, so that none outlives
// the run.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chunk_plan.h"

namespace zefhost {

// Computes a part in a worker, read as if it started on line 1: appends the part's result
// to out and gives the number of line breaks in the part. May throw.
using PartWork = std::function<std::size_t(const Chunk& chunk, std::string& out)>;
// Takes a part's result in the parent, in the order of the parts.
using PartResult = std::function<void(std::size_t index, std::string_view result)>;

// Runs work over the parts in up to jobs worker processes; the first part starts on line
// firstLine. Throws the first fault in the order of the parts: InputError at its place in
// the file, std::runtime_error otherwise.
void runWorkers(const std::vector<Chunk>& chunks, unsigned jobs, std::size_t firstLine, const PartWork& work,
                const PartResult& take);

}  // namespace zefhost
