// input_batch.cpp - reading and checking a page's input.
#include "display/web/input_batch.h"

#include <nlohmann/json.hpp>

#include "display/web/text_coding.h"

namespace w16web {

namespace {

using nlohmann::json;

// Turns a posted JSON body into an InputBatch. ReadInputBatch hands each member to readMember,
// which fills the batch and sends each event through readEvent for its type, range and message
// checks. The first failure drops everything gathered so far, so a caller sees a complete batch or
// none.
bool isInputMessage(int64_t message) {
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MOUSEWHEEL:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR: return true;
        default: return false;
    }
}

std::optional<int64_t> integer(const json& value, int64_t low, int64_t high) {
    // A number written as 5.0 is refused as well, since the parser keeps it as a floating-point
    // value.
    if (!value.is_number_integer()) return std::nullopt;
    const int64_t n = value.get<int64_t>();
    if (n < low || n > high) return std::nullopt;
    return n;
}

std::optional<W16INPUTEVENT> readEvent(const json& item) {
    if (!item.is_array() || item.size() != 5) return std::nullopt;
    const auto message = integer(item[0], 0, 0xFFFF);
    const auto x = integer(item[1], INT16_MIN, INT16_MAX);
    const auto y = integer(item[2], INT16_MIN, INT16_MAX);
    const auto key = integer(item[3], INT16_MIN, 0xFFFF);  // the wheel's delta is signed
    const auto keyState = integer(item[4], 0, 0xFFFF);
    if (!message || !isInputMessage(*message) || !x || !y || !key || !keyState) return std::nullopt;
    W16INPUTEVENT event{};
    event.message = static_cast<uint16_t>(*message);
    event.x = static_cast<int16_t>(*x);
    event.y = static_cast<int16_t>(*y);
    // The cast keeps the low 16 bits, so a wheel delta of -120 is stored as 65416 (0xFF88).
    event.key = static_cast<uint16_t>(*key);
    event.keyState = static_cast<uint16_t>(*keyState);
    return event;
}

bool readMember(InputBatch& batch, const std::string& name, const json& value) {
    if (name == "page") {
        if (!value.is_string()) return false;
        batch.page = value.get<std::string>();
        return true;
    }
    if (name == "clipboard") {
        if (!value.is_string()) return false;
        batch.clipboard = Cp1252FromUtf8(value.get<std::string>());
        return true;
    }
    if (name == "events") {
        // The size is checked before an event is read: 256 events pass, 257 are refused.
        if (!value.is_array() || value.size() > kMaxEventsPerBatch) return false;
        for (const json& item : value) {
            const auto event = readEvent(item);
            if (!event) return false;
            batch.events.push_back(*event);
        }
        return true;
    }
    return false;
}

}  // namespace

std::optional<InputBatch> ReadInputBatch(std::string_view body) {
    // The false turns off parse exceptions; bad JSON comes back as a discarded value, which the
    // next line tests.
    const json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    InputBatch batch;
    for (const auto& [name, value] : parsed.items())
        if (!readMember(batch, name, value)) return std::nullopt;
    // A missing page and an empty one end alike, because the field starts out empty.
    if (batch.page.empty()) return std::nullopt;
    return batch;
}

}  // namespace w16web
