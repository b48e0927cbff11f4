// manual_page_test.cpp - the manual page writer: what man shows of a page made from a small
// help text with the layouts and characters that roff treats specially, and zef's own page
// against every help text of zef.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "manual_page.h"

using ::testing::HasSubstr;

namespace {

// What a shell command writes on standard output.
std::string outputOf(const std::string& command) {
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    // Appending by count rather than as a C string keeps short reads and any zero bytes intact; a
    // read of 0 bytes ends the loop.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    // pclose waits for the command and gives its exit status, so a command that fails marks the
    // calling test as failed, but the output read so far is still returned.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

// The page as man shows it in plain text, 100 columns wide.
std::string shownByMan(const std::string& pagePath) {
    // The C locale keeps quotes and dashes plain ASCII, and the fixed width makes the line breaks
    // the tests expect independent of the terminal. Messages of man are merged into the text. The
    // path stands in single quotes, so it must not contain one.
    return outputOf("LC_ALL=C MANWIDTH=100 man -l '" + pagePath + "' 2>&1");
}

std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '\n' && c != '\t') out += c;
    return out;
}

// Owns a temporary file that holds the page. The object must outlive the man run that reads the
// file, since the destructor removes it.
class ScratchPage {
public:
    explicit ScratchPage(const std::string& page) {
        // mkstemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/manpage_test_XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0) close(fd);
        path_ = pattern;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before man opens it.
        std::ofstream(path_) << page;
    }
    ~ScratchPage() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A leading dot or single quote would make roff take the line as a request, and a backslash starts
// an escape; the paragraphs below begin with the first two and contain the third.
const char* const toolHelp = R"(tool - does things with files
Usage: tool [OPTIONS] [SUBCOMMAND]

Options:
  -x,--extra-long-option-name 'A = B' ...
                      a description under a long name,
                      on two lines
  -q                  quiet

Subcommands:
  sub                 works on one file

DESCRIPTION
  .starts with a dot and has a back\slash, -dashes- and 'quotes'. A sentence
  ends here.
  And the paragraph goes on.

  'Quoted' words start this paragraph.

EXAMPLES
  ./tool sub a.csv -q
  tool sub 'b c.csv'

Text after the sections.
)";

const char* const subHelp = R"(works on one file
Usage: tool sub [OPTIONS] FILE

Positionals:
  FILE REQUIRED       the file
)";

TEST(ManualPage, KeepsTheHelpTextsWordForWord) {
    const manpage::CommandHelp sub{"sub", manpage::parseHelp(subHelp)};
    const ScratchPage page(manpage::manualPage("tool", "tool 1.2.3", manpage::parseHelp(toolHelp), {sub}));
    const std::string shown = shownByMan(page.path());
    EXPECT_THAT(shown, HasSubstr("NAME\n       tool - does things with files\n"));
    // The usage lines of the tool and of its subcommand are gathered here, each without its
    // "Usage: " prefix.
    EXPECT_THAT(shown, HasSubstr("SYNOPSIS\n       tool [OPTIONS] [SUBCOMMAND]\n       tool sub [OPTIONS] FILE\n"));
    // DESCRIPTION comes first; a paragraph is filled to the width, one blank after each sentence.
    EXPECT_THAT(shown, HasSubstr("DESCRIPTION\n       .starts with a dot and has a back\\slash, -dashes- and 'quotes'. A sentence "
                                 "ends here. And\n       the paragraph goes on.\n\n"
                                 "       'Quoted' words start this paragraph.\n"));
    EXPECT_THAT(shown, HasSubstr("OPTIONS\n       -x, --extra-long-option-name 'A = B' ...\n"
                                 "              a description under a long name, on two lines\n"));
    // The subcommand's usage line serves as its heading, and the headings of its own help move one
    // level down.
    EXPECT_THAT(shown, HasSubstr("COMMANDS\n   tool sub [OPTIONS] FILE\n       works on one file\n\n"
                                 "       Positionals\n\n       FILE REQUIRED\n              the file\n"));
    // Example lines are not filled: each keeps its own line, unlike the paragraphs of DESCRIPTION.
    EXPECT_THAT(shown, HasSubstr("EXAMPLES\n       ./tool sub a.csv -q\n       tool sub 'b c.csv'\n\n"
                                 "       Text after the sections.\n"));
    EXPECT_THAT(shown, HasSubstr("tool 1.2.3"));
}

#ifdef ZEF_BINARY
// The commands that zef --help lists.
std::vector<std::string> commandsOf(const std::string& help) {
    std::vector<std::string> commands;
    // The + 1 steps over the newline before the heading, so the first line read below is the
    // heading itself and is dropped.
    std::istringstream lines(help.substr(help.find("\nSubcommands:\n") + 1));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && line.starts_with("  ")) commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    return commands;
}

// Every text of a help (its lines cut where two blanks part names from descriptions;
// headings and "Usage: " aside) must be in the page, whatever the filling did to blanks.
void expectInPage(const std::string& help, const std::string& pageWithoutBlanks, const std::string& which) {
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        // The emptiness test must come first, because line[0] and line.back() need a character.
        // "Options:" counts as a heading by its colon, "EXAMPLES" by its capitals.
        const bool heading = !line.empty() && line[0] != ' ' &&
                             (line.back() == ':' || line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ ") == std::string::npos);
        if (heading) continue;
        if (line.starts_with("Usage: ")) line.erase(0, 7);
        for (std::size_t start = 0; start < line.size();) {
            // For "  FILE REQUIRED       the file" the first gap is at 0 and gives an empty piece,
            // the next runs from 15 to 22, so the pieces are "FILEREQUIRED" and "thefile". A
            // single blank does not cut. Without a further gap, min turns npos into the line's
            // end.
            const std::size_t gap = std::min(line.find("  ", start), line.size());
            const std::string piece = withoutBlanks(line.substr(start, gap - start));
            if (!piece.empty()) {
                EXPECT_THAT(pageWithoutBlanks, HasSubstr(piece)) << which << ": " << line;
            }
            start = std::min(line.find_first_not_of(' ', gap), line.size());
        }
    }
}

TEST(ManualPage, ZefsPageSaysWhatEveryHelpOfZefSays) {
    const std::string zef = ZEF_BINARY;
    const std::string help = outputOf("'" + zef + "' --help");
    const std::vector<std::string> commands = commandsOf(help);
    // Fatal on purpose: with an empty list the loop below would check nothing and still pass.
    ASSERT_GE(commands.size(), 4u) << help;
    const std::string shown = shownByMan(ZEF_MANUAL);
    const std::string page = withoutBlanks(shown);
    expectInPage(help, page, "zef --help");
    for (const std::string& command : commands) {
        // This looks in the text with its blanks, since the line start, the indent of three and
        // the blank after the name are what tell a section heading from a mention in a sentence.
        EXPECT_THAT(shown, HasSubstr("\n   zef " + command + " ")) << "no section for " << command;
        expectInPage(outputOf("'" + zef + "' " + command + " --help"), page, "zef " + command + " --help");
    }
    const std::string version = outputOf("'" + zef + "' --version");
    EXPECT_THAT(shown, HasSubstr(version.substr(0, version.find('\n'))));
}
#endif

}  // namespace
