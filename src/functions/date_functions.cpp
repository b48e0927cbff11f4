// date_functions.cpp - the DateTime built-ins: parts of a date, first and last day of its
// month, adding days, building a date from numbers, week day and choice by sign. (The
// conversions between dates and texts are in date_texts.cpp.)
#include <cstring>

#include "functions/arguments.h"
#include "functions/calendar.h"

using namespace zef::builtins;
namespace calendar = zef::calendar;

namespace {

uint8_t* valueOf(void* result) { return static_cast<uint8_t*>(result); }

// One field of the decoded date as the Number result; a null date gives the null Number.
template <typename Field>
int16_t datePart(void* result, void** args, Field field) {
    const uint8_t* date = valueArg(args, 0);
    if (isNullDate(date)) {
        setNullValue(result);
    } else {
        kit::fromInteger(valueOf(result), field(calendar::decode(date)));
    }
    return 1;
}

// The date with day `day(record)` of its month at 00:00:00; a null date gives the null
// date.
template <typename Day>
int16_t dayOfMonth(void* result, void** args, Day day) {
    setNullValue(result);
    const uint8_t* date = valueArg(args, 0);
    if (isNullDate(date)) return 1;
    DATETIMEREC record = calendar::decode(date);
    record.day = int16_t(day(record));
    record.hour = record.minute = record.second = 0;
    record.fraction = 0;
    calendar::encode(valueOf(result), record);
    return 1;
}

}  // namespace

extern "C" {

int16_t FUNDATEYEAR(EC, HEXP, int16_t, void* result, const char*, void** args) {
    return datePart(result, args, [](const DATETIMEREC& r) { return r.year; });
}

int16_t FUNDATEMONTH(EC, HEXP, int16_t, void* result, const char*, void** args) {
    return datePart(result, args, [](const DATETIMEREC& r) { return r.month; });
}

int16_t FUNDATEDAY(EC, HEXP, int16_t, void* result, const char*, void** args) {
    return datePart(result, args, [](const DATETIMEREC& r) { return r.day; });
}

int16_t FUNDATEHOUR(EC, HEXP, int16_t, void* result, const char*, void** args) {
    return datePart(result, args, [](const DATETIMEREC& r) { return r.hour; });
}

int16_t FUNDATEMINUTE(EC, HEXP, int16_t, void* result, const char*, void** args) {
    return datePart(result, args, [](const DATETIMEREC& r) { return r.minute; });
}

int16_t FUNDATESECOND(EC, HEXP, int16_t, void* result, const char*, void** args) {
    return datePart(result, args, [](const DATETIMEREC& r) { return r.second; });
}

// (serial + 2) mod 7 with the remainder taking the sign of the dividend: 0 Saturday,
// 1 Sunday ... 6 Friday from 1900 on.
int16_t FUNWEEKDAY(EC, HEXP, int16_t, void* result, const char*, void** args) {
    return datePart(result, args, [](const DATETIMEREC& r) { return (DECDATETOSERIAL(&r) + 2) % 7; });
}

int16_t FUNDATEMONTHBEGIN(EC, HEXP, int16_t, void* result, const char*, void** args) {
    return dayOfMonth(result, args, [](const DATETIMEREC&) { return 1; });
}

int16_t FUNDATEMONTHEND(EC, HEXP, int16_t, void* result, const char*, void** args) {
    return dayOfMonth(result, args, [](const DATETIMEREC& r) { return calendar::monthLength(r.year, r.month); });
}

int16_t FUNDATEADDDAY(EC, HEXP, int16_t, void* result, const char*, void** args) {
    setNullValue(result);
    const uint8_t* date = valueArg(args, 0);
    if (isNullDate(date)) return 1;
    DATETIMEREC record = calendar::decode(date);
    calendar::shiftDays(record, countArg(args, 1));
    calendar::encode(valueOf(result), record);
    return 1;
}

// The fields are encoded as given; the decimal number library normalises those out of
// their ranges (month 13 is January of the next year).
int16_t FUNDATECONSTRUCT(EC, HEXP, int16_t, void* result, const char*, void** args) {
    DATETIMEREC record{};
    record.year = countArg(args, 0);
    record.month = countArg(args, 1);
    record.day = countArg(args, 2);
    record.hour = countArg(args, 3);
    record.minute = countArg(args, 4);
    record.second = countArg(args, 5);
    calendar::encode(valueOf(result), record);
    return 1;
}

int16_t FUNDATEIFF(EC, HEXP, int16_t, void* result, const char*, void** args) {
    setValue(result, valueArg(args, slotBySign(args)));
    return 1;
}

}  // extern "C"
