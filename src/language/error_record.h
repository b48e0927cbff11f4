// error_record.h - the formula language's error record beyond its plain fields: copying it
// out to callers, and the stored-name test of the block reader and the editor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/records.h"

namespace zef {

// Copies the library's error record into the caller's record, when one is given.
void copyErrorTo(ZEFERROR* out);

// Does the span that the error record marks in the text, without its last character (the
// "(" of a function name) and without trailing blanks, equal the name of one of `count`
// stored (text, name) pairs? The pairs are zero-terminated texts one after the other in a
// block of `size` bytes; a pair cut off by the block's end ends the search.
bool isStoredName(const char* text, const char* pairs, size_t size, const ZEFERROR& error, int count);

}  // namespace zef
