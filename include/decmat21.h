/* decmat21.h - the decimal number library: date-time values and serial day numbers.
 *
 * A DateTime value is 13 bytes: byte 0 the length of the encoded form in bytes 1 to 12,
 * 0 for the null date. DECDATEENCODE writes the encoded form of a broken-down record and
 * returns its length, which the caller stores in byte 0. Fields out of their ranges are
 * normalised arithmetically (month 13 is January of the next year, 29 February of a
 * common year is 1 March, 25:00 is 01:00 of the next day); a record whose normalised date
 * falls outside the years 1 to 9999 encodes as the null date (length 0).
 *
 * DECSERIALTODATE gives the date of any serial within the years -32767 to 32767 (a date
 * outside 1 to 9999 then encodes as null) and clamps serials beyond that range.
 *
 * Serial day 0 is 1 January 1900 (proleptic Gregorian calendar), so (serial + 2) mod 7
 * gives 0 for Saturday, 1 for Sunday ... 6 for Friday from 1900 on. */
#ifndef DECMAT21_H
#define DECMAT21_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define DECAPI __attribute__((visibility("default")))
#else
#define DECAPI
#endif

typedef struct DATETIMEREC {
    int16_t month, day, year, hour, minute, second;
    int32_t fraction; /* microseconds */
} DATETIMEREC;

DECAPI uint8_t DECDATEENCODE(uint8_t *dest12, const DATETIMEREC *);
DECAPI void    DECDATEDECODE(const uint8_t *src, int16_t length, DATETIMEREC *);
DECAPI int32_t DECDATETOSERIAL(const DATETIMEREC *);
DECAPI void    DECSERIALTODATE(int32_t serial, DATETIMEREC *);
/* The version of this library as built, "major.minor.patch" (the number its shared object
 * file carries): a constant text. */
DECAPI const char *DECGETVERSION(void);

#ifdef __cplusplus
}
#endif
#endif
