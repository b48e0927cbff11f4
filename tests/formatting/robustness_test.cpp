// robustness_test.cpp - date and number texts of any bytes up to 2,048 long, held in buffers of
// exactly their length, are read or refused without reading past their end (the sanitizer
// build reports any such read), and so are pictures.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "countries.h"
#include "outside/kitlib/formatting.h"

namespace {

// Texts drawn from the characters that date texts are made of, so that the readers get
// deep into their shapes, with some bytes of any value.
std::string randomText(std::mt19937& random, size_t length) {
    static const char alphabet[] = "0123456789012345678901234567890123456789-./:\\; ,'APMapmDecJanMarchyMdhs#%;\t\n";
    std::string text(length, ' ');
    for (char& c : text) {
        unsigned pick = random() % 100;
        c = pick < 95 ? alphabet[random() % (sizeof alphabet - 1)] : char(random() % 256);
    }
    return text;
}

TEST(Robustness, TextsAreReadWithinTheirLength) {
    const W16COUNTRY country = countries::unitedStates();
    std::mt19937 random(20261222);
    for (int round = 0; round < 3000; ++round) {
        size_t length = round < 2048 ? size_t(round % 40) : 1 + random() % 2048;
        const std::string text = randomText(random, length);
        std::unique_ptr<char[]> exact(new char[length == 0 ? 1 : length]);
        std::copy(text.begin(), text.end(), exact.get());
        const std::string_view view(exact.get(), length);
        for (int16_t kind : {kit::kindTime, kit::kindDate, kit::kindDateTime}) {
            DATETIMEREC record{};
            kit::readDateTime(view, kind, round % 3, country, record);
        }
        kit::Number number;
        kit::readNumber(view, ".", ",", number);
        kit::readNumber(view, ",", " ", number);
    }
}

TEST(Robustness, TextsFullOfSeparators) {
    const W16COUNTRY country = countries::unitedStates();
    for (char separator : std::string("-./:\\; ,")) {
        for (size_t length : {1u, 2u, 3u, 2047u, 2048u}) {
            std::string text(length, separator);
            text[length / 2] = '1';
            DATETIMEREC record{};
            EXPECT_FALSE(kit::readDateTime(text, kit::kindDateTime, 0, country, record));
        }
    }
    std::string digits(2048, '1');
    DATETIMEREC record{};
    EXPECT_FALSE(kit::readDateTime(digits, kit::kindDate, 0, country, record));
    kit::Number number;
    for (const char* text : {"1,1,1,1,1,1,1,1,1,1,1,", ",,,,,,,,,,,,,,,,,,,,,,", "..........", "eeeeeeeee"}) {
        const std::string_view view(text);
        std::unique_ptr<char[]> exact(new char[view.size()]);
        std::copy(view.begin(), view.end(), exact.get());
        EXPECT_FALSE(kit::readNumber(std::string_view(exact.get(), view.size()), ".", ",", number)) << text;
    }
    // Texts of up to 500 characters are read; longer ones are refused.
    EXPECT_FALSE(kit::readNumber("0." + std::string(499, '1'), ".", ",", number));
    EXPECT_TRUE(kit::readNumber("0." + std::string(498, '1'), ".", ",", number));
}

TEST(Robustness, PicturesOfAnyBytes) {
    std::mt19937 random(7);
    char out[40];
    for (int round = 0; round < 3000; ++round) {
        std::string picture = randomText(random, random() % 64);
        kit::FormatContext context;
        kit::initContext(context);
        context.kind = kit::kindDateTime;
        context.country = countries::unitedStates();
        context.datePicture = picture.c_str();
        context.dateTime = DATETIMEREC{12, 31, 1995, 22, 30, 5, 0};
        context.output = out;
        context.outputSize = sizeof out;
        bool valid = kit::isValidDatePicture(picture.c_str());
        bool written = kit::formatDateTime(context);
        if (written && picture.c_str()[0] != 0) {  // an empty picture writes by the country's conventions
            EXPECT_TRUE(valid) << picture;
        }
        EXPECT_GE(kit::widestDateText(context, 0), 0);
        context.kind = kit::kindNumberPicture;
        context.numberPicture = picture.c_str();
        kit::fromInteger(context.number, -int32_t(random() % 100000));
        written = kit::formatNumber(context);
        if (written) {
            EXPECT_TRUE(kit::isValidNumberPicture(context)) << picture;
        }
    }
}

}  // namespace
