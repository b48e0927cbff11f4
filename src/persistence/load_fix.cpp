// load_fix.cpp - the block reader's loading fix and load error display while the library
// has no Formula Editor: no fix, and nothing shown (see load_fix.h).
#include "persistence/load_fix.h"

namespace zef {

LoadFix runLoadingFix(EC, const char*, const char*, ZEFERROR&, const StoredPairs&) { return {}; }

void displayLoadError(EC, const char*, const ZEFERROR&) {}

}  // namespace zef
