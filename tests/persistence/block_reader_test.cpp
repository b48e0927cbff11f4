// Block reader: the round trip, the deferral of formulas that name a later one, the
// layouts of versions 0, 1 and 2 built by hand, reporting, and bad blocks (every prefix
// of a valid block of each version, unterminated texts, passes that resolve nothing).
#include <memory>

#include "common/growable_array.h"
#include "container_fixture.h"
#include "store/items.h"

namespace {

using namespace fixture;
using Bytes = std::vector<uint8_t>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

struct Report {
    std::string text;
    ZEFERROR error;
};
std::vector<Report> reports;
int16_t recordReport(EC, const char* text, const ZEFERROR* error) {
    reports.push_back({text, *error});
    return 1;
}

// Reads a copy of the bytes in a block of exactly their size, so that a read past the end
// is caught by the sanitizers.
int16_t readBlock(EC ec, const Bytes& bytes, int16_t loadExpressions = 1, ZEFLOADERRPROC proc = recordReport) {
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    return ZEFSETECCONTENTS(ec, uint32_t(bytes.size()), exact.get(), loadExpressions, proc);
}

class BlockReader : public Container {
protected:
    void SetUp() override {
        Container::SetUp();
        reports.clear();
        target = ZEFCREATEEC(3, resolve, nullptr, ZEF_FLAG_RANGES);
        addFunction(target, "SubTotal", DT_NUMBER);
        addFunction(target, "Twice", DT_NUMBER, {{0, DT_NUMBER, 0}});
        addKeyword(target, "Yes", 300);
    }
    void TearDown() override {
        ZEFDESTROYEC(target);
        Container::TearDown();
    }
    Bytes blockOf(EC source) {
        Bytes block(ZEFGETECBLOCKSIZE(source, 1));
        ZEFGETECBLOCK(source, uint32_t(block.size()), block.data());
        return block;
    }
    const zef::ItemRecord* dataItem(EC where, int i) {
        const zef::ExpressionContainer& c = *zef::containerOf(where);
        return zef::itemAt(c.itemStore, zef::array::handleAt(c.itemStore, c.dataItemList, i));
    }
    int dataItemCount(EC where) {
        const zef::ExpressionContainer& c = *zef::containerOf(where);
        return zef::array::count(c.itemStore, c.dataItemList);
    }
    EC target = 0;
};

TEST_F(BlockReader, RoundTripRestoresItemsFormulasNamesAndOrder) {
    ZEFSETOPERATORCALLBACK(ec, 3, DT_STRING, "StringTimes");
    parse(ec, "Total", "Price*Qty");
    parse(ec, "Net", "Total()-Discount");
    parse(ec, "Late", "Due + 2 DAYS");
    parse(ec, "Title", "Label || 'x'");
    parse(ec, "Calls", "Twice(Net()) + SubTotal()");
    parse(ec, "Span", "1 AND Total()");
    parse(ec, "Choice", "'a', 'b'");
    parse(ec, "Times", "Label*Label");
    parse(ec, "", "12/31/1995");
    Bytes block = blockOf(ec);
    resolved.clear();
    ASSERT_EQ(readBlock(target, block), 1);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(expressions(target), expressions(ec));
    ASSERT_EQ(dataItemCount(target), 5);
    for (int i = 0; i < 5; ++i) {
        const zef::ItemRecord* a = dataItem(ec, i);
        const zef::ItemRecord* b = dataItem(target, i);
        EXPECT_STREQ(b->displayName, a->displayName);
        EXPECT_EQ(+b->dataType, +a->dataType);
        EXPECT_EQ(+b->third, +a->third);
        EXPECT_STREQ(zef::procNameOf(*b), zef::procNameOf(*a));
        EXPECT_NE(+b->entryRef, 0u);
    }
    // The resolve callback was asked for the operator text and every procedure name.
    EXPECT_EQ(resolved, (std::vector<std::string>{"StringTimes", "PriceValue", "QtyValue", "DiscountValue",
                                                  "DueValue", "LabelValue"}));
    const zef::OperatorGroupEntry& times = zef::containerOf(target)->operatorTable[2];
    EXPECT_STREQ(static_cast<const char*>(w16::FarAddress(times.text[DT_STRING])), "StringTimes");
    EXPECT_NE(times.entry[DT_STRING], 0u);
    // Written again, the container gives the same block.
    EXPECT_EQ(blockOf(target), block);
}

TEST_F(BlockReader, SmallBlocksWithoutSections) {
    Bytes empty = BlockBuilder().byte(3).operators().bytes;
    ASSERT_EQ(empty.size(), 21u);
    EXPECT_EQ(readBlock(target, empty), 1);
    EXPECT_EQ(zef::containerOf(target)->dataItemList, 0);
    EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(target), 0);
    // Ending right after a non-empty twentieth text.
    EXPECT_EQ(readBlock(target, BlockBuilder().byte(3).operators({{19, "LastSlot"}}).bytes), 1);
    // An empty data-item list as the writer writes it.
    EXPECT_EQ(readBlock(target, BlockBuilder().byte(3).operators().u16(250).u16(0).bytes), 1);
    // The expression section is not read without the load-expressions flag.
    Bytes withFormula = BlockBuilder().byte(3).operators().u16(252).u16(1).text("1+2").text("F").bytes;
    EXPECT_EQ(readBlock(target, withFormula, 0), 1);
    EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(target), 0);
    EXPECT_EQ(readBlock(target, withFormula, 1), 1);
    EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(target), 1);
}

TEST_F(BlockReader, RefusedBlocks) {
    Bytes good = BlockBuilder().byte(3).operators().bytes;
    Bytes version4 = good;
    version4[0] = 4;
    EXPECT_EQ(readBlock(target, version4), 0);
    EXPECT_EQ(readBlock(0, good), 0);
    EXPECT_EQ(ZEFSETECCONTENTS(target, 0, good.data(), 1, nullptr), 0);
    EXPECT_EQ(ZEFSETECCONTENTS(target, 21, nullptr, 1, nullptr), 0);
    // The resolve callback knows no such operator procedure: the slot stays empty.
    EXPECT_EQ(readBlock(target, BlockBuilder().byte(3).operators({{0, "UnknownPlus"}}).bytes), 0);
    EXPECT_EQ(zef::containerOf(target)->operatorTable[0].text[0], 0u);
    // ... nor such a value procedure.
    EXPECT_EQ(readBlock(target, BlockBuilder().byte(3).operators().u16(250).u16(1)
                                    .record85(DT_NUMBER, "N").text("UnknownValue").bytes), 0);
    // A text without its terminator inside the block.
    Bytes open = BlockBuilder().byte(3).operators().u16(252).u16(1).text("1+2").bytes;
    open.push_back('F');
    EXPECT_EQ(readBlock(target, open), 0);
}

TEST_F(BlockReader, AFormulaNamingALaterOneIsDeferred) {
    Bytes block = BlockBuilder().byte(3).operators().u16(252).u16(2).text("B()+1").text("A").text("2").text("B").bytes;
    ASSERT_EQ(readBlock(target, block), 1);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(expressions(target), (Pairs{{"A", "B()+1"}, {"B", "2"}}));
}

TEST_F(BlockReader, ChainsOfDeferralsResolveOverSeveralPasses) {
    Bytes block = BlockBuilder().byte(3).operators().u16(252).u16(4)
        .text("B()+1").text("A").text("C()+1").text("B").text("D()+1").text("C").text("1").text("D").bytes;
    ASSERT_EQ(readBlock(target, block), 1);
    EXPECT_EQ(expressions(target), (Pairs{{"A", "B()+1"}, {"B", "C()+1"}, {"C", "D()+1"}, {"D", "1"}}));
}

TEST_F(BlockReader, APassThatResolvesNothingEndsTheReading) {
    // A and B name each other: every pass would defer both again.
    Bytes block = BlockBuilder().byte(3).operators().u16(252).u16(3)
        .text("1").text("One").text("B()+1").text("A").text("A()+1").text("B").bytes;
    EXPECT_EQ(readBlock(target, block), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "B()+1");
    EXPECT_EQ(reports[0].error.code, 103);
    EXPECT_EQ(expressions(target), (Pairs{{"One", "1"}}));
}

TEST_F(BlockReader, AFormulaThatDoesNotParseIsReportedOnce) {
    Bytes block = BlockBuilder().byte(3).operators().u16(252).u16(3)
        .text("1").text("One").text("Nowhere+1").text("Bad").text("2").text("Two").bytes;
    EXPECT_EQ(readBlock(target, block), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "Nowhere+1");
    EXPECT_EQ(reports[0].error.code, 102);
    EXPECT_EQ(expressions(target), (Pairs{{"One", "1"}}));
    // Without an error procedure nothing is reported and the result is the same.
    EC other = ZEFCREATEEC(0, nullptr, nullptr, 0);
    EXPECT_EQ(readBlock(other, block, 1, nullptr), 0);
    ZEFDESTROYEC(other);
}

TEST_F(BlockReader, Version2TakesTheSubclassOfReportAverage) {
    addFunction(target, "ReportAverage", DT_NUMBER, {{1, DT_NUMBER, 7}});
    Bytes block = BlockBuilder().byte(2).operators().u16(250).u16(2)
        .record85(DT_NUMBER, "Amount", 1).text("AmountValue")
        .record85(DT_STRING, "Name", 0).text("NameValue")
        .u16(252).u16(1).text("Amount*2").text("Double").bytes;
    ASSERT_EQ(readBlock(target, block), 1);
    ASSERT_EQ(dataItemCount(target), 2);
    EXPECT_EQ(+dataItem(target, 0)->third, 7);
    EXPECT_EQ(+dataItem(target, 1)->third, 7);
    EXPECT_EQ(expressions(target), (Pairs{{"Double", "Amount*2"}}));
    // Version 3 keeps the stored subclasses.
    block[0] = 3;
    EC other = ZEFCREATEEC(0, resolve, nullptr, 0);
    addFunction(other, "ReportAverage", DT_NUMBER, {{1, DT_NUMBER, 7}});
    ASSERT_EQ(readBlock(other, block), 1);
    EXPECT_EQ(+dataItem(other, 0)->third, 1);
    EXPECT_EQ(+dataItem(other, 1)->third, 0);
    ZEFDESTROYEC(other);
}

TEST_F(BlockReader, Version1RecordsAreConverted) {
    BlockBuilder b;
    b.byte(1).operators().u16(250).u16(1).oldRecordHead(DT_NUMBER, "Amount").u16(0).u16(4).u16(5).u16(6).text("AmountValue");
    b.u16(252).u16(3).text("Amount*2").text("Double").text("Amount+").text("Broken").text("3").text("Three");
    ASSERT_EQ(b.bytes.size(), 1u + 20 + 4 + 60 + 12 + 4 + 16 + 15 + 8);
    EXPECT_EQ(readBlock(target, b.bytes), 0);
    ASSERT_EQ(dataItemCount(target), 1);
    const zef::ItemRecord* item = dataItem(target, 0);
    EXPECT_STREQ(item->displayName, "Amount");
    EXPECT_EQ(+item->kind, ZEF_KIND_DATAITEM);
    EXPECT_EQ(+item->dataType, DT_NUMBER);
    EXPECT_EQ(+item->third, 4);
    EXPECT_EQ(+item->fourth, 5);
    EXPECT_EQ(+item->fifth, 6);
    EXPECT_STREQ(zef::procNameOf(*item), "AmountValue");
    // The second formula does not parse: reported once, the first one stays.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "Amount+");
    EXPECT_EQ(expressions(target), (Pairs{{"Double", "Amount*2"}}));
}

TEST_F(BlockReader, Version1DoesNotDefer) {
    Bytes block = BlockBuilder().byte(1).operators().u16(252).u16(2).text("B()+1").text("A").text("2").text("B").bytes;
    EXPECT_EQ(readBlock(target, block), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].error.code, 103);
}

// A version 0 block: no version byte, a data item named like a unit word, a function
// section to skip, and formulas that mention the old name.
Bytes version0Block() {
    BlockBuilder b;
    b.operators().u16(250).u16(2);
    b.oldRecordHead(DT_NUMBER, "Days").u16(0).text("DaysValue");
    b.oldRecordHead(DT_NUMBER, "Rate").u16(0).text("RateValue");
    b.u16(251).u16(2);
    b.oldRecordHead(DT_NUMBER, "Old").u16(2).zeros(12).text("OldFunction");
    b.oldRecordHead(DT_NUMBER, "Older").u16(0xFFFF).text("OlderFunction");
    b.u16(252).u16(2).text("Days*Rate").text("Cost").text("(Days+1)*2").text("Hours");
    return b.bytes;
}

TEST_F(BlockReader, Version0NamesAndTextsAreConverted) {
    Bytes block = version0Block();
    ASSERT_EQ(block[0], 0);
    ASSERT_EQ(readBlock(target, block), 1);
    ASSERT_EQ(dataItemCount(target), 2);
    EXPECT_STREQ(dataItem(target, 0)->displayName, "_Days");
    EXPECT_STREQ(dataItem(target, 1)->displayName, "Rate");
    EXPECT_STREQ(zef::procNameOf(*dataItem(target, 0)), "DaysValue");
    EXPECT_EQ(expressions(target), (Pairs{{"Cost", "_Days*Rate"}, {"_Hours", "(_Days+1)*2"}}));
}

// Every prefix of a valid block is refused, except those that end where a block may end
// (after the operator texts, after the data items), and none is read past its end.
class Prefixes : public BlockReader {
protected:
    void checkPrefixes(const Bytes& block, std::vector<size_t> complete) {
        for (size_t cut = 1; cut < block.size(); ++cut) {
            EC fresh = ZEFCREATEEC(0, resolve, nullptr, ZEF_FLAG_RANGES);
            Bytes prefix(block.begin(), block.begin() + long(cut));
            int16_t expected = std::find(complete.begin(), complete.end(), cut) != complete.end() ? 1 : 0;
            EXPECT_EQ(readBlock(fresh, prefix), expected) << "cut at " << cut << " of " << block.size();
            ZEFDESTROYEC(fresh);
        }
    }
};

TEST_F(Prefixes, OfEveryVersion) {
    ZEFSETOPERATORCALLBACK(ec, 0, DT_STRING, "StringPlus");
    parse(ec, "Total", "Price*Qty");
    parse(ec, "Net", "Total()-Discount");
    Bytes v3 = blockOf(ec);
    size_t operatorsEnd = 1 + 20 + std::strlen("StringPlus");
    size_t itemsEnd = ZEFGETECBLOCKSIZE(ec, 0);
    checkPrefixes(v3, {operatorsEnd, itemsEnd});
    Bytes v2 = v3;
    v2[0] = 2;
    checkPrefixes(v2, {operatorsEnd, itemsEnd});

    BlockBuilder v1;
    v1.byte(1).operators().u16(250).u16(1).oldRecordHead(DT_NUMBER, "Amount").u16(0).u16(0).u16(0).u16(0).text("V");
    v1.u16(252).u16(2).text("Amount*2").text("Double").text("Double()+1").text("More");
    checkPrefixes(v1.bytes, {21, 21 + 4 + 60 + 2});

    Bytes v0 = version0Block();
    size_t v0Items = 20 + 4 + 2 * 54 + 10 + 10;
    size_t v0Functions = v0Items + 4 + 66 + 12 + 54 + 14;
    checkPrefixes(v0, {20, v0Items, v0Functions});
}

}  // namespace
