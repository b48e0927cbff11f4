// values.cpp - the engine's storage for value blocks: pooled 64 KB String slots in one
// region reserved from the system (128 MB of address space, committed page by page as
// blocks are written) and 16-byte Number cells mapped in chunks, never from the C++ heap.
#include "evaluator/values.h"

#include <sys/mman.h>

#include <cstring>

namespace zef::values {
namespace {

constexpr uint32_t kSlotBytes = 65536;      // one String block's reserved region
constexpr uint32_t kSlotsPerChunk = 64;
constexpr uint32_t kMaxStringChunks = 32;   // 2,048 String blocks live at most
constexpr uint32_t kCellBytes = 16;
constexpr uint32_t kCellChunkBytes = 65536;
constexpr uint32_t kMaxCellChunks = 256;    // about a million Number blocks live at most
// A released block keeps its first page committed for the next user; pages beyond it
// are handed back to the system, so one long text does not pin memory for ever.
constexpr uint32_t kKeptBytes = 4096;
constexpr uint32_t kArgumentSlots = 1u << 20;  // 8 MB reserved, committed as it is used

void* mapChunk(size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

// All String slots lie in one reserved region, mapped at the first String block and
// handed out a chunk of slots at a time, so that the slot of an address is found by
// arithmetic alone. Pages are committed only where blocks are written.
struct StringPool {
    char* base = nullptr;
    uint32_t chunkCount = 0;  // chunks of the region handed out so far
    uint32_t sizes[kMaxStringChunks * kSlotsPerChunk] = {};  // 0: the slot is free
    char* freeSlots[kMaxStringChunks * kSlotsPerChunk] = {};
    uint32_t freeCount = 0;
    uint32_t live = 0;
};

constexpr size_t kChunkBytes = size_t(kSlotBytes) * kSlotsPerChunk;

struct CellChunks {
    void* chunks[kMaxCellChunks] = {};
    uint32_t chunkCount = 0;
};

struct ArgumentStack {
    void** base = nullptr;
    uint32_t top = 0;
};

ArgumentStack& argumentStack() {
    static ArgumentStack stack;
    return stack;
}

StringPool& stringPool() {
    static StringPool pool;
    return pool;
}

CellChunks& cellChunks() {
    static CellChunks chunks;
    return chunks;
}

bool addStringChunk(StringPool& pool) {
    if (pool.chunkCount == kMaxStringChunks) return false;
    if (pool.base == nullptr) {
        pool.base = static_cast<char*>(mapChunk(kChunkBytes * kMaxStringChunks));
        if (pool.base == nullptr) return false;
    }
    char* chunk = pool.base + kChunkBytes * pool.chunkCount++;
    // Pushed from the top so that the chunk's first slot is handed out first.
    for (uint32_t i = kSlotsPerChunk; i-- > 0;) pool.freeSlots[pool.freeCount++] = chunk + size_t(i) * kSlotBytes;
    return true;
}

// The size word of the slot that starts at an address (free slots included), nullptr
// for an address that starts no slot handed out.
uint32_t* slotSizeOf(const void* block) {
    StringPool& pool = stringPool();
    uintptr_t offset = reinterpret_cast<uintptr_t>(block) - reinterpret_cast<uintptr_t>(pool.base);
    if (pool.base == nullptr || offset >= kChunkBytes * pool.chunkCount || offset % kSlotBytes != 0) return nullptr;
    return &pool.sizes[offset / kSlotBytes];
}

// The size word of a live engine String block, nullptr for any other address.
uint32_t* sizeWordOf(const void* block) {
    uint32_t* size = slotSizeOf(block);
    return size != nullptr && *size != 0 ? size : nullptr;
}

}  // namespace

FreeCells freeCells;

bool addCellChunk() {
    CellChunks& pool = cellChunks();
    if (pool.chunkCount == kMaxCellChunks) return false;
    auto* base = static_cast<uint8_t*>(mapChunk(kCellChunkBytes));
    if (base == nullptr) return false;
    pool.chunks[pool.chunkCount++] = base;
    for (uint32_t i = kCellChunkBytes / kCellBytes; i-- > 0;) {
        void* cell = base + size_t(i) * kCellBytes;
        std::memcpy(cell, &freeCells.head, sizeof freeCells.head);
        freeCells.head = cell;
    }
    return true;
}

char* newString(uint32_t size) {
    if (size < 1 || size > kStringLimit) return nullptr;
    StringPool& pool = stringPool();
    if (pool.freeCount == 0 && !addStringChunk(pool)) return nullptr;
    char* block = pool.freeSlots[--pool.freeCount];
    std::memset(block, 0, size + 1);  // the byte after the size is the guard terminator
    *slotSizeOf(block) = size;
    ++pool.live;
    return block;
}

void releaseString(char* block) {
    uint32_t* size = sizeWordOf(block);
    if (size == nullptr) return;
    if (*size + 1 > kKeptBytes) madvise(block + kKeptBytes, kSlotBytes - kKeptBytes, MADV_DONTNEED);
    *size = 0;
    StringPool& pool = stringPool();
    pool.freeSlots[pool.freeCount++] = block;
    --pool.live;
}

uint32_t stringSize(const void* block) {
    const uint32_t* size = sizeWordOf(block);
    return size == nullptr ? 0 : *size;
}

bool growString(void* block, uint32_t size) {
    uint32_t* current = sizeWordOf(block);
    if (current == nullptr || size > kStringLimit) return false;
    if (size > *current) {
        std::memset(static_cast<char*>(block) + *current, 0, size + 1 - *current);
        *current = size;
    }
    return true;
}

uint32_t stringLength(const char* block) {
    uint32_t size = stringSize(block);
    return size == 0 ? 0 : uint32_t(strnlen(block, size));
}

void** pushArguments(uint32_t slots) {
    ArgumentStack& stack = argumentStack();
    if (stack.base == nullptr) {
        stack.base = static_cast<void**>(mapChunk(size_t(kArgumentSlots) * sizeof(void*)));
        if (stack.base == nullptr) return nullptr;
    }
    if (slots > kArgumentSlots - stack.top) return nullptr;
    void** array = stack.base + stack.top;
    std::memset(array, 0, size_t(slots) * sizeof(void*));
    stack.top += slots;
    return array;
}

void popArguments(void** array) {
    ArgumentStack& stack = argumentStack();
    if (array == nullptr || array < stack.base || array > stack.base + stack.top) return;
    stack.top = uint32_t(array - stack.base);
}

uint32_t argumentSlotsInUse() { return argumentStack().top; }

uint32_t liveNumbers() { return freeCells.live; }
uint32_t liveStrings() { return stringPool().live; }

}  // namespace zef::values
