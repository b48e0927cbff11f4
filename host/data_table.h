// data_table.h - the columns of a CSV file and their types: what the zef host's data
// items stand for; and the typed values of one record, which the rows bring one at a time.
//
// The first record names the columns. A name may end in ":Number", ":DateTime" or
// ":String" (any letter case) to declare the column's type, and --type NAME=TYPE declares
// it too (and wins over the header). The type of any other column is inferred from its
// values in the first rows (sampleRows of them, fewer when they take more than
// sampleBytes): Number when every non-empty value reads as a Number, otherwise DateTime
// when every non-empty value reads as a DateTime (by the engine's own date reader, in the
// country settings in force), otherwise String; a column without any value there is
// String. The rest of the file streams by and is never held: a later value that does not
// fit its column's type, declared or inferred, stops the run with its place, as a ragged
// record does.
//
// An empty field is the null value of a Number or DateTime column and the empty text of a
// String column. A record keeps the texts as read, so that data columns are written back
// exactly as they came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input_source.h"
#include "values.h"

namespace zefhost {

enum class TypeOrigin { Inferred, Header, Option };

// A value that ruled a type out while the type was inferred.
struct RuledOut {
    std::string value;  // as messages show it: on one line, cut after 40 characters
    std::size_t line = 0;
};

struct Column {
    std::string header;     // the header's name, without a type suffix
    std::string itemName;   // the data item's name in formulas (set when the items are registered)
    ColumnType type = ColumnType::String;
    TypeOrigin origin = TypeOrigin::Inferred;
    bool anyValue = false;  // inferred: a non-empty value was seen
    std::optional<RuledOut> notNumber, notDateTime;  // inferred: why a type was not taken

    bool declared() const { return origin != TypeOrigin::Inferred; }
};

// --type NAME=TYPE.
struct TypeChoice {
    std::string column;
    ColumnType type;
};
// Throws std::runtime_error for a text that is not NAME=Number, NAME=DateTime or NAME=String.
TypeChoice typeChoiceFromOption(const std::string& option);

struct DataTable {
    static constexpr std::size_t sampleRows = 10000;
    static constexpr uint64_t sampleBytes = 16 << 20;

    std::string fileName;
    std::vector<Column> columns;
    uint64_t dataStart = 0;          // the offset of the first byte after the header record
    std::size_t dataLine = 2;        // the line there
    std::size_t sampleFirstLine = 0; // the lines of the rows the types were inferred from
    std::size_t sampleLastLine = 0;

    // Reads the header and the first rows from source and decides the column types;
    // throws InputError with the place of the first fault there, std::runtime_error for a
    // choice that names no column.
    static DataTable read(ByteSource& source, const std::string& fileName, const std::vector<TypeChoice>& choices = {});
    // The same for a file (zef check).
    static DataTable load(const std::string& path);

    // The column whose data item name or header is name; -1 when there is none.
    int find(const std::string& name) const;
};

// One record with the values of its Number and DateTime fields.
struct Row {
    std::vector<std::string> fields;
    std::vector<std::size_t> starts;  // the column of each field's first character
    std::vector<Value13> values;      // by column; Number and DateTime columns only
    std::size_t line = 0;
};

// Converts the fields of a record read into row; throws InputError at a ragged record or
// a value that is not of its column's type.
void convertRow(const DataTable& table, Row& row);

}  // namespace zefhost
