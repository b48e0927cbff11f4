// growable_array.cpp - growable arrays in a store.
#include "common/growable_array.h"

#include <cstring>

#include "common/changes.h"

namespace zef::array {
namespace {

// Keeps equal-sized elements in one movable store block, directly behind a header that holds
// element size and count. Callers hold the handle, and each access resolves it to an address
// again, because an allocation in the store may move the block. Insertion and removal resize the
// block by one element under the same handle. A plain element pointer is therefore short-lived;
// the pinned variant holds the block in place until it is unpinned.
Header* headerOf(StoreId store, LocalHandle array) {
    if (array == 0) return nullptr;
    return static_cast<Header*>(w16::LocalAddress(store, array));
}

uint8_t* elementsOf(Header* h) { return reinterpret_cast<uint8_t*>(h + 1); }

}  // namespace

LocalHandle create(StoreId store, int16_t elementSize, int16_t count) {
    if (elementSize < 1 || count < 0) return 0;
    uint32_t size = sizeof(Header) + uint32_t(elementSize) * uint32_t(count);
    LocalHandle h = w16::LocalAlloc(store, w16::LMEM_MOVEABLE, size);
    if (h == 0) return 0;
    Header* header = headerOf(store, h);
    header->elementSize = elementSize;
    header->count = count;
    return h;
}

void release(StoreId store, LocalHandle array) {
    if (array == 0) return;
    w16::LocalFree(store, array);
}

int16_t count(StoreId store, LocalHandle array) {
    Header* h = headerOf(store, array);
    return h == nullptr ? 0 : h->count;
}

void* element(StoreId store, LocalHandle array, int index) {
    Header* h = headerOf(store, array);
    if (h == nullptr || index < 0 || index >= h->count) return nullptr;
    return elementsOf(h) + size_t(index) * size_t(h->elementSize);
}

// Locks before taking the address, so the block cannot move in between. A null result leaves no
// lock behind, so unpin belongs only after a non-null one.
void* pinnedElement(StoreId store, LocalHandle array, int index) {
    if (array == 0) return nullptr;
    w16::LocalLock(store, array);
    void* p = element(store, array, index);
    if (p == nullptr) w16::LocalUnlock(store, array);
    return p;
}

void unpin(StoreId store, LocalHandle array) { w16::LocalUnlock(store, array); }

LocalHandle insert(StoreId store, LocalHandle array, int index) {
    Header* h = headerOf(store, array);
    if (h == nullptr) return 0;
    int16_t n = h->count;
    int16_t size = h->elementSize;
    if (n == INT16_MAX) return 0;
    uint32_t newSize = sizeof(Header) + uint32_t(size) * uint32_t(n + 1);
    if (w16::LocalReAlloc(store, array, newSize) == 0) return 0;
    // The resize may have moved the block, so the earlier header pointer is stale.
    h = headerOf(store, array);
    uint8_t* e = elementsOf(h);
    if (index >= 0 && index <= n) {
        // With 3 elements of 2 bytes and index 1, 4 bytes move from offset 2 to 4, then bytes 2
        // and 3 are zeroed.
        std::memmove(e + size_t(index + 1) * size, e + size_t(index) * size, size_t(n - index) * size);
        std::memset(e + size_t(index) * size, 0, size_t(size));
    }
    h->count = int16_t(n + 1);
    return array;
}

LocalHandle remove(StoreId store, LocalHandle array, int index) {
    Header* h = headerOf(store, array);
    if (h == nullptr || h->count == 0) return array;
    int16_t n = h->count;
    int16_t size = h->elementSize;
    // An index out of range removes the last element.
    if (index < 0 || index > n - 1) index = n - 1;
    uint8_t* e = elementsOf(h);
    std::memmove(e + size_t(index) * size, e + size_t(index + 1) * size, size_t(n - 1 - index) * size);
    h->count = int16_t(n - 1);
    w16::LocalReAlloc(store, array, sizeof(Header) + uint32_t(size) * uint32_t(n - 1));
    return array;
}

uint16_t handleAt(StoreId store, LocalHandle array, int index) {
    void* p = element(store, array, index);
    if (p == nullptr) return 0;
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void setHandleAt(StoreId store, LocalHandle array, int index, uint16_t value) {
    void* p = element(store, array, index);
    if (p == nullptr) return;
    // The write below goes straight to memory without a store operation, so the change stamp must
    // be moved by hand.
    noteChange();
    std::memcpy(p, &value, 2);
}

}  // namespace zef::array
