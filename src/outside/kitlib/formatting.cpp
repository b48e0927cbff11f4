// formatting.cpp - the formatting context itself: clearing it (40) and loading the
// country block from the system's country settings (42).
#include <cstring>

#include "formatting.h"

namespace kit {

void initContext(FormatContext& context) { std::memset(&context, 0, sizeof context); }

void loadCountry(W16COUNTRY& country) { W16GETCOUNTRY(&country); }

}  // namespace kit
