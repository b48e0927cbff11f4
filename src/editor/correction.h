// correction.h - correction mode, as the block reader sets it around one loading fix: the
// editor opens over a stored formula that no longer parses, with its error selected, and
// either saves the corrected formula or keeps a corrected text that names a formula of
// the block still to be loaded.
#pragma once

#include "common/records.h"
#include "persistence/load_fix.h"

namespace zef::editor {

class CorrectionMode {
public:
    // The failing text and name stay the caller's and must outlive the scope.
    CorrectionMode(const char* text, const char* name, const ZEFERROR& error, const StoredPairs& pairs);
    CorrectionMode(const CorrectionMode&) = delete;
    CorrectionMode& operator=(const CorrectionMode&) = delete;
    // Clears correction mode; a deferred text that nobody took is freed.
    ~CorrectionMode();
    // The corrected text (text, 0, name, 0 in a global block) the editor kept, or 0; it
    // is the caller's from now on.
    HGLOBAL takeDeferredText();
};

}  // namespace zef::editor
