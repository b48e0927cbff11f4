// load_fix.h - what the block reader asks of the Formula Editor: the loading fix (the
// editor in correction mode over a formula that no longer parses) and the load error
// display (ZEFERRORDISPLAY over the container's owner window, used when the host gave no
// error procedure).
#pragma once

#include <cstddef>

#include "common/records.h"

namespace zef {

// The expression pairs of a block: `count` pairs of zero-terminated text and name, lying
// in the `bytes` bytes from `start`; the editor's stored-name test reads nothing beyond.
struct StoredPairs {
    const char* start = nullptr;
    size_t bytes = 0;
    int count = 0;
};

struct LoadFix {
    HEXP expression = 0;      // the corrected expression, parsed into the container
    HGLOBAL correctedText = 0;  // or: a corrected text followed by its name, which fails only
                                // because it names an expression of the block not yet loaded;
                                // the reader defers it and frees the block
};

// Opens the editor in correction mode with the failing text, its name and the error record
// over the container's owner window, or over its nearest ancestor that is visible and
// enabled (the topmost one when none is). The block's pairs serve the editor's stored-name
// test. Neither an expression nor a text: the user cancelled.
LoadFix runLoadingFix(EC ec, const char* text, const char* name, const ZEFERROR& error, const StoredPairs& pairs);

// Shows a formula that could not be loaded, with its error, over the container's owner window.
void displayLoadError(EC ec, const char* text, const ZEFERROR& error);

}  // namespace zef
