// row_formats.cpp - rows as CSV, TSV and JSON text.
#include "row_formats.h"

#include <cstdio>

namespace zefhost {

namespace {

// Turns rows of cell texts into CSV, TSV or JSON. makeRowFormat() chooses the class:
// DelimitedFormat covers CSV and TSV with a separator and a function that writes one field, and
// JsonFormat writes each row as an object, with the column types deciding between bare and quoted
// values. Both append to a string given by the caller, so a writer can gather many rows in one
// buffer; header() comes before the rows and footer() after them.
bool needsQuotes(const std::string& text) {
    for (const char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

void appendCsvField(std::string& out, const std::string& text) {
    if (!needsQuotes(text)) {
        out += text;
        return;
    }
    // A quote inside is doubled: say "hi" becomes "say ""hi""".
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// A tab or line break left as it is would split the field, so each is written as two characters.
// The backslash is doubled so that a cell holding a backslash and a t stays apart from a tab.
void appendTsvField(std::string& out, const std::string& text) {
    for (const char c : text) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
}

// The length of the UTF-8 sequence at text[i], 0 when the bytes there are not one.
std::size_t utf8Length(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    // Refuses a sequence cut off by the end of the text, which also makes text[i + 1] below a
    // valid place.
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return 0;  // overlong forms, surrogates, beyond U+10FFFF
    return length;
}

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const std::size_t length = utf8Length(text, i)) {
            out.append(text, i, length);
            i += length - 1;
        } else {  // a Latin-1 character: two bytes of UTF-8
            // For 0xE9, the shift gives 3 and so the byte 0xC3, and the low six bits, 0x29, give
            // 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out += '"';
}

class DelimitedFormat : public RowFormat {
public:
    using FieldWriter = void (*)(std::string&, const std::string&);
    DelimitedFormat(std::vector<OutputColumn> columns, char separator, FieldWriter field)
        : columns_(std::move(columns)), separator_(separator), field_(field) {}

    std::string header() const override {
        RowCells titles;
        for (const OutputColumn& column : columns_) titles.texts.push_back(column.title);
        std::string out;
        // The titles go through appendRow(), so a title with a comma is quoted like a value.
        appendRow(out, titles);
        return out;
    }

    void appendRow(std::string& out, const RowCells& row) const override {
        for (std::size_t i = 0; i < row.texts.size(); ++i) {
            if (i) out += separator_;
            field_(out, row.texts[i]);
        }
        out += '\n';
    }

private:
    std::vector<OutputColumn> columns_;
    char separator_;
    FieldWriter field_;
};

class JsonFormat : public RowFormat {
public:
    explicit JsonFormat(std::vector<OutputColumn> columns) {
        for (OutputColumn& column : columns) {
            std::string name;
            appendJsonString(name, column.title);
            // The names are escaped once here, colon included, since each row repeats them.
            names_.push_back(name + ":");
            types_.push_back(column.type);
        }
    }

    std::string header() const override { return "["; }
    std::string_view rowPrefix() const override { return ",\n"; }
    std::string footer() const override { return "\n]\n"; }
    bool wantsValueTexts() const override { return true; }

    void appendRow(std::string& out, const RowCells& row) const override {
        out += rowPrefix();
        out += '{';
        for (std::size_t i = 0; i < row.texts.size(); ++i) {
            if (i) out += ',';
            out += names_[i];
            const std::string& text = row.texts[i];
            // An empty Number or DateTime is written as null, while an empty String that is not
            // missing becomes "". missing needs an entry for each text.
            if (row.missing[i] || (types_[i] != ColumnType::String && text.empty())) {
                out += "null";
            } else if (types_[i] == ColumnType::Number) {
                out += text;
            } else if (types_[i] == ColumnType::DateTime) {
                out += '"';
                out += text;
                // The text is the last thing appended, so its character 10 stands at out.size() -
                // text.size() + 10; for 2024-03-31 14:05:00 that is the blank, and the T gives the
                // ISO 8601 form. A date alone has 10 characters and stays as it is.
                if (text.size() > 10) out[out.size() - text.size() + 10] = 'T';  // "yyyy-mm-dd hh:mm:ss"
                out += '"';
            } else {
                appendJsonString(out, text);
            }
        }
        out += '}';
    }

private:
    std::vector<std::string> names_;
    std::vector<ColumnType> types_;
};

}  // namespace

std::unique_ptr<RowFormat> makeRowFormat(OutputFormat format, std::vector<OutputColumn> columns) {
    switch (format) {
    case OutputFormat::Tsv: return std::make_unique<DelimitedFormat>(std::move(columns), '\t', &appendTsvField);
    case OutputFormat::Json: return std::make_unique<JsonFormat>(std::move(columns));
    case OutputFormat::Csv: break;
    }
    // CSV leaves the switch by break and shares this return, which also gives the function a
    // result after the switch.
    return std::make_unique<DelimitedFormat>(std::move(columns), ',', &appendCsvField);
}

}  // namespace zefhost
