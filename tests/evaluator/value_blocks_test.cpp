// The engine's value blocks: String blocks grow in place and keep their address, start
// zero-filled when reused, and stop at 65,535 bytes; released blocks are reused.
#include <gtest/gtest.h>

#include <cstring>

#include "evaluator/values.h"

namespace values = zef::values;

namespace {

TEST(ValueBlocks, StringGrowsInPlace) {
    char* block = values::newString(50);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(values::stringSize(block), 50u);
    std::memset(block, 'a', 50);  // no terminator within the size
    EXPECT_EQ(values::stringLength(block), 50u);
    ASSERT_TRUE(values::growString(block, 65535));
    EXPECT_EQ(values::stringSize(block), 65535u);
    EXPECT_EQ(block[50], 0);
    EXPECT_EQ(block[65534], 0);
    EXPECT_FALSE(values::growString(block, 65536));
    EXPECT_TRUE(values::growString(block, 10));  // smaller: unchanged
    EXPECT_EQ(values::stringSize(block), 65535u);
    values::releaseString(block);
    EXPECT_EQ(values::stringSize(block), 0u);
}

TEST(ValueBlocks, ReusedBlocksStartZeroFilled) {
    char* first = values::newString(50);
    std::memset(first, 'x', 50);
    values::growString(first, 9000);
    std::memset(first, 'y', 9000);
    values::releaseString(first);
    char* again = values::newString(50);
    EXPECT_EQ(again, first);
    for (int i = 0; i <= 50; ++i) ASSERT_EQ(again[i], 0) << i;
    ASSERT_TRUE(values::growString(again, 9000));
    for (int i = 0; i <= 9000; ++i) ASSERT_EQ(again[i], 0) << i;
    values::releaseString(again);
}

TEST(ValueBlocks, OnlyEngineBlocksAreKnown) {
    char local[64] = {};
    EXPECT_EQ(values::stringSize(local), 0u);
    EXPECT_FALSE(values::growString(local, 60));
    char* block = values::newString(20);
    EXPECT_EQ(values::stringSize(block + 4), 0u);
    EXPECT_EQ(values::newString(0), nullptr);
    EXPECT_EQ(values::newString(65536), nullptr);
    values::releaseString(block);
}

// The length stops at the first zero byte within the size, whether that byte lies in the
// first word of the block or beyond it, and never passes the size, even when a procedure
// has written over the terminator after it.
TEST(ValueBlocks, LengthStopsAtTheTextOrTheSize) {
    struct Case {
        uint32_t size;
        uint32_t written;  // bytes of 'a' from the start
        uint32_t length;
    } cases[] = {
        {1, 0, 0},     {1, 1, 1},     {1, 12, 1},    {3, 2, 2},     {3, 9, 3},
        {7, 7, 7},     {8, 7, 7},     {8, 8, 8},     {8, 20, 8},    {9, 8, 8},
        {50, 0, 0},    {50, 7, 7},    {50, 8, 8},    {50, 9, 9},    {50, 49, 49},
        {50, 50, 50},  {50, 64, 50},  {200, 150, 150},
    };
    for (const Case& c : cases) {
        char* block = values::newString(c.size);
        ASSERT_NE(block, nullptr);
        std::memset(block, 'a', c.written);
        EXPECT_EQ(values::stringLength(block), c.length) << c.size << " " << c.written;
        values::releaseString(block);
    }
    char host[16] = "not the engine";
    EXPECT_EQ(values::stringLength(host), 0u);
}

// Only the start of a live block is known: not an address inside one, nor a released
// block, nor the slot after the last one handed out, nor memory just before the slots.
TEST(ValueBlocks, SizeIsKnownOnlyAtALiveBlocksStart) {
    char* block = values::newString(100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(values::stringSize(block), 100u);
    for (size_t offset : {size_t(1), size_t(8), size_t(100), size_t(4096), size_t(65535)}) {
        EXPECT_EQ(values::stringSize(block + offset), 0u) << offset;
    }
    char* released = values::newString(10);
    values::releaseString(released);
    EXPECT_EQ(values::stringSize(released), 0u);
    values::releaseString(released);  // a second release is ignored
    char* again = values::newString(10);
    char* next = values::newString(10);
    EXPECT_EQ(again, released);
    EXPECT_NE(next, released);
    values::releaseString(next);
    values::releaseString(again);
    uint32_t handedOut = values::stringSlots.handedOut;
    char* base = values::stringSlots.base;
    EXPECT_EQ(values::stringSize(base + size_t(handedOut) * values::kSlotBytes), 0u);
    EXPECT_EQ(values::stringSize(base - values::kSlotBytes), 0u);
    EXPECT_EQ(values::stringSize(nullptr), 0u);
    int onTheStack = 0;
    EXPECT_EQ(values::stringSize(&onTheStack), 0u);
    values::releaseBlock(block);
    EXPECT_EQ(values::stringSize(block), 0u);
}

TEST(ValueBlocks, ManyLiveBlocksAndNumbers) {
    uint32_t strings = values::liveStrings();
    uint32_t numbers = values::liveNumbers();
    std::vector<char*> s;
    std::vector<uint8_t*> n;
    for (int i = 0; i < 300; ++i) {
        s.push_back(values::newString(50));
        ASSERT_NE(s.back(), nullptr);
        std::snprintf(s.back(), 50, "%d", i);
    }
    for (int i = 0; i < 10000; ++i) n.push_back(values::newNumber());
    for (int i = 0; i < 300; ++i) EXPECT_EQ(std::atoi(s[i]), i);
    EXPECT_EQ(values::liveStrings(), strings + 300);
    EXPECT_EQ(values::liveNumbers(), numbers + 10000);
    for (char* b : s) values::releaseString(b);
    for (uint8_t* b : n) values::releaseNumber(b);
    EXPECT_EQ(values::liveStrings(), strings);
    EXPECT_EQ(values::liveNumbers(), numbers);
}

}  // namespace

namespace {

TEST(ArgumentStack, ArraysNestAndStartEmpty) {
    uint32_t base = values::argumentSlotsInUse();
    void** outer = values::pushArguments(4);
    ASSERT_NE(outer, nullptr);
    outer[0] = outer;
    void** inner = values::pushArguments(2);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner, outer + 4);
    EXPECT_EQ(inner[0], nullptr);
    values::popArguments(inner);
    values::popArguments(outer);
    EXPECT_EQ(values::argumentSlotsInUse(), base);
    void** again = values::pushArguments(4);
    EXPECT_EQ(again, outer);
    EXPECT_EQ(again[0], nullptr);
    EXPECT_EQ(values::pushArguments(1u << 21), nullptr);  // beyond the stack
    values::popArguments(again);
    EXPECT_EQ(values::argumentSlotsInUse(), base);
}

// A small array at the very top of the stack is cleared as one of any small size, within
// the stack's region; then the stack is full.
TEST(ArgumentStack, FillsToItsLastSlot) {
    uint32_t base = values::argumentSlotsInUse();
    void** most = values::pushArguments(values::kArgumentSlots - base - 1);
    ASSERT_NE(most, nullptr);
    void** last = values::pushArguments(1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last[0], nullptr);
    EXPECT_EQ(values::pushArguments(1), nullptr);
    values::popArguments(most);
    EXPECT_EQ(values::argumentSlotsInUse(), base);
}

}  // namespace
