// country_copy.cpp - the engine's copy of the country settings and its out-of-date mark.
#include "functions/country_copy.h"

#include "outside/kitlib/formatting.h"

namespace zef {
namespace {

struct CountryCopy {
    W16COUNTRY settings{};
    bool outOfDate = true;  // the first formatting loads the copy
};

CountryCopy& copy() {
    static CountryCopy c;
    return c;
}

}  // namespace

void markCountryOutOfDate() { copy().outOfDate = true; }

const W16COUNTRY& countryCopy() {
    CountryCopy& c = copy();
    if (c.outOfDate) {
        kit::loadCountry(c.settings);
        c.outOfDate = false;
    }
    return c.settings;
}

}  // namespace zef
