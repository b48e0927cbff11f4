// list_entries.cpp - entries of list and combo boxes: folded order, insertion, search.
#include "platform/windows/controls/list_entries.h"

#include <algorithm>

namespace w16::controls {
namespace {

// Small letter of a code page 1252 character: A-Z and the accented capitals À-Þ (but ×).
uint8_t folded(char c) {
    // The byte is taken unsigned, since where char is signed a letter such as À would be negative
    // and miss the range tests below.
    uint8_t u = uint8_t(c);
    if (u >= 'A' && u <= 'Z') return uint8_t(u + 32);
    // 0xD7 is ×; adding 32 would turn it into ÷ (0xF7) and make the two signs equal.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return uint8_t(u + 32);
    return u;
}

}  // namespace

int compareFolded(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        uint8_t x = folded(a[i]), y = folded(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // All shared bytes are equal here, so the shorter text goes first: "ab" before "ABC".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool startsWithFolded(std::string_view text, std::string_view prefix) {
    // The size test comes first, so a text shorter than the prefix is no match; an empty prefix
    // matches every text.
    return text.size() >= prefix.size() && compareFolded(text.substr(0, prefix.size()), prefix) == 0;
}

bool ListEntries::roomFor(std::string_view text) const {
    // With bytes_ at 65530 a text of 4 bytes still fits (65535), one of 5 does not.
    return count() < kCountLimit && bytes_ + text.size() + 1 <= kByteLimit;
}

int ListEntries::add(std::string_view text, uint32_t data, bool sorted) {
    if (!roomFor(text)) return kNoSpace;
    auto at = entries_.end();
    if (sorted) {
        // The binary search needs entries already in folded order. With "apple" and "Pear"
        // present, "PEAR" gets index 2, behind its equal.
        at = std::upper_bound(entries_.begin(), entries_.end(), text,
                              [](std::string_view t, const Entry& e) { return compareFolded(t, e.text) < 0; });
    }
    // Taken before the insertion, which invalidates the iterator.
    int index = int(at - entries_.begin());
    entries_.insert(at, Entry{std::string(text), data});
    bytes_ += uint32_t(text.size() + 1);
    return index;
}

int ListEntries::insert(int index, std::string_view text, uint32_t data) {
    if (index == -1) index = count();
    if (index < 0 || index > count()) return kError;
    if (!roomFor(text)) return kNoSpace;
    entries_.insert(entries_.begin() + index, Entry{std::string(text), data});
    bytes_ += uint32_t(text.size() + 1);
    return index;
}

void ListEntries::erase(int index) {
    // The size must be read while the entry exists. The index is not checked, so it must be valid.
    bytes_ -= uint32_t(entries_[size_t(index)].text.size() + 1);
    entries_.erase(entries_.begin() + index);
}

void ListEntries::clear() {
    entries_.clear();
    bytes_ = 0;
}

template <class Match>
int ListEntries::search(int start, Match match) const {
    int n = count();
    // Starting from the last entry makes the first step wrap to 0. With n = 4 and start = 2 the
    // order is 3, 0, 1, 2; an empty list never reaches the modulo.
    if (!valid(start)) start = n - 1;
    for (int step = 1; step <= n; ++step) {
        int index = (start + step) % n;
        if (match(entries_[size_t(index)])) return index;
    }
    return kError;
}

int ListEntries::findPrefix(int start, std::string_view prefix) const {
    return search(start, [&](const Entry& e) { return startsWithFolded(e.text, prefix); });
}

int ListEntries::findExact(int start, std::string_view text) const {
    return search(start, [&](const Entry& e) { return compareFolded(e.text, text) == 0; });
}

int ListEntries::findData(int start, uint32_t data) const {
    return search(start, [&](const Entry& e) { return e.data == data; });
}

}  // namespace w16::controls
