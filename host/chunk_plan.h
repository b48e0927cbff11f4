// chunk_plan.h - cutting the records of a CSV file into parts for worker processes.
//
// The cuts fall after a line break outside a quoted field, so every part holds whole
// records. Where that is is known from the quotes before a place: a quoted field's quotes
// come in pairs, so an odd number of them before a place puts it inside a quoted field.
// The file is cut into equal spans first, threads count the double quotes of each span,
// and from the start of each span the cut moves on to the first line break outside
// quotes. Where the quotes are not as the format wants, the part that holds the first
// fault still starts at a true record boundary and reports that fault at its place; what
// later parts read does not matter, since the fault stops the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "input_source.h"

namespace zefhost {

struct Chunk {
    uint64_t begin = 0, end = 0;  // bytes of the file
};

// Cuts the bytes [begin, end) of the file, where begin is a record boundary, into at most
// count parts of whole records (fewer where a record is longer than a span); threads
// count the spans. Throws InputError when the file cannot be read.
std::vector<Chunk> planChunks(const InputSource& input, uint64_t begin, uint64_t end, std::size_t count,
                              unsigned threads);

// The parts of a file cut from its start that hold records from from on (a record
// boundary): the file can be cut before its header is read, since the header, a whole
// record, has its quotes in pairs.
std::vector<Chunk> partsFrom(const std::vector<Chunk>& chunks, uint64_t from);

}  // namespace zefhost
