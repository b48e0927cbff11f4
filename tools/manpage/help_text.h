// help_text.h - a command's --help text as CLI11 writes it, read back into its parts: the
// summary line, the usage line, and the sections that follow.
//
// Layout read: the first line is the summary (absent when the help starts with "Usage:"),
// then "Usage: ...". A section starts at an unindented heading: a title ending in ":"
// ("Options:", "Positionals:", "Subcommands:") starts a list of entries, a title in
// capitals ("DESCRIPTION", "EXIT STATUS") a section of text. An entry line is indented by
// two blanks and holds the names, two or more blanks, and the description; a line indented
// deeper continues the description (CLI11 puts a description under names too long for its
// column). Text sections hold paragraphs separated by blank lines; unindented text that is
// no heading is a paragraph of the section it follows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace manpage {

struct Entry {
    std::string names;        // "-f,--formula 'NAME = FORMULA' ...", "DATA.csv REQUIRED", "run"
    std::string description;  // continuation lines joined with a blank
};

struct Section {
    std::string title;  // as written, without a final ":"
    bool isList = false;
    std::vector<Entry> entries;                         // a list
    std::vector<std::vector<std::string>> paragraphs;  // text: the lines of each paragraph, unindented
};

struct HelpText {
    std::string summary;
    std::string usage;  // without "Usage: "
    std::vector<Section> sections;

    // The section of that title, or nullptr.
    const Section* find(std::string_view title) const;
};

HelpText parseHelp(std::string_view text);

}  // namespace manpage
