// dialog_template.cpp - reading the platform's binary dialog template. Every read is
// checked against the template's size.
#include "platform/windows/dialog_template.h"

namespace w16::layer {
namespace {

// A cursor over the template's bytes that it does not own. at_ never exceeds size_, so size_ - at_
// is the number of bytes left and cannot wrap below zero.
class Reader {
public:
    Reader(const uint8_t* bytes, uint32_t size) : p_(bytes), size_(size) {}
    bool u8(uint32_t& v) { return take(1, v); }
    bool u16(uint32_t& v) { return take(2, v); }
    bool u32(uint32_t& v) { return take(4, v); }
    bool i16(int16_t& v) {
        uint32_t u;
        if (!take(2, u)) return false;
        v = int16_t(uint16_t(u));
        return true;
    }
    // The closing zero is consumed but not stored. Bytes that run out before it make the read
    // fail.
    bool text(std::string& out) {
        out.clear();
        while (at_ < size_) {
            char c = char(p_[at_++]);
            if (c == 0) return true;
            out += c;
        }
        return false;
    }
    // A class field: a byte of 0x80 and more names a predefined class, else a text.
    bool classField(std::string& out) {
        // The order is that of the bytes 0x80 to 0x85: 0x82 gives index 2, "STATIC".
        static const char* const predefined[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
        if (at_ >= size_) return false;
        uint8_t b = p_[at_];
        if (b >= 0x80) {
            ++at_;
            if (b > 0x85) return false;
            out = predefined[b - 0x80];
            return true;
        }
        // The byte has only been looked at, so it is still there as the first character of the
        // text.
        return text(out);
    }
    bool skip(uint32_t n) {
        // Comparing with the bytes left, not adding n to at_, keeps a large n from overflowing.
        if (n > size_ - at_) return false;
        at_ += n;
        return true;
    }

private:
    bool take(int n, uint32_t& v) {
        if (uint32_t(n) > size_ - at_) return false;
        v = 0;
        // The lowest byte comes first in the template, so the loop starts at the highest: the
        // bytes 34 12 (hex) give 0x12, then 0x1234.
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | p_[at_ + uint32_t(i)];
        at_ += uint32_t(n);
        return true;
    }
    const uint8_t* p_;
    uint32_t size_;
    uint32_t at_ = 0;
};

}  // namespace

bool ReadDialogTemplate(const uint8_t* bytes, uint32_t size, DialogTemplate& out) {
    if (bytes == nullptr) return false;
    Reader r(bytes, size);
    // Nothing of an earlier template stays in out. After a failed read it may hold the part read
    // so far.
    out = DialogTemplate{};
    uint32_t count, points;
    std::string menu;
    // The order of the calls is the layout, and the first failure stops the chain. The menu name
    // is read only to get past it.
    if (!r.u32(out.style) || !r.u8(count) || !r.i16(out.x) || !r.i16(out.y) || !r.i16(out.cx) || !r.i16(out.cy) ||
        !r.text(menu) || !r.text(out.className) || !r.text(out.caption))
        return false;
    if (out.style & DS_SETFONT) {
        if (!r.u16(points) || !r.text(out.face)) return false;
        out.pointSize = uint16_t(points);
    }
    for (uint32_t i = 0; i < count; ++i) {
        DialogItem item;
        uint32_t id, extra;
        // Each item ends with a count byte and that many bytes of extra data, which are skipped to
        // reach the next item.
        if (!r.i16(item.x) || !r.i16(item.y) || !r.i16(item.cx) || !r.i16(item.cy) || !r.u16(id) ||
            !r.u32(item.style) || !r.classField(item.className) || !r.text(item.text) || !r.u8(extra) || !r.skip(extra))
            return false;
        item.id = uint16_t(id);
        out.items.push_back(std::move(item));
    }
    return true;
}

}  // namespace w16::layer
