// Container copy: what is carried over (settings, callbacks, items, formulas in order)
// and what is not (operator procedures, help path, counters, dates without their first
// setting, formulas that cannot be parsed in list order).
#include "common/growable_array.h"
#include "container_fixture.h"
#include "store/container.h"
#include "store/expressions.h"
#include "store/items.h"

namespace {

using namespace fixture;
using zef::containerOf;

// Copies the fixture's container with ZEFCOPYEC and compares source and result, both through the
// exported calls and by reading the two container records directly. Each test first shapes ec,
// then keeps the new handle in copy, which the test class destroys afterwards. Settings and items
// are compared field by field. Formulas are parsed afresh in the copy, so their order in the
// source's list and the operators known to the copy decide which of them arrive.
int16_t delPermission(EC, HEXP, HWND) { return 1; }
int16_t listValues(EC, const char*, HWND, int16_t, int16_t*) { return 1; }

class Copy : public Container {
protected:
    void TearDown() override {
        // Zero means that the test made no copy, so there is nothing to release.
        if (copy != 0) ZEFDESTROYEC(copy);
        Container::TearDown();
    }
    EC copy = 0;
};

TEST_F(Copy, SettingsAndCallbacksAreCarriedOver) {
    ZEFSETUSERLONG(ec, 0x12345678);
    ZEFSETDELPERMISSIONCALLBACK(ec, delPermission);
    ZEFSETLISTVALUESCALLBACK(ec, listValues);
    ZEFSETHELPPATH(ec, "HELP.HLP", 9);
    // Fills one operator slot in the source, so that the zeros read from the copy further down
    // show a dropped entry and not a table that was empty from the start.
    ZEFSETOPERATORCALLBACK(ec, 0, DT_STRING, "StringPlus");
    ZEFSETDATECONVERT(ec, nullptr, nullptr, "DATE '%s'", 2);
    ZEFSETDATEPICTURE(ec, "hh:mm", nullptr, "yyyy-MM-dd");
    copy = ZEFCOPYEC(ec);
    ASSERT_NE(copy, 0);
    const zef::ExpressionContainer& s = *containerOf(ec);
    const zef::ExpressionContainer& d = *containerOf(copy);
    EXPECT_EQ(d.ownerWindow, s.ownerWindow);
    EXPECT_EQ(d.resolveCallback, s.resolveCallback);
    EXPECT_EQ(d.creationFlags, s.creationFlags);
    EXPECT_EQ(ZEFGETUSERLONG(copy), 0x12345678);
    EXPECT_EQ(d.delPermissionCallback, s.delPermissionCallback);
    EXPECT_EQ(d.listValuesCallback, s.listValuesCallback);
    EXPECT_EQ(d.conversionFlags, 2);
    // Only the third template was given, so the first stays 0. The third is a reference into the
    // copy's own item store and has to be resolved there with textAt.
    EXPECT_EQ(d.conversionTemplates[0], 0);
    EXPECT_STREQ(zef::textAt(d.itemStore, d.conversionTemplates[2]), "DATE '%s'");
    EXPECT_STREQ(zef::textAt(d.itemStore, d.datePictures[0]), "hh:mm");
    EXPECT_EQ(d.datePictures[1], 0);
    EXPECT_STREQ(zef::textAt(d.itemStore, d.datePictures[2]), "yyyy-MM-dd");
    EXPECT_EQ(d.dateDisplayWidth, s.dateDisplayWidth);
    // Not carried over: operator procedures and the help path.
    for (const auto& group : d.operatorTable) {
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(group.text[slot], 0u);
            EXPECT_EQ(group.entry[slot], 0u);
        }
    }
    EXPECT_EQ(d.helpPath[0], 0);
    EXPECT_EQ(d.helpModule, 0);
}

TEST_F(Copy, DateSettingsWithoutTheirFirstPartAreDropped) {
    ZEFSETDATEPICTURE(ec, nullptr, nullptr, "yyyy-MM-dd");
    zef::containerOf(ec)->conversionFlags = 2;  // flags without any template
    copy = ZEFCOPYEC(ec);
    const zef::ExpressionContainer& d = *containerOf(copy);
    for (auto picture : d.datePictures) EXPECT_EQ(picture, 0);
    EXPECT_EQ(d.dateDisplayWidth, 0);
    EXPECT_EQ(d.conversionFlags, 0);
}

TEST_F(Copy, ItemsAreRegisteredAgainWithTheirEntryPoints) {
    copy = ZEFCOPYEC(ec);
    const zef::ExpressionContainer& s = *containerOf(ec);
    const zef::ExpressionContainer& d = *containerOf(copy);
    for (int16_t kind : {ZEF_KIND_FUNCTION, ZEF_KIND_DATAITEM, ZEF_KIND_KEYWORD}) {
        zef::LocalHandle sl = *zef::listOfKind(const_cast<zef::ExpressionContainer&>(s), kind);
        zef::LocalHandle dl = *zef::listOfKind(const_cast<zef::ExpressionContainer&>(d), kind);
        ASSERT_EQ(zef::array::count(d.itemStore, dl), zef::array::count(s.itemStore, sl));
        for (int i = 0; i < zef::array::count(s.itemStore, sl); ++i) {
            zef::LocalHandle sh = zef::array::handleAt(s.itemStore, sl, i);
            zef::LocalHandle dh = zef::array::handleAt(d.itemStore, dl, i);
            const zef::ItemRecord* a = zef::itemAt(s.itemStore, sh);
            const zef::ItemRecord* b = zef::itemAt(d.itemStore, dh);
            EXPECT_STREQ(b->displayName, a->displayName);
            // The unary plus turns the field into a temporary value. EXPECT_EQ takes its arguments
            // by reference and so binds to that value instead of to the field inside the record.
            EXPECT_EQ(+b->dataType, +a->dataType);
            EXPECT_EQ(+b->paramCount, +a->paramCount);
            EXPECT_EQ(+b->third, +a->third);
            EXPECT_EQ(+b->entryRef, +a->entryRef) << a->displayName;
            EXPECT_EQ(w16::LocalSize(d.itemStore, dh), w16::LocalSize(s.itemStore, sh));
            if (a->procNameRef != 0) {
                EXPECT_STREQ(zef::procNameOf(*b), zef::procNameOf(*a));
                // The texts are equal but their stores differ, so the copy holds a procedure name
                // of its own and does not point into the source's storage.
                EXPECT_NE(w16::FarStore(b->procNameRef), w16::FarStore(a->procNameRef));
            }
        }
    }
    // Every item passes on its entry point (or has no procedure name): the copy's resolve
    // callback is not asked.
    EXPECT_EQ(resolveCalls, 0);
}

TEST_F(Copy, FormulasAreParsedAgainInListOrder) {
    parse(ec, "A", "Qty*2");
    parse(ec, "B", "A()+1");
    copy = ZEFCOPYEC(ec);
    EXPECT_EQ(expressions(copy), expressions(ec));
    EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(copy), 2);
    // The copy is independent: destroying a formula of the source leaves it.
    ZEFDESTROYEXP(ec, ZEFHEXPFROMNAME(ec, "B"));
    EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(copy), 2);
}

TEST_F(Copy, AFormulaBeforeTheOneItNamesIsMissing) {
    HEXP a = parse(ec, "A", "Qty*2");
    HEXP b = parse(ec, "B", "A()+1");
    const zef::ExpressionContainer& s = *containerOf(ec);
    // Swaps the two list entries, so that B comes before A. When the copy parses B, A() does not
    // exist there yet and B is dropped; A names no other formula and is the one that remains.
    zef::array::setHandleAt(s.itemStore, s.expressionList, 0, b);
    zef::array::setHandleAt(s.itemStore, s.expressionList, 1, a);
    copy = ZEFCOPYEC(ec);
    EXPECT_EQ(expressions(copy), (std::vector<std::pair<std::string, std::string>>{{"A", "Qty*2"}}));
}

TEST_F(Copy, GeneratedNamesAndCountersStartAgain) {
    HEXP a = parse(ec, "", "1");
    parse(ec, "", "2");
    EXPECT_EQ(nameOf(ec, a), "Formula1");
    // A formula without a name gets a generated one in the copy.
    zef::expressionRecord(ec, a)->name = 0;
    copy = ZEFCOPYEC(ec);
    EXPECT_EQ(nameOf(copy, ZEFHEXPFROMORDINAL(copy, 0)), "Formula1");
    EXPECT_EQ(nameOf(copy, ZEFHEXPFROMORDINAL(copy, 1)), "Formula2");
    // Two names were generated in the copy, and its counter then stands at 1; the next unnamed
    // formula becomes Formula3. The source's counter plays no part.
    EXPECT_EQ(containerOf(copy)->generatedNameCounters[0], 1);
    EXPECT_EQ(nameOf(copy, parse(copy, "", "3")), "Formula3");
}

TEST_F(Copy, OperatorsThatNeedAProcedureAreRefusedInTheCopy) {
    ZEFSETOPERATORCALLBACK(ec, 3, DT_STRING, "StringTimes");
    parse(ec, "Times", "Label*Label");
    copy = ZEFCOPYEC(ec);
    // Label*Label parses in the source because slot 3 names a procedure for strings. The copy
    // starts without operator procedures, so the same text is refused there and no formula is
    // left.
    EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(copy), 0);
}

TEST(CopyArguments, ZeroSourceIsRefused) { EXPECT_EQ(ZEFCOPYEC(0), 0); }

}  // namespace
