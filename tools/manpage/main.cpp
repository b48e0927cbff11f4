// main.cpp - the manpage command: runs a program for its help texts (its --help, its
// --version, and the --help of every command that its --help lists) and writes its manual
// page. The build runs it, so that the installed page says what the program's --help says.
//
//   manpage PROGRAM OUTPUT.1
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "manual_page.h"

namespace {

std::string shellWord(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// What the program writes on standard output; throws when it cannot run or fails.
std::string outputOf(const std::vector<std::string>& words) {
    std::string command;
    for (const std::string& word : words) command += (command.empty() ? "" : " ") + shellWord(word);
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    if (pclose(pipe) != 0) throw std::runtime_error(command + " failed");
    return output;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: manpage PROGRAM OUTPUT.1\n";
        return 2;
    }
    try {
        const std::string program = argv[1];
        const std::string name = program.substr(program.rfind('/') + 1);
        const manpage::HelpText help = manpage::parseHelp(outputOf({program, "--help"}));
        std::vector<manpage::CommandHelp> commands;
        if (const manpage::Section* list = help.find("Subcommands"))
            for (const manpage::Entry& entry : list->entries)
                commands.push_back({entry.names, manpage::parseHelp(outputOf({program, entry.names, "--help"}))});
        const std::string page = manpage::manualPage(name, firstLine(outputOf({program, "--version"})), help, commands);
        std::ofstream out(argv[2], std::ios::binary);
        if (!(out << page) || !out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "manpage: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
