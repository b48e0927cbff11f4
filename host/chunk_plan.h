// chunk_plan.h - cutting the records of a CSV file into parts for worker processes.
//
// The cuts fall after a line break outside a quoted field, so every part holds whole
// records. Where the cut falls is known from the quotes before it: the file is cut into
// equal spans first, threads count the double quotes and the line breaks of each span (a
// quoted field's quotes come in pairs, so an odd count before a place means that the
// place is inside a quoted field), and from the start of each span the cut moves on to
// the first line break outside quotes. The counts also give the line each part starts on,
// so that a worker reports a fault at its line in the file. Where the quotes are not as
// the format wants, the part that holds the first fault still starts at a true record
// boundary and reports that fault at its place; what later parts read does not matter,
// since the fault stops the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zefhost {

struct Chunk {
    uint64_t begin = 0, end = 0;  // bytes of the file
    std::size_t firstLine = 0;    // the line at begin
};

// Cuts the bytes [begin, end) of the file fd, whose begin is a record boundary on line
// firstLine, into at most count parts of whole records (fewer where a record is longer
// than a span); threads count the spans. Throws InputError (naming fileName) when the
// file cannot be read.
std::vector<Chunk> planChunks(int fd, uint64_t begin, uint64_t end, std::size_t firstLine, std::size_t count,
                              unsigned threads, const std::string& fileName);

}  // namespace zefhost
