// error_report.h - formula errors as the error dialog shows them, in text: the message,
// the formula text, and the offending span marked under it.
#pragma once

#include <string>
#include <string_view>

#include "zef21.h"

namespace zefhost {

// The codes of the errors that are a formula name's fault rather than its text's.
constexpr int16_t nameErrorCode = 107;      // ERR_NAME
constexpr int16_t duplicateNameCode = 126;  // ERR_DUPNAME

// The engine's message for an error code (the texts of its string table, 100 to 137);
// an empty text for a code without one.
std::string errorMessage(int16_t code);

// The report of an error: the message (or a note that there is none), then the formula
// text indented by two blanks, then a line that marks the span with "^". The span is cut
// to the text; a span at or beyond its end marks the place just after the last character.
// In a text of several lines, the line that holds the span start is shown.
std::string formatFormulaError(std::string_view text, const ZEFERROR& error);

// For a formula name that the engine refused with ERR_NAME because it is a word of the
// formula language (Month, Days, and, Distinct), one line that says which words cannot be
// names; an empty text for any other name or error.
std::string reservedWordHint(std::string_view name, const ZEFERROR& error);

}  // namespace zefhost
