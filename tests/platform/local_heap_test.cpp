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
