// parser.h - the formula parser: an LALR(1) parser generated from grammar.y that pulls
// tokens from the scanner and builds the tree through the tree builders. One parse at a
// time; the scanner, the container and the error record are set up by the entry points.
#pragma once

#include <cstdint>

#include "scanner.h"

namespace zef {

// Parser state that the entry points read after a parse.
struct ParserState {
    uint16_t result = 0;     // the root node of an accepted text, or 0
    TokenValue current{};    // value of the last real token read (end of input keeps it)
};

ParserState& parserState();

// Parses the text the scanner was reset over. 0 when it was accepted and the result is a
// root node; 1 when it failed: the error record says why, and everything the parse built
// has been released.
int parse();

// The error routine: maps the message to a code in the error record, positioned at the
// last token read. A token overflow (code 112) already recorded survives.
void parserError(const char* message);

}  // namespace zef
