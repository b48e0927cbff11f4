// number_reference.h - the reference form of the Number operations that the differential
// test compares the library against: same arguments and same results as kit::add and the
// others of kitlib.h.
#pragma once

#include <cstdint>

namespace reference {

void add(uint8_t* result, const uint8_t* a, const uint8_t* b);
void subtract(uint8_t* result, const uint8_t* a, const uint8_t* b);
void multiply(uint8_t* result, const uint8_t* a, const uint8_t* b);
void divide(uint8_t* result, const uint8_t* a, const uint8_t* b);
int compare(const uint8_t* a, const uint8_t* b);
bool isZero(const uint8_t* number);
bool isNull(const uint8_t* number);

}  // namespace reference
