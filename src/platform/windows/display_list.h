// display_list.h - a window's display list as its paints record it: compact operations (a
// DrawOp without its strings), with the characters of every text in one store of the list,
// expanded to DrawOps when a display takes a snapshot. Recording thus copies no string,
// allocates nothing once the list has held as much before, and leaves the character
// offsets of a text to the snapshot, which finds them from the text and its font as the
// paint would have.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/screen.h"

namespace w16::layer {

// A DrawOp without its text and offsets; the fields mean what DrawOp's do.
struct RecordedOp {
    DrawKind kind = DrawKind::Fill;
    bool opaque = false;
    uint16_t font = 0;
    uint16_t bitmap = 0;
    int16_t x = 0, y = 0;
    int16_t sourceX = 0, sourceY = 0;
    RECT rect{};
    RECT clip{};
    COLORREF colour = 0, background = 0;
    uint32_t textStart = 0, textLength = 0;   // Text: its characters in the list's store
};

class DisplayList {
public:
    size_t size() const { return ops_.size(); }
    // A paint of the whole client area starts the list again; the storage stays.
    void clear() {
        ops_.clear();
        text_.clear();
    }
    // A new operation of that kind at the end, every other field as a new DrawOp has it.
    RecordedOp& add(DrawKind kind) {
        RecordedOp& op = ops_.emplace_back();
        op.kind = kind;
        return op;
    }
    // The characters of the list's texts: a text operation names a part of them.
    std::string& texts() { return text_; }
    void setText(RecordedOp& op, std::string_view text) {
        op.textStart = uint32_t(text_.size());
        op.textLength = uint32_t(text.size());
        text_.append(text);
    }
    // The operations as DrawOps, appended to out.
    void expandInto(std::vector<DrawOp>& out) const;

private:
    std::vector<RecordedOp> ops_;
    std::string text_;
};

}  // namespace w16::layer
