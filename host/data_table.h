// data_table.h - a CSV file held as typed columns: the data that the zef host's data items
// stand for.
//
// The first record names the columns. A name may end in ":Number", ":DateTime" or
// ":String" (any letter case) to declare the column's type; the type of any other column
// is inferred from its values: Number when every non-empty value reads as a Number,
// otherwise DateTime when every non-empty value reads as a DateTime, otherwise String (a
// column with no values at all is String). An empty field is the null value of a Number
// or DateTime column and the empty text of a String column. Every cell also keeps its text
// as read, so that data columns are written back exactly as they came.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "values.h"

namespace zefhost {

struct Column {
    std::string header;     // the header's name, without a type suffix
    std::string itemName;   // the data item's name in formulas (set when the items are registered)
    ColumnType type = ColumnType::String;
    bool declared = false;  // the type came from a header suffix
    std::string text;       // the texts of all cells, each followed by a zero byte
    std::vector<uint32_t> offsets;  // where each row's text starts in text
    std::vector<Value13> values;    // Number and DateTime columns: one value per row

    const char* cell(std::size_t row) const { return text.data() + offsets[row]; }
    bool isNull(std::size_t row) const {
        return type == ColumnType::String ? text[offsets[row]] == '\0' : values[row][0] == 0;
    }
};

struct DataTable {
    std::string fileName;
    std::vector<Column> columns;
    std::size_t rows = 0;

    // Reads and checks the whole file; throws InputError with the place of the first fault.
    // A long read shows its progress, counted from start (the start of the command).
    static DataTable load(const std::string& path,
                          std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now());
    // The same for a file's content; fileName names it in errors.
    static DataTable parse(std::string_view content, const std::string& fileName,
                           std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now());

    // The column whose data item name or header is name; -1 when there is none.
    int find(const std::string& name) const;
};

// The whole content of a file; throws InputError when it cannot be read.
std::string readWholeFile(const std::string& path);

}  // namespace zefhost
