// date_literal.h - the date conversions that the scanner, the tree builder, the evaluator
// and the text routines share.
#pragma once

#include <cstdint>
#include <string>

namespace zef {

// Date-literal conversion: the text parsed as a date and time, else as a date alone, by
// the country's conventions; the DateTime goes into the 13-byte result. False leaves the
// result untouched.
bool convertDateLiteral(const char* text, uint8_t* result);

// Date-text reformatting: the text parsed as a time, a date and time or a date (the first
// that parses) and formatted by the container's picture of that kind. Returns 8 (time),
// 10 (date and time), 9 (date) or 0 (none parsed); `out` receives the text, empty when
// nothing parsed or the kind has no picture (a null picture).
int reformatDateText(const char* text, char* out, int outSize, const char* timePicture,
                     const char* dateTimePicture, const char* datePicture);

// The slot of a reformatting code among the container's pictures and conversion templates:
// 0 time (8), 1 date and time (10), 2 date (9); -1 for 0 (nothing parsed).
int dateSlotOfCode(int code);

// A conversion template with the text in its first "%s" place; every other character is
// copied as it is, so that a template can never make the formatting read arguments it does
// not have.
std::string fillConversionTemplate(const char* conversionTemplate, const std::string& text);

}  // namespace zef
