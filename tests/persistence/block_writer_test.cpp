// Block writer: the size count and the bytes of version 3 blocks, and a buffer that is
// too small.
#include "common/growable_array.h"
#include "container_fixture.h"
#include "store/items.h"

namespace {

using namespace fixture;
using Bytes = std::vector<uint8_t>;

// Asks for the size first and then writes into a buffer of exactly that size, so each use also
// checks that the count and the writer agree. The 0xEE filling makes a byte that was counted but
// not written show up in comparisons.
Bytes blockOf(EC ec, int16_t withExpressions = 1) {
    uint32_t size = ZEFGETECBLOCKSIZE(ec, withExpressions);
    Bytes block(size, 0xEE);
    EXPECT_EQ(ZEFGETECBLOCK(ec, size, block.data()), size);
    return block;
}

TEST(BlockWriter, EmptyContainerIsTheVersionAndTwentyEmptyTexts) {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    // One version byte and twenty texts that are only their terminators: 1 + 20 = 21.
    EXPECT_EQ(ZEFGETECBLOCKSIZE(ec, 1), 21u);
    Bytes expected(21, 0);
    expected[0] = 3;
    EXPECT_EQ(blockOf(ec), expected);
    ZEFDESTROYEC(ec);
    // A null container: the version byte alone.
    uint8_t buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(ZEFGETECBLOCKSIZE(0, 1), 1u);
    EXPECT_EQ(ZEFGETECBLOCK(0, sizeof buffer, buffer), 1u);
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(buffer[1], 9);
    // With no room even for the version byte, nothing is written and the result is 0.
    EXPECT_EQ(ZEFGETECBLOCK(0, 0, buffer), 0u);
}

TEST(BlockWriter, OperatorTextsInGroupOrder) {
    EC ec = ZEFCREATEEC(0, resolve, nullptr, 0);
    ZEFSETOPERATORCALLBACK(ec, 3, DT_STRING, "Times");  // "*" group, the third
    ZEFSETOPERATORCALLBACK(ec, 4, DT_KEYWORD, "Cat");   // "||" group, last slot
    BlockBuilder expected;
    // The index is group * 4 + type, so 8 starts the third group and 16 the fifth. The operator
    // number given to the callback setter is not the group's place: 3 lands in the third group, 4
    // in the fifth.
    expected.byte(3).operators({{8 + DT_STRING, "Times"}, {16 + DT_KEYWORD, "Cat"}});
    EXPECT_EQ(blockOf(ec), expected.bytes);
    ZEFDESTROYEC(ec);
}

TEST(BlockWriter, EmptyDataItemListWritesItsHeader) {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    addDataItem(ec, "Gone", DT_NUMBER, nullptr);
    // Deleting the only item leaves a list with no entries, which still writes its header with
    // count 0; a container that never had an item writes no header at all.
    ZEFDELEXPITEMNOCHECK(ec, ZEF_KIND_DATAITEM, "Gone");
    BlockBuilder expected;
    expected.byte(3).operators().u16(250).u16(0);
    EXPECT_EQ(blockOf(ec), expected.bytes);
    ZEFDESTROYEC(ec);
}

class BlockBytes : public Container {};

TEST_F(BlockBytes, DataItemsAndExpressionsFollowTheOperatorTexts) {
    parse(ec, "Total", "1+2");
    BlockBuilder expected;
    expected.byte(3).operators().u16(250).u16(5);
    expected.record85(DT_NUMBER, "Price", 2).text("PriceValue");
    expected.record85(DT_NUMBER, "Qty").text("QtyValue");
    expected.record85(DT_NUMBER, "Discount").text("DiscountValue");
    expected.record85(DT_DATETIME, "Due").text("DueValue");
    expected.record85(DT_STRING, "Label").text("LabelValue");
    // The formula's text comes before its name.
    expected.u16(252).u16(1).text("1+2").text("Total");
    Bytes block = blockOf(ec);
    EXPECT_EQ(block, expected.bytes);
    // The container keeps its own procedure-name references and entry points.
    const zef::ItemRecord* first = zef::itemAt(zef::containerOf(ec)->itemStore,
        zef::array::handleAt(zef::containerOf(ec)->itemStore, zef::containerOf(ec)->dataItemList, 0));
    EXPECT_NE(+first->procNameRef, 0u);
    EXPECT_NE(+first->entryRef, 0u);
}

TEST_F(BlockBytes, SizeWithoutExpressionsStopsAfterTheDataItems) {
    parse(ec, "Total", "1+2");
    uint32_t full = ZEFGETECBLOCKSIZE(ec, 1);
    uint32_t items = ZEFGETECBLOCKSIZE(ec, 0);
    // Section header 4 bytes, "1+2" with its terminator 4, "Total" with its terminator 6: 14 in
    // all.
    EXPECT_EQ(full - items, 4u + 4u + 6u);
    Bytes block(full, 0xEE);
    // The buffer is larger than the size passed, so the next check can see whether the writer went
    // past its limit.
    EXPECT_EQ(ZEFGETECBLOCK(ec, items, block.data()), items);
    EXPECT_EQ(block[items], 0xEE);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + items), blockOf(ec, 0));
}

// A record goes in together with its procedure name, and a formula together with its own name, or
// not at all; the returned size counts only whole pieces.
TEST_F(BlockBytes, APieceThatDoesNotFitEndsTheBlock) {
    parse(ec, "Total", "1+2");
    Bytes whole = blockOf(ec);
    // Cut inside the second item record: the block ends after the first item.
    uint32_t firstItemEnd = 21 + 4 + 85 + 11;
    Bytes block(whole.size(), 0xEE);
    // The first item ends at 21 + 4 + 85 + 11 = 121. The 50 bytes left cannot hold the next
    // 85-byte record, so the result stays 121.
    EXPECT_EQ(ZEFGETECBLOCK(ec, firstItemEnd + 50, block.data()), firstItemEnd);
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + firstItemEnd, whole.begin()));
    EXPECT_EQ(block[firstItemEnd], 0xEE);
    // One byte short of the whole: the last expression is left out.
    EXPECT_EQ(ZEFGETECBLOCK(ec, uint32_t(whole.size() - 1), block.data()), whole.size() - 10);
}

}  // namespace
