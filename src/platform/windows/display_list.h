// display_list.h - a window's display list as its paints record it: compact operations (a
// DrawOp without its strings), with the characters of every text in one store of the list,
// expanded to DrawOps when a display takes a snapshot. Recording thus copies no string,
// allocates nothing once the list has held as much before, and leaves the character
// offsets of a text to the snapshot, which finds them from the text and its font as the
// paint would have.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/screen.h"

namespace w16::layer {

struct BitmapData;  // gdi.h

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
    size_t textSize() const { return textSize_; }
    // The pixels of the bitmaps the list shows (its Bitmap operations name them): it shares
    // them, so that they live while it shows them.
    using Pixels = std::vector<std::shared_ptr<const BitmapData>>;
    const Pixels& shown() const { return shown_; }
    // A paint of the whole client area starts the list again; the storage stays.
    void clear() {
        ops_.clear();
        textSize_ = 0;
        shown_.clear();
    }
    // A new operation of that kind at the end, every other field as a new DrawOp has it.
    RecordedOp& add(DrawKind kind) {
        RecordedOp& op = ops_.emplace_back();
        op.kind = kind;
        return op;
    }
    // Room for n characters at the end of the text store, written in place by the caller;
    // the store then holds textSize() + used of them (endText). The string keeps its size
    // when the list starts again, so that the room is only made when the store grows.
    char* beginText(size_t n) {
        if (text_.size() < textSize_ + n) text_.resize(textSize_ + n);
        return text_.data() + textSize_;
    }
    void endText(size_t used) { textSize_ += used; }
    void setText(RecordedOp& op, std::string_view text) {
        op.textStart = uint32_t(textSize_);
        op.textLength = uint32_t(text.size());
        std::memcpy(beginText(text.size()), text.data(), text.size());
        endText(text.size());
    }
    void show(const std::shared_ptr<const BitmapData>& pixels) {
        if (std::find(shown_.begin(), shown_.end(), pixels) == shown_.end()) shown_.push_back(pixels);
    }
    // The operations as DrawOps, appended to out.
    void expandInto(std::vector<DrawOp>& out) const;

private:
    std::vector<RecordedOp> ops_;
    std::string text_;
    size_t textSize_ = 0;           // the characters of the list's texts: text_'s first ones
    Pixels shown_;
};

}  // namespace w16::layer
