// growable_array.h - the growable arrays of the item store: a relocatable block of a 16-bit
// element size, a 16-bit count and the packed elements; capacity equals count. Every list
// of a container and every argument and element list of a tree is one.
#pragma once

#include <cstdint>

#include "common/records.h"

namespace zef::array {

struct Header {
    int16_t elementSize;
    int16_t count;
};

// A new array of `count` elements (not cleared); 0 when the element size is below 1, the
// count below 0 or the store is full.
LocalHandle create(StoreId store, int16_t elementSize, int16_t count);
void release(StoreId store, LocalHandle array);
// The count (0 for an absent array).
int16_t count(StoreId store, LocalHandle array);
// The address of element `index`, or nullptr when the index is outside the array.
void* element(StoreId store, LocalHandle array, int index);
// As element, with the array pinned until unpin; a failing lookup unpins at once.
void* pinnedElement(StoreId store, LocalHandle array, int index);
void unpin(StoreId store, LocalHandle array);
// Inserts one element: at 0 <= index <= count the elements move up and the new one is
// zero; any other index (-1 appends) leaves the new last element for the caller to fill.
// Returns the handle, or 0 when the store is full (the array is then unchanged).
LocalHandle insert(StoreId store, LocalHandle array, int index);
// Removes element `index` (an index outside the array removes the last element).
LocalHandle remove(StoreId store, LocalHandle array, int index);

// The 16-bit element at `index` of an array of 2-byte elements, 0 outside the array.
uint16_t handleAt(StoreId store, LocalHandle array, int index);
void setHandleAt(StoreId store, LocalHandle array, int index, uint16_t value);

}  // namespace zef::array
