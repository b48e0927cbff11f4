// FUNDEFINEFUNCTIONS and the service exports: the 45 definitions become function items
// named without "FUN", bound to their exports; FUNSTRVARRESULT's growth rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/library.h"
#include "evaluator/values.h"
#include "store/container.h"
#include "store/items.h"
#include "common/growable_array.h"
#include "zef21.h"

namespace {

// Covers how the built-ins are registered and how text results are stored. The fixture gives each
// registration test a new container; FUNDEFINEFUNCTIONS fills its function list, and the tests
// look items up by name and resolve their entry references to the exported functions. The
// StrVarResult tests need no container: they hand FUNSTRVARRESULT engine blocks, which can grow in
// place, and plain buffers, which cannot, and check the return value, the text and the size left
// behind.
class Registration : public ::testing::Test {
protected:
    void SetUp() override { ec = ZEFCREATEEC(0, nullptr, nullptr, 0); }
    void TearDown() override { ZEFDESTROYEC(ec); }
    // Finds the item handle by display name and resolves it in the container's item store; an
    // unknown name gives null. The record belongs to the store and must not be freed.
    const ZEFITEMRECORD* function(const char* name) {
        zef::ExpressionContainer* c = zef::containerOf(ec);
        return zef::itemAt(c->itemStore, zef::findItem(c->itemStore, c->functionList, name));
    }
    EC ec = 0;
};

TEST_F(Registration, DefinesAllFortyFive) {
    // Asserted, because the lookups below would have nothing to find if registration failed.
    ASSERT_EQ(FUNDEFINEFUNCTIONS(ec), 1);
    zef::ExpressionContainer* c = zef::containerOf(ec);
    EXPECT_EQ(zef::array::count(c->itemStore, c->functionList), 45);
    const ZEFITEMRECORD* left = function("StrLeft");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(function("FUNStrLeft"), nullptr);
    // The casts make copies of the packed fields; the test macros take their arguments by
    // reference, which cannot bind to a packed member.
    EXPECT_EQ(int16_t(left->kind), 0);
    EXPECT_EQ(int16_t(left->dataType), DT_STRING);
    EXPECT_EQ(int16_t(left->paramCount), 2);
    // The stored record is packed: its descriptors are read by copy.
    ZEFPARAM params[2];
    std::memcpy(params, left->params, sizeof params);
    EXPECT_EQ(params[0].dataType, DT_STRING);
    EXPECT_EQ(params[1].dataType, DT_NUMBER);
    EXPECT_EQ(params[0].passingMode, 0);
    EXPECT_EQ(int16_t(left->third), 0);
    EXPECT_EQ(int16_t(left->fourth), 0);
    // The item is listed without the prefix but keeps the full export name for binding.
    EXPECT_STREQ(zef::procNameOf(*left), "FUNStrLeft");
    EXPECT_EQ(w16::ProcAddress(left->entryRef), reinterpret_cast<w16::Proc>(FUNSTRLEFT));
}

TEST_F(Registration, EveryDefinitionIsBound) {
    ASSERT_EQ(FUNDEFINEFUNCTIONS(ec), 1);
    const struct {
        const char* name;
        ZEFFUNCPROC entry;
        // Result type: 0 for a Number, 1 for a DateTime, 2 for a String.
        int16_t type;
        int16_t count;
    } expected[] = {
        {"DateAddDay", FUNDATEADDDAY, 1, 2}, {"DateConstruct", FUNDATECONSTRUCT, 1, 6},
        {"StrIFF", FUNSTRIFF, 2, 4}, {"NumberToStrPicture", FUNNUMBERTOSTRPICTURE, 2, 2},
        {"Power", FUNPOWER, 0, 2}, {"WeekDay", FUNWEEKDAY, 0, 1}, {"StrTranslate", FUNSTRTRANSLATE, 2, 3},
    };
    for (const auto& e : expected) {
        const ZEFITEMRECORD* item = function(e.name);
        ASSERT_NE(item, nullptr) << e.name;
        EXPECT_EQ(w16::ProcAddress(item->entryRef), reinterpret_cast<w16::Proc>(e.entry)) << e.name;
        EXPECT_EQ(int16_t(item->dataType), e.type) << e.name;
        EXPECT_EQ(int16_t(item->paramCount), e.count) << e.name;
    }
    zef::ExpressionContainer* c = zef::containerOf(ec);
    // The table above samples names, types and counts; this loop goes through the whole list by
    // position and checks that each entry reference resolves to some function.
    for (int i = 0; i < 45; ++i) {
        const ZEFITEMRECORD* item = zef::itemAt(c->itemStore, zef::array::handleAt(c->itemStore, c->functionList, i));
        EXPECT_NE(w16::ProcAddress(item->entryRef), nullptr) << item->displayName;
    }
}

TEST_F(Registration, UnknownContainerReportsFailure) {
    EXPECT_EQ(FUNDEFINEFUNCTIONS(0), 0);
}

TEST(ServiceExports, ModuleHandleIsTheLibraryInstance) {
    EXPECT_EQ(FUNMODULEHANDLE(), zef::library().instance);
    // Equality alone would also hold if both handles were 0.
    EXPECT_NE(FUNMODULEHANDLE(), 0);
}

// A text of capacity - 1 characters fits; one more grows the engine block to exactly
// text length + 1 bytes, keeping its address.
TEST(StrVarResult, GrowthRule) {
    char* block = zef::values::newString(50);
    // 49 characters and the terminator fill the 50 bytes exactly, so the block keeps its size.
    std::string fits(49, 'a');
    EXPECT_EQ(FUNSTRVARRESULT(block, 50, fits.c_str()), 1);
    EXPECT_EQ(zef::values::stringSize(block), 50u);
    EXPECT_EQ(std::string(block), fits);
    // 50 characters need 51 bytes, one more than the block has, so it grows by a single byte.
    std::string longer(50, 'b');
    EXPECT_EQ(FUNSTRVARRESULT(block, 50, longer.c_str()), 1);
    EXPECT_EQ(zef::values::stringSize(block), 51u);
    EXPECT_EQ(std::string(block), longer);
    // The new size, 60001, is beyond what the 16-bit capacity argument can express, so it has to
    // be read from the block itself. The same pointer stays valid after the growth.
    std::string big(60000, 'c');
    EXPECT_EQ(FUNSTRVARRESULT(block, 51, big.c_str()), 1);
    EXPECT_EQ(zef::values::stringSize(block), 60001u);
    EXPECT_EQ(std::string(block), big);
    zef::values::releaseString(block);
}

// An engine block is measured by its own size whatever capacity it comes with; any other
// block takes only what its capacity holds, and nothing when the capacity is 0 or less.
TEST(StrVarResult, EngineAndHostBlocks) {
    // Each row is one call. In the row with capacity 200, the block really has 50 bytes, so a text
    // of 100 must grow it to 101; relying on the capacity would write past its end. In the row
    // grown to 80, a text of 60 needs 61 bytes and fits, although the capacity says 50. For host
    // blocks of capacity 8, 7 characters fit with the terminator and 8 do not.
    struct Case {
        const char* name;
        bool engine;
        uint32_t grownTo;   // engine: size before the call (at least 50)
        int16_t capacity;
        size_t textLength;
        int16_t result;
        uint32_t sizeAfter; // engine: size after the call
    } cases[] = {
        {"engine, capacity 0", true, 50, 0, 49, 1, 50},
        {"engine, negative capacity", true, 50, -1, 50, 1, 51},
        {"engine, capacity beyond its size", true, 50, 200, 100, 1, 101},
        {"engine, grown beyond the capacity", true, 80, 50, 60, 1, 80},
        {"engine, the empty text", true, 50, 50, 0, 1, 50},
        {"host, capacity 0", false, 0, 0, 0, 0, 0},
        {"host, negative capacity", false, 0, -5, 0, 0, 0},
        {"host, text of capacity - 1", false, 0, 8, 7, 1, 0},
        {"host, text of capacity", false, 0, 8, 8, 0, 0},
    };
    for (const Case& c : cases) {
        std::string text(c.textLength, 't');
        // Larger than the biggest host capacity in the table, and its first text shows whether a
        // refused call wrote anything.
        char host[16] = "before";
        char* block = host;
        if (c.engine) {
            block = zef::values::newString(50);
            zef::values::growString(block, c.grownTo);
            std::memcpy(block, "before", 7);
        }
        EXPECT_EQ(FUNSTRVARRESULT(block, c.capacity, text.c_str()), c.result) << c.name;
        // A refused call must leave the earlier text whole, not cut short or emptied.
        EXPECT_EQ(std::string(block), c.result == 1 ? text : "before") << c.name;
        if (c.engine) {
            EXPECT_EQ(zef::values::stringSize(block), c.sizeAfter) << c.name;
            zef::values::releaseString(block);
        }
    }
}

TEST(StrVarResult, RefusesWhatItCannotGrow) {
    char* block = zef::values::newString(50);
    std::memcpy(block, "keep", 5);
    // With its terminator this text needs 65536 bytes, one more than an unsigned 16-bit size can
    // count. The refusal leaves both text and size as they were.
    std::string tooBig(65535, 'x');
    EXPECT_EQ(FUNSTRVARRESULT(block, 50, tooBig.c_str()), 0);
    EXPECT_STREQ(block, "keep");
    EXPECT_EQ(zef::values::stringSize(block), 50u);
    zef::values::releaseString(block);

    char foreign[20] = "mine";
    // The text has 32 characters and the buffer 20 bytes, so nothing is written; the short text
    // afterwards shows the same buffer is still usable.
    EXPECT_EQ(FUNSTRVARRESULT(foreign, 20, "a text of more than twenty bytes"), 0);
    EXPECT_STREQ(foreign, "mine");
    EXPECT_EQ(FUNSTRVARRESULT(foreign, 20, "short"), 1);
    EXPECT_STREQ(foreign, "short");
    // Inside an engine block, but not at its start: not a block the engine can grow.
    char* other = zef::values::newString(50);
    // The address is treated like a host block of capacity 10, and the 19 characters do not fit.
    EXPECT_EQ(FUNSTRVARRESULT(other + 1, 10, "more than ten bytes"), 0);
    zef::values::releaseString(other);
    // A null block is refused with 0, even for a text that the stated capacity would hold.
    EXPECT_EQ(FUNSTRVARRESULT(nullptr, 10, "x"), 0);
}

}  // namespace
