// scanner_actions.h - the actions of the scanner rules, called by the table interpreter
// with the text of a candidate token.
#pragma once

#include "language/scanner.h"

namespace zef {

// What an action returns besides a token number.
constexpr int kActionSkip = -1;    // the text is skipped (whitespace)
constexpr int kActionReject = -2;  // the text is not this rule's: try the next candidate

// Runs the action of a rule on a zero-terminated text of `length` characters whose value
// holds the token's start and length, for the current container (nullptr when it names
// none); sets the value's stored block (and, for BADCHAR from a name check, its start and
// length). Returns the token, kActionSkip or kActionReject.
int runAction(ExpressionContainer* c, int rule, const char* text, int length, TokenValue& value);

// Name check: -1 valid, -2 reject, else the 0-based offset of the first bad character.
// Mode 0 checks a name, mode 1 a name followed by spaces and "(".
int checkName(const char* text, int mode);

}  // namespace zef
