// value_listings.h - the distinct values of a data file's columns, listed in order a page
// at a time: what zef edit's "Values" window shows.
//
// A column's values are read when they are first asked for, by streaming the file with
// the record reader and the conversion of zef run. Nulls are left out; values that are
// equal in their column's type are one value, shown with the text of the first row that
// has it (1 and 1.0 are one Number). The order is the type's: Numbers by value, DateTimes
// by time, Strings byte by byte.
//
// What is kept does not grow with the file: a column keeps a window of its values, the
// least windowValues of them after the previous window, and of these no more than
// windowBytes of text (yet always one value). Listing past the window reads the file
// again for the next one; listing again after the last value starts at the first
// window again. The windows of the columns listed before stay while all windows together
// keep no more than keptBytes of text; beyond that, only the column listed last keeps
// its window, and the others are read again when they are next listed.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "data_table.h"
#include "input_source.h"

namespace zefhost {

struct ValueLimits {
    std::size_t listing = 500;          // values per listing
    std::size_t windowValues = 10000;   // at least 1
    std::size_t windowBytes = 4 << 20;
    std::size_t keptBytes = 16 << 20;
};

struct ValueListing {
    std::vector<std::string> values;
    bool more = false;  // values remain after these
};

class ValueListings {
public:
    // input must be one that can be read again (a file, or a spooled stream).
    ValueListings(InputSource& input, const DataTable& table, ValueLimits limits = {});

    // The next listing of the item's values (item: a data item's name or a column's
    // header): the first listing when first is set or when the previous one was the last.
    // An item that names no column lists nothing. Throws InputError at a fault of the file.
    ValueListing list(const std::string& item, bool first);
    // The bytes of text that the windows keep.
    std::size_t keptBytes() const;

private:
    struct Window {
        std::vector<std::string> texts;  // in order
        Value13 last{};                  // the value of the last text (Number and DateTime)
        bool first = true;               // the column's first window
        bool more = false;               // values follow the window
        std::size_t bytes = 0;
    };
    struct Cursor {
        Window window;
        std::size_t next = 0;  // the window's text the next listing starts at
        bool ended = false;    // the previous listing was the last
    };

    // The window after previous (null: the first window).
    Window readWindow(std::size_t column, const Window* previous);
    void keepWithinBudget(std::size_t listed);

    InputSource& input_;
    const DataTable& table_;
    ValueLimits limits_;
    std::map<std::size_t, Cursor> cursors_;  // by column
};

}  // namespace zefhost
