/* kitlib21.h - the tools library: decimal Numbers for hosts.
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

#ifdef __cplusplus
}
#endif
#endif
