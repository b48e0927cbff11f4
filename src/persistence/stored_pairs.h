// stored_pairs.h - the (text, name) pairs of a container block's expression section, and
// the stored-name test: does an error "Unknown function" name an expression of the block?
// The block reader defers a formula that names one not yet loaded; the Formula Editor in
// correction mode asks the same question of a corrected text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zef21.h"

namespace zef {

// The expression pairs of a block: `count` pairs of zero-terminated text and name, lying
// in the `bytes` bytes from `start`. Nothing beyond those bytes is ever read.
struct StoredPairs {
    const char* start = nullptr;
    size_t bytes = 0;
    int count = 0;
};

// The span of the text that the error marks (at most 257 characters, and never past the
// text's end) without its last character, the "(" of a function name, and without
// trailing blanks, compared case-sensitively with the name of each pair in order; true at
// the first equal name. Pairs cut short by the end of the bytes end the search.
bool isStoredName(const char* text, const StoredPairs& pairs, const ZEFERROR& error);

}  // namespace zef
