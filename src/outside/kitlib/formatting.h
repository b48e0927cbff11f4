// formatting.h - the formatting context of the tools library: date-time and Number texts
// read and written by the country's conventions or by a picture. The ordinal of each
// operation in the original tools library is given in its comment.
//
// The context is the C struct KITFMTCONTEXT of kitlib21.h, so that hosts and the engine
// share one layout; kit::FormatContext names it here. A caller clears it (40), sets the
// fields its conversion needs and calls one operation. Fields:
//   kind          1 time, 2 date, 3 date and time, 4 number, 5 currency, 6 number by picture
//   useCountry    1: the system's country settings, read at the call (W16GETCOUNTRY);
//                 0: the context's own country block together with the pictures and, for
//                 kind 4, the characters and places below
//   input         the zero-terminated text that 38 and 45 read (never beyond its terminator)
//   output        the buffer that 39 and 46 write, outputSize bytes with the terminator;
//                 nothing is ever written past outputSize; a text that does not fit fails
//                 the call and leaves the empty text (when outputSize > 0)
//   datePicture   the picture that 39 (useCountry 0) and 93 use
//   inputPicture  useCountry 0: the picture whose order of month, day and year 38 follows
//                 for numeric dates; none: the country block's order (iDate)
//   country       the country block (42 fills it from the system)
//   dateTime      the broken-down date-time that 38 fills and 39 writes
//   numberPicture the picture of kind 6 (46) and of 47
//   thousands, decimal, places, fixedDecimals
//                 kind 4 with useCountry 0: grouping character (0 for none), decimal
//                 character (0 gives '.'), places after the decimal character, and whether
//                 exactly that many are written (1) or at most that many, without trailing
//                 zeros (0); kind 6 with useCountry 0 also takes thousands and decimal; 45
//                 with useCountry 0 reads them too
//   flags         bit 0 (flagDateOnly): kind 3 formatted by the country's conventions writes
//                 the date alone; bit 5 (flagNumber) marks a number conversion. The
//                 operations go by the kind; kind 2 always reads and writes a date alone.
//   number        the 13-byte Number that 45 fills and 46 writes
//
// Date pictures (39, 41, 93). Fields are runs of one letter:
//   yyyy  year, four digits          yy    year within its century, two digits
//   MMMM  month name                 MMM   abbreviated month name
//   MM    month 01-12                M     month 1-12
//   dddd  day name                   ddd   abbreviated day name
//   dd    day of month 01-31         d     day of month 1-31
//   hhhh  hour 00-23
//   hh    hour 01-12, or 00-23 when the picture holds no AM/PM marker
//   h     hour 1-12, or 0-23 when the picture holds no AM/PM marker
//   mm    minutes 00-59              m     minutes 0-59
//   ss    seconds 00-59              s     seconds 0-59
//   AMPM, AM/PM   the country's text for the hours before or after noon, as it is
//   am/pm         the same text in small letters
// Names and AM/PM texts come from the country block. Text between single quotes is
// literal; two single quotes stand for one, inside quoted text or outside it. Every
// character other than an ASCII letter is literal. A picture is invalid when it is
// empty, holds no field, holds a run of letters that is not a field (such as "yyy",
// "hhh", "HH" or "x"), or opens a quote that it does not close. 39 writes only records
// that are a valid date and time (years 1-9999, fraction 0-999999 microseconds).
//
// The country's conventions (useCountry 1, or useCountry 0 without a datePicture):
//   kind 2: the short date picture (sShortDate);
//   kind 1: hour (two digits when iTLZero is 1; 0-23 when iTime is 1, else 1-12 followed by
//           a space and s1159 or s2359), sTime, minutes, sTime, seconds; a fraction of a
//           second that is not zero follows the seconds as "." and up to six digits,
//           without trailing zeros;
//   kind 3: the date, a space and the time (the date alone with flagDateOnly).
//
// Reading date-time texts (38). Leading and trailing blanks are skipped. Kinds:
//   1 a time alone; 2 a date alone (the time fields become 0); 3 a date followed by a
//   time, or a time alone (the date is then 1 January 1900).
// A kind 1 read also sets the date to 1 January 1900. Dates:
//   numbers      "12/31/1995", "31.12.95", "1995-12-31": three numbers joined by date
//                separators (- . / : \ ; or the country's date separator); the order of
//                month, day and year is the country's (iDate) or that of inputPicture,
//                but a first number of three or four digits makes it year-month-day.
//   month names  "31-Dec-1995" (a number, a separator, a month, a separator, a
//                number: day-month-year, or year-month-day when the first number has
//                three or four digits or the order is year-month-day), "Dec 31, 1995" /
//                "December 31 1995" (month, blanks, day, then a comma with optional
//                spaces or one or more spaces, year), "31 Dec 1995" / "31 December, 1995".
//                A month is its full name, its abbreviated name or the first three
//                letters of its full name, in any case (of the ASCII letters).
// Years of one or two digits are taken as 1930-2029; years of three or four digits as
// written (1-9999). Months and days have one or two digits.
// Times: hour, then up to three parts, each ':', '.' or the country's time separator and
// digits: minutes, seconds and a fraction of a second of one to six digits
// ("10:30", "10.30.45", "10:30:45.25"); then optionally blanks and an AM/PM marker (the
// country's s1159 or s2359, or AM or PM, in any case), with which the hour is 1-12 (12 AM
// is midnight). An hour alone needs the marker ("10 PM"). A date and its time are joined
// by blanks or by one date separator ("1995-12-31-10.30.45"). Kind 3 tries the date and
// time first, so "10:30:45" is a time there, while kind 2 reads it as a date (30 October 1945).
// Impossible values are refused: month 13, 31 April, 29 February of a common year, hour
// 24 or more, minutes or seconds of 60 or more, hour 0 or 13 with a marker.
//
// Number pictures (46 kind 6, 47):
//   0  a digit, written always          #  a digit, written only when significant
//   .  the decimal character            ,  groups the integer digits by thousands
//   %  multiplies the value by 100 and is written as "%"
//   ;  separates the picture for negative values
//   any other character is written as it is.
// The integer digits fill the integer placeholders from the right; the leftmost one also
// takes the digits that have no placeholder of their own, and a section without integer
// placeholders writes them before its decimal character. A fraction '#' is left out when
// it and every digit after it would be 0 and no '0' follows it; the decimal character is
// left out when no digit follows it. A negative value is written by the second section without a sign, or
// with '-' before the first section when there is none; a value that rounds to zero is
// never negative. A number picture is invalid when it is empty, has more than two
// sections, or a section holds no '0' or '#' or more than one '.'. The grouping and
// decimal characters are the country's (useCountry 1) or the context's thousands and
// decimal (useCountry 0).
//
// Country number formats (46):
//   kind 4, useCountry 1: sThousand groups, sDecimal, iDigits places always written, a zero
//           before the decimal character only when iLzero is 1, '-' before negatives;
//   kind 5: iCurrDigits places, the symbol placed by iCurrency and negative amounts by
//           iNegCurr (W16COUNTRY); the space of iCurrency 2 and 3 also separates symbol
//           and amount in the negative forms. useCountry 0 takes the context's block.
//
// Rounding: a Number with more decimal places than are written is rounded half away from
// zero (2.345 to two places is 2.35, -2.345 is -2.35); places may be negative.
//
// Reading numbers (45): blanks, an optional '+' or '-', digits that the thousands
// character may separate, optionally the decimal character and digits, optionally an
// exponent ('E' or 'e', an optional sign, digits), blanks. The characters are the
// country's (useCountry 1) or the context's (useCountry 0); the decimal character wins
// where both would match. Texts of more than 500 characters without the blanks around
// them are refused.
#pragma once

#include <string_view>

#include "kitlib.h"

namespace kit {

using FormatContext = KITFMTCONTEXT;

enum FormatKind : int16_t {
    kindTime = KIT_FMT_TIME,
    kindDate = KIT_FMT_DATE,
    kindDateTime = KIT_FMT_DATETIME,
    kindNumber = KIT_FMT_NUMBER,
    kindCurrency = KIT_FMT_CURRENCY,
    kindNumberPicture = KIT_FMT_NUMBERPICTURE,
};

constexpr uint8_t flagDateOnly = KIT_FMT_DATEONLY;
constexpr uint8_t flagNumber = KIT_FMT_NUMERIC;

KITINTERNAL void initContext(FormatContext& context);                    // 40: clears every field
KITINTERNAL bool parseDateTime(FormatContext& context);                  // 38: input -> dateTime
KITINTERNAL bool formatDateTime(FormatContext& context);                 // 39: dateTime -> output
KITINTERNAL bool isValidDatePicture(const char* picture);                // 41: nullptr is invalid
KITINTERNAL void loadCountry(W16COUNTRY& country);                       // 42: W16GETCOUNTRY
KITINTERNAL bool parseNumber(FormatContext& context);                    // 45: input -> number
KITINTERNAL bool formatNumber(FormatContext& context);                   // 46: number -> output (kinds 4, 5, 6)
KITINTERNAL bool isValidNumberPicture(const FormatContext& context);     // 47: numberPicture
// 46 for kind 4 with useCountry 0, no grouping character, the full stop and exactly
// `places` places, without a context to clear: the same text in the same buffer rules.
KITINTERNAL bool formatFixedPlaces(const uint8_t* number, int places, char* output, int32_t outputSize);
// 93: the widest text that datePicture can produce with the context's country names
// (the system's with useCountry 1), or previous when that is larger or the picture is
// invalid.
KITINTERNAL int widestDateText(const FormatContext& context, int previous);

// The readers on a text of known length that need no terminator (38 and 45 call them).
// order: 0 month-day-year, 1 day-month-year, 2 year-month-day.
KITINTERNAL bool readDateTime(std::string_view text, int kind, int order, const W16COUNTRY& country,
                              DATETIMEREC& dateTime);
KITINTERNAL bool readNumber(std::string_view text, std::string_view decimal, std::string_view thousands,
                            uint8_t* number);

}  // namespace kit
