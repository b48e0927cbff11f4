// values.h - the host's side of the engine's values: the three column types, reading
// Numbers and DateTimes from CSV text and writing values back as text.
//
// Numbers are read in plain decimal notation with an optional sign, decimal point and
// exponent ("12", "-0.5", ".25", "1.5e3"); no grouping characters. DateTimes are read by
// the engine's own date reader, the one of StrToDate and of date literals, in the country
// settings in force: "2024-03-31 14:05:00", "12/31/2024" (in a month-day-year country),
// "31 Dec 2024", "Dec 31, 2024", "10:30 PM", ...; so a text is a DateTime value of a
// column exactly when StrToDate reads it as a date, and gives the same value. One shape
// more is read: the ISO 8601 "2024-03-31T14:05:00", as "2024-03-31 14:05:00". Values are
// converted by the engine's own libraries (KITNUMFROMTEXT, FUNSTRTODATE), so the host
// holds exactly the 13-byte values the engine computes with.
//
// Written back, a Number is its exact plain notation (KITNUMTOTEXT), a DateTime is
// yyyy-mm-dd when its time is midnight and yyyy-mm-dd hh:mm:ss otherwise (with .ffffff
// when it has a fraction of a second), and a null value of either is the empty text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zef21.h"

namespace zefhost {

enum class ColumnType : int16_t { Number = DT_NUMBER, DateTime = DT_DATETIME, String = DT_STRING };

using Value13 = std::array<uint8_t, ZEF_VALUE_SIZE>;

const char* typeName(int16_t dataType);  // "Number", "DateTime", "String", "Keyword", "Any", ...
std::optional<ColumnType> typeFromName(std::string_view name);  // ignores letter case

std::string_view trimBlanks(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Both give false for text that is not a value of the type; the empty text (after
// trimming blanks) gives the null value.
bool numberFromText(std::string_view text, Value13& value);
bool dateFromText(std::string_view text, Value13& value);

std::string numberToText(const uint8_t* number);
std::string dateToText(const uint8_t* date);

// The order of two values of a Number column (by value) or a DateTime column (by time).
bool valueLess(ColumnType type, const Value13& a, const Value13& b);
// Whether a field is null: the empty text in a String column, the null value otherwise.
inline bool isNull(ColumnType type, std::string_view field, const Value13& value) {
    return type == ColumnType::String ? field.empty() : value[0] == 0;
}

}  // namespace zefhost
