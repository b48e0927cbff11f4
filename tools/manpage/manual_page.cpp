// manual_page.cpp - writes the man(7) page of a program from its parsed help texts.
#include "manual_page.h"

#include <cctype>

namespace manpage {
namespace {

constexpr std::string_view commandsTitle = "Subcommands";

// Text as roff prints it: backslashes, hyphens and quotes written as the characters
// themselves (so that options and examples can be copied), and no line that roff would
// take for a request.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else if (c == '\'') out += "\\(aq";
        else if (c == '`') out += "\\(ga";
        else out += c;
    }
    if (!out.empty() && out.front() == '.') out.insert(0, "\\&");
    return out;
}

std::string bold(std::string_view text) { return "\\fB" + escaped(text) + "\\fR"; }
std::string italic(std::string_view text) { return "\\fI" + escaped(text) + "\\fR"; }

std::string upperCase(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "EXIT STATUS" and "Options" as a caption inside a command: "Exit status", "Options".
std::string captionCase(std::string text) {
    for (std::size_t i = 1; i < text.size(); ++i) text[i] = char(std::tolower(static_cast<unsigned char>(text[i])));
    return text;
}

// A usage line with the program's words in bold: "zef run [OPTIONS] DATA.csv".
std::string usageLine(std::string_view usage, std::size_t boldWords) {
    std::size_t end = 0;
    for (std::size_t word = 0; word < boldWords; ++word) {
        end = usage.find(' ', word == 0 ? 0 : end + 1);
        if (end == std::string_view::npos) return bold(usage);
    }
    return bold(usage.substr(0, end)) + escaped(usage.substr(end));
}

// The names of an entry: options in bold, one by one; an argument in italics; what follows
// the names (a type, REQUIRED) as written.
std::string entryTag(std::string_view names) {
    const std::size_t space = names.find(' ');
    const std::string_view head = names.substr(0, space);
    std::string tag;
    if (head.starts_with('-')) {
        for (std::size_t start = 0; start <= head.size();) {
            const std::size_t comma = std::min(head.find(',', start), head.size());
            tag += (start == 0 ? "" : ", ") + bold(head.substr(start, comma - start));
            start = comma + 1;
        }
    } else {
        tag = italic(head);
    }
    if (space != std::string_view::npos) tag += escaped(names.substr(space));
    return tag;
}

void writeEntries(std::string& page, const Section& section) {
    for (const Entry& entry : section.entries) page += ".TP\n" + entryTag(entry.names) + "\n" + escaped(entry.description) + "\n";
}

// A paragraph goes to roff as one line, so that roff fills it without the wider space it
// puts after a sentence that ends an input line.
void writeFilled(std::string& page, const std::vector<std::string>& paragraph) {
    page += ".PP\n";
    for (std::size_t i = 0; i < paragraph.size(); ++i) page += (i == 0 ? "" : " ") + escaped(paragraph[i]);
    page += "\n";
}

// Each line its own, and one too long for the page goes on indented under its start.
void writeLines(std::string& page, const std::vector<std::string>& paragraph) {
    page += ".PP\n.in +4n\n";
    for (const std::string& line : paragraph) page += ".ti -4n\n" + escaped(line) + "\n.br\n";
    page += ".in -4n\n";
}

void writeParagraphs(std::string& page, const Section& section) {
    const bool keepLines = upperCase(section.title) == "EXAMPLES";
    for (const std::vector<std::string>& paragraph : section.paragraphs) {
        if (keepLines) writeLines(page, paragraph);
        else writeFilled(page, paragraph);
    }
}

void writeContent(std::string& page, const Section& section) {
    if (section.isList) writeEntries(page, section);
    else writeParagraphs(page, section);
}

// A command's help under its usage line: the summary, then each section under a caption.
void writeCommand(std::string& page, const CommandHelp& command) {
    page += ".SS \"" + usageLine(command.help.usage, 2) + "\"\n";
    if (!command.help.summary.empty()) page += escaped(command.help.summary) + "\n";
    for (const Section& section : command.help.sections) {
        if (!section.title.empty()) page += ".PP\n" + bold(captionCase(section.title)) + "\n";
        writeContent(page, section);
    }
}

void writeName(std::string& page, const std::string& program, const std::string& summary) {
    const std::string prefix = program + " - ";
    const std::string_view what = std::string_view(summary).starts_with(prefix)
                                      ? std::string_view(summary).substr(prefix.size())
                                      : std::string_view(summary);
    page += ".SH NAME\n" + escaped(program) + " \\- " + escaped(what) + "\n";
}

void writeSynopsis(std::string& page, const HelpText& help, const std::vector<CommandHelp>& commands) {
    page += ".SH SYNOPSIS\n" + usageLine(help.usage, 1) + "\n";
    for (const CommandHelp& command : commands) page += ".br\n" + usageLine(command.help.usage, 2) + "\n";
}

void writeSection(std::string& page, const Section& section, const std::vector<CommandHelp>& commands) {
    if (section.title == commandsTitle) {
        page += ".SH COMMANDS\n";
        for (const CommandHelp& command : commands) writeCommand(page, command);
        return;
    }
    if (!section.title.empty()) page += ".SH " + upperCase(section.title) + "\n";
    writeContent(page, section);
}

}  // namespace

std::string manualPage(const std::string& program, const std::string& version, const HelpText& help,
                       const std::vector<CommandHelp>& commands) {
    // No hyphenation and a ragged right margin: words stay as --help writes them.
    std::string page = ".TH " + upperCase(program) + " 1 \"\" \"" + escaped(version) + "\" \"User Commands\"\n.nh\n.ad l\n";
    writeName(page, program, help.summary);
    writeSynopsis(page, help, commands);
    const Section* description = help.find("DESCRIPTION");
    if (description) writeSection(page, *description, commands);
    for (const Section& section : help.sections)
        if (&section != description) writeSection(page, section, commands);
    return page;
}

}  // namespace manpage
