/* kitlib21.h - the tools library: decimal Numbers and the formatting context for hosts.
 *
 * A Number is 13 bytes (uint8_t[13]): byte 0 the length of the encoding in bytes 1 to 12,
 * 0 for the null Number. The encoding holds 22 significant decimal digits and magnitudes
 * from 1e-99 to 9.999...e99. Addition, subtraction and multiplication are exact when the
 * exact result fits 22 significant digits and are rounded to 22 digits, half away from
 * zero, otherwise; division likewise. A result beyond 1e99 is the null Number, a result
 * below 1e-99 in magnitude rounds to zero. Only the conversions from and to double use
 * binary floating point. */
#ifndef KITLIB21_H
#define KITLIB21_H

#include <stdint.h>

#include "decmat21.h"
#include "w16.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define KITAPI __attribute__((visibility("default")))
#else
#define KITAPI
#endif

#define KIT_NUMBER_SIZE 13

KITAPI void    KITNUMFROMLONG(uint8_t *result, int32_t value);
/* plain digits, optional '-', '.', exponent; 1 ok, 0 not a number (result null) */
KITAPI int16_t KITNUMFROMTEXT(uint8_t *result, const char *text);
KITAPI void    KITNUMFROMDOUBLE(uint8_t *result, double value);
KITAPI double  KITNUMTODOUBLE(const uint8_t *number);
KITAPI int32_t KITNUMTOLONG(const uint8_t *number);
KITAPI int16_t KITNUMISNULL(const uint8_t *number); /* 1 also for NULL */
KITAPI int16_t KITNUMCOMPARE(const uint8_t *a, const uint8_t *b); /* <0, 0, >0 */
/* The exact value in plain notation ("0", "1234.5", "-0.001"); returns the length
 * written; a null Number writes "" and returns 0. */
KITAPI int16_t KITNUMTOTEXT(const uint8_t *number, char *buffer, int16_t size);

/* Arithmetic: result may be the same block as an operand. */
KITAPI void    KITNUMADD(uint8_t *result, const uint8_t *a, const uint8_t *b);
KITAPI void    KITNUMSUBTRACT(uint8_t *result, const uint8_t *a, const uint8_t *b);
KITAPI void    KITNUMMULTIPLY(uint8_t *result, const uint8_t *a, const uint8_t *b);
KITAPI void    KITNUMDIVIDE(uint8_t *result, const uint8_t *a, const uint8_t *b);
KITAPI void    KITNUMNEGATE(uint8_t *number);
KITAPI void    KITNUMROUND(uint8_t *result, const uint8_t *number, int16_t places);
KITAPI void    KITNUMTRUNCATE(uint8_t *number, int16_t places);
KITAPI int16_t KITNUMISZERO(const uint8_t *number);
KITAPI void    KITNUMSETNULL(uint8_t *number);
KITAPI void    KITNUMSETZERO(uint8_t *number);


/* --- Formatting: date-time and Number texts ----------------------------------------------
 * One context per conversion: clear it (KITFMTINIT), set what the conversion needs, call
 * one operation. Texts are zero-terminated; outputSize counts the bytes of output with the
 * terminator, and nothing is written past it. The picture grammars, the country
 * conventions, the accepted date and number texts and the rounding (half away from zero)
 * are described in the project's src/outside/kitlib/formatting.h. Operations return 1 on
 * success, 0 on failure (also for a NULL context). */
#define KIT_FMT_TIME          1
#define KIT_FMT_DATE          2
#define KIT_FMT_DATETIME      3
#define KIT_FMT_NUMBER        4
#define KIT_FMT_CURRENCY      5
#define KIT_FMT_NUMBERPICTURE 6

#define KIT_FMT_DATEONLY 0x01 /* flags bit 0: kind 3 by the country's conventions writes the date alone */
#define KIT_FMT_NUMERIC  0x20 /* flags bit 5: a number conversion */

typedef struct KITFMTCONTEXT {
    int16_t     kind;           /* KIT_FMT_... */
    int16_t     useCountry;     /* 1 the system's country settings, 0 the fields below */
    const char *input;          /* text to read */
    char       *output;         /* buffer to write */
    int32_t     outputSize;     /* bytes of output, terminator included */
    const char *datePicture;    /* picture to write a date-time by (useCountry 0) */
    const char *inputPicture;   /* picture whose date order a numeric date follows (useCountry 0) */
    W16COUNTRY  country;        /* the country block (useCountry 0) */
    DATETIMEREC dateTime;       /* the broken-down date-time read or written */
    const char *numberPicture;  /* picture of kind 6 */
    char        thousands;      /* kind 4/6, useCountry 0: grouping character, 0 none */
    char        decimal;        /* kind 4/6, useCountry 0: decimal character, 0 '.' */
    int16_t     places;         /* kind 4, useCountry 0: decimal places */
    int16_t     fixedDecimals;  /* kind 4, useCountry 0: 1 exactly places digits, 0 at most */
    uint8_t     flags;          /* KIT_FMT_DATEONLY, KIT_FMT_NUMERIC */
    uint8_t     number[KIT_NUMBER_SIZE]; /* the Number read or written */
} KITFMTCONTEXT;

KITAPI void    KITFMTINIT(KITFMTCONTEXT *context);
KITAPI int16_t KITFMTPARSEDATE(KITFMTCONTEXT *context);    /* input -> dateTime */
KITAPI int16_t KITFMTFORMATDATE(KITFMTCONTEXT *context);   /* dateTime -> output */
KITAPI int16_t KITFMTVALIDDATEPICTURE(const char *picture);
KITAPI void    KITFMTLOADCOUNTRY(W16COUNTRY *country);     /* the system's country settings */
KITAPI int16_t KITFMTPARSENUMBER(KITFMTCONTEXT *context);  /* input -> number */
KITAPI int16_t KITFMTFORMATNUMBER(KITFMTCONTEXT *context); /* number -> output, kinds 4-6 */
KITAPI int16_t KITFMTVALIDNUMBERPICTURE(const KITFMTCONTEXT *context);
/* Widest text of the context's datePicture, or previous when that is larger. */
KITAPI int16_t KITFMTWIDESTDATE(const KITFMTCONTEXT *context, int16_t previous);

/* The control and dialog classes of the dialogs ("KXEdit21", "KXListBox21",
 * "KXCommandButton21", "KXOptionButton21", "KXStatic21", "KXGroupBox21" and the dialog class
 * "BorDlgKXDialog21"), registered as global classes of the window layer when the library
 * is loaded. The control classes behave as the standard controls they are built on (EDIT,
 * LISTBOX, BUTTON, STATIC; KXGroupBox21 is a group box and KXOptionButton21 a radio button
 * whatever style its template gives).
 *
 * KXOptionButton21's text is "caption|bitmap|colour" ("Formula|formula|0x00c0c0c0"): it
 * shows one of the four pictures stacked in the named bitmap of its dialog's module, on the
 * ground colour (0x00bbggrr), with the caption under it: the first picture while not
 * checked, the second while checked, the third while pressed, the fourth while disabled.
 *
 * In a dialog of class "BorDlgKXDialog21", F1 sends the dialog message 0x83FF with wParam =
 * the focus window and lParam = a W16HELPROC that passes its command and datum to WinHelp
 * with an empty file name (the system's own help), for the dialog.
 *
 * KITLISTBOXCHANGED (ordinal 104): a list box's entries changed (added, deleted, reset).
 * The list moves its top index up where its last page would not be full, sets its scroll
 * range to 0 .. entries less the entries it shows, and is painted again. Any other window
 * is only painted again; a handle that names no window is ignored. */
KITAPI void    KITLISTBOXCHANGED(HWND listBox);

#ifdef __cplusplus
}
#endif
#endif
