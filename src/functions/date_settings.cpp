// date_settings.cpp - the container's date settings: the three date pictures with the
// date display width (ZEFSETDATEPICTURE) and the three conversion templates with their
// flags (ZEFSETDATECONVERT). Texts are copies in the container's item store; a copy that
// cannot be stored leaves its slot empty.
#include <algorithm>
#include <cstring>

#include "common/library.h"
#include "functions/country_copy.h"
#include "outside/kitlib/formatting.h"
#include "store/container.h"

namespace zef {
namespace {

constexpr uint16_t kConvertThroughTemplates = 2;
// The kinds of the three slots: time, date and time, date.
constexpr int16_t kSlotKinds[3] = {kit::kindTime, kit::kindDateTime, kit::kindDate};

void replaceText(StoreId store, LocalHandle& slot, const char* text) {
    if (slot != 0) w16::LocalFree(store, slot);
    slot = text != nullptr && text[0] != 0 ? storeText(store, text) : 0;
}

int16_t displayWidth(const ExpressionContainer& c) {
    int width = 0;
    for (int i = 0; i < 3; ++i) {
        const char* picture = textAt(c.itemStore, c.datePictures[i]);
        if (picture == nullptr) continue;
        kit::FormatContext context;
        kit::initContext(context);
        context.kind = kSlotKinds[i];
        context.useCountry = 0;
        context.country = countryCopy();
        context.datePicture = picture;
        width = kit::widestDateText(context, width);
    }
    if ((c.conversionFlags & kConvertThroughTemplates) != 0) {
        size_t longest = 0;
        for (LocalHandle t : c.conversionTemplates) {
            const char* text = textAt(c.itemStore, t);
            if (text != nullptr) longest = std::max(longest, std::strlen(text));
        }
        width += int(longest);
    }
    return int16_t(std::min(width, int(INT16_MAX)));
}

bool setDatePictures(ExpressionContainer& c, const char* const pictures[3]) {
    for (int i = 0; i < 3; ++i) replaceText(c.itemStore, c.datePictures[i], pictures[i]);
    c.dateDisplayWidth = displayWidth(c);
    return true;
}

void setDateConversion(ExpressionContainer& c, const char* const templates[3], uint16_t flags) {
    c.conversionFlags = flags;
    for (int i = 0; i < 3; ++i) {
        if (templates[i] != nullptr) replaceText(c.itemStore, c.conversionTemplates[i], templates[i]);
    }
}

}  // namespace

}  // namespace zef

using namespace zef;

extern "C" {

int16_t ZEFSETDATEPICTURE(EC ec, const char* time, const char* dateTime, const char* date) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr) return 0;
    const char* const pictures[3] = {time, dateTime, date};
    return setDatePictures(*c, pictures) ? 1 : 0;
}

int16_t ZEFSETDATECONVERT(EC ec, const char* time, const char* dateTime, const char* date, uint16_t flags) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr) return 0;
    const char* const templates[3] = {time, dateTime, date};
    setDateConversion(*c, templates, flags);
    return 1;
}

}  // extern "C"
