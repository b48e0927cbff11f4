// data_table.cpp - loading a CSV file into typed columns, with type inference.
#include "data_table.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <set>

#include "csv_reader.h"
#include "progress.h"

namespace zefhost {

std::string readWholeFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw InputError(path, 0, 0, std::string("cannot open the file: ") + std::strerror(errno));
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        throw InputError(path, 0, 0, "this is a folder, not a file");
    }
    // A regular file is read at its size in one go; a pipe or terminal until it ends.
    std::string content;
    content.reserve(S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0);
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            close(fd);
            throw InputError(path, 0, 0, std::string("cannot read the file: ") + std::strerror(error));
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return content;
}

namespace {

// Splits "name:Type" into the name and the declared type.
void readHeader(const CsvReader& reader, const std::string& field, std::size_t column, Column& out) {
    const std::size_t colon = field.rfind(':');
    out.header = field;
    if (colon != std::string::npos) {
        const std::string suffix = field.substr(colon + 1);
        const auto type = typeFromName(trimBlanks(suffix));
        if (!type)
            reader.fail(1, column + colon + 1,
                        "unknown column type \"" + suffix + "\" (the types are Number, DateTime and String)");
        out.header = field.substr(0, colon);
        out.type = *type;
        out.declared = true;
    }
    out.header = std::string(trimBlanks(out.header));
    if (out.header.empty()) reader.fail(1, column, "a column without a name");
}

std::string quoted(const std::string& text) {
    return "\"" + (text.size() > 40 ? text.substr(0, 40) + "..." : text) + "\"";
}

}  // namespace

DataTable DataTable::load(const std::string& path, std::chrono::steady_clock::time_point start) {
    return parse(readWholeFile(path), path, start);
}

DataTable DataTable::parse(std::string_view content, const std::string& fileName,
                           std::chrono::steady_clock::time_point start) {
    CsvReader reader(content, fileName);
    Progress progress("zef: reading " + fileName, content.size(), "bytes", start);
    DataTable table;
    table.fileName = fileName;

    std::vector<std::string> fields;
    std::vector<std::size_t> starts;
    if (!reader.next(fields, starts)) reader.fail(1, 1, "the file is empty; its first line must name the columns");
    std::set<std::string> names;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        Column column;
        readHeader(reader, fields[i], starts[i], column);
        if (!names.insert(column.header).second)
            reader.fail(1, starts[i], "a second column named " + quoted(column.header));
        table.columns.push_back(std::move(column));
    }

    const std::size_t width = table.columns.size();
    std::vector<char> couldBeNumber(width, 1), couldBeDate(width, 1);
    Value13 scratch;
    while (reader.next(fields, starts)) {
        const std::size_t line = reader.recordLine();
        if (fields.size() != width) {
            const std::size_t at = fields.size() > width ? starts[width] : starts.back();
            reader.fail(line, at,
                        "this record has " + std::to_string(fields.size()) + " fields, the header names " +
                            std::to_string(width) + " columns");
        }
        for (std::size_t i = 0; i < width; ++i) {
            Column& column = table.columns[i];
            const std::string& field = fields[i];
            if (column.text.size() + field.size() + 1 > UINT32_MAX)
                reader.fail(line, starts[i], "the column " + quoted(column.header) + " holds more than 4 GB of text");
            column.offsets.push_back(static_cast<uint32_t>(column.text.size()));
            column.text.append(field);
            column.text.push_back('\0');
            if (column.declared) {
                if (column.type == ColumnType::String) continue;
                column.values.emplace_back();
                const bool ok = column.type == ColumnType::Number ? numberFromText(field, column.values.back())
                                                                  : dateFromText(field, column.values.back());
                if (!ok)
                    reader.fail(line, starts[i],
                                quoted(field) + " is not a " + typeName(static_cast<int16_t>(column.type)) +
                                    " (the column " + quoted(column.header) + " is declared " +
                                    typeName(static_cast<int16_t>(column.type)) + ")");
            } else {
                // While a column may still be a Number column its values are kept, so that
                // the commonest inferred type needs no second conversion.
                if (couldBeNumber[i]) {
                    if (numberFromText(field, scratch)) {
                        column.values.push_back(scratch);
                    } else {
                        couldBeNumber[i] = 0;
                        std::vector<Value13>().swap(column.values);
                    }
                }
                if (couldBeDate[i] && !dateFromText(field, scratch)) couldBeDate[i] = 0;
            }
        }
        ++table.rows;
        progress.update(reader.offset());
    }

    for (std::size_t i = 0; i < width; ++i) {
        Column& column = table.columns[i];
        if (column.declared) continue;
        bool anyValue = false;
        for (std::size_t row = 0; row < table.rows && !anyValue; ++row)
            anyValue = !trimBlanks(column.cell(row)).empty();
        if (anyValue && couldBeNumber[i]) {
            column.type = ColumnType::Number;
            continue;
        }
        std::vector<Value13>().swap(column.values);
        if (!anyValue || !couldBeDate[i]) continue;
        column.type = ColumnType::DateTime;
        column.values.resize(table.rows);
        for (std::size_t row = 0; row < table.rows; ++row) dateFromText(column.cell(row), column.values[row]);
    }
    return table;
}

int DataTable::find(const std::string& name) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].itemName == name) return static_cast<int>(i);
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].header == name) return static_cast<int>(i);
    return -1;
}

}  // namespace zefhost
