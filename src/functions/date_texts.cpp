// date_texts.cpp - the built-ins between dates and texts: DateToStr (the country's
// format), DateToStrPicture (a date picture) and StrToDate (the date-literal conversion).
#include <cstring>

#include "functions/arguments.h"
#include "functions/calendar.h"
#include "functions/country_copy.h"
#include "functions/date_literal.h"
#include "outside/kitlib/formatting.h"

using namespace zef::builtins;

namespace {

constexpr int kDateTextBuffer = 100;
constexpr int kPictureTextBuffer = 102;

// Formats the prepared context into a work buffer and stores the text, the empty text
// when the formatting fails.
bool storeFormatted(void* result, int16_t capacity, kit::FormatContext& context, char* buffer, int size) {
    context.output = buffer;
    context.outputSize = size;
    if (!kit::formatDateTime(context)) buffer[0] = 0;
    return setText(result, capacity, buffer);
}

}  // namespace

extern "C" {

int16_t FUNDATETOSTR(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    const uint8_t* date = valueArg(args, 0);
    if (isNullDate(date)) return setText(result, capacity, "") ? 1 : 0;
    kit::FormatContext context;
    kit::initContext(context);
    context.kind = kit::kindDateTime;
    context.useCountry = 1;
    context.dateTime = zef::calendar::decode(date);
    char buffer[kDateTextBuffer];
    return storeFormatted(result, capacity, context, buffer, sizeof buffer) ? 1 : 0;
}

int16_t FUNDATETOSTRPICTURE(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    const uint8_t* date = valueArg(args, 0);
    const char* picture = textArg(args, 1);
    if (isNullDate(date) || !kit::isValidDatePicture(picture)) return setText(result, capacity, "") ? 1 : 0;
    kit::FormatContext context;
    kit::initContext(context);
    context.kind = kit::kindDateTime;
    context.useCountry = 0;
    context.country = zef::countryCopy();
    context.datePicture = picture;
    context.inputPicture = picture;
    context.dateTime = zef::calendar::decode(date);
    char buffer[kPictureTextBuffer];
    return storeFormatted(result, capacity, context, buffer, sizeof buffer) ? 1 : 0;
}

int16_t FUNSTRTODATE(EC, HEXP, int16_t, void* result, const char*, void** args) {
    if (!zef::convertDateLiteral(textArg(args, 0), static_cast<uint8_t*>(result))) setNullValue(result);
    return 1;
}

}  // extern "C"
