// container.h - containers and their stores, for the rest of the engine.
#pragma once

#include "common/library.h"

namespace zef {

// Copies a text into a new fixed block of a store; 0 when it cannot be stored.
LocalHandle storeText(StoreId store, const char* text);
// The text of a store block (nullptr for 0).
const char* textAt(StoreId store, LocalHandle handle);

// The procedure behind a stored reference, cast to its kind.
template <typename Fn>
Fn procOf(ProcRef ref) {
    return reinterpret_cast<Fn>(w16::ProcAddress(ref));
}

// Releases what ZEFCREATEEC made: trees of the expressions, operator entries, the two
// stores and the record.
void destroyContainer(EC ec);

}  // namespace zef
