// value_listings.cpp - a column's distinct values, read by streaming the file, in windows.
#include "value_listings.h"

#include <iterator>
#include <optional>
#include <set>
#include <string_view>

#include "progress.h"
#include "record_stream.h"
#include "row_pass.h"

namespace zefhost {

namespace {

// A value as the order sees it: its 13 bytes for a Number or DateTime, its text for a String.
struct ValueKey {
    const Value13* value;
    std::string_view text;
};

bool keyLess(ColumnType type, const ValueKey& a, const ValueKey& b) {
    return type == ColumnType::String ? a.text < b.text : valueLess(type, *a.value, *b.value);
}

struct Entry {
    Value13 value{};
    std::string text;
    ValueKey key() const { return {&value, text}; }
};

Entry entryOf(ColumnType type, const ValueKey& key) {
    return Entry{type == ColumnType::String ? Value13{} : *key.value, std::string(key.text)};
}

struct EntryLess {
    ColumnType type;
    bool operator()(const Entry& a, const Entry& b) const { return keyLess(type, a.key(), b.key()); }
};

}  // namespace

ValueListings::ValueListings(InputSource& input, const DataTable& table, ValueLimits limits)
    : input_(input), table_(table), limits_(limits) {}

ValueListings::Window ValueListings::readWindow(std::size_t column, const Window* previous) {
    const ColumnType type = table_.columns[column].type;
    std::optional<Entry> after;
    if (previous && !previous->texts.empty()) after = Entry{previous->last, previous->texts.back()};
    std::set<Entry, EntryLess> kept(EntryLess{type});
    // The least value known to lie beyond the window: one given up, or refused by a full
    // window. No value from it on may enter, or the window would leave a gap.
    std::optional<Entry> beyond;
    Window window;
    window.first = !previous;
    DataRecords data(input_);
    Progress progress("zef edit: the values of " + table_.columns[column].header, input_.size(), "bytes",
                      Progress::Clock::now());
    eachRow(data.records(), table_, progress, [&](const Row& row) {
        const ValueKey key{&row.values[column], row.fields[column]};
        if (isNull(type, key.text, *key.value) || (after && !keyLess(type, after->key(), key)) ||
            (beyond && !keyLess(type, key, beyond->key())))
            return;
        // A full window takes a value only in place of its greatest.
        if (kept.size() >= limits_.windowValues && !keyLess(type, key, kept.rbegin()->key())) {
            if (keyLess(type, kept.rbegin()->key(), key)) beyond = entryOf(type, key);
            return;
        }
        if (!kept.insert(entryOf(type, key)).second) return;  // an equal value keeps its first text
        window.bytes += key.text.size();
        while (kept.size() > limits_.windowValues || (kept.size() > 1 && window.bytes > limits_.windowBytes)) {
            window.bytes -= kept.rbegin()->text.size();
            beyond = std::move(kept.extract(std::prev(kept.end())).value());
        }
    });
    window.more = beyond.has_value();
    if (!kept.empty()) window.last = kept.rbegin()->value;
    while (!kept.empty()) window.texts.push_back(std::move(kept.extract(kept.begin()).value().text));
    return window;
}

ValueListing ValueListings::list(const std::string& item, bool first) {
    ValueListing listing;
    const int found = table_.find(item);
    if (found < 0) return listing;
    const auto column = static_cast<std::size_t>(found);
    auto known = cursors_.find(column);
    if (known == cursors_.end()) known = cursors_.emplace(column, Cursor{readWindow(column, nullptr)}).first;
    Cursor& cursor = known->second;
    if (first || cursor.ended) {
        if (!cursor.window.first) cursor.window = readWindow(column, nullptr);
        cursor.next = 0;
    }
    while (listing.values.size() < limits_.listing) {
        if (cursor.next < cursor.window.texts.size()) {
            listing.values.push_back(cursor.window.texts[cursor.next++]);
        } else if (cursor.window.more) {
            cursor.window = readWindow(column, &cursor.window);
            cursor.next = 0;
        } else {
            break;
        }
    }
    listing.more = cursor.next < cursor.window.texts.size() || cursor.window.more;
    cursor.ended = !listing.more;
    keepWithinBudget(column);
    return listing;
}

std::size_t ValueListings::keptBytes() const {
    std::size_t bytes = 0;
    for (const auto& [column, cursor] : cursors_) bytes += cursor.window.bytes;
    return bytes;
}

void ValueListings::keepWithinBudget(std::size_t listed) {
    if (keptBytes() <= limits_.keptBytes) return;
    std::erase_if(cursors_, [listed](const auto& entry) { return entry.first != listed; });
}

}  // namespace zefhost
