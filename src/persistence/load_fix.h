// load_fix.h - what the block reader asks of the Formula Editor: the loading fix (the
// editor in correction mode over a formula that no longer parses) and the load error
// display (ZEFERRORDISPLAY over the container's owner window, used when the host gave no
// error procedure).
//
// Until the Formula Editor is part of the library these report nothing and yield no fix:
// runLoadingFix answers {0, 0} and displayLoadError shows nothing. The reader is written
// against this interface only, so the editor replaces load_fix.cpp and nothing else.
#pragma once

#include "common/records.h"
#include "persistence/stored_pairs.h"

namespace zef {

struct LoadFix {
    HEXP expression = 0;      // the corrected expression, parsed into the container
    HGLOBAL correctedText = 0;  // or: a corrected text followed by its name, which fails only
                                // because it names an expression of the block not yet loaded;
                                // the reader defers it and frees the block
};

// Opens the editor in correction mode with the failing text, its name and the error record
// (which it may change), over the container's owner window or its nearest visible and
// enabled ancestor. The block's pairs serve the editor's stored-name test.
LoadFix runLoadingFix(EC ec, const char* text, const char* name, ZEFERROR& error, const StoredPairs& pairs);

// Shows a formula that could not be loaded, with its error, over the container's owner window.
void displayLoadError(EC ec, const char* text, const ZEFERROR& error);

}  // namespace zef
