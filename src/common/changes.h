// changes.h - the stamp by which the engine knows that nothing it resolved and kept
// (item records found by name, procedure addresses, node and text addresses) can have
// changed since: it moves with every store operation and procedure entry of the platform
// layer and with every edit that the engine makes to its records in place.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace zef {

// Edits in place, which no store operation accompanies: an item renamed or given another
// entry point, a tree hung into an existing expression record or taken from it, an
// operator slot set, a list element rewritten.
extern uint64_t inPlaceChanges;

inline void noteChange() { ++inPlaceChanges; }

inline uint64_t changeStamp() { return w16::changeCount + inPlaceChanges; }

}  // namespace zef
