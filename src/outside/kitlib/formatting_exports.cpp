// formatting_exports.cpp - the C exports of the formatting context for hosts; each checks
// its arguments and calls the kit operation.
#include "formatting.h"

extern "C" {

void KITFMTINIT(KITFMTCONTEXT* context) {
    if (context != nullptr) kit::initContext(*context);
}

// A null context stops at the && and returns 0, the same result as a failed parse.
int16_t KITFMTPARSEDATE(KITFMTCONTEXT* context) { return context != nullptr && kit::parseDateTime(*context); }

int16_t KITFMTFORMATDATE(KITFMTCONTEXT* context) { return context != nullptr && kit::formatDateTime(*context); }

int16_t KITFMTVALIDDATEPICTURE(const char* picture) { return kit::isValidDatePicture(picture); }

void KITFMTLOADCOUNTRY(W16COUNTRY* country) {
    if (country != nullptr) kit::loadCountry(*country);
}

// A null input pointer returns 0 with the context's number untouched; text that can't be read
// returns 0 after setting the number to null.
int16_t KITFMTPARSENUMBER(KITFMTCONTEXT* context) { return context != nullptr && kit::parseNumber(*context); }

// On failure, such as a null number or text that doesn't fit, a usable output buffer is left
// holding the empty text.
int16_t KITFMTFORMATNUMBER(KITFMTCONTEXT* context) { return context != nullptr && kit::formatNumber(*context); }

// Looks at the number picture alone, whatever the context's kind; a null picture is invalid.
int16_t KITFMTVALIDNUMBERPICTURE(const KITFMTCONTEXT* context) {
    return context != nullptr && kit::isValidNumberPicture(*context);
}

int16_t KITFMTWIDESTDATE(const KITFMTCONTEXT* context, int16_t previous) {
    if (context == nullptr) return previous;
    int widest = kit::widestDateText(*context, previous);
    // Capped before narrowing, since a width of 40000 would otherwise come back as -25536 instead
    // of 32767.
    return int16_t(widest > INT16_MAX ? INT16_MAX : widest);
}

}  // extern "C"
