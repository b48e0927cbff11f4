// data_table.cpp - the columns of a CSV file: the header, the types declared or inferred
// from the first rows, and the typed values of each record.
#include "data_table.h"

#include <set>
#include <stdexcept>

#include "csv_reader.h"
#include "output.h"
#include "record_stream.h"

namespace zefhost {

namespace {

// Splits "name:Type" into the name and the declared type.
void readHeader(const std::string& fileName, std::size_t line, const std::string& field, std::size_t column,
                Column& out) {
    // The last colon counts, so "a:b:Number" names the column a:b. A name with a colon but no
    // type, such as "a:b", is refused because b is not a type.
    const std::size_t colon = field.rfind(':');
    out.header = field;
    if (colon != std::string::npos) {
        const std::string suffix = field.substr(colon + 1);
        const auto type = typeFromName(trimBlanks(suffix));
        if (!type)
            throw InputError(fileName, line, column + colon + 1,
                             "unknown column type \"" + suffix + "\" (the types are Number, DateTime and String)");
        out.header = field.substr(0, colon);
        out.type = *type;
        out.origin = TypeOrigin::Header;
    }
    // Trimming waits until the suffix is cut off, so "Price : Number" becomes Price, and ":Number"
    // leaves an empty name that is refused.
    out.header = std::string(trimBlanks(out.header));
    if (out.header.empty()) throw InputError(fileName, line, column, "a column without a name");
}

// A value as messages show it: on one line, and cut after 40 characters.
std::string shown(const std::string& text) {
    std::string line;
    // The limit counts characters of the source text, so a line feed, shown as two characters, can
    // make the result longer than 40.
    for (std::size_t i = 0; i < text.size() && i < 40; ++i) {
        if (text[i] == '\n') line += "\\n";
        else if (text[i] != '\r') line += text[i];
    }
    return text.size() > 40 ? line + "..." : line;
}

std::string quoted(const std::string& text) { return "\"" + shown(text) + "\""; }

void checkWidth(const DataTable& table, const Row& row) {
    const std::size_t width = table.columns.size();
    if (row.fields.size() == width) return;
    // A record that is too long is marked at its first surplus field: with 3 columns and 5 fields
    // that is starts[3], the fourth. One that is too short is marked at the start of its last
    // field.
    const std::size_t at = row.fields.size() > width ? row.starts[width] : row.starts.back();
    throw InputError(table.fileName, row.line, at,
                     "this record has " + std::to_string(row.fields.size()) + " fields, the header names " +
                         std::to_string(width) + " columns");
}

// Every type but Number is read as a date here, so callers must keep String columns away.
bool readValue(ColumnType type, const std::string& text, Value13& value) {
    return type == ColumnType::Number ? numberFromText(text, value) : dateFromText(text, value);
}

// Why a value must be of its column's type, for the message that it is not.
std::string typeReason(const DataTable& table, const Column& column) {
    const char* type = typeName(static_cast<int16_t>(column.type));
    if (column.declared()) return std::string("the column ") + quoted(column.header) + " is declared " + type;
    return "the column " + quoted(column.header) + " is inferred " + type + " from the values of lines " +
           groupDigits(table.sampleFirstLine) + " to " + groupDigits(table.sampleLastLine) + "; --type " +
           column.header + "=String reads it as text";
}

// Notes what a value of an undeclared column rules out.
void observe(Column& column, const std::string& field, std::size_t line) {
    // A blank field is no evidence for or against a type. A column of nothing but blanks keeps
    // anyValue false.
    if (trimBlanks(field).empty()) return;
    column.anyValue = true;
    Value13 scratch;
    if (!column.notNumber && !numberFromText(field, scratch)) column.notNumber = RuledOut{shown(field), line};
    if (!column.notDateTime && !dateFromText(field, scratch)) column.notDateTime = RuledOut{shown(field), line};
}

void decideType(Column& column) {
    if (column.declared()) return;
    // The order matters: a column whose values all read both as Numbers and as DateTimes becomes
    // Number.
    column.type = !column.anyValue       ? ColumnType::String
                  : !column.notNumber    ? ColumnType::Number
                  : !column.notDateTime ? ColumnType::DateTime
                                         : ColumnType::String;
}

}  // namespace

TypeChoice typeChoiceFromOption(const std::string& option) {
    // Splitting at the last equals sign lets a column name contain one: "a=b=Number" declares the
    // column a=b.
    const std::size_t equals = option.rfind('=');
    // A missing equals sign and an unknown type both end as an empty optional, so the single check
    // below covers the two.
    const auto type = equals == std::string::npos ? std::nullopt : typeFromName(trimBlanks(option.substr(equals + 1)));
    const std::string column = equals == std::string::npos ? "" : std::string(trimBlanks(option.substr(0, equals)));
    if (!type || column.empty())
        throw std::runtime_error("--type " + option + ": write NAME=Number, NAME=DateTime or NAME=String");
    return {column, *type};
}

DataTable DataTable::read(ByteSource& source, const std::string& fileName, const std::vector<TypeChoice>& choices) {
    RecordStream records(source, fileName);
    DataTable table;
    table.fileName = fileName;

    Row row;
    if (!records.next(row.fields, row.starts))
        throw InputError(fileName, 1, 1, "the file is empty; its first line must name the columns");
    std::set<std::string> names;
    for (std::size_t i = 0; i < row.fields.size(); ++i) {
        Column column;
        readHeader(fileName, records.recordLine(), row.fields[i], row.starts[i], column);
        // Names are compared after the type suffix is removed, so "Total:Number" and "Total"
        // clash.
        if (!names.insert(column.header).second)
            throw InputError(fileName, records.recordLine(), row.starts[i], "a second column named " + quoted(column.header));
        table.columns.push_back(std::move(column));
    }
    // The choices are applied before the sample is read, so that these columns are checked against
    // the chosen type and left out of the inference. When a column is named twice, the last choice
    // holds.
    for (const TypeChoice& choice : choices) {
        const int index = table.find(choice.column);
        if (index < 0) throw std::runtime_error("--type names " + choice.column + ", which is not a column of " + fileName);
        table.columns[static_cast<std::size_t>(index)].type = choice.type;
        table.columns[static_cast<std::size_t>(index)].origin = TypeOrigin::Option;
    }
    // This is noted before the sample moves the stream on, so that a later pass can start again at
    // the first row.
    table.dataStart = records.offset();
    table.dataLine = records.line();

    row.values.resize(table.columns.size());
    // The byte limit is tested before a record is read, so the last record of the sample may run
    // past it. A file with only a header leaves both sample lines at 0.
    for (std::size_t count = 0; count < sampleRows && records.offset() - table.dataStart < sampleBytes; ++count) {
        if (!records.next(row.fields, row.starts)) break;
        row.line = records.recordLine();
        if (count == 0) table.sampleFirstLine = row.line;
        table.sampleLastLine = row.line;
        // Undeclared columns still have the type String at this point, so convertRow passes over
        // them and only declared columns can fail here.
        convertRow(table, row);  // the width, and the values of the declared columns
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            Column& column = table.columns[i];
            if (!column.declared()) observe(column, row.fields[i], row.line);
        }
    }
    // The types are decided only after the whole sample. Setting one earlier would make convertRow
    // reject a value that should have ruled that type out.
    for (Column& column : table.columns) decideType(column);
    return table;
}

// No choices are passed, so the types come from the header or the sample alone.
DataTable DataTable::load(const std::string& path) {
    InputSource input(path);
    return read(*input.fromStart(), path);
}

int DataTable::find(const std::string& name) const {
    // Item names are searched through all the columns before the first header is tried, so an item
    // name wins even over an equal header further left.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].itemName == name) return static_cast<int>(i);
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].header == name) return static_cast<int>(i);
    return -1;
}

void convertRow(const DataTable& table, Row& row) {
    // The width is checked first because the loop below indexes fields and starts by column.
    checkWidth(table, row);
    row.values.resize(table.columns.size());
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const Column& column = table.columns[i];
        // The slot of a String column is left as it was, possibly with something from an earlier
        // row, so such a column must be read from fields and not from values.
        if (column.type == ColumnType::String || readValue(column.type, row.fields[i], row.values[i])) continue;
        // Conversion stops at the first bad field from the left; the slots after it have not been
        // filled for this row.
        throw InputError(table.fileName, row.line, row.starts[i],
                         quoted(row.fields[i]) + " is not a " + typeName(static_cast<int16_t>(column.type)) + " (" +
                             typeReason(table, column) + ")");
    }
}

}  // namespace zefhost
