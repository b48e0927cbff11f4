// values.cpp - the engine's storage for value blocks: pooled 64 KB String slots in one
// region reserved from the system (128 MB of address space, committed page by page as
// blocks are written), 16-byte Number cells mapped in chunks and the argument stack,
// never from the C++ heap. The paths that every evaluation takes are in values.h.
#include "evaluator/values.h"

#include <sys/mman.h>

namespace zef::values {
namespace {

constexpr uint32_t kSlotsPerChunk = 64;
constexpr uint32_t kCellBytes = 16;
constexpr uint32_t kCellChunkBytes = 65536;
constexpr uint32_t kMaxCellChunks = 256;  // about a million Number blocks live at most
static_assert(kMaxStrings % kSlotsPerChunk == 0, "the region is a whole number of chunks");
static_assert(kClearedAtOnce <= kKeptBytes, "a new block is cleared within its kept page");

void* mapChunk(size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

uint32_t cellChunkCount = 0;

}  // namespace

FreeCells freeCells;
StringSlots stringSlots;
ArgumentStack argumentStack;

bool addCellChunk() {
    if (cellChunkCount == kMaxCellChunks) return false;
    auto* base = static_cast<uint8_t*>(mapChunk(kCellChunkBytes));
    if (base == nullptr) return false;
    ++cellChunkCount;
    for (uint32_t i = kCellChunkBytes / kCellBytes; i-- > 0;) {
        void* cell = base + size_t(i) * kCellBytes;
        std::memcpy(cell, &freeCells.head, sizeof freeCells.head);
        freeCells.head = cell;
    }
    return true;
}

bool addStringChunk() {
    StringSlots& slots = stringSlots;
    if (slots.handedOut == kMaxStrings) return false;
    if (slots.base == nullptr) {
        slots.base = static_cast<char*>(mapChunk(size_t(kSlotBytes) * kMaxStrings));
        if (slots.base == nullptr) return false;
    }
    char* chunk = slots.base + size_t(slots.handedOut) * kSlotBytes;
    // Pushed from the top so that the chunk's first slot is handed out first.
    for (uint32_t i = kSlotsPerChunk; i-- > 0;) slots.freeSlots[slots.freeCount++] = chunk + size_t(i) * kSlotBytes;
    slots.handedOut += kSlotsPerChunk;
    return true;
}

void returnPages(char* block) { madvise(block + kKeptBytes, kSlotBytes - kKeptBytes, MADV_DONTNEED); }

bool growString(void* block, uint32_t size) {
    uint32_t* current = slotSizeOf(block);
    if (current == nullptr || *current == 0 || size > kStringLimit) return false;
    if (size > *current) {
        std::memset(static_cast<char*>(block) + *current, 0, size + 1 - *current);
        *current = size;
    }
    return true;
}

bool reserveArgumentStack() {
    // The room beyond the last slot takes the fixed clearing of a small array near the top.
    size_t bytes = size_t(kArgumentSlots + kArgumentsClearedAtOnce) * sizeof(void*);
    argumentStack.base = static_cast<void**>(mapChunk(bytes));
    return argumentStack.base != nullptr;
}

}  // namespace zef::values
