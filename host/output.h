// output.h - where zef writes its results: the aligned table for a terminal, CSV for
// anything else, and files that appear only when they are complete.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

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

struct OutputColumn {
    std::string title;
    bool alignRight = false;  // Numbers line up on the right in the aligned table
};

class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void row(const std::vector<std::string>& cells) = 0;
    virtual void finish() = 0;
};

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
class CsvWriter : public RowWriter {
public:
    CsvWriter(std::FILE* out, const std::vector<OutputColumn>& columns);
    void row(const std::vector<std::string>& cells) override;
    void finish() override;

private:
    std::FILE* out_;
};

// Columns as wide as their widest entry among the first rows (later rows that are wider
// push their line out), a rule under the titles, two blanks between columns. Line breaks
// inside a value are shown as "\n".
class AlignedWriter : public RowWriter {
public:
    AlignedWriter(std::FILE* out, std::vector<OutputColumn> columns);
    void row(const std::vector<std::string>& cells) override;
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

// Groups the digits of a count: 1000000 → "1,000,000".
std::string groupDigits(std::size_t count);

}  // namespace zefhost
