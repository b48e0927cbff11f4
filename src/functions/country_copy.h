// country_copy.h - the engine's one copy of the system's country date settings, shared by
// every container, and its out-of-date mark. The mark is set when the engine starts and by
// FUNWININICHANGE; the next formatting with a picture reloads the copy and clears it.
#pragma once

#include "w16.h"

namespace zef {

void markCountryOutOfDate();
// The copy, reloaded first when it is marked out of date.
const W16COUNTRY& countryCopy();

}  // namespace zef
