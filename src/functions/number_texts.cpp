// number_texts.cpp - the built-ins between Numbers and texts: StrToNumber, NumberToStr
// (plain, with a full stop and a fixed number of places whatever the country),
// NumberCountryFmt, NumberToCurrency and NumberToStrPicture.
#include <algorithm>

#include "evaluator/values.h"
#include "functions/arguments.h"
#include "outside/kitlib/formatting.h"

using namespace zef::builtins;

namespace {

constexpr int kNumberTextBuffer = 100;
constexpr int kPictureTextBuffer = 102;

// A context for a number conversion of x.
kit::FormatContext numberContext(int16_t kind, int16_t useCountry, const uint8_t* x) {
    kit::FormatContext context;
    kit::initContext(context);
    context.kind = kind;
    context.useCountry = useCountry;
    context.flags = kit::flagNumber;
    setValue(context.number, x);
    return context;
}

// Formats the context and stores the text; a failed formatting gives the empty text.
int16_t storeFormatted(void* result, int16_t capacity, kit::FormatContext& context, int bufferSize) {
    char buffer[kPictureTextBuffer];
    context.output = buffer;
    context.outputSize = bufferSize;
    if (!kit::formatNumber(context)) buffer[0] = 0;
    return setText(result, capacity, buffer) ? 1 : 0;
}

}  // namespace

extern "C" {

// A text that is not a number gives 0, never null.
int16_t FUNSTRTONUMBER(EC, HEXP, int16_t, void* result, const char*, void** args) {
    kit::FormatContext context = numberContext(kit::kindNumber, 1, nullptr);
    context.input = textArg(args, 0);
    auto* number = static_cast<uint8_t*>(result);
    if (kit::parseNumber(context)) {
        setValue(result, context.number);
    } else {
        kit::setNull(number);
        kit::setZero(number);
    }
    return 1;
}

// An engine block whose size holds the text takes it where it stands. Anything else (a
// longer text, a failed formatting, a block that is not the engine's) goes through a
// buffer, so that the text is the same either way and a block that cannot take it is left
// as it was.
int16_t FUNNUMBERTOSTR(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    const uint8_t* x = valueArg(args, 0);
    int16_t places = countArg(args, 1);
    uint32_t size = std::min(zef::values::stringSize(result), uint32_t(kNumberTextBuffer));
    if (size != 0 && kit::formatFixedPlaces(x, places, static_cast<char*>(result), int32_t(size))) return 1;
    char buffer[kNumberTextBuffer];
    if (!kit::formatFixedPlaces(x, places, buffer, kNumberTextBuffer)) buffer[0] = 0;
    return setText(result, capacity, buffer) ? 1 : 0;
}

int16_t FUNNUMBERCOUNTRYFMT(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    kit::FormatContext context = numberContext(kit::kindNumber, 1, valueArg(args, 0));
    return storeFormatted(result, capacity, context, kNumberTextBuffer);
}

int16_t FUNNUMBERTOCURRENCY(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    kit::FormatContext context = numberContext(kit::kindCurrency, 1, valueArg(args, 0));
    return storeFormatted(result, capacity, context, kNumberTextBuffer);
}

int16_t FUNNUMBERTOSTRPICTURE(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    kit::FormatContext context = numberContext(kit::kindNumberPicture, 1, valueArg(args, 0));
    context.numberPicture = textArg(args, 1);
    if (!kit::isValidNumberPicture(context)) return setText(result, capacity, "") ? 1 : 0;
    return storeFormatted(result, capacity, context, kPictureTextBuffer);
}

}  // extern "C"
