// evaluator_fuzz.cpp - parses arbitrary text in a container with data items of every type
// (one that writes nothing, one that fails), the built-ins, a host function with a
// by-name parameter and named formulas; a formula that parses is evaluated three times:
// by the walk of its tree, through the plan made for it, and through the plan kept. The
// values and the procedure calls (names, handles, order) must be the same each time, and
// no value block or argument slot may stay in use. The first byte picks the creation
// flags.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/library.h"
#include "evaluator/evaluation.h"
#include "evaluator/values.h"
#include "item_record.h"
#include "outside/kitlib/kitlib.h"
#include "store/expressions.h"
#include "zef21.h"

namespace {

std::string calls;  // "name@handle;" for every procedure call

int16_t item(EC, HEXP hexp, int16_t capacity, void* result, const char* name) {
    calls += std::string(name) + "@" + std::to_string(hexp) + ";";
    auto* block = static_cast<uint8_t*>(result);
    switch (name[0]) {
        case 'n': kit::fromText(block, "-12.75"); return 1;
        case 'z': return 1;  // the null Number
        case 'x': return 0;
        case 'd': {
            DATETIMEREC d{31, 1, 1999, 23, 59, 58, 0};
            block[0] = DECDATEENCODE(block + 1, &d);
            return 1;
        }
        default: return FUNSTRVARRESULT(result, capacity, "O'Brien & Co");
    }
}

int16_t byName(EC, HEXP hexp, int16_t, void* result, const char* name, void** args) {
    calls += std::string(name) + "@" + std::to_string(hexp) + "(" +
             (args != nullptr && args[0] != nullptr ? static_cast<const char*>(args[0]) : "-") + ");";
    kit::fromInteger(static_cast<uint8_t*>(result), 3);
    return 1;
}

EC makeContainer(uint16_t flags) {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, flags);
    FUNDEFINEFUNCTIONS(ec);
    const struct {
        const char* name;
        int16_t type;
    } items[] = {{"n", DT_NUMBER}, {"z", DT_NUMBER}, {"x", DT_NUMBER}, {"d", DT_DATETIME}, {"s", DT_STRING}};
    for (const auto& i : items) test_support::addDataItem(ec, i.name, i.type, reinterpret_cast<ZEFPROC>(item));
    test_support::addFunction(ec, "Named", DT_NUMBER, reinterpret_cast<ZEFPROC>(byName), {{1, DT_ANY}});
    ZEFPARSESTRING(ec, "n * 2 - z", "A", nullptr, nullptr);
    ZEFPARSESTRING(ec, "A() + 1", "B", nullptr, nullptr);
    ZEFPARSESTRING(ec, "s || '!'", "T", nullptr, nullptr);
    return ec;
}

// The largest buffer a caller can give: a longer text arrives cut to it, unterminated.
constexpr size_t kBuffer = 32767;

std::string valueText(bool ok, int16_t type, const void* block) {
    if (!ok) return "none";
    if (type == DT_STRING) return std::string(static_cast<const char*>(block), strnlen(static_cast<const char*>(block), kBuffer));
    return std::string(static_cast<const char*>(block), zef::values::kNumberSize);
}

std::string planned(EC ec, HEXP h, int16_t type) {
    calls.clear();
    static char buffer[kBuffer];
    bool ok = ZEFEVALUATEEXPRESSION(ec, h, int16_t(kBuffer), buffer) != 0;
    return valueText(ok, type, buffer) + "|" + calls;
}

std::string walked(EC ec, HEXP h, int16_t type) {
    calls.clear();
    zef::ExpressionRecord* e = zef::expressionRecord(ec, h);
    zef::EvaluationContext ctx = zef::evaluationContext(ec, *zef::containerOf(ec), h, *e);
    zef::Value v = zef::evaluateNode(ctx, e->root);
    bool ok = type == DT_STRING ? v.isString() : (type == DT_NUMBER || type == DT_DATETIME) && v.isFixed();
    return valueText(ok, type, v.block()) + "|" + calls;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 2048) return 0;
    EC ec = makeContainer(data[0]);
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    ZEFERROR error{};
    int16_t type = 0;
    HEXP h = ZEFPARSESTRING(ec, text.c_str(), nullptr, &error, &type);
    if (h != 0) {
        std::string walk = walked(ec, h, type);
        if (planned(ec, h, type) != walk || planned(ec, h, type) != walk) std::abort();
    }
    if (zef::values::liveNumbers() != 0 || zef::values::liveStrings() != 0 ||
        zef::values::argumentSlotsInUse() != 0) {
        std::abort();
    }
    ZEFDESTROYEC(ec);
    return 0;
}
