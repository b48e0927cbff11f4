// host_inputs_fuzz.cpp - the zef host's CSV reading (type inference, typed values, the
// records read a block at a time and in the parts the worker processes get) and its
// container-block summary on arbitrary bytes: every input must give a table or an
// InputError, never a crash or a read past the input; the records read in parts must be
// those read whole, with the same lines, up to the same first fault; and the values of
// each column listed through small windows must be those listed through one window.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "block_file.h"
#include "chunk_plan.h"
#include "csv_reader.h"
#include "data_table.h"
#include "input_source.h"
#include "record_stream.h"
#include "value_listings.h"

namespace {

struct Reading {
    std::vector<std::pair<std::size_t, std::vector<std::string>>> records;  // line, fields
    std::string fault;                                                     // the first InputError, described
};

// Reads records until the end or the first fault; false when a fault stopped it.
bool readAll(zefhost::RecordStream& records, const zefhost::DataTable& table, Reading& reading) {
    zefhost::Row row;
    try {
        while (records.next(row.fields, row.starts)) {
            row.line = records.recordLine();
            zefhost::convertRow(table, row);
            reading.records.emplace_back(row.line, row.fields);
        }
    } catch (const zefhost::InputError& error) {
        reading.fault = zefhost::describeInputError(error);
        return false;
    }
    return true;
}

// The records of text cut where the host cuts a block, read by two readers.
Reading readInTwo(std::string_view text) {
    Reading reading;
    const std::size_t cut = zefhost::wholeRecordsLength(text);
    std::vector<std::string> fields;
    std::vector<std::size_t> columns;
    try {
        zefhost::CsvReader first(text.substr(0, cut), "fuzz.csv");
        while (first.next(fields, columns)) reading.records.emplace_back(first.recordLine(), fields);
        zefhost::CsvReader second(text.substr(cut), "fuzz.csv", first.line(), cut == 0);
        while (second.next(fields, columns)) reading.records.emplace_back(second.recordLine(), fields);
    } catch (const zefhost::InputError& error) {
        reading.fault = zefhost::describeInputError(error);
    }
    return reading;
}

Reading readWhole(std::string_view text) {
    Reading reading;
    std::vector<std::string> fields;
    std::vector<std::size_t> columns;
    try {
        zefhost::CsvReader reader(text, "fuzz.csv");
        while (reader.next(fields, columns)) reading.records.emplace_back(reader.recordLine(), fields);
    } catch (const zefhost::InputError& error) {
        reading.fault = zefhost::describeInputError(error);
    }
    return reading;
}

void checkParts(const zefhost::InputSource& input, const zefhost::DataTable& table, std::size_t parts) {
    const auto all = input.range(table.dataStart, input.size());
    zefhost::RecordStream wholeRecords(*all, "fuzz.csv", table.dataLine, false);
    Reading expected;
    readAll(wholeRecords, table, expected);

    Reading split;
    std::size_t line = table.dataLine;
    const auto whole = zefhost::planChunks(input, 0, input.size(), parts, 2);
    for (const zefhost::Chunk& chunk : zefhost::partsFrom(whole, table.dataStart)) {
        const auto bytes = input.range(chunk.begin, chunk.end);
        zefhost::RecordStream records(*bytes, "fuzz.csv", line, false);
        if (!readAll(records, table, split)) break;
        line = records.line();
    }
    if (split.records != expected.records || split.fault != expected.fault) std::abort();
}

// Every value of the column, listing after listing, or the fault that stopped them.
std::vector<std::string> listAll(zefhost::ValueListings& listings, const std::string& item) {
    std::vector<std::string> values;
    try {
        zefhost::ValueListing listing = listings.list(item, true);
        values = listing.values;
        while (listing.more) {
            listing = listings.list(item, false);
            values.insert(values.end(), listing.values.begin(), listing.values.end());
        }
    } catch (const zefhost::InputError& error) {
        values.push_back("fault: " + zefhost::describeInputError(error));
    }
    return values;
}

// The first three columns: every window is a read of the whole input.
void checkValueWindows(zefhost::InputSource& input, const zefhost::DataTable& table) {
    constexpr std::size_t all = std::numeric_limits<std::size_t>::max();
    zefhost::ValueListings small(input, table, {2, 3, 8, 16}), whole(input, table, {all, all, all, all});
    for (std::size_t i = 0; i < table.columns.size() && i < 3; ++i)
        if (listAll(small, table.columns[i].header) != listAll(whole, table.columns[i].header)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Reading whole = readWhole(text), inTwo = readInTwo(text);
    if (whole.records != inTwo.records || whole.fault != inTwo.fault) std::abort();

    const int fd = memfd_create("fuzz.csv", 0);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    try {
        zefhost::InputSource input("/proc/self/fd/" + std::to_string(fd));
        const zefhost::DataTable table = zefhost::DataTable::read(*input.fromStart(), "fuzz.csv");
        checkParts(input, table, size % 7 + 2);
        checkValueWindows(input, table);
    } catch (const zefhost::InputError&) {
    }
    close(fd);
    try {
        (void)zefhost::summariseBlock(std::vector<uint8_t>(data, data + size), "fuzz.zefc");
    } catch (const zefhost::InputError&) {
    }
    return 0;
}
