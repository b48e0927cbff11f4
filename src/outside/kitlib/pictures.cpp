// pictures.cpp - reading number pictures into sections.
#include "pictures.h"

namespace kit {

namespace {

// Splits a number picture at its semicolon and counts the digit places of each part.
// readNumberPicture finds the split and passes each part to readSection, which walks it once and
// fills a NumberSection. The section's text is a view into the caller's picture, so the picture
// must outlive the sections.
bool readSection(std::string_view text, NumberSection& section) {
    section = NumberSection{};
    section.text = text;
    bool point = false;
    for (char c : text) {
        switch (c) {
            case '0':
            case '#':
                if (!point) {
                    ++section.integerPlaces;
                } else {
                    // Taken before the count goes up, so the index is zero-based: "0.0#0" ends
                    // with lastFractionZero 2 and fractionPlaces 3.
                    if (c == '0') section.lastFractionZero = section.fractionPlaces;
                    ++section.fractionPlaces;
                }
                break;
            case '.':
                if (point) return false;
                point = true;
                break;
            case ',': section.grouping = true; break;
            case '%': ++section.percents; break;
            default: break;
        }
    }
    // A part without a digit place is invalid, so "0;" fails on its empty second part.
    return section.integerPlaces + section.fractionPlaces > 0;
}

}  // namespace

bool readNumberPicture(std::string_view picture, NumberSection (&sections)[2], int& count) {
    size_t split = picture.find(';');
    if (split == std::string_view::npos) {
        count = 1;
        return readSection(picture, sections[0]);
    }
    count = 2;
    std::string_view negative = picture.substr(split + 1);
    if (negative.find(';') != std::string_view::npos) return false;
    return readSection(picture.substr(0, split), sections[0]) && readSection(negative, sections[1]);
}

}  // namespace kit
