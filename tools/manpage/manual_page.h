// manual_page.h - the manual page of a command-line program, in the man(7) format, made
// from the program's own help texts: its --help, its --version and the --help of each of
// its commands, so that the page says what --help says.
//
// The page: NAME from the summary line, SYNOPSIS from the usage lines of the program and of
// every command, DESCRIPTION, then the program's other sections in the order of its help;
// its list of commands ("Subcommands:") becomes COMMANDS, with each command's whole help
// under its usage line. Text is filled to the reader's width; the lines of an EXAMPLES
// section stay lines (one too long for the page goes on under its start).
#pragma once

#include <string>
#include <vector>

#include "help_text.h"

namespace manpage {

struct CommandHelp {
    std::string name;  // as the program's list of commands names it
    HelpText help;
};

// program: the program's name ("zef"); version: the first line of its --version ("zef 0.1.0").
std::string manualPage(const std::string& program, const std::string& version, const HelpText& help,
                       const std::vector<CommandHelp>& commands);

}  // namespace manpage
