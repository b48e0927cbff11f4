// number_support.h - small helpers of the Number tests: a Number from its text and the
// text of a Number ("null" for the null Number).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "outside/kitlib/kitlib.h"

struct Num {
    kit::Number bytes{};
    const uint8_t* get() const { return bytes; }
};

inline Num num(const char* text) {
    Num n;
    EXPECT_TRUE(kit::fromText(n.bytes, text)) << text;
    return n;
}

inline Num nullNumber() {
    Num n;
    kit::setNull(n.bytes);
    return n;
}

inline std::string text(const uint8_t* number) {
    if (kit::isNull(number)) return "null";
    char buffer[160];
    kit::toText(number, buffer, sizeof buffer);
    return buffer;
}
