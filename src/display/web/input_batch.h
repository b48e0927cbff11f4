// input_batch.h - what a page posts: its input events and its requests on windows.
//
// Body of POST /input (JSON, at most 64 KB; every member but page optional):
//   page       the page's key, from the hello event of its stream
//   clipboard  text the page pasted from the browser's clipboard: it is put on the layer's
//              clipboard before the events run, so that the Ctrl+V among them pastes it
//   events     [[message, x, y, key, keyState], ...]: W16INPUTEVENTs (mouse, wheel, keys,
//              characters), at most 256
//   close      a top-level window whose close box was pressed
//   move       [hwnd, x, y]: a top-level window dragged by its caption
// Anything else (an unknown member, a message that is not input, a number out of its
// range, a wrong type) makes the whole batch malformed: it is refused and nothing runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "w16.h"

namespace w16web {

struct WindowMove {
    HWND window = 0;
    int16_t x = 0, y = 0;
};

struct InputBatch {
    std::string page;
    std::optional<std::string> clipboard;  // code page 1252
    std::vector<W16INPUTEVENT> events;
    HWND close = 0;
    std::optional<WindowMove> move;
};

constexpr std::size_t kMaxEventsPerBatch = 256;

// The batch, or nothing when the body is malformed.
std::optional<InputBatch> ReadInputBatch(std::string_view body);

}  // namespace w16web
