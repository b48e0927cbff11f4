// help_text.cpp - reads a CLI11 help text back into its summary, usage and sections.
#include "help_text.h"

#include <algorithm>

namespace manpage {
namespace {

// Splits the help text into lines, takes the summary and usage from the start, and feeds the rest
// in order to a Reader. By a line's indent and form, the Reader either opens a section or adds the
// line to the last one. Between lines it remembers, besides the result, whether a blank line has
// ended the current paragraph. Lines are views into the caller's text until they are stored as
// strings.
constexpr std::string_view usagePrefix = "Usage: ";
constexpr std::size_t entryIndent = 2;

// A newline at the end adds no empty line, but blank lines within the text are kept: "a\n\nb\n"
// gives a, an empty line and b.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

std::size_t indentOf(std::string_view line) { return std::min(line.find_first_not_of(' '), line.size()); }

std::string_view trimmed(std::string_view line) {
    line.remove_prefix(indentOf(line));
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    return line;
}

bool isCapitalsTitle(std::string_view line) {
    bool letters = false;
    for (const char c : line) {
        if (c >= 'A' && c <= 'Z') letters = true;
        else if (c != ' ') return false;
    }
    return letters;
}

// An entry line: the names end at the first run of two or more blanks.
Entry entryOf(std::string_view line) {
    line = trimmed(line);
    // Single blanks stay in the names: "-n INT  Count" splits into "-n INT" and "Count".
    const std::size_t gap = line.find("  ");
    if (gap == std::string_view::npos) return {std::string(line), ""};
    return {std::string(line.substr(0, gap)), std::string(trimmed(line.substr(gap)))};
}

void appendWords(std::string& to, std::string_view words) {
    if (!to.empty()) to += ' ';
    to += words;
}

class Reader {
public:
    void line(std::string_view line) {
        if (trimmed(line).empty()) {
            paragraphEnded_ = true;
            return;
        }
        if (indentOf(line) == 0 && line.back() == ':') return startSection(line.substr(0, line.size() - 1), true);
        if (indentOf(line) == 0 && isCapitalsTitle(line)) return startSection(line, false);
        // Unindented text after a list is a paragraph of its own, not an entry.
        if (help_.sections.empty() || (indentOf(line) == 0 && help_.sections.back().isList)) startSection("", false);
        // Taken only now, because startSection may move the sections as the vector grows.
        Section& section = help_.sections.back();
        if (section.isList) listLine(section, line);
        else textLine(section, trimmed(line));
    }

    HelpText& help() { return help_; }

private:
    void startSection(std::string_view title, bool isList) {
        help_.sections.push_back({std::string(title), isList, {}, {}});
        paragraphEnded_ = false;
    }

    void listLine(Section& section, std::string_view line) {
        // The first line of a list opens an entry at whatever indent, as there is none to
        // continue.
        if (indentOf(line) <= entryIndent || section.entries.empty()) section.entries.push_back(entryOf(line));
        else appendWords(section.entries.back().description, trimmed(line));
    }

    void textLine(Section& section, std::string_view line) {
        // A paragraph is made only when text arrives, so repeated blank lines, or one at the end,
        // leave no empty paragraph.
        if (section.paragraphs.empty() || paragraphEnded_) section.paragraphs.emplace_back();
        section.paragraphs.back().emplace_back(line);
        paragraphEnded_ = false;
    }

    HelpText help_;
    bool paragraphEnded_ = false;
};

}  // namespace

// The title must match exactly, including case, and the first match wins. The pointer leads into
// sections, so adding or removing sections can invalidate it.
const Section* HelpText::find(std::string_view title) const {
    for (const Section& section : sections)
        if (section.title == title) return &section;
    return nullptr;
}

HelpText parseHelp(std::string_view text) {
    std::vector<std::string_view> lines = splitLines(text);
    Reader reader;
    std::size_t next = 0;
    if (next < lines.size() && !lines[next].starts_with(usagePrefix)) reader.help().summary = trimmed(lines[next++]);
    if (next < lines.size() && lines[next].starts_with(usagePrefix))
        reader.help().usage = trimmed(lines[next++].substr(usagePrefix.size()));
    for (; next < lines.size(); ++next) reader.line(lines[next]);
    return std::move(reader.help());
}

}  // namespace manpage
