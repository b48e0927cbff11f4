// values.h - the value blocks of an evaluation: 13-byte Number and DateTime blocks and
// String blocks that grow in place, all from the engine's own reusable storage.
//
// String blocks are slots of 64 KB reserved regions; a slot's pages are committed by the
// system only when they are first written, so that growing a block is a change of its
// recorded size and its address never changes. A block holds at most kStringLimit bytes,
// and the byte after its size is always 0, so a text that a procedure leaves without a
// terminator still ends inside the slot. Released blocks go back to a free list and are
// handed out again; after the first evaluations no block costs a system call or a heap
// allocation. Everything runs on the host's one thread.
//
// The same holds for argument arrays, which come from a stack of their own rather than
// from the container's item store, so that a call costs no store allocation and a full
// item store does not make calls fail.
//
// Every evaluation step takes and gives back blocks, so the common paths are defined here
// and cost no call: only adding storage, growing a block and giving pages back to the
// system are out of line.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace zef::values {

constexpr uint32_t kNumberSize = 13;
constexpr uint32_t kStringStart = 50;    // capacity of a block that a procedure fills
constexpr uint32_t kStringLimit = 65535; // the largest String block

// The free 16-byte cells that Number blocks come from: each free cell keeps the address
// of the next in its first bytes.
struct FreeCells {
    void* head = nullptr;
    uint32_t live = 0;
};
extern FreeCells freeCells;
// Maps another chunk of cells onto the free list; false when no storage can be had.
bool addCellChunk();

// A new 13-byte block (its bytes not cleared); nullptr when no storage can be had.
inline uint8_t* newNumber() {
    if (freeCells.head == nullptr && !addCellChunk()) return nullptr;
    auto* cell = static_cast<uint8_t*>(freeCells.head);
    std::memcpy(&freeCells.head, cell, sizeof freeCells.head);
    ++freeCells.live;
    return cell;
}

inline void releaseNumber(uint8_t* block) {
    if (block == nullptr) return;
    std::memcpy(block, &freeCells.head, sizeof freeCells.head);
    freeCells.head = block;
    --freeCells.live;
}

constexpr int kSlotShift = 16;
constexpr uint32_t kSlotBytes = 1u << kSlotShift;  // one String block's reserved region
constexpr uint32_t kMaxStrings = 2048;             // String blocks live at most
// New blocks up to this many bytes (terminator included) are cleared by a fixed run of
// stores rather than a call; the slot is far larger, and bytes beyond a block's size are
// cleared again whenever it grows over them.
constexpr uint32_t kClearedAtOnce = 64;
// A released block keeps its first page committed for the next user; pages beyond it
// are handed back to the system, so one long text does not pin memory for ever.
constexpr uint32_t kKeptBytes = 4096;

// All String slots lie in one reserved region, mapped at the first String block and
// handed out a chunk of slots at a time, so that the slot of an address is found by
// arithmetic alone.
struct StringSlots {
    char* base = nullptr;
    uint32_t handedOut = 0;              // slots of the region handed out so far
    uint32_t freeCount = 0;              // every slot handed out is free or live
    uint32_t sizes[kMaxStrings] = {};    // 0: the slot is free
    char* freeSlots[kMaxStrings] = {};   // the newest released last
};
extern StringSlots stringSlots;
// Hands out another chunk of slots onto the free list; false when the region is used up
// or cannot be reserved.
bool addStringChunk();
// Gives the pages of a released block beyond its first kKeptBytes back to the system.
void returnPages(char* block);

// The size word of the slot that starts at an address (free slots included), nullptr for
// an address that starts no slot handed out. The offset is rotated so that one compare
// refuses both an address outside the slots and one inside a slot: a nonzero offset
// within a slot lands in the top bits.
inline uint32_t* slotSizeOf(const void* block) {
    uintptr_t offset = reinterpret_cast<uintptr_t>(block) - reinterpret_cast<uintptr_t>(stringSlots.base);
    uintptr_t slot = std::rotr(offset, kSlotShift);
    return slot < stringSlots.handedOut ? &stringSlots.sizes[slot] : nullptr;
}

// A new zero-filled String block of `size` bytes (1 to kStringLimit); nullptr when the
// size is out of range or no storage can be had.
inline char* newString(uint32_t size) {
    if (size - 1 >= kStringLimit) return nullptr;  // 0 wraps round
    if (stringSlots.freeCount == 0 && !addStringChunk()) return nullptr;
    char* block = stringSlots.freeSlots[--stringSlots.freeCount];
    // The byte after the size is the guard terminator.
    if (size < kClearedAtOnce) {
        std::memset(block, 0, kClearedAtOnce);
    } else {
        std::memset(block, 0, size + 1);
    }
    stringSlots.sizes[size_t(block - stringSlots.base) >> kSlotShift] = size;
    return block;
}

// Puts a live String block, whose size word is given, back on the free list.
inline void releaseSlot(char* block, uint32_t& size) {
    if (size >= kKeptBytes) returnPages(block);
    size = 0;
    stringSlots.freeSlots[stringSlots.freeCount++] = block;
}

// Releases a live engine String block; any other address is left alone.
inline void releaseString(char* block) {
    uint32_t* size = slotSizeOf(block);
    if (size != nullptr && *size != 0) releaseSlot(block, *size);
}

// Releases a block of either kind: a String block when the address is a live one, a
// Number block otherwise.
inline void releaseBlock(void* block) {
    uint32_t* size = slotSizeOf(block);
    if (size != nullptr && *size != 0) {
        releaseSlot(static_cast<char*>(block), *size);
    } else {
        releaseNumber(static_cast<uint8_t*>(block));
    }
}

// The size of an engine String block, 0 for any other address.
inline uint32_t stringSize(const void* block) {
    const uint32_t* size = slotSizeOf(block);
    return size == nullptr ? 0 : *size;
}

// Grows an engine String block in place to `size` bytes, the new bytes zero-filled; a
// smaller size leaves it as it is. False for an address that is not an engine String
// block or a size beyond kStringLimit (the block is then unchanged).
bool growString(void* block, uint32_t size);

// The length of a block's text: up to its first zero byte within its size. Most texts of
// an evaluation are short, so the first 8 bytes, which every slot holds whatever the
// block's size, are looked at here, with the word test for a zero byte (a byte whose top
// bit the subtraction sets and the byte itself does not); a longer text is measured by
// the library.
static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
inline uint32_t stringLength(const char* block) {
    uint32_t size = stringSize(block);
    if (size == 0) return 0;
    uint64_t word;
    std::memcpy(&word, block, sizeof word);
    uint64_t zeros = (word - 0x0101010101010101u) & ~word & 0x8080808080808080u;
    if (zeros == 0) return uint32_t(strnlen(block, size));
    uint32_t length = uint32_t(std::countr_zero(zeros)) / 8;
    return length < size ? length : size;
}

// Argument arrays live on the engine's argument stack: calls nest, so the arrays are
// released in the reverse order of their creation.
constexpr uint32_t kArgumentSlots = 1u << 20;  // 8 MB reserved, committed as it is used
// Arrays of up to this many slots are cleared by a fixed run of stores; the stack keeps
// that many slots of room beyond its last one for them.
constexpr uint32_t kArgumentsClearedAtOnce = 8;

struct ArgumentStack {
    void** base = nullptr;
    uint32_t top = 0;
};
extern ArgumentStack argumentStack;
// Reserves the stack's region; false when it cannot be had.
bool reserveArgumentStack();

// A new array of `slots` null references; nullptr when the stack is exhausted.
inline void** pushArguments(uint32_t slots) {
    if (argumentStack.base == nullptr && !reserveArgumentStack()) return nullptr;
    if (slots > kArgumentSlots - argumentStack.top) return nullptr;
    void** array = argumentStack.base + argumentStack.top;
    if (slots <= kArgumentsClearedAtOnce) {
        std::memset(array, 0, kArgumentsClearedAtOnce * sizeof(void*));
    } else {
        std::memset(array, 0, size_t(slots) * sizeof(void*));
    }
    argumentStack.top += slots;
    return array;
}

// Releases the newest array (the one given) and those created after it; an address that
// is no array of the stack is left alone.
inline void popArguments(void** array) {
    uintptr_t offset = reinterpret_cast<uintptr_t>(array) - reinterpret_cast<uintptr_t>(argumentStack.base);
    if (array == nullptr || offset % sizeof(void*) != 0 || offset / sizeof(void*) > argumentStack.top) return;
    argumentStack.top = uint32_t(offset / sizeof(void*));
}

// Blocks handed out and not yet released (tests and benchmarks).
inline uint32_t liveNumbers() { return freeCells.live; }
inline uint32_t liveStrings() { return stringSlots.handedOut - stringSlots.freeCount; }
inline uint32_t argumentSlotsInUse() { return argumentStack.top; }

}  // namespace zef::values
