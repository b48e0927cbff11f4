// Items: registration with its record sizes and resolve rules, lists, enumeration, combo
// boxes, deletion without formulas, renaming of the item itself.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/growable_array.h"
#include "common/library.h"
#include "item_record.h"
#include "store/items.h"
#include "test_window.h"
#include "zef21.h"

namespace {

using namespace zef;

// Registers items through the exported calls and checks the outcome in the container's own lists
// and records. The fixture gives each of its tests a fresh container with a counting resolve
// callback; add fills an ItemBuffer and registers it, and stored finds the resulting record by
// kind and name. Callbacks for enumeration and combo boxes collect into file-level vectors, which
// a test clears before use. The closing test works without the fixture, because its callbacks
// destroy the container themselves.
int resolveCalls = 0;
int16_t valueProc(EC, HEXP, int16_t, void*, const char*) { return 1; }
// A second procedure with its own address, so a test can tell an entry passed in from one that the
// resolver supplied.
int16_t otherProc(EC, HEXP, int16_t, void*, const char*) { return 1; }
// Counts the question before answering it, so a name that does not resolve is counted too. Only
// "KNOWN" yields a procedure.
ZEFPROC resolver(const char* name) {
    ++resolveCalls;
    return std::strcmp(name, "KNOWN") == 0 ? reinterpret_cast<ZEFPROC>(valueProc) : nullptr;
}

using test_support::ItemBuffer;

class Items : public ::testing::Test {
protected:
    void SetUp() override {
        ec = ZEFCREATEEC(0, resolver, nullptr, 0);
        // Zeroed after creation, so the count covers just what the test itself causes.
        resolveCalls = 0;
    }
    void TearDown() override { ZEFDESTROYEC(ec); }
    // Dereferences without a check, so it may be used only while the container is alive.
    ExpressionContainer& c() { return *containerOf(ec); }
    // Finds the first item of that name, which matters where a list holds duplicates. The result
    // of listOfKind is dereferenced, so the kind must be one that has a list.
    ItemRecord* stored(int16_t kind, const char* name) {
        return itemAt(c().itemStore, findItem(c().itemStore, *listOfKind(c(), kind), name));
    }
    // Returns the registration's own answer, 1 for stored and 0 for refused. The defaults leave
    // both procedure name and entry null, which registers an item without consulting the resolver.
    int16_t add(int16_t kind, const char* name, const char* proc = nullptr, ZEFPROC entry = nullptr, int16_t params = 0) {
        ItemBuffer b(kind, name, 0, params);
        b->procName = proc;
        b->entry = entry;
        return ZEFADDEXPRESSIONITEM(ec, b.get());
    }
    EC ec = 0;
};

TEST_F(Items, RecordSizesFollowKindAndParameterCount) {
    // A record takes 85 bytes plus 6 for each parameter descriptor: 3 parameters give 85 + 18 =
    // 103. A count of -1 still gets room for one descriptor, hence 91.
    struct Case { int16_t kind; int16_t params; uint32_t size; } cases[] = {
        {kFunctionItem, -1, 91}, {kFunctionItem, 0, 85}, {kFunctionItem, 3, 103}, {kDataItem, 0, 85}, {kKeywordItem, 0, 85}};
    int i = 0;
    for (const Case& k : cases) {
        // A distinct name per case keeps the lookup from returning the record of an earlier case.
        std::string name = "I" + std::to_string(i++);
        ASSERT_EQ(add(k.kind, name.c_str(), nullptr, nullptr, k.params), 1);
        LocalHandle h = findItem(c().itemStore, *listOfKind(c(), k.kind), name.c_str());
        EXPECT_EQ(w16::LocalSize(c().itemStore, h), k.size) << name;
    }
}

TEST_F(Items, ParameterDescriptorsAreCopied) {
    ItemBuffer b(kFunctionItem, "F", 0, 2);
    b.params()[0] = {1, kNumber, 3};
    b.params()[1] = {0, kString, 0};
    b->third = 1;
    b->fifth = 0x14;
    ASSERT_EQ(ZEFADDEXPRESSIONITEM(ec, b.get()), 1);
    ItemRecord* r = stored(kFunctionItem, "F");
    // The unary plus passes the field's value, so the macro does not bind a reference to a member
    // of the record.
    EXPECT_EQ(+r->params[0].passingMode, 1);
    EXPECT_EQ(+r->params[0].subclass, 3);
    EXPECT_EQ(+r->params[1].dataType, kString);
    EXPECT_EQ(+r->third, 1);
    EXPECT_EQ(+r->fifth, 0x14);
}

TEST_F(Items, KindTwoIsRefusedAndCreatesNoList) {
    // Lists are created by the first item of their kind, so the zero list handles below show that
    // the refusal came before any list was made.
    EXPECT_EQ(add(kFormulaKind, "X"), 0);
    EXPECT_EQ(add(7, "X"), 0);
    EXPECT_EQ(c().functionList, 0);
    EXPECT_EQ(c().dataItemList, 0);
    EXPECT_EQ(c().keywordList, 0);
    EXPECT_EQ(ZEFADDEXPRESSIONITEM(0, nullptr), 0);
}

TEST_F(Items, EntryPointsAndTheResolveCallback) {
    // An entry passed in wins over the procedure name: the resolver is not asked, and the count
    // stays 0.
    ASSERT_EQ(add(kDataItem, "Given", "OTHER", reinterpret_cast<ZEFPROC>(otherProc)), 1);
    EXPECT_EQ(resolveCalls, 0);
    EXPECT_EQ(w16::ProcAddress(stored(kDataItem, "Given")->entryRef), reinterpret_cast<w16::Proc>(otherProc));

    ASSERT_EQ(add(kDataItem, "Resolved", "KNOWN"), 1);
    EXPECT_EQ(resolveCalls, 1);
    EXPECT_EQ(w16::ProcAddress(stored(kDataItem, "Resolved")->entryRef), reinterpret_cast<w16::Proc>(valueProc));
    EXPECT_STREQ(procNameOf(*stored(kDataItem, "Resolved")), "KNOWN");

    ASSERT_EQ(add(kDataItem, "Unknown", "UNKNOWN"), 1);  // registered without an entry
    EXPECT_EQ(resolveCalls, 2);
    EXPECT_EQ(stored(kDataItem, "Unknown")->entryRef, 0u);

    // Without a name there is nothing to resolve, so the count stays at 2 from the two items
    // before.
    ASSERT_EQ(add(kDataItem, "NoName"), 1);
    EXPECT_EQ(resolveCalls, 2);
    EXPECT_EQ(stored(kDataItem, "NoName")->procNameRef, 0u);
}

TEST_F(Items, FailedRegistrationLeavesTheListAsItWas) {
    ASSERT_EQ(add(kDataItem, "A"), 1);
    // The 4-byte blocks that follow close the gaps left by the 512-byte ones, so that no part of
    // the new item can be stored.
    while (w16::LocalAlloc(c().itemStore, w16::LMEM_FIXED, 512) != 0) {
    }
    while (w16::LocalAlloc(c().itemStore, w16::LMEM_FIXED, 4) != 0) {
    }
    EXPECT_EQ(add(kDataItem, "B"), 0);
    EXPECT_EQ(array::count(c().itemStore, c().dataItemList), 1);
}

std::vector<std::string> seen;
// Returns 0 and is still called for the next item, so that result does not stop the walk.
int16_t collect(EC, const char* name, int32_t user) {
    seen.push_back(std::string(name) + ":" + std::to_string(user));
    return 0;
}

TEST_F(Items, EnumerationVisitsTheListInOrder) {
    seen.clear();
    EXPECT_EQ(ZEFENUMEXPITEMS(ec, kDataItem, collect, 5), 0);  // no list yet
    add(kDataItem, "Qty");
    add(kDataItem, "Price");
    add(kFunctionItem, "F");
    EXPECT_EQ(ZEFENUMEXPITEMS(ec, kDataItem, collect, 5), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Qty:5", "Price:5"}));
    EXPECT_EQ(ZEFENUMEXPITEMS(ec, kFormulaKind, collect, 5), 0);
    ZEFDELEXPITEMNOCHECK(ec, kFunctionItem, "F");
    seen.clear();
    // The answer 1 means that the list exists, not that the callback ran. Deleting the last
    // function leaves an empty list, whereas a list never created answers 0.
    EXPECT_EQ(ZEFENUMEXPITEMS(ec, kFunctionItem, collect, 0), 1);  // emptied list
    EXPECT_TRUE(seen.empty());
}

std::vector<std::string> comboStrings;
LRESULT comboProc(HWND, uint16_t message, WPARAM, LPARAM lParam) {
    // The text is copied at once, since the pointer is only good while the message is handled.
    if (message == CB_ADDSTRING) comboStrings.emplace_back(reinterpret_cast<const char*>(lParam));
    return 0;
}

TEST_F(Items, ComboBoxReceivesEveryDisplayName) {
    HWND combo = test_support::CreateTestWindow(comboProc);
    comboStrings.clear();
    EXPECT_EQ(ZEFLOADCOMBOBOX(ec, kKeywordItem, combo), 0);
    add(kKeywordItem, "CURRENT DATE");
    add(kKeywordItem, "USER");
    EXPECT_EQ(ZEFLOADCOMBOBOX(ec, kKeywordItem, combo), 2);
    EXPECT_EQ(comboStrings, (std::vector<std::string>{"CURRENT DATE", "USER"}));
    EXPECT_EQ(ZEFLOADCOMBOBOX(0, kKeywordItem, combo), 0);
    DestroyWindow(combo);
}

// A real combo box of the window layer keeps the names in its own order (sorted here).
TEST_F(Items, ComboBoxOfTheWindowLayerIsFilled) {
    // The combo box is a child of this window, so destroying the parent at the end must take the
    // combo box with it.
    HWND parent = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 200, 100, 0, 0, 0, nullptr);
    HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, 0, 0, 150, 80, parent, 7, 0, nullptr);
    ASSERT_NE(combo, 0);
    add(kDataItem, "Quantity");
    add(kDataItem, "Price");
    add(kDataItem, "amount");
    EXPECT_EQ(ZEFLOADCOMBOBOX(ec, kDataItem, combo), 3);
    std::vector<std::string> entries;
    for (int i = 0; i < int(SendMessage(combo, CB_GETCOUNT, 0, 0)); ++i) {
        // 80 bytes are enough because a display name holds at most 64 characters and a terminator.
        char text[80] = {};
        SendMessage(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        entries.emplace_back(text);
    }
    // The sort ignores letter case: by byte value "amount" would come last, as lowercase letters
    // follow the capitals.
    EXPECT_EQ(entries, (std::vector<std::string>{"amount", "Price", "Quantity"}));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    DestroyWindow(parent);
    EXPECT_FALSE(IsWindow(combo));
}

TEST_F(Items, DeleteWithoutCheckTakesTheFirstMatch) {
    // The two items share a name and differ in their procedure name, which later shows which of
    // them was removed.
    add(kDataItem, "Qty", "KNOWN");
    add(kDataItem, "Qty");
    uint32_t before = w16::LocalUsedBytes(c().itemStore);
    uint16_t gone = ZEFDELEXPITEMNOCHECK(ec, kDataItem, "Qty");
    EXPECT_NE(gone, 0);
    EXPECT_LT(w16::LocalUsedBytes(c().itemStore), before);
    EXPECT_EQ(array::count(c().itemStore, c().dataItemList), 1);
    EXPECT_EQ(stored(kDataItem, "Qty")->procNameRef, 0u);  // the second one is left
    EXPECT_EQ(ZEFDELEXPITEMNOCHECK(ec, kDataItem, "Missing"), 0);
    EXPECT_EQ(ZEFDELEXPITEMNOCHECK(ec, kFormulaKind, "Qty"), 0);
    EXPECT_EQ(ZEFDELEXPITEMNOCHECK(ec, kKeywordItem, "Qty"), 0);  // no keyword list
}

TEST_F(Items, DeleteAllDataItemsKeepsTheEmptyList) {
    // No data item list exists yet, so the answer is 0; once there is one, the call answers 1 and
    // empties it without freeing the list itself.
    EXPECT_EQ(ZEFDELETEALLECVARS(ec), 0);
    add(kDataItem, "A");
    add(kDataItem, "B");
    add(kFunctionItem, "F");
    EXPECT_EQ(ZEFDELETEALLECVARS(ec), 1);
    EXPECT_NE(c().dataItemList, 0);
    EXPECT_EQ(array::count(c().itemStore, c().dataItemList), 0);
    EXPECT_EQ(array::count(c().itemStore, c().functionList), 1);
}

TEST_F(Items, DeleteItemWithoutFormulasAndWithKindThreeSearchesFunctions) {
    add(kFunctionItem, "F");
    add(kKeywordItem, "F");
    // Both lists hold an "F", so the counts show which one was touched. This call removes the
    // function for kKeywordItem, unlike ZEFDELEXPITEMNOCHECK, which looks in the keyword list.
    EXPECT_EQ(ZEFDELETEEXPITEM(ec, kKeywordItem, "F", nullptr), 1);
    EXPECT_EQ(array::count(c().itemStore, c().functionList), 0);
    EXPECT_EQ(array::count(c().itemStore, c().keywordList), 1);
    // A missing item and a zero container answer 1 as well, so the result does not confirm a
    // deletion.
    EXPECT_EQ(ZEFDELETEEXPITEM(ec, kDataItem, "Missing", nullptr), 1);
    EXPECT_EQ(ZEFDELETEEXPITEM(0, kDataItem, "X", nullptr), 1);
}

TEST_F(Items, RenameChangesOnlyTheDisplayNameAndAlwaysAnswersZero) {
    add(kDataItem, "Qty", "KNOWN");
    add(kFunctionItem, "Qty");
    // The second argument is a flag, not an item kind: 1 searches the data items, 0 the functions.
    // As the answer is 0 even on success, the lookups that follow are the real check.
    EXPECT_EQ(ZEFRENAMEEXPRESSIONITEM(ec, 1, "Qty", "Quantity"), 0);
    ItemRecord* r = stored(kDataItem, "Quantity");
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(procNameOf(*r), "KNOWN");
    EXPECT_NE(stored(kFunctionItem, "Qty"), nullptr);  // kind flag 1: data items only
    EXPECT_EQ(ZEFRENAMEEXPRESSIONITEM(ec, 0, "Qty", "Total Sales"), 0);
    EXPECT_NE(stored(kFunctionItem, "Total Sales"), nullptr);
}

TEST_F(Items, RenameToANameLongerThanTheRecordIsRefused) {
    add(kDataItem, "Qty");
    // One character over the limit: 65 are refused and the old name stays, 64 are accepted.
    std::string longName(65, 'n');
    EXPECT_EQ(ZEFRENAMEEXPRESSIONITEM(ec, 1, "Qty", longName.c_str()), 0);
    EXPECT_NE(stored(kDataItem, "Qty"), nullptr);
    std::string fits(64, 'n');
    ZEFRENAMEEXPRESSIONITEM(ec, 1, "Qty", fits.c_str());
    EXPECT_NE(stored(kDataItem, fits.c_str()), nullptr);
}

TEST_F(Items, LookupsByName) {
    ItemBuffer kw(kKeywordItem, "Today", 300);
    kw->third = kDateTime;  // result type
    // The item itself decides how its name is compared: with 0 here "TODAY" finds "Today", while
    // the 1 in the other item keeps "iso" from finding "ISO".
    kw->fourth = 0;         // letter case ignored
    ZEFADDEXPRESSIONITEM(ec, kw.get());
    ItemBuffer strict(kKeywordItem, "ISO", 301);
    strict->fourth = 1;
    ZEFADDEXPRESSIONITEM(ec, strict.get());
    EXPECT_EQ(keywordItemType(c(), "TODAY"), 300);
    EXPECT_EQ(keywordItemType(c(), "iso"), kInvalid);
    EXPECT_EQ(keywordItemType(c(), "ISO"), 301);
    // A failed lookup answers 0 here but kInvalid in keywordItemType, so callers must test for
    // different values.
    EXPECT_EQ(keywordResultType(c(), "iso"), 0);
    EXPECT_EQ(keywordResultType(c(), "today"), kDateTime);
    ItemBuffer d(kDataItem, "Qty", kNumber);
    ZEFADDEXPRESSIONITEM(ec, d.get());
    EXPECT_EQ(dataItemType(c(), "Qty"), kNumber);
    // Data item names are compared with letter case, and functionType does not see "Qty" because
    // it is no function.
    EXPECT_EQ(dataItemType(c(), "qty"), kInvalid);
    EXPECT_EQ(functionType(c(), "Qty"), kInvalid);
}

}  // namespace

namespace {

// Set by the callback, so the test can tell that the callback ran and which container it was
// given.
EC destroyedBy = 0;
int16_t destroyingCallback(EC ec, HEXP, const void*) {
    ZEFDESTROYEC(ec);
    destroyedBy = ec;
    return 1;
}
int16_t destroyingEnum(EC ec, const char*, int32_t) {
    ZEFDESTROYEC(ec);
    return 1;
}
// A window procedure receives no container handle, so the test has to put it here before it loads
// the combo box.
EC comboOwner = 0;
LRESULT destroyingCombo(HWND, uint16_t, WPARAM, LPARAM) {
    ZEFDESTROYEC(comboOwner);
    return 0;
}

// Host callbacks that destroy the container end the walk without reading it again.
TEST(ItemCallbacks, ThatDestroyTheContainerEndTheWalk) {
    EC ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    ItemBuffer qty(kDataItem, "Qty", kNumber);
    ZEFADDEXPRESSIONITEM(ec, qty.get());
    ZEFADDEXPRESSIONITEM(ec, ItemBuffer(kDataItem, "Price").get());
    ZEFERROR error;
    int16_t type;
    // Two formulas use Qty, so when the callback destroys the container at one of them, another is
    // left that the walk must no longer reach.
    ASSERT_NE(ZEFPARSESTRING(ec, "Qty * 2", "A", &error, &type), 0);
    ASSERT_NE(ZEFPARSESTRING(ec, "Qty + 1", "B", &error, &type), 0);
    EXPECT_EQ(ZEFDELETEEXPITEM(ec, kDataItem, "Qty", destroyingCallback), 1);
    EXPECT_EQ(destroyedBy, ec);
    EXPECT_EQ(containerOf(ec), nullptr);

    ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    ZEFADDEXPRESSIONITEM(ec, ItemBuffer(kDataItem, "A").get());
    ZEFADDEXPRESSIONITEM(ec, ItemBuffer(kDataItem, "B").get());
    EXPECT_EQ(ZEFENUMEXPITEMS(ec, kDataItem, destroyingEnum, 0), 1);

    ec = comboOwner = ZEFCREATEEC(0, nullptr, nullptr, 0);
    ZEFADDEXPRESSIONITEM(ec, ItemBuffer(kDataItem, "A").get());
    ZEFADDEXPRESSIONITEM(ec, ItemBuffer(kDataItem, "B").get());
    HWND combo = test_support::CreateTestWindow(destroyingCombo);
    // Two items are registered but the answer is 1: the first CB_ADDSTRING destroys the container,
    // and the second name is not sent.
    EXPECT_EQ(ZEFLOADCOMBOBOX(ec, kDataItem, combo), 1);
    DestroyWindow(combo);
}

}  // namespace
