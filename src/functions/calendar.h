// calendar.h - the calendar rules that the date built-ins and the date operators share:
// decoding and encoding DateTime values, month lengths and shifts by whole days.
#pragma once

#include <cstdint>

#include "decmat21.h"

namespace zef::calendar {

// A year divisible by 4 and either not by 100 or by 400.
constexpr bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// 30 for April, June, September and November, 28 or 29 for February, 31 otherwise.
constexpr int monthLength(int year, int month) {
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    if (month == 2) return isLeapYear(year) ? 29 : 28;
    return 31;
}

// The broken-down record of a 13-byte DateTime that is not null.
inline DATETIMEREC decode(const uint8_t* value) {
    DATETIMEREC record{};
    DECDATEDECODE(value + 1, value[0], &record);
    return record;
}

// Encodes a record into a 13-byte result (the length into byte 0).
inline void encode(uint8_t* result, const DATETIMEREC& record) { result[0] = DECDATEENCODE(result + 1, &record); }

// Moves the record's date by n days through its serial day number; hour, minute, second
// and fraction keep their values.
inline void shiftDays(DATETIMEREC& record, int32_t n) {
    DATETIMEREC time = record;
    DECSERIALTODATE(DECDATETOSERIAL(&record) + n, &record);
    record.hour = time.hour;
    record.minute = time.minute;
    record.second = time.second;
    record.fraction = time.fraction;
}

}  // namespace zef::calendar
