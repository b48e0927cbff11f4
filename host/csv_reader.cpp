// csv_reader.cpp - the host's CSV reader (see csv_reader.h for the accepted form).
#include "csv_reader.h"

#include <array>
#include <cstdio>

namespace zefhost {

// Splits CSV text held in memory into records and gives faults a place that messages can print.
// For each record, next skips empty lines and then takes field after field, through readQuoted
// when one opens with a quote and through skipUnquoted otherwise, until a line break or the end of
// the text. These steps share pos_, line_ and lineStart_: a column is pos_ measured from
// lineStart_, so newLine must follow each line break consumed. Faults in the text leave through
// fail as an InputError, which reportFault turns into a message.
InputError::InputError(std::string file, std::size_t line, std::size_t column, const std::string& what)
    : std::runtime_error(what), file_(std::move(file)), line_(line), column_(column) {}

std::string describeInputError(const InputError& error) {
    std::string text = error.file();
    if (error.line()) text += ":" + std::to_string(error.line());
    if (error.column()) text += ":" + std::to_string(error.column());
    return text + ": " + error.what();
}

void reportFault(const std::exception& error) {
    const auto* input = dynamic_cast<const InputError*>(&error);
    std::fprintf(stderr, "zef: %s\n", input ? describeInputError(*input).c_str() : error.what());
}

CsvReader::CsvReader(std::string_view text, std::string fileName, std::size_t firstLine, bool fileStart)
    : text_(text), fileName_(std::move(fileName)), line_(firstLine) {
    // substr shortens itself to the text, so a file under three bytes is fine here. Moving
    // lineStart_ along with pos_ keeps the first field at column 1.
    if (fileStart && text_.substr(0, 3) == "\xEF\xBB\xBF") {
        pos_ = 3;
        lineStart_ = 3;
    }
}

void CsvReader::fail(std::size_t line, std::size_t column, const std::string& what) const {
    throw InputError(fileName_, line, column, what);
}

// Call this only after pos_ has moved past the line break, since the new line is taken to start at
// pos_.
void CsvReader::newLine() {
    ++line_;
    lineStart_ = pos_;
}

namespace {

// The characters that end a run of an unquoted field's plain characters.
constexpr std::array<bool, 256> unquotedStops = [] {
    std::array<bool, 256> stops{};
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    for (const char c : {',', '\n', '\r', '"'}) stops[static_cast<unsigned char>(c)] = true;
    return stops;
}();

}  // namespace

void CsvReader::readQuoted(std::string& field) {
    // The place of the opening quote is kept because line_ moves on inside a field of several
    // lines, and a missing closing quote is reported where the field began.
    const std::size_t quoteLine = line_, quoteColumn = column();
    const char* data = text_.data();
    ++pos_;
    for (;;) {
        std::size_t run = pos_;
        while (run < text_.size() && data[run] != '"' && data[run] != '\n') ++run;
        // Only a quote or a line feed ends a run, so a carriage return inside the quotes is copied
        // like other text.
        field.append(data + pos_, run - pos_);
        pos_ = run;
        if (pos_ >= text_.size()) fail(quoteLine, quoteColumn, "the quoted field that starts here has no closing quote");
        if (data[pos_] == '\n') {
            field.push_back('\n');
            ++pos_;
            newLine();
        } else if (pos_ + 1 < text_.size() && data[pos_ + 1] == '"') {
            field.push_back('"');
            pos_ += 2;
        } else {
            ++pos_;
            break;
        }
    }
    // What follows the closing quote is checked but not consumed; next does that. A carriage
    // return without a line feed is refused here, though an unquoted field may contain one.
    if (pos_ < text_.size() && data[pos_] != ',' && data[pos_] != '\n' &&
        !(data[pos_] == '\r' && pos_ + 1 < text_.size() && data[pos_ + 1] == '\n'))
        fail(line_, column(), "only a comma or the end of the line may follow a closing quote");
}

void CsvReader::skipUnquoted() {
    const char* data = text_.data();
    for (;;) {
        while (pos_ < text_.size() && !unquotedStops[static_cast<unsigned char>(data[pos_])]) ++pos_;
        // The delimiter stays unread: next copies the field from its start up to pos_ and then
        // looks at what ended it.
        if (pos_ >= text_.size() || data[pos_] == ',' || data[pos_] == '\n') return;
        if (data[pos_] == '"') fail(line_, column(), "a quote inside an unquoted field (quote the whole field and double the quote)");
        if (pos_ + 1 < text_.size() && data[pos_ + 1] == '\n') return;  // CRLF
        ++pos_;  // a carriage return alone is an ordinary character
    }
}

bool CsvReader::next(std::vector<std::string>& fields, std::vector<std::size_t>& columns) {
    // Skip empty lines (LF or CRLF alone).
    while (pos_ < text_.size()) {
        if (text_[pos_] == '\n') {
            ++pos_;
            newLine();
        } else if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
            pos_ += 2;
            newLine();
        } else {
            break;
        }
    }
    if (pos_ >= text_.size()) return false;

    recordLine_ = line_;
    std::size_t count = 0;
    for (;;) {
        // The vectors grow only when this record has more fields than they hold; otherwise the
        // strings of the previous record are cleared and filled again.
        if (count == fields.size()) {
            fields.emplace_back();
            columns.push_back(0);
        }
        std::string& field = fields[count];
        field.clear();
        columns[count] = column();
        ++count;

        if (pos_ < text_.size() && text_[pos_] == '"') {
            readQuoted(field);
        } else {
            const std::size_t start = pos_;
            skipUnquoted();
            field.assign(text_.data() + start, pos_ - start);
        }

        // The last record needs no line break. For the text "a," the comma leads to one more pass,
        // which finds the end at once and adds an empty second field.
        if (pos_ >= text_.size()) break;
        if (text_[pos_] == ',') {
            ++pos_;
            continue;
        }
        // End of the record: LF or CRLF.
        pos_ += text_[pos_] == '\r' ? 2 : 1;
        // After this, line() and offset() both describe the start of the line after the record.
        newLine();
        break;
    }
    fields.resize(count);
    columns.resize(count);
    return true;
}

}  // namespace zefhost
