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
#pragma once

#include <cstdint>
#include <cstring>

namespace zef::values {

constexpr uint32_t kNumberSize = 13;
constexpr uint32_t kStringStart = 50;    // capacity of a block that a procedure fills
constexpr uint32_t kStringLimit = 65535; // the largest String block

// The free 16-byte cells that Number blocks come from: each free cell keeps the address
// of the next in its first bytes. Defined here so that taking and giving back a cell,
// which every evaluation step does, costs no call.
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

// A new zero-filled String block of `size` bytes (1 to kStringLimit); nullptr when the
// size is out of range or no storage can be had.
char* newString(uint32_t size);
void releaseString(char* block);

// The size of an engine String block, 0 for any other address.
uint32_t stringSize(const void* block);
// Grows an engine String block in place to `size` bytes, the new bytes zero-filled; a
// smaller size leaves it as it is. False for an address that is not an engine String
// block or a size beyond kStringLimit (the block is then unchanged).
bool growString(void* block, uint32_t size);
// The length of a block's text: up to its first zero byte within its size.
uint32_t stringLength(const char* block);

// Argument arrays live on the engine's argument stack: calls nest, so the arrays are
// released in the reverse order of their creation. A new array of `slots` null
// references; nullptr when the stack is exhausted.
void** pushArguments(uint32_t slots);
// Releases the newest array (the one given) and those created after it.
void popArguments(void** array);

// Blocks handed out and not yet released (tests and benchmarks).
uint32_t liveNumbers();
uint32_t liveStrings();
uint32_t argumentSlotsInUse();

}  // namespace zef::values
