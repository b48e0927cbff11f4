/* w16.h - the small platform layer that the libraries stand on: global memory,
 * module instances and the system's country settings.
 *
 * Global memory blocks are named by 16-bit handles; a movable block may change its
 * address on GlobalReAlloc, so callers lock a block to read or write it. */
#ifndef W16_H
#define W16_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define W16API __attribute__((visibility("default")))
#else
#define W16API
#endif

typedef uint16_t HWND;      /* window handle, 0 = none */
typedef uint16_t HINSTANCE; /* module instance */
typedef uint16_t HGLOBAL;   /* global memory handle, 0 = none */

#define GMEM_FIXED    0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040

W16API HGLOBAL  GlobalAlloc(uint16_t flags, uint32_t size);
W16API HGLOBAL  GlobalReAlloc(HGLOBAL, uint32_t size, uint16_t flags);
W16API uint32_t GlobalSize(HGLOBAL);
W16API void    *GlobalLock(HGLOBAL);
W16API int16_t  GlobalUnlock(HGLOBAL);
W16API HGLOBAL  GlobalFree(HGLOBAL); /* 0 on success */

/* Copies string `id` of a module's string table (for ZEF21: FUNMODULEHANDLE(), whose
 * strings 100-137 are the messages of the error codes) into the buffer: at most size - 1
 * characters and a terminator. Returns the characters copied, 0 when the module has no
 * such string (the buffer then holds the empty text). */
W16API int16_t LoadString(HINSTANCE, uint16_t id, char *buffer, int16_t size);

/* The system's country settings, as a Windows [intl] section held them. Texts are
 * zero-terminated. Day names start with Sunday. */
typedef struct W16COUNTRY {
    int16_t iDate;              /* date order: 0 month-day-year, 1 day-month-year, 2 year-month-day */
    char    sDate[4];           /* date separator */
    char    sTime[4];           /* time separator */
    char    sShortDate[32];     /* short date picture (date picture grammar of kitlib21.h) */
    char    sLongDate[64];      /* long date picture */
    int16_t iTime;              /* 0: 12-hour clock, 1: 24-hour clock */
    int16_t iTLZero;            /* 1: hours are written with a leading zero */
    char    s1159[8];           /* text for the hours before noon ("AM") */
    char    s2359[8];           /* text for the hours after noon ("PM") */
    char    sDecimal[4];        /* decimal character */
    char    sThousand[4];       /* thousands separator, empty for none */
    int16_t iDigits;            /* decimal places of the country's number format */
    int16_t iLzero;             /* 1: a zero is written before the decimal character */
    char    sCurrency[8];       /* currency symbol */
    int16_t iCurrency;          /* symbol position: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $" */
    int16_t iCurrDigits;        /* decimal places of amounts */
    int16_t iNegCurr;           /* negative amounts: 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-",
                                   4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-" */
    char    sMonth[12][24];     /* month names, January first */
    char    sMonthShort[12][8]; /* abbreviated month names */
    char    sDay[7][24];        /* day names, Sunday first */
    char    sDayShort[7][8];    /* abbreviated day names */
} W16COUNTRY;

/* Replaces the system's country settings for this process (tests, hosts); NULL returns
 * to the system's own. */
W16API void W16SETCOUNTRY(const W16COUNTRY *);
/* The system's country settings: those set with W16SETCOUNTRY, otherwise the user's POSIX
 * locale (LC_TIME, LC_NUMERIC, LC_MONETARY, read without changing the process locale); the
 * C and POSIX locales give United States conventions. The locale is read once and again
 * after W16SETCOUNTRY(NULL) or ZEF21's FUNWININICHANGE. */
W16API void W16GETCOUNTRY(W16COUNTRY *);

#ifdef __cplusplus
}
#endif
#endif
