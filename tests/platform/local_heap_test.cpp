// Local heaps: fixed and movable blocks, growth to the 64 KB limit, relocation, pinning.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace {

using namespace w16;

class LocalHeap : public ::testing::Test {
protected:
    void SetUp() override { store = LocalInit(4096); }
    void TearDown() override { LocalRelease(store); }
    StoreId store = 0;
};

TEST_F(LocalHeap, StartsWithReservedBytesAndRoom) {
    ASSERT_NE(store, 0);
    EXPECT_EQ(LocalHeapSize(store), 16u + 4096u);
    EXPECT_EQ(LocalUsedBytes(store), 0u);
}

TEST_F(LocalHeap, FixedBlocksAreNamedByTheirOffsetAndZeroFilledOnRequest) {
    LocalHandle a = LocalAlloc(store, LMEM_FIXED | LMEM_ZEROINIT, 10);
    LocalHandle b = LocalAlloc(store, LMEM_FIXED, 3);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(a % 4, 0);
    EXPECT_GE(a, 16);
    EXPECT_EQ(LocalSize(store, a), 10u);
    EXPECT_EQ(LocalSize(store, b), 3u);
    auto* p = static_cast<uint8_t*>(LocalAddress(store, a));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(p[i], 0);
    LocalFree(store, a);
    LocalFree(store, b);
    EXPECT_EQ(LocalUsedBytes(store), 0u);
    EXPECT_EQ(LocalBlockCount(store), 0u);
}

TEST_F(LocalHeap, GrowsOnDemandAndRefusesBeyond64K) {
    std::vector<LocalHandle> blocks;
    for (;;) {
        LocalHandle h = LocalAlloc(store, LMEM_FIXED, 1000);
        if (h == 0) break;
        blocks.push_back(h);
    }
    EXPECT_EQ(blocks.size(), 65u);  // 65 blocks of 1004 bytes fit in 65,520 bytes
    EXPECT_LE(LocalHeapSize(store), 65536u);
    EXPECT_EQ(LocalAlloc(store, LMEM_FIXED, 1000), 0);
    EXPECT_NE(LocalAlloc(store, LMEM_FIXED, 100), 0);  // the remainder still serves
    for (LocalHandle h : blocks) LocalFree(store, h);
    EXPECT_NE(LocalAlloc(store, LMEM_FIXED, 60000), 0);  // freed blocks merge again
}

TEST_F(LocalHeap, MovableHandleSurvivesARelocation) {
    LocalHandle list = LocalAlloc(store, LMEM_MOVEABLE, 4);
    ASSERT_EQ(list % 4, 2);
    std::memcpy(LocalAddress(store, list), "abc", 4);
    LocalHandle neighbour = LocalAlloc(store, LMEM_FIXED, 8);  // blocks growth in place
    void* before = LocalAddress(store, list);
    ASSERT_EQ(LocalReAlloc(store, list, 400), list);
    EXPECT_NE(LocalAddress(store, list), before);
    EXPECT_STREQ(static_cast<char*>(LocalAddress(store, list)), "abc");
    EXPECT_EQ(LocalSize(store, list), 400u);
    LocalFree(store, neighbour);
    LocalFree(store, list);
    EXPECT_EQ(LocalUsedBytes(store), 0u);
}

TEST_F(LocalHeap, PinnedBlockDoesNotMove) {
    LocalHandle list = LocalAlloc(store, LMEM_MOVEABLE, 4);
    LocalHandle neighbour = LocalAlloc(store, LMEM_FIXED, 8);
    void* pinned = LocalLock(store, list);
    EXPECT_EQ(LocalReAlloc(store, list, 400), 0);
    EXPECT_EQ(LocalAddress(store, list), pinned);
    LocalUnlock(store, list);
    EXPECT_EQ(LocalReAlloc(store, list, 400), list);
    LocalFree(store, neighbour);
    LocalFree(store, list);
}

TEST_F(LocalHeap, HandlesThatNameNoBlockAreRefused) {
    LocalHandle a = LocalAlloc(store, LMEM_FIXED, 8);
    LocalFree(store, a);
    EXPECT_EQ(LocalAddress(store, a), nullptr);
    EXPECT_EQ(LocalSize(store, 0), 0u);
    EXPECT_EQ(LocalAddress(store, 18), nullptr);
    EXPECT_EQ(LocalAddress(0, 20), nullptr);
}

TEST_F(LocalHeap, ReleasingTheStoreReleasesEveryBlock) {
    StoreId other = LocalInit(4096);
    LocalHandle h = LocalAlloc(other, LMEM_FIXED, 100);
    ASSERT_NE(h, 0);
    LocalRelease(other);
    EXPECT_FALSE(LocalIsStore(other));
    EXPECT_EQ(LocalAddress(other, h), nullptr);
}

// Every way a released block meets free neighbours: none, the one before, the one after,
// both. Whatever the order of release, the store ends as one free block that serves an
// allocation of all its room.
TEST_F(LocalHeap, ReleasedBlocksMergeWithFreeNeighboursOnEitherSide) {
    struct Case {
        const char* name;
        std::vector<int> order;  // indexes of the five blocks in release order
    };
    const Case cases[] = {
        {"left to right", {0, 1, 2, 3, 4}},
        {"right to left", {4, 3, 2, 1, 0}},
        {"middle last: both neighbours free", {0, 2, 4, 1, 3}},
        {"outer first", {0, 4, 1, 3, 2}},
    };
    const uint32_t room = LocalHeapSize(store) - 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHandle blocks[5];
        for (LocalHandle& h : blocks) {
            h = LocalAlloc(store, LMEM_FIXED, 20);
            ASSERT_NE(h, 0);
        }
        for (int i = 1; i < 5; ++i) EXPECT_EQ(blocks[i], blocks[i - 1] + 24);  // side by side
        for (int i : c.order) LocalFree(store, blocks[i]);
        EXPECT_EQ(LocalUsedBytes(store), 0u);
        EXPECT_EQ(LocalBlockCount(store), 0u);
        LocalHandle all = LocalAlloc(store, LMEM_FIXED, room - 4);
        EXPECT_EQ(all, 20);
        EXPECT_EQ(LocalHeapSize(store), 16u + room);  // no growth: the room was one block
        LocalFree(store, all);
    }
}

// A block that fills a hole whose remainder is too small to stand alone takes the
// remainder with it, also a block of no bytes, and gives it all back when released.
TEST_F(LocalHeap, BlockThatTakesTheRestOfAHoleGivesItAllBack) {
    for (uint32_t size : {0u, 1u, 4u, 5u}) {
        SCOPED_TRACE(size);
        LocalHandle before = LocalAlloc(store, LMEM_FIXED, 8);
        LocalHandle hole = LocalAlloc(store, LMEM_FIXED, 8);  // 12 bytes
        LocalHandle after = LocalAlloc(store, LMEM_FIXED, 8);
        LocalFree(store, hole);
        uint32_t used = LocalUsedBytes(store);
        LocalHandle h = LocalAlloc(store, LMEM_FIXED | LMEM_ZEROINIT, size);
        EXPECT_EQ(h, hole);
        EXPECT_EQ(LocalUsedBytes(store), used + 12);
        EXPECT_EQ(LocalSize(store, h), size);
        EXPECT_EQ(LocalAddress(store, after), static_cast<uint8_t*>(LocalAddress(store, h)) + 12);
        LocalFree(store, h);
        EXPECT_EQ(LocalUsedBytes(store), used);
        EXPECT_EQ(LocalAlloc(store, LMEM_FIXED, 8), hole);  // the hole is whole again
        LocalFree(store, hole);
        LocalFree(store, before);
        LocalFree(store, after);
        EXPECT_EQ(LocalUsedBytes(store), 0u);
    }
}

// Offsets that look like handles but name no block start: inside a block's data (even
// where the data imitates a block header), in free room, past the heap.
TEST_F(LocalHeap, OffsetsInsideBlocksOrFreeRoomAreNoHandles) {
    LocalHandle h = LocalAlloc(store, LMEM_FIXED, 64);
    auto* data = static_cast<uint16_t*>(LocalAddress(store, h));
    for (int i = 0; i < 32; i += 2) {
        data[i] = 8;        // a data size
        data[i + 1] = 0x5A01;  // the tag of a live fixed block
    }
    uint32_t used = LocalUsedBytes(store);
    for (LocalHandle probe : {LocalHandle(h + 8), LocalHandle(h + 10), LocalHandle(h + 60), LocalHandle(h + 200),
                              LocalHandle(LocalHeapSize(store) - 4), LocalHandle(65532), LocalHandle(65534)}) {
        SCOPED_TRACE(probe);
        EXPECT_EQ(LocalAddress(store, probe), nullptr);
        EXPECT_EQ(LocalSize(store, probe), 0u);
        EXPECT_EQ(LocalReAlloc(store, probe, 4), 0);
        LocalFree(store, probe);
        EXPECT_EQ(LocalUsedBytes(store), used);
    }
    LocalFree(store, h);
    EXPECT_EQ(LocalUsedBytes(store), 0u);
}

// Resizes in place take from the free block behind and give back to it; a block at the end
// of the heap grows it, and a freed tail is merged with the free room that ends the heap.
TEST_F(LocalHeap, ResizeInPlaceTakesFromAndGivesBackToTheFreeBlockBehind) {
    LocalHandle a = LocalAlloc(store, LMEM_FIXED, 100);
    LocalHandle b = LocalAlloc(store, LMEM_FIXED, 100);
    LocalFree(store, b);
    void* at = LocalAddress(store, a);
    ASSERT_EQ(LocalReAlloc(store, a, 200), a);  // into the freed neighbour and beyond
    EXPECT_EQ(LocalAddress(store, a), at);
    EXPECT_EQ(LocalUsedBytes(store), 204u);
    ASSERT_EQ(LocalReAlloc(store, a, 10), a);  // the rest merges with the free room
    EXPECT_EQ(LocalUsedBytes(store), 16u);
    ASSERT_EQ(LocalReAlloc(store, a, 6000), a);  // past the heap's end: the heap grows
    EXPECT_EQ(LocalHeapSize(store), 6144u);
    LocalFree(store, a);
    EXPECT_EQ(LocalAlloc(store, LMEM_FIXED, 6144 - 20), 20);
}

TEST(GlobalMemory, AllocateGrowLockFree) {
    uint32_t before = GlobalBlockCount();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 10);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), 10u);
    auto* p = static_cast<char*>(GlobalLock(h));
    std::strcpy(p, "hello");
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 100, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    p = static_cast<char*>(GlobalLock(h));
    EXPECT_STREQ(p, "hello");
    EXPECT_EQ(p[99], 0);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(GlobalBlockCount(), before);
    EXPECT_EQ(GlobalFree(h), h);
}

void procA() {}
void procB() {}

TEST(Procedures, InstancesAreCountedAndReleased) {
    ProcRef a = MakeProcInstance(procA);
    ProcRef again = MakeProcInstance(procA);
    EXPECT_EQ(a, again);
    EXPECT_EQ(ProcInstanceCount(a), 2u);
    EXPECT_EQ(ProcAddress(a), procA);
    FreeProcInstance(a);
    FreeProcInstance(a);
    EXPECT_EQ(ProcAddress(a), nullptr);
    ProcRef b = ProcId(procB);
    EXPECT_EQ(ProcAddress(b), procB);
    EXPECT_EQ(ProcId(nullptr), 0u);
}

}  // namespace
