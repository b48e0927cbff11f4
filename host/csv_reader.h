// csv_reader.h - the host's CSV reader: RFC 4180 records from a text held in memory, a
// whole file or a piece of one that starts and ends at record boundaries.
//
// Fields are separated by commas and records by LF or CRLF. A field that starts with a
// double quote runs to the matching closing quote; inside it a doubled quote stands for
// one quote and commas and line breaks are ordinary characters. A quote anywhere else in
// an unquoted field, or any character other than a comma or a line break after a closing
// quote, is an error, as is a quoted field that never ends. Lines that are entirely empty
// are skipped; a UTF-8 byte order mark at the very start is ignored. Errors carry the
// 1-based line and column of the character that is wrong.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zefhost {

// An error in an input file, with its place (line and column from 1; 0 when unknown).
class InputError : public std::runtime_error {
public:
    InputError(std::string file, std::size_t line, std::size_t column, const std::string& what);
    const std::string& file() const { return file_; }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

private:
    std::string file_;
    std::size_t line_;
    std::size_t column_;
};

// "file:line:column: what", leaving out what is unknown.
std::string describeInputError(const InputError& error);
// Writes a fault on standard error as zef reports it: "zef: " and what went wrong, with
// its place for an InputError.
void reportFault(const std::exception& error);

class CsvReader {
public:
    // The reader keeps a view of text: the caller keeps the text alive while reading.
    // text starts a line: firstLine is its number. A byte order mark is looked for only
    // at the start of a file (fileStart).
    CsvReader(std::string_view text, std::string fileName, std::size_t firstLine = 1, bool fileStart = true);

    // Reads the next record into fields (reusing their storage) and the 1-based column of
    // each field's first character into columns; false at the end of the text.
    bool next(std::vector<std::string>& fields, std::vector<std::size_t>& columns);

    // The line on which the record last returned starts.
    std::size_t recordLine() const { return recordLine_; }
    // The position in the text: after the record last returned, or where the BOM ends.
    std::size_t offset() const { return pos_; }
    // The line at offset().
    std::size_t line() const { return line_; }

    [[noreturn]] void fail(std::size_t line, std::size_t column, const std::string& what) const;

private:
    std::size_t column() const { return pos_ - lineStart_ + 1; }
    void newLine();
    // A quoted field from its opening quote, into field; an unquoted one, passed over.
    void readQuoted(std::string& field);
    void skipUnquoted();

    std::string_view text_;
    std::string fileName_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    std::size_t lineStart_ = 0;
    std::size_t recordLine_ = 0;
};

}  // namespace zefhost
