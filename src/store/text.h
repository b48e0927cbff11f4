// text.h - the source text and the extended text of an expression.
//
// The extended text is the source text made independent of the container: every
// reference to a named formula is replaced, recursively, by "(" + that formula's text +
// ")", and, when asked, every date literal is rewritten through the container's date
// pictures and conversion templates.
//
// Substitution rule. For a reference named N the work text is searched for the first
// occurrence of N as a plain substring (also inside a longer name) and for the first ")"
// at or after it; that span is replaced by "(" + text + ")", and the search starts again
// from the beginning until N or the ")" is missing. So «SubTotal() + Total()» with Total
// = «Price*Qty» becomes «Sub(Price*Qty) + (Price*Qty)».
//
// Bound. A referenced text in which the reference name occurs again before a later ")"
// would be substituted without end, the text growing at every step. The work text is
// therefore never allowed beyond kMaxExtendedText characters, the longest text that the
// 16-bit buffer size of ZEFGETEXTENDEDTEXT can receive: a substitution or a date
// rewriting that would pass it fails the extended text cleanly (empty text, result 0).
//
// Buffers. ZEFGETEXTENDEDTEXT with a size of 0 or less (or no buffer) writes nothing and
// returns -1, the length of the empty text it delivered minus one.
//
// Conversion templates. A template is the host's text with one "%s" place; the first
// "%s" receives the reformatted date and every other character is copied as it is, so
// that a template can never make the formatting read arguments it does not have.
#pragma once

#include <cstddef>
#include <string>

#include "common/records.h"

namespace zef {

constexpr size_t kMaxExtendedText = 32766;

// The extended text of an expression; false when it cannot be built (no such expression,
// the bound above, a list that cannot be read).
bool buildExtendedText(EC ec, HEXP hexp, bool rewriteDates, std::string& text);

}  // namespace zef
