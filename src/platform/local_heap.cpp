// local_heap.cpp - local heaps: the 64 KB stores of the containers and of the library.
//
// Each store is one mapping of 64 KB plus a guard page that stays zero, so that a text
// that starts anywhere inside a store ends inside the mapping. The heap inside grows by
// moving its end (the mapping never moves), so fixed blocks keep their addresses.
//
// Block layout: a 4-byte header {uint16 dataSize, uint16 tag} followed by the data. Block
// offsets are multiples of 4; a fixed block's handle is the offset of its data. Free
// blocks form a list sorted by offset (the next offset kept in their first data bytes) and
// are merged with free neighbours when released. A movable block's handle is 2 + the data
// offset of a small fixed block, its handle entry {uint16 dataOffset, uint8 locks, uint8
// magic}.
#include <sys/mman.h>

#include <cstring>
#include <vector>

#include "platform.h"

namespace w16 {
namespace {

constexpr uint32_t kGuard = 4096;
constexpr uint32_t kMapping = kStoreLimit + kGuard;
constexpr uint32_t kHeader = 4;
constexpr uint32_t kMinBlock = 8;  // header + room for the free-list link
constexpr uint32_t kGrowStep = 1024;

constexpr uint16_t kTagMark = 0x5A00;
constexpr uint16_t kTagMarkMask = 0xFF00;
constexpr uint16_t kTagUsed = 0x0001;
constexpr uint16_t kTagMovable = 0x0002;  // data of a movable block
constexpr uint16_t kTagEntry = 0x0004;    // a handle entry
constexpr uint16_t kTagSlack = 0x0008;    // 4 bytes more than the data size rounded up
constexpr uint8_t kEntryMagic = 0xA5;

struct Store {
    uint8_t* base = nullptr;
    uint32_t size = 0;       // end of the heap
    uint16_t freeHead = 0;   // offset of the first free block, 0 = none
    uint32_t usedBytes = 0;
    uint32_t blockCount = 0;
};

// The registry is reached through a function so that libraries may create stores from
// their load-time constructors.
struct Registry {
    std::vector<Store> stores = std::vector<Store>(1);  // index = StoreId; entry 0 unused
    std::vector<StoreId> freeIds;
    std::vector<uint8_t*> spareMappings;
};
Registry& registry() {
    static Registry r;
    return r;
}

constexpr uint32_t align4(uint32_t n) { return (n + 3u) & ~3u; }

uint16_t& fieldAt(Store& s, uint32_t offset) { return *reinterpret_cast<uint16_t*>(s.base + offset); }
uint16_t& dataSizeOf(Store& s, uint32_t block) { return fieldAt(s, block); }
uint16_t& tagOf(Store& s, uint32_t block) { return fieldAt(s, block + 2); }
uint16_t& nextFreeOf(Store& s, uint32_t block) { return fieldAt(s, block + kHeader); }

// Total bytes that a block occupies (header included).
uint32_t blockTotal(Store& s, uint32_t block) {
    uint16_t tag = tagOf(s, block);
    uint32_t total = align4(dataSizeOf(s, block)) + kHeader;
    if ((tag & kTagUsed) && (tag & kTagSlack)) total += 4;
    return total;
}

Store* storeOf(StoreId id) {
    auto& stores = registry().stores;
    if (id == 0 || id >= stores.size() || stores[id].base == nullptr) return nullptr;
    return &stores[id];
}

// The header offset of a live block named by its data offset, or 0.
uint32_t liveBlock(Store& s, uint32_t dataOffset) {
    if (dataOffset < kStoreReserved + kHeader || (dataOffset & 3u) != 0 || dataOffset >= s.size) return 0;
    uint32_t block = dataOffset - kHeader;
    uint16_t tag = tagOf(s, block);
    if ((tag & kTagMarkMask) != kTagMark || !(tag & kTagUsed)) return 0;
    if (block + blockTotal(s, block) > s.size) return 0;
    return block;
}

// For a movable handle, the header offset of its handle entry block, or 0.
uint32_t entryBlock(Store& s, LocalHandle h) {
    if ((h & 3u) != 2) return 0;
    uint32_t block = liveBlock(s, h - 2u);
    if (block == 0 || !(tagOf(s, block) & kTagEntry)) return 0;
    if (s.base[h - 2u + 3] != kEntryMagic) return 0;
    return block;
}

uint16_t& entryData(Store& s, LocalHandle h) { return fieldAt(s, h - 2u); }
uint8_t& entryLocks(Store& s, LocalHandle h) { return s.base[h - 2u + 2]; }

// Resolves any handle to the header of the block holding its bytes, or 0.
uint32_t dataBlock(Store& s, LocalHandle h) {
    if ((h & 3u) == 2) {
        if (entryBlock(s, h) == 0) return 0;
        return liveBlock(s, entryData(s, h));
    }
    uint32_t block = liveBlock(s, h);
    if (block == 0 || (tagOf(s, block) & (kTagEntry | kTagMovable))) return 0;
    return block;
}

void unlinkFree(Store& s, uint32_t block) {
    uint32_t prev = 0;
    for (uint32_t cur = s.freeHead; cur != 0; prev = cur, cur = nextFreeOf(s, cur)) {
        if (cur != block) continue;
        if (prev == 0) s.freeHead = nextFreeOf(s, cur);
        else nextFreeOf(s, prev) = nextFreeOf(s, cur);
        return;
    }
}

void makeFree(Store& s, uint32_t block, uint32_t total) {
    dataSizeOf(s, block) = uint16_t(total - kHeader);
    tagOf(s, block) = kTagMark;
}

// Inserts a free block into the sorted list and merges it with free neighbours.
void insertFree(Store& s, uint32_t block, uint32_t total) {
    makeFree(s, block, total);
    uint32_t prev = 0, cur = s.freeHead;
    while (cur != 0 && cur < block) {
        prev = cur;
        cur = nextFreeOf(s, cur);
    }
    nextFreeOf(s, block) = uint16_t(cur);
    if (prev == 0) s.freeHead = uint16_t(block);
    else nextFreeOf(s, prev) = uint16_t(block);
    if (cur != 0 && block + total == cur) {
        uint32_t merged = total + blockTotal(s, cur);
        nextFreeOf(s, block) = nextFreeOf(s, cur);
        makeFree(s, block, merged);
        total = merged;
    }
    if (prev != 0 && prev + blockTotal(s, prev) == block) {
        uint32_t merged = blockTotal(s, prev) + total;
        nextFreeOf(s, prev) = nextFreeOf(s, block);
        makeFree(s, prev, merged);
    }
}

// Grows the heap so that a block of `total` bytes fits at its end; returns the offset of
// a free block of at least that size, or 0 when the 64 KB limit forbids it.
uint32_t growFor(Store& s, uint32_t total) {
    uint32_t lastFree = 0;
    for (uint32_t cur = s.freeHead; cur != 0; cur = nextFreeOf(s, cur)) {
        if (cur + blockTotal(s, cur) == s.size) lastFree = cur;
    }
    uint32_t start = lastFree != 0 ? lastFree : s.size;
    uint32_t needEnd = start + total;
    if (needEnd > kStoreLimit) return 0;
    uint32_t newEnd = std::min<uint32_t>(kStoreLimit, (needEnd + kGrowStep - 1) / kGrowStep * kGrowStep);
    uint32_t oldEnd = s.size;
    s.size = newEnd;
    if (lastFree != 0) {
        unlinkFree(s, lastFree);
        insertFree(s, lastFree, newEnd - lastFree);
    } else {
        insertFree(s, oldEnd, newEnd - oldEnd);
    }
    return start;
}

// Takes `total` bytes from the front of free block `block` (already unlinked), returning
// the remainder to the free list.
void carve(Store& s, uint32_t block, uint32_t total, uint16_t tag, uint32_t dataSize) {
    uint32_t have = blockTotal(s, block);
    if (have - total >= kMinBlock) {
        insertFree(s, block + total, have - total);
    } else {
        total = have;
    }
    dataSizeOf(s, block) = uint16_t(dataSize);
    tagOf(s, block) = uint16_t(kTagMark | kTagUsed | tag | (total > align4(dataSize) + kHeader ? kTagSlack : 0));
    s.usedBytes += total;
    s.blockCount += 1;
}

uint32_t totalFor(uint32_t dataSize) { return std::max(kMinBlock, align4(dataSize) + kHeader); }

// First fit; grows the heap when nothing fits. Returns the header offset or 0.
uint32_t allocBlock(Store& s, uint32_t dataSize, uint16_t tag, bool zero) {
    if (dataSize > kStoreLimit - kStoreReserved - kHeader) return 0;
    uint32_t total = totalFor(dataSize);
    uint32_t found = 0;
    for (uint32_t cur = s.freeHead; cur != 0; cur = nextFreeOf(s, cur)) {
        if (blockTotal(s, cur) >= total) {
            found = cur;
            break;
        }
    }
    if (found == 0) found = growFor(s, total);
    if (found == 0) return 0;
    unlinkFree(s, found);
    carve(s, found, total, tag, dataSize);
    if (zero) std::memset(s.base + found + kHeader, 0, blockTotal(s, found) - kHeader);
    return found;
}

void releaseBlock(Store& s, uint32_t block) {
    uint32_t total = blockTotal(s, block);
    s.usedBytes -= total;
    s.blockCount -= 1;
    insertFree(s, block, total);
}

bool isFreeBlock(Store& s, uint32_t block) {
    return block < s.size && (tagOf(s, block) & (kTagMarkMask | kTagUsed)) == kTagMark;
}

// Tries to resize a block where it lies, taking from the free block behind it and growing
// the heap when the two end the heap; true on success.
bool resizeInPlace(Store& s, uint32_t block, uint32_t dataSize) {
    uint32_t have = blockTotal(s, block);
    uint32_t want = totalFor(dataSize);
    uint16_t tag = tagOf(s, block) & uint16_t(kTagMovable | kTagEntry);
    if (want > have) {
        uint32_t next = block + have;
        uint32_t room = have + (isFreeBlock(s, next) ? blockTotal(s, next) : 0);
        if (room < want && block + room == s.size && growFor(s, want - have) == 0) return false;
        if (!isFreeBlock(s, next) || have + blockTotal(s, next) < want) return false;
        uint32_t combined = have + blockTotal(s, next);
        unlinkFree(s, next);
        s.usedBytes -= have;
        s.blockCount -= 1;
        makeFree(s, block, combined);
        carve(s, block, want, tag, dataSize);
        return true;
    }
    s.usedBytes -= have;
    s.blockCount -= 1;
    makeFree(s, block, have);
    carve(s, block, want, tag, dataSize);
    return true;
}

}  // namespace

StoreId LocalInit(uint32_t room) {
    if (room > kStoreLimit - kStoreReserved) return 0;
    auto& [stores, freeIds, spareMappings] = registry();
    uint8_t* base;
    if (!spareMappings.empty()) {
        base = spareMappings.back();
        spareMappings.pop_back();
    } else {
        void* p = mmap(nullptr, kMapping, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return 0;
        base = static_cast<uint8_t*>(p);
    }
    StoreId id;
    if (!freeIds.empty()) {
        id = freeIds.back();
        freeIds.pop_back();
    } else {
        if (stores.size() > 0xFFFF) {
            munmap(base, kMapping);
            return 0;
        }
        id = StoreId(stores.size());
        stores.emplace_back();
    }
    Store& s = stores[id];
    s = Store{};
    s.base = base;
    s.size = kStoreReserved;
    uint32_t end = align4(kStoreReserved + room);
    if (end > kStoreReserved + kMinBlock) {
        s.size = std::min(end, kStoreLimit);
        insertFree(s, kStoreReserved, s.size - kStoreReserved);
    }
    return id;
}

void LocalRelease(StoreId id) {
    Store* s = storeOf(id);
    if (s == nullptr) return;
    auto& [stores, freeIds, spareMappings] = registry();
    if (spareMappings.size() < 32 && madvise(s->base, kMapping, MADV_DONTNEED) == 0) {
        spareMappings.push_back(s->base);
    } else {
        munmap(s->base, kMapping);
    }
    *s = Store{};
    freeIds.push_back(id);
}

bool LocalIsStore(StoreId id) { return storeOf(id) != nullptr; }

LocalHandle LocalAlloc(StoreId id, uint16_t flags, uint32_t size) {
    Store* s = storeOf(id);
    if (s == nullptr) return 0;
    bool zero = (flags & LMEM_ZEROINIT) != 0;
    if (!(flags & LMEM_MOVEABLE)) {
        uint32_t block = allocBlock(*s, size, 0, zero);
        return block == 0 ? 0 : LocalHandle(block + kHeader);
    }
    uint32_t entry = allocBlock(*s, 4, kTagEntry, true);
    if (entry == 0) return 0;
    uint32_t data = allocBlock(*s, size, kTagMovable, zero);
    if (data == 0) {
        releaseBlock(*s, entry);
        return 0;
    }
    LocalHandle h = LocalHandle(entry + kHeader + 2);
    entryData(*s, h) = uint16_t(data + kHeader);
    entryLocks(*s, h) = 0;
    s->base[entry + kHeader + 3] = kEntryMagic;
    return h;
}

LocalHandle LocalReAlloc(StoreId id, LocalHandle h, uint32_t size) {
    Store* s = storeOf(id);
    if (s == nullptr || size > kStoreLimit - kStoreReserved - kHeader) return 0;
    uint32_t block = dataBlock(*s, h);
    if (block == 0) return 0;
    uint32_t oldSize = dataSizeOf(*s, block);
    if (resizeInPlace(*s, block, size)) {
        if (size > oldSize) std::memset(s->base + block + kHeader + oldSize, 0, size - oldSize);
        return h;
    }
    bool movable = (h & 3u) == 2;
    if (!movable || entryLocks(*s, h) != 0) return 0;
    uint32_t moved = allocBlock(*s, size, kTagMovable, false);
    if (moved == 0) return 0;
    block = liveBlock(*s, entryData(*s, h));  // the heap may have grown; offsets stay
    std::memcpy(s->base + moved + kHeader, s->base + block + kHeader, std::min(oldSize, size));
    if (size > oldSize) std::memset(s->base + moved + kHeader + oldSize, 0, size - oldSize);
    releaseBlock(*s, block);
    entryData(*s, h) = uint16_t(moved + kHeader);
    return h;
}

void LocalFree(StoreId id, LocalHandle h) {
    Store* s = storeOf(id);
    if (s == nullptr || h == 0) return;
    if ((h & 3u) == 2) {
        uint32_t entry = entryBlock(*s, h);
        if (entry == 0) return;
        uint32_t data = liveBlock(*s, entryData(*s, h));
        s->base[h - 2u + 3] = 0;
        if (data != 0) releaseBlock(*s, data);
        releaseBlock(*s, entry);
        return;
    }
    uint32_t block = dataBlock(*s, h);
    if (block != 0) releaseBlock(*s, block);
}

uint32_t LocalSize(StoreId id, LocalHandle h) {
    Store* s = storeOf(id);
    if (s == nullptr) return 0;
    uint32_t block = dataBlock(*s, h);
    return block == 0 ? 0 : dataSizeOf(*s, block);
}

void* LocalAddress(StoreId id, LocalHandle h) {
    Store* s = storeOf(id);
    if (s == nullptr) return nullptr;
    uint32_t block = dataBlock(*s, h);
    return block == 0 ? nullptr : s->base + block + kHeader;
}

void* LocalLock(StoreId id, LocalHandle h) {
    Store* s = storeOf(id);
    if (s == nullptr) return nullptr;
    uint32_t block = dataBlock(*s, h);
    if (block == 0) return nullptr;
    if ((h & 3u) == 2 && entryLocks(*s, h) < 0xFF) entryLocks(*s, h) += 1;
    return s->base + block + kHeader;
}

void LocalUnlock(StoreId id, LocalHandle h) {
    Store* s = storeOf(id);
    if (s == nullptr || (h & 3u) != 2 || entryBlock(*s, h) == 0) return;
    if (entryLocks(*s, h) > 0) entryLocks(*s, h) -= 1;
}

uint32_t LocalUsedBytes(StoreId id) {
    Store* s = storeOf(id);
    return s == nullptr ? 0 : s->usedBytes;
}

uint32_t LocalBlockCount(StoreId id) {
    Store* s = storeOf(id);
    return s == nullptr ? 0 : s->blockCount;
}

uint32_t LocalHeapSize(StoreId id) {
    Store* s = storeOf(id);
    return s == nullptr ? 0 : s->size;
}

void* FarAddress(uint32_t ref) {
    if (ref == 0) return nullptr;
    return LocalAddress(FarStore(ref), FarHandle(ref));
}

}  // namespace w16
