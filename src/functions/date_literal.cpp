// date_literal.cpp - converting date literals and reformatting date texts by the
// container's pictures.
#include "functions/date_literal.h"

#include "functions/calendar.h"
#include "functions/country_copy.h"
#include "outside/kitlib/formatting.h"

namespace zef {
namespace {

// Reads a text as one kind by the system's country conventions.
bool parseAs(kit::FormatContext& context, const char* text, int16_t kind, uint8_t flags) {
    // Callers pass the same context again after a failed parse, so each attempt sets it up afresh.
    kit::initContext(context);
    context.kind = kind;
    context.input = text;
    context.useCountry = 1;
    context.flags = flags;
    return kit::parseDateTime(context);
}

}  // namespace

bool convertDateLiteral(const char* text, uint8_t* result) {
    if (text == nullptr || result == nullptr) return false;
    kit::FormatContext context;
    // The date-only attempt runs only when the first fails, and the context then holds whichever
    // parse succeeded. The result is not written before that.
    if (!parseAs(context, text, kit::kindDateTime, 0) && !parseAs(context, text, kit::kindDate, kit::flagDateOnly)) {
        return false;
    }
    calendar::encode(result, context.dateTime);
    return true;
}

int reformatDateText(const char* text, char* out, int outSize, const char* timePicture, const char* dateTimePicture,
                     const char* datePicture) {
    // Emptied first, so that the returns below that format nothing leave an empty text.
    if (out != nullptr && outSize > 0) out[0] = 0;
    if (text == nullptr) return 0;
    struct Kind {
        int16_t kind;
        int code;
        const char* picture;
    };
    // Row order decides which kind wins when a text parses as several. It also matches the slot
    // numbers of dateSlotOfCode, although the codes run 8, 10, 9.
    const Kind kinds[] = {{kit::kindTime, 8, timePicture},
                          {kit::kindDateTime, 10, dateTimePicture},
                          {kit::kindDate, 9, datePicture}};
    kit::FormatContext context;
    for (const Kind& k : kinds) {
        if (!parseAs(context, text, k.kind, 0)) continue;
        if (k.picture == nullptr || k.picture[0] == 0 || out == nullptr || outSize <= 0) return k.code;
        // Kept aside because the same context is set up again for formatting, now with the picture
        // and the shared country copy.
        DATETIMEREC parsed = context.dateTime;
        kit::initContext(context);
        context.kind = k.kind;
        context.useCountry = 0;
        context.country = countryCopy();
        context.datePicture = k.picture;
        context.inputPicture = k.picture;
        context.dateTime = parsed;
        context.output = out;
        context.outputSize = outSize;
        // A failed formatting empties the text, but the code of the parsed kind is still returned.
        if (!kit::formatDateTime(context)) out[0] = 0;
        return k.code;
    }
    return 0;
}

int dateSlotOfCode(int code) {
    switch (code) {
        case 8: return 0;
        case 10: return 1;
        case 9: return 2;
        default: return -1;
    }
}

std::string fillConversionTemplate(const char* conversionTemplate, const std::string& text) {
    std::string out = conversionTemplate;
    // With the text 5, "a%sb%s" becomes "a5b%s"; a template without a place comes back unchanged
    // and the text is dropped.
    size_t place = out.find("%s");
    if (place != std::string::npos) out.replace(place, 2, text);
    return out;
}

}  // namespace zef
