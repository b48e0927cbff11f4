// list_entries.h - the entries of a list box or combo box: texts with their item data,
// sorted or indexed insertion, deletion, and the prefix and exact searches.
//
// Order of sorted lists: the platform's case-insensitive order, here the texts compared
// byte by byte after folding capitals to small letters (code page 1252); an entry equal
// to others under that order goes after them. Searches ignore case the same way. Entries
// without strings (owner-drawn lists without LBS_HASSTRINGS) are found by their item
// data.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace w16::controls {

// Negative when a goes before b under the folded order, 0 when equal, positive after.
int compareFolded(std::string_view a, std::string_view b);
bool startsWithFolded(std::string_view text, std::string_view prefix);

class ListEntries {
public:
    struct Entry {
        std::string text;
        uint32_t data = 0;
    };
    // The entries of one list hold at most this many bytes of text (one more per entry),
    // as a list of the platform kept them in a 64 KB heap; at most 32,767 entries.
    static constexpr uint32_t kByteLimit = 65535;
    static constexpr int kCountLimit = 32767;
    static constexpr int kNoSpace = -2;
    static constexpr int kError = -1;

    int count() const { return int(entries_.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    const Entry& at(int index) const { return entries_[size_t(index)]; }
    void setData(int index, uint32_t data) { entries_[size_t(index)].data = data; }

    // The index the entry went to, or kNoSpace.
    int add(std::string_view text, uint32_t data, bool sorted);
    // index -1: at the end; an index beyond the end: kError.
    int insert(int index, std::string_view text, uint32_t data);
    void erase(int index);
    void clear();

    // From the entry after `start` (start -1 or out of range: from the first) round to
    // `start` itself; kError when no entry matches.
    int findPrefix(int start, std::string_view prefix) const;
    int findExact(int start, std::string_view text) const;
    int findData(int start, uint32_t data) const;

private:
    template <class Match>
    int search(int start, Match match) const;
    bool roomFor(std::string_view text) const;

    std::vector<Entry> entries_;
    uint32_t bytes_ = 0;
};

}  // namespace w16::controls
