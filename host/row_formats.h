// row_formats.h - the texts zef run writes rows in: CSV, TSV and JSON.
//
// CSV (RFC 4180): a field with a comma, a quote or a line break is quoted, its quotes
// doubled. TSV: fields between tabs; a tab, a line break, a carriage return and a
// backslash in a value are written \t, \n, \r and \\. JSON: an array with one object per
// row on a line of its own, the output columns as members in order: a Number as a JSON
// number, exactly (the engine's plain notation), a DateTime in ISO 8601 form
// (2024-03-31, 2024-03-31T14:05:00), a String as a JSON string, and no value as null. A
// String's bytes that are not UTF-8 are taken as the Latin-1 characters of their codes.
//
// A format writes the header, each row with its prefix and the footer; the very first row
// leaves out the first byte of its prefix (JSON's rows are joined by ",\n": the first
// follows the "[" with "\n" alone), so that rows written apart, by worker processes,
// join into one text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "values.h"

namespace zefhost {

enum class OutputFormat { Csv, Tsv, Json };

struct OutputColumn {
    std::string title;
    ColumnType type = ColumnType::String;
};

// One output row: the text of each cell and whether the cell has no value.
struct RowCells {
    std::vector<std::string> texts;
    std::vector<char> missing;
};

class RowFormat {
public:
    virtual ~RowFormat() = default;
    virtual std::string header() const = 0;
    virtual std::string_view rowPrefix() const { return {}; }
    // Appends the row, with its prefix.
    virtual void appendRow(std::string& out, const RowCells& row) const = 0;
    virtual std::string footer() const { return {}; }
    // JSON wants the values of data columns in its own forms, the other formats the texts
    // as they were read.
    virtual bool wantsValueTexts() const { return false; }
};

std::unique_ptr<RowFormat> makeRowFormat(OutputFormat format, std::vector<OutputColumn> columns);

}  // namespace zefhost
