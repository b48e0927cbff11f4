// builtin_call.h - calling a built-in export as the evaluator does: an argument array of
// Number, DateTime and String slots (empty slots allowed) and a result block of the
// engine's storage.
#pragma once

#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "decmat21.h"
#include "evaluator/values.h"
#include "outside/kitlib/kitlib.h"
#include "zef21.h"

namespace test {

struct Num { const char* text; };       // a Number from its plain text; nullptr: null Number
struct Date { DATETIMEREC record; };    // a DateTime
struct NullDate {};
struct Str { const char* text; };
struct Empty {};                        // a slot without a value

using Arg = std::variant<Num, Date, NullDate, Str, Empty>;

inline DATETIMEREC dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DATETIMEREC{int16_t(mo), int16_t(d), int16_t(y), int16_t(h), int16_t(mi), int16_t(s), 0};
}

// The argument blocks of one call.
class ArgumentBlocks {
public:
    explicit ArgumentBlocks(const std::vector<Arg>& args) {
        for (const Arg& a : args) {
            if (auto* n = std::get_if<Num>(&a)) {
                auto& block = fixed_.emplace_back();
                if (n->text != nullptr) kit::fromText(block.data(), n->text);
                slots_.push_back(block.data());
            } else if (auto* d = std::get_if<Date>(&a)) {
                auto& block = fixed_.emplace_back();
                block[0] = DECDATEENCODE(block.data() + 1, &d->record);
                slots_.push_back(block.data());
            } else if (std::holds_alternative<NullDate>(a)) {
                slots_.push_back(fixed_.emplace_back().data());
            } else if (auto* s = std::get_if<Str>(&a)) {
                slots_.push_back(const_cast<char*>(s->text));
            } else {
                slots_.push_back(nullptr);
            }
        }
    }
    void** slots() { return slots_.empty() ? nullptr : slots_.data(); }

private:
    std::vector<std::array<uint8_t, 13>> fixed_ = [] { std::vector<std::array<uint8_t, 13>> v; v.reserve(8); return v; }();
    std::vector<void*> slots_;
};

// The result of a call that returns a Number: its plain text, "null" for the null Number.
inline std::string numberText(const uint8_t* n) {
    if (n[0] == 0) return "null";
    char text[64];
    kit::toText(n, text, sizeof text);
    return text;
}

inline std::string callNumber(ZEFFUNCPROC f, const std::vector<Arg>& args) {
    ArgumentBlocks blocks(args);
    uint8_t result[13];
    std::memset(result, 0xEE, sizeof result);
    EXPECT_EQ(f(0, 0, 13, result, "f", blocks.slots()), 1);
    return numberText(result);
}

inline DATETIMEREC callDate(ZEFFUNCPROC f, const std::vector<Arg>& args, bool* isNull) {
    ArgumentBlocks blocks(args);
    uint8_t result[13];
    std::memset(result, 0xEE, sizeof result);
    EXPECT_EQ(f(0, 0, 13, result, "f", blocks.slots()), 1);
    DATETIMEREC r{};
    *isNull = result[0] == 0;
    if (!*isNull) DECDATEDECODE(result + 1, result[0], &r);
    return r;
}

// Calls a String built-in with a fresh 50-byte engine block; the block's size after the
// call goes to *size when given.
inline std::string callString(ZEFFUNCPROC f, const std::vector<Arg>& args, uint32_t* size = nullptr) {
    ArgumentBlocks blocks(args);
    char* block = zef::values::newString(zef::values::kStringStart);
    EXPECT_EQ(f(0, 0, int16_t(zef::values::kStringStart), block, "f", blocks.slots()), 1);
    std::string text(block);
    if (size != nullptr) *size = zef::values::stringSize(block);
    zef::values::releaseString(block);
    return text;
}

// A readable test name from a table case's `name`.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name + "_" + std::to_string(info.index);
}

}  // namespace test
