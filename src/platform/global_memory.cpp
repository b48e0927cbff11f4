// global_memory.cpp - global memory blocks named by 16-bit handles.
//
// A block lives in the C++ heap; its handle indexes a table. GlobalReAlloc may move a
// block that is not locked. Handles are reused after GlobalFree. The table lives as long
// as the process, as the rest of the platform's state: a block that is still allocated
// when the program ends (the clipboard's text, a host's blocks) stays reachable, and a
// library's objects that free blocks while the process ends find the table still there.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform.h"

namespace w16 {
namespace {

struct GlobalBlock {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    uint16_t locks = 0;
    bool live = false;
};

struct Table {
    std::vector<GlobalBlock> blocks = std::vector<GlobalBlock>(1);  // index = handle; entry 0 unused
    std::vector<HGLOBAL> freeHandles;
    uint32_t liveCount = 0;
};
Table& table() {
    static Table* t = new Table;
    return *t;
}

GlobalBlock* blockOf(HGLOBAL h) {
    auto& blocks = table().blocks;
    if (h == 0 || h >= blocks.size() || !blocks[h].live) return nullptr;
    return &blocks[h];
}

}  // namespace

uint32_t GlobalBlockCount() { return table().liveCount; }

}  // namespace w16

using w16::blockOf;
using w16::table;

extern "C" {

HGLOBAL GlobalAlloc(uint16_t flags, uint32_t size) {
    // The allocation always has at least one byte so that a live block has an address.
    uint8_t* data = static_cast<uint8_t*>((flags & GMEM_ZEROINIT) ? std::calloc(size ? size : 1, 1)
                                                                   : std::malloc(size ? size : 1));
    if (data == nullptr) return 0;
    HGLOBAL h;
    if (!table().freeHandles.empty()) {
        h = table().freeHandles.back();
        table().freeHandles.pop_back();
    } else {
        if (table().blocks.size() > 0xFFFF) {
            std::free(data);
            return 0;
        }
        h = HGLOBAL(table().blocks.size());
        table().blocks.emplace_back();
    }
    table().blocks[h] = {data, size, 0, true};
    ++table().liveCount;
    return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL h, uint32_t size, uint16_t flags) {
    w16::GlobalBlock* b = blockOf(h);
    if (b == nullptr) return 0;
    if (size != b->size && b->locks != 0 && !(flags & GMEM_MOVEABLE)) return 0;
    uint8_t* data = static_cast<uint8_t*>(std::realloc(b->data, size ? size : 1));
    if (data == nullptr) return 0;
    if ((flags & GMEM_ZEROINIT) && size > b->size) std::memset(data + b->size, 0, size - b->size);
    b->data = data;
    b->size = size;
    return h;
}

uint32_t GlobalSize(HGLOBAL h) {
    w16::GlobalBlock* b = blockOf(h);
    return b == nullptr ? 0 : b->size;
}

void* GlobalLock(HGLOBAL h) {
    w16::GlobalBlock* b = blockOf(h);
    if (b == nullptr) return nullptr;
    if (b->locks < 0xFFFF) ++b->locks;
    return b->data;
}

int16_t GlobalUnlock(HGLOBAL h) {
    w16::GlobalBlock* b = blockOf(h);
    if (b == nullptr || b->locks == 0) return 0;
    --b->locks;
    return b->locks != 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    w16::GlobalBlock* b = blockOf(h);
    if (b == nullptr) return h;
    std::free(b->data);
    *b = w16::GlobalBlock{};
    table().freeHandles.push_back(h);
    --table().liveCount;
    return 0;
}

}  // extern "C"
