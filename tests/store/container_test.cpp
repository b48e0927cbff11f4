// Containers: creation, settings, operator procedures, destruction.
#include <gtest/gtest.h>

#include <string>

#include "common/library.h"
#include "zef21.h"

namespace {

using namespace zef;

// Exercises containers through the exported ZEF calls and then looks behind them: containerOf
// turns a handle into the structure, and the w16 functions report store sizes, memory use and
// instance counts. The tests make their own containers and either destroy them at the end or check
// that a call already did so. The resolve callback reports through two file-level variables that
// outlive a test, so resolveCalls has to be zeroed before it is counted. The last tests turn to
// the library record with its default container and last error.
int resolveCalls = 0;
std::string lastResolved;
int16_t plusProc(EC, HEXP, int16_t, int16_t, void*, int16_t, void*, int16_t, void*) { return 1; }
// Answers every name with the same procedure, so slots filled through it refer to one address and
// their instances add up in one count.
ZEFPROC resolveAll(const char* name) {
    ++resolveCalls;
    lastResolved = name;
    return reinterpret_cast<ZEFPROC>(plusProc);
}

TEST(Container, CreationSetsConcatenationAndCounters) {
    // 0xFFFF contains the ZEF_FLAG_NOCONCAT bit, so it expects 0 just like the bare flag.
    struct Case { uint16_t flags; int16_t concat; } cases[] = {{0, 1}, {ZEF_FLAG_NOCONCAT, 0}, {0xFFFF, 0}};
    for (const Case& k : cases) {
        EC ec = ZEFCREATEEC(7, nullptr, nullptr, k.flags);
        ASSERT_NE(ec, 0);
        ExpressionContainer* c = containerOf(ec);
        EXPECT_EQ(c->concatenationAllowed, k.concat);
        EXPECT_EQ(c->creationFlags, k.flags);
        EXPECT_EQ(c->ownerWindow, 7);
        for (int16_t counter : c->generatedNameCounters) EXPECT_EQ(counter, 1);
        EXPECT_EQ(c->expressionList, 0);
        EXPECT_EQ(c->helpPath[0], 0);
        ZEFDESTROYEC(ec);
    }
}

TEST(Container, StoresStartAt4KAndAreReleasedWithTheContainer) {
    // Measured before creation, so that equality after ZEFDESTROYEC shows that what the container
    // took from the library heap went back.
    uint32_t heapBefore = w16::LocalUsedBytes(library().heap);
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    ExpressionContainer* c = containerOf(ec);
    StoreId items = c->itemStore, texts = c->textStore;
    EXPECT_EQ(w16::LocalHeapSize(items), 16u + 4096u);
    EXPECT_EQ(w16::LocalHeapSize(texts), 16u + 4096u);
    EXPECT_EQ(ZEFDESTROYEC(ec), 1);
    EXPECT_FALSE(w16::LocalIsStore(items));
    EXPECT_EQ(w16::LocalUsedBytes(library().heap), heapBefore);
    EXPECT_EQ(containerOf(ec), nullptr);
}

TEST(Container, ZeroAndDeadHandlesAnswerAsZero) {
    // Handle 0 gets the same 1 as a real destruction, so this result does not tell whether a
    // container existed.
    EXPECT_EQ(ZEFDESTROYEC(0), 1);
    EXPECT_EQ(ZEFSETUSERLONG(0, 5), 0);
    EXPECT_EQ(ZEFGETUSERLONG(0), 0);
    EXPECT_EQ(ZEFSETOPERATORCALLBACK(0, 0, 0, "x"), 0);
    EC dead = ZEFCREATEEC(0, nullptr, nullptr, 0);
    ZEFDESTROYEC(dead);
    EXPECT_EQ(ZEFGETUSERLONG(dead), 0);
    EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(dead), 0);
    EXPECT_EQ(ZEFGETUSERLONG(0x1234), 0);
}

TEST(Container, UserValueReturnsThePreviousOne) {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    EXPECT_EQ(ZEFSETUSERLONG(ec, 42), 0);
    EXPECT_EQ(ZEFSETUSERLONG(ec, -7), 42);
    EXPECT_EQ(ZEFGETUSERLONG(ec), -7);
    ZEFDESTROYEC(ec);
}

TEST(Container, HelpPathOf128CharactersKeepsThePreviousPath) {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    EXPECT_EQ(ZEFSETHELPPATH(ec, "/usr/share/help", 3), 3);
    // With its terminator this path needs 129 bytes and is refused, while the 127 characters
    // further down need 128 and fit. The module number is stored even when the path is refused,
    // and the call returns that number either way, so only helpPath shows the refusal.
    std::string longPath(128, 'x');
    EXPECT_EQ(ZEFSETHELPPATH(ec, longPath.c_str(), 9), 9);
    EXPECT_STREQ(containerOf(ec)->helpPath, "/usr/share/help");
    EXPECT_EQ(containerOf(ec)->helpModule, 9);
    std::string longest(127, 'y');
    ZEFSETHELPPATH(ec, longest.c_str(), 9);
    EXPECT_EQ(containerOf(ec)->helpPath, longest);
    ZEFDESTROYEC(ec);
}

TEST(Container, CallbackSettersReturnTheCallback) {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    // The unary plus turns the lambda into a plain function pointer, which the setter's result can
    // be compared with.
    auto perm = +[](EC, HEXP, HWND) -> int16_t { return 1; };
    EXPECT_EQ(ZEFSETDELPERMISSIONCALLBACK(ec, perm), perm);
    EXPECT_NE(containerOf(ec)->delPermissionCallback, 0u);
    EXPECT_EQ(ZEFSETDELPERMISSIONCALLBACK(ec, nullptr), nullptr);
    EXPECT_EQ(containerOf(ec)->delPermissionCallback, 0u);
    ZEFDESTROYEC(ec);
}

TEST(Container, OperatorNumbersFillTheirGroupsAndAskTheResolveCallbackFirst) {
    EC ec = ZEFCREATEEC(0, resolveAll, nullptr, 0);
    resolveCalls = 0;
    EXPECT_EQ(ZEFSETOPERATORCALLBACK(ec, 5, 0, "NOPE"), 1);  // asked, nothing stored
    EXPECT_EQ(resolveCalls, 1);
    ExpressionContainer* c = containerOf(ec);
    // Operator number 5 belongs to no group although the call answers 1, so the whole table is
    // searched for a text that landed in a wrong group.
    for (auto& group : c->operatorTable) {
        for (int slot = 0; slot < kOperatorSlots; ++slot) EXPECT_EQ(group.text[slot], 0u);
    }
    struct Case { int16_t op; int group; } cases[] = {
        {0, kGroupPlus}, {1, kGroupMinus}, {2, kGroupDivide}, {3, kGroupMultiply}, {4, kGroupConcat}};
    for (const Case& k : cases) {
        std::string name = "OP" + std::to_string(k.op);
        EXPECT_EQ(ZEFSETOPERATORCALLBACK(ec, k.op, 2, name.c_str()), 1);
        // Fetched again after the call, because a call that cannot store its text destroys the
        // container and would leave the old pointer dangling.
        c = containerOf(ec);
        EXPECT_STREQ(static_cast<const char*>(w16::FarAddress(c->operatorTable[k.group].text[2])), name.c_str());
        EXPECT_EQ(w16::ProcAddress(c->operatorTable[k.group].entry[2]), reinterpret_cast<w16::Proc>(plusProc));
    }
    // Copied out while the container exists, since the table goes away with it. The five groups
    // hold the same procedure in slot 2, so this one reference counts 5 instances.
    w16::ProcRef entry = containerOf(ec)->operatorTable[kGroupPlus].entry[2];
    EXPECT_EQ(w16::ProcInstanceCount(entry), 5u);
    ZEFDESTROYEC(ec);  // releases every operator entry
    EXPECT_EQ(w16::ProcInstanceCount(entry), 0u);
}

TEST(Container, OperatorEntryReplacedInItsSlotIsReleased) {
    EC ec = ZEFCREATEEC(0, resolveAll, nullptr, 0);
    EXPECT_EQ(ZEFSETOPERATORCALLBACK(ec, 0, 0, "PLUS"), 1);
    w16::ProcRef first = containerOf(ec)->operatorTable[kGroupPlus].entry[0];
    EXPECT_EQ(w16::ProcInstanceCount(first), 1u);
    EXPECT_EQ(ZEFSETOPERATORCALLBACK(ec, 0, 0, "PLUS2"), 1);
    // Both names resolve to plusProc, so an old entry that was not released would make the count 2
    // instead of 1.
    w16::ProcRef second = containerOf(ec)->operatorTable[kGroupPlus].entry[0];
    EXPECT_EQ(w16::ProcInstanceCount(second), 1u);  // one instance, held by the slot
    ZEFDESTROYEC(ec);
    EXPECT_EQ(w16::ProcInstanceCount(second), 0u);
}

TEST(Container, OperatorSlotOutsideTheGroupIsRefused) {
    EC ec = ZEFCREATEEC(0, resolveAll, nullptr, 0);
    // A refused slot answers 0 and keeps the container. A text that cannot be stored also answers
    // 0 but destroys it, so a caller has to look at the handle to tell the two apart.
    EXPECT_EQ(ZEFSETOPERATORCALLBACK(ec, 0, 4, "X"), 0);
    EXPECT_EQ(ZEFSETOPERATORCALLBACK(ec, 0, -1, "X"), 0);
    EXPECT_NE(containerOf(ec), nullptr);  // the container stays
    ZEFDESTROYEC(ec);
}

TEST(Container, OperatorTextThatCannotBeStoredDestroysTheContainer) {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    StoreId items = containerOf(ec)->itemStore;
    // Large blocks fill the store quickly, then 4-byte blocks use up the gaps they leave;
    // otherwise the 5 bytes of "PLUS" might still fit. The blocks are not freed one by one, as the
    // store goes with the container.
    while (w16::LocalAlloc(items, w16::LMEM_FIXED, 1024) != 0) {
    }
    while (w16::LocalAlloc(items, w16::LMEM_FIXED, 4) != 0) {
    }
    EXPECT_EQ(ZEFSETOPERATORCALLBACK(ec, 0, 0, "PLUS"), 0);
    EXPECT_EQ(containerOf(ec), nullptr);
}

TEST(Library, StartUpLoadsWordsAndTypeNamesAndTheDefaultContainer) {
    const Library& lib = library();
    EXPECT_STREQ(lib.words[0], "Formula");
    EXPECT_STREQ(lib.words[1], "Range");
    EXPECT_STREQ(lib.words[2], "Set");
    EXPECT_STREQ(lib.captions[2], "Set Editor");
    const char* names[5] = {"Number", "DateTime", "String", "Any", "Keyword"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(lib.typeNames[i], names[i]);
    EXPECT_NE(containerOf(lib.defaultContainer), nullptr);
    EXPECT_EQ(LIBMAIN(0, 0, 0, nullptr), 1);
    EXPECT_EQ(library().defaultContainer, lib.defaultContainer);  // start-up runs once
}

TEST(Library, DefaultContainerOutlivesAHandleGivenToZEFDESTROYEC) {
    EC fallback = library().defaultContainer;
    // The default container also answers 1 but stays alive, so 1 is no proof that a handle is
    // dead.
    EXPECT_EQ(ZEFDESTROYEC(fallback), 1);
    EXPECT_NE(containerOf(fallback), nullptr);
    EXPECT_EQ(ZEFVALIDNAME(0, "Total", nullptr), 1);
}

TEST(Library, EditorEntryPointsReportThatNoDialogCanBeCreated) {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    EXPECT_EQ(ZEFBUILDEXPRESSION(0, ec, 0, 0), 0);
    // Both entry points write to the same error record, so the code must be read before the next
    // call replaces it: first kErrMemLow, then the 109 of the error passed in.
    EXPECT_EQ(library().error.code, kErrMemLow);
    ZEFERROR error{109, 3, 1};
    EXPECT_EQ(ZEFERRORDISPLAY(0, "a b", &error), -1);
    EXPECT_EQ(library().error.code, 109);
    ZEFDESTROYEC(ec);
}

}  // namespace
