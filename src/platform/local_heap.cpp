// local_heap.cpp - local heaps: the 64 KB stores of the containers and of the library.
//
// Each store is one mapping of 64 KB plus a guard page that stays zero, so that a text
// that starts anywhere inside a store ends inside the mapping, and behind the guard the
// store's block index. The heap inside grows by moving its end (the mapping never moves),
// so fixed blocks keep their addresses.
//
// Block layout: a 4-byte header {uint16 dataSize, uint16 tag} followed by the data. Block
// offsets are multiples of 4; a fixed block's handle is the offset of its data. A movable
// block's handle is 2 + the data offset of a small fixed block, its handle entry {uint16
// dataOffset, uint8 locks, uint8 magic}.
//
// The block index holds two sets of block offsets: where the free blocks start and where
// the live blocks start. The free set answers in a few word operations which free block
// comes first from an offset or last before one, so that first fit walks the free blocks
// in address order without a list to keep sorted, a released block finds its free
// neighbours at once, and the free block that ends the heap is known without a walk. The
// live set tells a handle that names a block from any other offset, also from one inside
// another block's data. Free blocks are always merged with free neighbours, so two free
// blocks never touch.
#include <sys/mman.h>

#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <vector>

#include "platform.h"

namespace w16 {
namespace {

constexpr uint32_t kGuard = 4096;
constexpr uint32_t kHeader = 4;
constexpr uint32_t kMinBlock = 8;
constexpr uint32_t kGrowStep = 1024;

constexpr uint16_t kTagMark = 0x5A00;
constexpr uint16_t kTagUsed = 0x0001;
constexpr uint16_t kTagMovable = 0x0002;  // data of a movable block
constexpr uint16_t kTagEntry = 0x0004;    // a handle entry
constexpr uint16_t kTagSlack = 0x0008;    // 4 bytes more than the data size needs
constexpr uint8_t kEntryMagic = 0xA5;

constexpr uint32_t kUnits = kStoreLimit / 4;  // possible block offsets
constexpr uint32_t kWords = kUnits / 64;

// A set of block offsets (multiples of 4 below 64 KB), one bit per offset.
class OffsetBits {
public:
    bool has(uint32_t offset) const { return (words_[offset >> 8] >> ((offset >> 2) & 63)) & 1u; }
    void add(uint32_t offset) { words_[offset >> 8] |= bit(offset); }
    // Removes an offset; true when its word is left empty.
    bool remove(uint32_t offset) { return (words_[offset >> 8] &= ~bit(offset)) == 0; }

protected:
    static uint64_t bit(uint32_t offset) { return uint64_t(1) << ((offset >> 2) & 63); }
    static uint32_t offsetOf(uint32_t word, int bit) { return (word * 64 + uint32_t(bit)) * 4; }
    std::array<uint64_t, kWords> words_;
};

// The same with a summary bit per non-empty word, so that the members next to an offset
// are found in a few steps. 0 is never a member and stands for none.
class OrderedOffsets : public OffsetBits {
public:
    void add(uint32_t offset) {
        OffsetBits::add(offset);
        summary_[offset >> 14] |= uint64_t(1) << ((offset >> 8) & 63);
    }
    void remove(uint32_t offset) {
        if (OffsetBits::remove(offset)) summary_[offset >> 14] &= ~(uint64_t(1) << ((offset >> 8) & 63));
    }
    // The smallest member at or after `offset`, or 0.
    uint32_t firstFrom(uint32_t offset) const {
        if (offset >= kStoreLimit) return 0;
        uint32_t w = offset >> 8;
        if (uint64_t bits = words_[w] & (~uint64_t(0) << ((offset >> 2) & 63))) return offsetOf(w, std::countr_zero(bits));
        if (++w == kWords) return 0;
        uint32_t sw = w >> 6;
        uint64_t bits = summary_[sw] & (~uint64_t(0) << (w & 63));
        while (bits == 0) {
            if (++sw == kSummaryWords) return 0;
            bits = summary_[sw];
        }
        w = sw * 64 + uint32_t(std::countr_zero(bits));
        return offsetOf(w, std::countr_zero(words_[w]));
    }
    // The largest member before `offset` (at most 64 KB), or 0.
    uint32_t lastBefore(uint32_t offset) const {
        if (offset < 4) return 0;
        uint32_t last = offset - 4, w = last >> 8;
        if (uint64_t bits = words_[w] & (~uint64_t(0) >> (63 - ((last >> 2) & 63)))) return offsetOf(w, 63 - std::countl_zero(bits));
        if (w-- == 0) return 0;
        uint32_t sw = w >> 6;
        uint64_t bits = summary_[sw] & (~uint64_t(0) >> (63 - (w & 63)));
        while (bits == 0) {
            if (sw-- == 0) return 0;
            bits = summary_[sw];
        }
        w = sw * 64 + uint32_t(63 - std::countl_zero(bits));
        return offsetOf(w, 63 - std::countl_zero(words_[w]));
    }

private:
    static constexpr uint32_t kSummaryWords = kWords / 64;
    std::array<uint64_t, kSummaryWords> summary_;
};

// Lies behind the guard page; a new mapping is zero, which is two empty sets.
struct BlockIndex {
    OrderedOffsets freeBlocks;  // header offsets of the free blocks
    OffsetBits liveBlocks;      // header offsets of the live blocks (handle entries included)
};
constexpr uint32_t kIndexBytes = (sizeof(BlockIndex) + kGuard - 1) / kGuard * kGuard;
constexpr uint32_t kMapping = kStoreLimit + kGuard + kIndexBytes;

struct Store {
    uint8_t* base = nullptr;
    BlockIndex* index = nullptr;
    uint32_t size = 0;  // end of the heap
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
// The registry's stores as every block operation looks them up: a plain view that needs
// no initialisation, renewed whenever the registry's vector changes.
std::span<Store> storeView;

constexpr uint32_t align4(uint32_t n) { return (n + 3u) & ~3u; }

uint16_t& fieldAt(Store& s, uint32_t offset) { return *reinterpret_cast<uint16_t*>(s.base + offset); }
uint16_t& dataSizeOf(Store& s, uint32_t block) { return fieldAt(s, block); }
uint16_t& tagOf(Store& s, uint32_t block) { return fieldAt(s, block + 2); }

// Bytes that a live block of `dataSize` bytes needs, header included.
constexpr uint32_t totalFor(uint32_t dataSize) { return std::max(kMinBlock, align4(dataSize) + kHeader); }

// Total bytes that a block occupies (header included).
inline uint32_t liveTotal(Store& s, uint32_t block) {
    return totalFor(dataSizeOf(s, block)) + ((tagOf(s, block) & kTagSlack) ? 4 : 0);
}
inline uint32_t freeTotal(Store& s, uint32_t block) { return dataSizeOf(s, block) + kHeader; }

inline Store* storeOf(StoreId id) {
    if (id >= storeView.size() || storeView[id].base == nullptr) return nullptr;  // entry 0 has no base
    return &storeView[id];
}

// The header offset of a live block named by its data offset, or 0.
inline uint32_t liveBlock(const Store& s, uint32_t dataOffset) {
    if ((dataOffset & 3u) != 0 || dataOffset < kStoreReserved + kHeader) return 0;
    return s.index->liveBlocks.has(dataOffset - kHeader) ? dataOffset - kHeader : 0;
}

// For a movable handle, the header offset of its handle entry block, or 0.
inline uint32_t entryBlock(Store& s, LocalHandle h) {
    if ((h & 3u) != 2) return 0;
    uint32_t block = liveBlock(s, h - 2u);
    if (block == 0 || !(tagOf(s, block) & kTagEntry)) return 0;
    if (s.base[h - 2u + 3] != kEntryMagic) return 0;
    return block;
}

uint16_t& entryData(Store& s, LocalHandle h) { return fieldAt(s, h - 2u); }
uint8_t& entryLocks(Store& s, LocalHandle h) { return s.base[h - 2u + 2]; }

// Resolves any handle to the header of the block holding its bytes, or 0.
[[gnu::always_inline]] inline uint32_t dataBlock(Store& s, LocalHandle h) {
    if ((h & 3u) == 2) {
        if (entryBlock(s, h) == 0) return 0;
        return liveBlock(s, entryData(s, h));
    }
    uint32_t block = liveBlock(s, h);
    if (block == 0 || (tagOf(s, block) & (kTagEntry | kTagMovable))) return 0;
    return block;
}

inline bool isFreeBlock(const Store& s, uint32_t block) { return block < s.size && s.index->freeBlocks.has(block); }

inline void addFree(Store& s, uint32_t block, uint32_t total) {
    dataSizeOf(s, block) = uint16_t(total - kHeader);
    tagOf(s, block) = kTagMark;
    s.index->freeBlocks.add(block);
}

// Adds the free block after `block` (if any) to a range that ends there; the new total.
inline uint32_t mergeNext(Store& s, uint32_t block, uint32_t total) {
    uint32_t next = block + total;
    if (!isFreeBlock(s, next)) return total;
    s.index->freeBlocks.remove(next);
    return total + freeTotal(s, next);
}

// Makes a range free, merged with the free blocks before and after it.
inline void insertFree(Store& s, uint32_t block, uint32_t total) {
    total = mergeNext(s, block, total);
    uint32_t prev = s.index->freeBlocks.lastBefore(block);
    if (prev != 0 && prev + freeTotal(s, prev) == block) {
        dataSizeOf(s, prev) = uint16_t(block + total - prev - kHeader);
    } else {
        addFree(s, block, total);
    }
}

// Keeps `want` of the `have` bytes at `block` and makes the rest free when it can stand
// as a block of its own; returns the bytes kept.
inline uint32_t keep(Store& s, uint32_t block, uint32_t have, uint32_t want) {
    if (have - want < kMinBlock) return have;
    addFree(s, block + want, mergeNext(s, block + want, have - want));
    return want;
}

// Makes the `total` bytes at `block` a live block of `dataSize` bytes.
inline void makeLive(Store& s, uint32_t block, uint32_t total, uint16_t tag, uint32_t dataSize) {
    dataSizeOf(s, block) = uint16_t(dataSize);
    tagOf(s, block) = uint16_t(kTagMark | kTagUsed | tag | (total > totalFor(dataSize) ? kTagSlack : 0));
    s.index->liveBlocks.add(block);
    s.usedBytes += total;
    s.blockCount += 1;
}

// Takes a live block out of the bookkeeping; returns the bytes it occupied.
inline uint32_t retire(Store& s, uint32_t block) {
    uint32_t total = liveTotal(s, block);
    s.index->liveBlocks.remove(block);
    s.usedBytes -= total;
    s.blockCount -= 1;
    return total;
}

// Grows the heap so that a block of `total` bytes fits at its end; returns the offset of
// a free block of at least that size, or 0 when the 64 KB limit forbids it.
uint32_t growFor(Store& s, uint32_t total) {
    uint32_t lastFree = s.index->freeBlocks.lastBefore(s.size);
    if (lastFree != 0 && lastFree + freeTotal(s, lastFree) != s.size) lastFree = 0;
    uint32_t start = lastFree != 0 ? lastFree : s.size;
    uint32_t needEnd = start + total;
    if (needEnd > kStoreLimit) return 0;
    uint32_t newEnd = std::min<uint32_t>(kStoreLimit, (needEnd + kGrowStep - 1) / kGrowStep * kGrowStep);
    addFree(s, start, newEnd - start);
    s.size = newEnd;
    return start;
}

// First fit in address order; grows the heap when nothing fits. Returns the header
// offset or 0.
[[gnu::always_inline]] inline uint32_t allocBlock(Store& s, uint32_t dataSize, uint16_t tag, bool zero) {
    if (dataSize > kStoreLimit - kStoreReserved - kHeader) return 0;
    uint32_t want = totalFor(dataSize);
    OrderedOffsets& freeBlocks = s.index->freeBlocks;
    uint32_t found = freeBlocks.firstFrom(kStoreReserved);
    while (found != 0 && freeTotal(s, found) < want) found = freeBlocks.firstFrom(found + freeTotal(s, found));
    if (found == 0) found = growFor(s, want);
    if (found == 0) return 0;
    // A free block is followed by a live block or the heap's end: its rest needs no merge.
    uint32_t total = freeTotal(s, found);
    if (total - want >= kMinBlock) {
        addFree(s, found + want, total - want);
        total = want;
    }
    freeBlocks.remove(found);
    makeLive(s, found, total, tag, dataSize);
    if (zero) std::memset(s.base + found + kHeader, 0, total - kHeader);
    return found;
}

[[gnu::always_inline]] inline void releaseBlock(Store& s, uint32_t block) { insertFree(s, block, retire(s, block)); }

// Tries to resize a block where it lies, taking from the free block behind it and growing
// the heap when the two end the heap; true on success.
bool resizeInPlace(Store& s, uint32_t block, uint32_t dataSize) {
    uint32_t want = totalFor(dataSize);
    uint16_t tag = tagOf(s, block) & uint16_t(kTagMovable | kTagEntry);
    uint32_t have = liveTotal(s, block);
    if (want > have) {
        uint32_t next = block + have;
        uint32_t room = have + (isFreeBlock(s, next) ? freeTotal(s, next) : 0);
        if (room < want && (block + room != s.size || growFor(s, want - have) == 0)) return false;
        have = mergeNext(s, block, have);
    }
    retire(s, block);
    makeLive(s, block, keep(s, block, have, want), tag, dataSize);
    return true;
}

}  // namespace

uint64_t changeCount = 0;

StoreId LocalInit(uint32_t room) {
    ++changeCount;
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
        storeView = stores;
    }
    Store& s = stores[id];
    s = Store{base, reinterpret_cast<BlockIndex*>(base + kStoreLimit + kGuard)};
    s.size = kStoreReserved;
    uint32_t end = align4(kStoreReserved + room);
    if (end > kStoreReserved + kMinBlock) {
        s.size = std::min(end, kStoreLimit);
        addFree(s, kStoreReserved, s.size - kStoreReserved);
    }
    return id;
}

void LocalRelease(StoreId id) {
    Store* s = storeOf(id);
    if (s == nullptr) return;
    ++changeCount;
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
    ++changeCount;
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
    ++changeCount;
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
    std::memcpy(s->base + moved + kHeader, s->base + block + kHeader, std::min(oldSize, size));
    if (size > oldSize) std::memset(s->base + moved + kHeader + oldSize, 0, size - oldSize);
    releaseBlock(*s, block);
    entryData(*s, h) = uint16_t(moved + kHeader);
    return h;
}

void LocalFree(StoreId id, LocalHandle h) {
    Store* s = storeOf(id);
    if (s == nullptr || h == 0) return;
    ++changeCount;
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

void* LocalAddressOfSize(StoreId id, LocalHandle h, uint32_t size) {
    Store* s = storeOf(id);
    if (s == nullptr) return nullptr;
    uint32_t block = dataBlock(*s, h);
    return block == 0 || dataSizeOf(*s, block) != size ? nullptr : s->base + block + kHeader;
}

void* LocalKnownAddress(StoreId id, LocalHandle h) {
    Store& s = storeView[id];
    return s.base + ((h & 3u) == 2 ? entryData(s, h) : h);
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
