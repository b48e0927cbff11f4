// output.h - where zef writes its results: the aligned table for a terminal, rows in
// CSV, TSV or JSON for anything else, and files that appear only when they are complete.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "row_formats.h"

namespace zefhost {

// A file written through a temporary file in the same folder and renamed into place by
// commit(), so that a run that fails leaves no half-written file (and leaves an existing
// file as it was). Without commit() the temporary file is removed.
class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    std::FILE* stream() { return stream_; }
    // Throws std::runtime_error when the data cannot be written completely.
    void commit();

private:
    std::string path_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
};

class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void row(const RowCells& cells) = 0;
    virtual void finish() = 0;
};

// Rows in a format of row_formats.h, written to a stream: the header first, the rows
// through a buffer, the footer at the end. write() adds rows that are already text, such
// as a worker process wrote them (each row with its prefix).
class StreamWriter : public RowWriter {
public:
    StreamWriter(std::FILE* out, const RowFormat& format);
    void row(const RowCells& cells) override;
    void write(std::string_view rows);
    void finish() override;

private:
    void flushIfFull();

    std::FILE* out_;
    const RowFormat& format_;
    std::string buffer_;
    bool first_ = true;
};

// Columns as wide as their widest entry among the first rows (later rows that are wider
// push their line out), a rule under the titles, two blanks between columns. Line breaks
// inside a value are shown as "\n".
class AlignedWriter : public RowWriter {
public:
    AlignedWriter(std::FILE* out, std::vector<OutputColumn> columns);
    void row(const RowCells& cells) override;
    void finish() override;

private:
    void flushPending();
    void writeLine(const std::vector<std::string>& cells);

    std::FILE* out_;
    std::vector<OutputColumn> columns_;
    std::vector<std::size_t> widths_;
    std::vector<std::vector<std::string>> pending_;
    bool started_ = false;
};

// Where rows are written: the aligned table, or rows in a format through a StreamWriter.
// The format is made either way: it also says how data columns are written.
struct RowDestination {
    RowDestination(std::FILE* out, const std::vector<OutputColumn>& columns, bool aligned, OutputFormat format);

    bool aligned;
    std::unique_ptr<RowFormat> format;
    std::unique_ptr<RowWriter> writer;
    StreamWriter* stream = nullptr;  // the writer, unless aligned
};

// Groups the digits of a count: 1000000 → "1,000,000".
std::string groupDigits(std::size_t count);

}  // namespace zefhost
