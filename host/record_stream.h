// record_stream.h - the records of CSV data read from a ByteSource a block at a time, so
// that memory holds a block and not the file.
//
// A block is cut after its last line break that lies outside a quoted field (an even
// number of double quotes before it, since a quoted field's doubled quotes come in pairs):
// the CSV reader then reads whole records, with the lines counted on from block to block.
// Where the quotes are not paired as the format wants, the reader meets the fault before
// the cut and reports it at its place. A record longer than a block makes the block grow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv_reader.h"
#include "input_source.h"

namespace zefhost {

// The length of the whole records at the start of text (which starts a record): up to
// and with its last line break outside a quoted field; 0 when there is none.
std::size_t wholeRecordsLength(std::string_view text);

class RecordStream {
public:
    static constexpr std::size_t blockSize = 1 << 20;

    // The data of source starts at a record boundary, on line firstLine; fileStart: it
    // is the start of the file, where a byte order mark may stand.
    RecordStream(ByteSource& source, std::string fileName, std::size_t firstLine = 1, bool fileStart = true);

    // The next record, as CsvReader::next gives it; false at the end of the data.
    bool next(std::vector<std::string>& fields, std::vector<std::size_t>& columns);
    std::size_t recordLine() const { return reader_->recordLine(); }
    // The bytes of the data read into records so far.
    uint64_t offset() const { return blockStart_ + (reader_ ? reader_->offset() : 0); }
    // The line at offset().
    std::size_t line() const { return reader_ ? reader_->line() : firstLine_; }

private:
    bool nextBlock();

    ByteSource& source_;
    std::string fileName_;
    std::string buffer_;
    std::size_t blockLength_ = 0;  // the bytes of buffer_ the reader reads; after them, the next block's start
    std::size_t filled_ = 0;       // the bytes of buffer_ read from the source
    uint64_t blockStart_ = 0;
    bool atEnd_ = false;
    std::size_t firstLine_;
    bool fileStart_;
    std::optional<CsvReader> reader_;
};

// The records of a whole input from its start, its header passed over (the columns are
// known from DataTable::read).
class DataRecords {
public:
    explicit DataRecords(InputSource& input);
    RecordStream& records() { return records_; }

private:
    std::unique_ptr<ByteSource> bytes_;
    RecordStream records_;
};

}  // namespace zefhost
