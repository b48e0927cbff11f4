// input_batch.h - what a page posts: its input events and its requests on windows.
//
// Body of POST /input (JSON, at most 64 KB; every member but page optional):
//   page       the page's key, from the hello event of its stream
//   clipboard  text the page pasted from the browser's clipboard: it is put on the layer's
//              clipboard before the events run, so that the Ctrl+V among them pastes it
//   events     [[message, x, y, key, keyState], ...]: W16INPUTEVENTs (mouse, wheel, keys,
//              characters), at most 256; the layer's own frame takes the clicks on a
//              caption, a close box or a scroll bar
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

struct InputBatch {
    std::string page;
    std::optional<std::string> clipboard;  // code page 1252
    std::vector<W16INPUTEVENT> events;
};

constexpr std::size_t kMaxEventsPerBatch = 256;

// The batch, or nothing when the body is malformed.
std::optional<InputBatch> ReadInputBatch(std::string_view body);

}  // namespace w16web
