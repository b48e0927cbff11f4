// formatting_fuzzer.cpp - feeds arbitrary bytes to the date-time and number readers (in a
// buffer of exactly their length, so that a read past the end is caught) and, as pictures,
// to the date and number writers. A date-time that is read must be written by the
// country's conventions and read back as the same record.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "outside/kitlib/formatting.h"
#include "outside/kitlib/formatting_text.h"

namespace {

// The system's settings with the date order, its short date picture, the clock and the
// number characters chosen by one byte.
W16COUNTRY countryFor(uint8_t choice) {
    static const char* const pictures[3] = {"M/d/yyyy", "dd.MM.yyyy", "yyyy-MM-dd"};
    static const char* const separators[3] = {"/", ".", "-"};
    W16COUNTRY country;
    kit::loadCountry(country);
    country.iDate = int16_t(choice % 3);
    std::strcpy(country.sShortDate, pictures[country.iDate]);
    std::strcpy(country.sDate, separators[country.iDate]);
    country.iTime = int16_t(choice >> 2 & 1);
    if (choice & 8) {
        std::strcpy(country.sDecimal, ",");
        std::strcpy(country.sThousand, ".");
    }
    return country;
}

bool sameRecord(const DATETIMEREC& a, const DATETIMEREC& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.fraction == b.fraction;
}

void checkRoundTrip(const DATETIMEREC& record, const W16COUNTRY& country) {
    char out[100];
    kit::FormatContext context;
    kit::initContext(context);
    context.kind = kit::kindDateTime;
    context.country = country;
    context.dateTime = record;
    context.output = out;
    context.outputSize = sizeof out;
    if (!kit::formatDateTime(context)) std::abort();
    DATETIMEREC back{};
    if (!kit::readDateTime(out, kit::kindDateTime, country.iDate, country, back) || !sameRecord(back, record)) std::abort();
}

// A Number written with grouping and fixed places reads back as the Number rounded to
// those places.
void checkNumberRoundTrip(const uint8_t* number, int places) {
    char out[200];
    kit::FormatContext context;
    kit::initContext(context);
    context.kind = kit::kindNumber;
    context.thousands = ',';
    context.decimal = '.';
    context.fixedDecimals = 1;
    context.places = int16_t(places);
    std::memcpy(context.number, number, sizeof context.number);
    context.output = out;
    context.outputSize = sizeof out;
    if (!kit::formatNumber(context)) return;
    kit::Number back, rounded;
    kit::round(rounded, number, places);
    if (!kit::readNumber(out, ".", ",", back) || kit::compare(back, rounded) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const W16COUNTRY country = countryFor(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    for (int16_t kind : {kit::kindTime, kit::kindDate, kit::kindDateTime}) {
        DATETIMEREC record{};
        if (kit::readDateTime(text, kind, country.iDate, country, record)) checkRoundTrip(record, country);
    }
    kit::Number number;
    if (kit::readNumber(text, kit::fieldText(country.sDecimal), kit::fieldText(country.sThousand), number))
        checkNumberRoundTrip(number, data[0] % 12 - 2);

    // The same bytes as a terminated input and as pictures.
    const std::string terminated(text);
    char out[64];
    kit::FormatContext context;
    kit::initContext(context);
    context.country = country;
    context.input = terminated.c_str();
    context.kind = kit::kindDateTime;
    kit::parseDateTime(context);
    context.kind = kit::kindNumber;
    kit::parseNumber(context);

    context.output = out;
    context.outputSize = int32_t(data[0] % sizeof out);
    context.datePicture = terminated.c_str();
    context.dateTime = DATETIMEREC{12, 31, 1995, 22, 30, 5, 250000};
    context.kind = kit::kindDateTime;
    kit::formatDateTime(context);
    kit::widestDateText(context, 0);
    kit::isValidDatePicture(terminated.c_str());

    context.kind = kit::kindNumberPicture;
    context.numberPicture = terminated.c_str();
    kit::fromInteger(context.number, data[0] & 1 ? -123456 : 7);
    kit::formatNumber(context);
    return 0;
}
