// number_exports.cpp - the C exports of the Number operations for hosts: each checks its
// pointers and calls the tools library's C++ operation.
#include "kitlib.h"

extern "C" {

// Gives hosts a C-linkage layer over the kit number operations, so the exported names carry no C++
// mangling. Each function forwards to one operation and keeps no state here, so this layer sets no
// call order. A null result, or a null number that would be changed in place, makes the call do
// nothing. Operands that are only read, and the output text buffer, are handed on untested, so
// what null means there is decided by the kit function.
void KITNUMFROMLONG(uint8_t* result, int32_t value) {
    if (result != nullptr) kit::fromInteger(result, value);
}

int16_t KITNUMFROMTEXT(uint8_t* result, const char* text) {
    if (result == nullptr) return 0;
    // A 0 stands both for a null result and for text that fromText turns down; the caller cannot
    // tell them apart.
    return kit::fromText(result, text) ? 1 : 0;
}

void KITNUMFROMDOUBLE(uint8_t* result, double value) {
    if (result != nullptr) kit::fromDouble(result, value);
}

double KITNUMTODOUBLE(const uint8_t* number) { return kit::toDouble(number); }

int32_t KITNUMTOLONG(const uint8_t* number) { return kit::toInteger(number); }

int16_t KITNUMISNULL(const uint8_t* number) { return kit::isNull(number) ? 1 : 0; }

// The cast keeps 16 bits, so the sign of the comparison holds while compare returns a value within
// int16_t.
int16_t KITNUMCOMPARE(const uint8_t* a, const uint8_t* b) { return int16_t(kit::compare(a, b)); }

int16_t KITNUMTOTEXT(const uint8_t* number, char* buffer, int16_t size) {
    return int16_t(kit::toText(number, buffer, size));
}

void KITNUMADD(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    if (result != nullptr) kit::add(result, a, b);
}

void KITNUMSUBTRACT(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    if (result != nullptr) kit::subtract(result, a, b);
}

void KITNUMMULTIPLY(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    if (result != nullptr) kit::multiply(result, a, b);
}

void KITNUMDIVIDE(uint8_t* result, const uint8_t* a, const uint8_t* b) {
    if (result != nullptr) kit::divide(result, a, b);
}

void KITNUMNEGATE(uint8_t* number) {
    if (number != nullptr) kit::negate(number);
}

void KITNUMROUND(uint8_t* result, const uint8_t* number, int16_t places) {
    if (result != nullptr) kit::round(result, number, places);
}

void KITNUMTRUNCATE(uint8_t* number, int16_t places) {
    if (number != nullptr) kit::truncate(number, places);
}

int16_t KITNUMISZERO(const uint8_t* number) { return kit::isZero(number) ? 1 : 0; }

void KITNUMSETNULL(uint8_t* number) {
    if (number != nullptr) kit::setNull(number);
}

void KITNUMSETZERO(uint8_t* number) {
    if (number != nullptr) kit::setZero(number);
}

}  // extern "C"
