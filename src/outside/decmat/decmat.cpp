// decmat.cpp - date-time values and serial day numbers over the standard library's
// calendar.
//
// Encoded form (9 bytes): the serial day number (signed 32-bit, little-endian), then the
// microseconds since midnight (unsigned 40-bit, little-endian). Records are normalised
// arithmetically before they are encoded: months beyond 12 or below 1 move the year,
// days beyond the month move into the next months, and hours, minutes, seconds and
// microseconds carry into the day. Dates outside the years 1 to 9999 encode as null.
#include <chrono>
#include <cstring>

#include "decmat21.h"

namespace {

using namespace std::chrono;

constexpr int64_t kMicrosPerDay = 86'400'000'000LL;
constexpr uint8_t kEncodedLength = 9;
const sys_days kEpoch = sys_days{year{1900} / January / 1};

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Serial day of the first of a month given as a count of months since year 0.
int64_t serialOfMonth(int64_t months) {
    int64_t y = floorDiv(months, 12);
    int64_t m = months - y * 12 + 1;
    // Keep within the range of std::chrono::year; such dates fall outside 1..9999 anyway.
    if (y < -32767) y = -32767;
    if (y > 32767) y = 32767;
    sys_days first = sys_days{year{int(y)} / month{unsigned(m)} / 1};
    return (first - kEpoch).count();
}

const sys_days kFirst = sys_days{year{1} / January / 1};
const sys_days kLast = sys_days{year{9999} / December / 31};

bool inRange(int64_t serial) {
    return serial >= (kFirst - kEpoch).count() && serial <= (kLast - kEpoch).count();
}

void setDate(int32_t serial, DATETIMEREC& rec) {
    year_month_day ymd{kEpoch + days{serial}};
    rec.year = int16_t(int(ymd.year()));
    rec.month = int16_t(unsigned(ymd.month()));
    rec.day = int16_t(unsigned(ymd.day()));
}

}  // namespace

extern "C" {

uint8_t DECDATEENCODE(uint8_t* dest12, const DATETIMEREC* rec) {
    if (dest12 == nullptr || rec == nullptr) return 0;
    int64_t months = int64_t(rec->year) * 12 + (int64_t(rec->month) - 1);
    int64_t micros = ((int64_t(rec->hour) * 60 + rec->minute) * 60 + rec->second) * 1'000'000LL + rec->fraction;
    int64_t carry = floorDiv(micros, kMicrosPerDay);
    micros -= carry * kMicrosPerDay;
    int64_t serial = serialOfMonth(months) + (int64_t(rec->day) - 1) + carry;
    if (!inRange(serial)) return 0;
    int32_t s32 = int32_t(serial);
    uint64_t us = uint64_t(micros);
    for (int i = 0; i < 4; ++i) dest12[i] = uint8_t(uint32_t(s32) >> (8 * i));
    for (int i = 0; i < 5; ++i) dest12[4 + i] = uint8_t(us >> (8 * i));
    return kEncodedLength;
}

void DECDATEDECODE(const uint8_t* src, int16_t length, DATETIMEREC* rec) {
    if (rec == nullptr) return;
    *rec = DATETIMEREC{};
    if (src == nullptr || length < kEncodedLength) {
        rec->year = 1900;
        rec->month = 1;
        rec->day = 1;
        return;
    }
    uint32_t s = 0;
    for (int i = 0; i < 4; ++i) s |= uint32_t(src[i]) << (8 * i);
    uint64_t us = 0;
    for (int i = 0; i < 5; ++i) us |= uint64_t(src[4 + i]) << (8 * i);
    int64_t serial = int32_t(s);
    if (!inRange(serial)) serial = 0;
    if (us >= uint64_t(kMicrosPerDay)) us = 0;
    setDate(int32_t(serial), *rec);
    rec->fraction = int32_t(us % 1'000'000);
    uint64_t secs = us / 1'000'000;
    rec->second = int16_t(secs % 60);
    rec->minute = int16_t((secs / 60) % 60);
    rec->hour = int16_t(secs / 3600);
}

int32_t DECDATETOSERIAL(const DATETIMEREC* rec) {
    if (rec == nullptr) return 0;
    int64_t months = int64_t(rec->year) * 12 + (int64_t(rec->month) - 1);
    int64_t serial = serialOfMonth(months) + (int64_t(rec->day) - 1);
    if (serial < INT32_MIN) serial = INT32_MIN;
    if (serial > INT32_MAX) serial = INT32_MAX;
    return int32_t(serial);
}

void DECSERIALTODATE(int32_t serial, DATETIMEREC* rec) {
    if (rec == nullptr) return;
    // The record's year holds the calendar's whole range; a serial beyond it is clamped.
    int64_t s = serial;
    int64_t lo = (sys_days{year::min() / January / 1} - kEpoch).count();
    int64_t hi = (sys_days{year::max() / December / 31} - kEpoch).count();
    if (s < lo) s = lo;
    if (s > hi) s = hi;
    setDate(int32_t(s), *rec);
}

const char* DECGETVERSION(void) { return ZEF21_VERSION; }

}  // extern "C"
