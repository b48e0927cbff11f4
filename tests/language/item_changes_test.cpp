// Deleting an item together with the formulas that use it (users before the formulas they
// refer to), and renaming an item in the texts and trees of the formulas.
#include <string>
#include <vector>

#include "formula_fixture.h"
#include "store/expressions.h"
#include "store/items.h"

namespace {

using namespace zef::testing;

// Deletes and renames items in a container that holds four formulas, then checks which formulas
// the delete callback was offered, in what order, and what is left. The callback has no argument
// for test data, so it shares two file-level variables with the tests: a deleting test sets
// `answer` before the call and reads `offered` after it. SetUp empties `offered` but leaves
// `answer` as it was. The rename tests look at texts, trees and item lists instead.
std::vector<std::string> offered;
enum class Answer { Destroy, Refuse, KeepButContinue } answer;

// Notes the offer as formula:item, for example B:Qty, then acts on `answer`. The name is fetched
// first because the handle is gone once the formula is destroyed. A result of 0 stops the
// deletion; 1 lets it go on, whether or not the formula was destroyed.
int16_t onDelete(EC ec, HEXP h, const void* item) {
    char name[80] = {};
    ZEFGETEXPRESSIONNAME(ec, h, sizeof name, name);
    offered.push_back(name + std::string(":") + static_cast<const ZEFITEMRECORD*>(item)->displayName);
    if (answer == Answer::Refuse) return 0;
    if (answer == Answer::Destroy) {
        EXPECT_EQ(ZEFDESTROYEXP(ec, h), 1) << name;
    }
    return 1;
}

class ItemChanges : public FormulaFixture {
protected:
    // B calls A, so A has to be parsed first. A and C use Qty directly and B uses it through A; D
    // uses Price alone and must survive a deletion of Qty.
    void SetUp() override {
        create(ZEF_FLAG_RANGES);
        offered.clear();
        parse("Qty*2", "A");
        parse("A()+1", "B");
        parse("Qty + 1", "C");
        parse("Price", "D");
    }
    bool hasDataItem(const char* name) {
        auto& c = *zef::containerOf(ec);
        return zef::findItem(c.itemStore, c.dataItemList, name) != 0;
    }
    bool hasFunction(const char* name) {
        auto& c = *zef::containerOf(ec);
        return zef::findItem(c.itemStore, c.functionList, name) != 0;
    }
    std::string textOf(const char* name) {
        auto* e = zef::expressionRecord(ec, ZEFHEXPFROMNAME(ec, name));
        return zef::expressionText(*zef::containerOf(ec), *e);
    }
};

TEST_F(ItemChanges, UsersGoBeforeTheFormulasTheyReferTo) {
    answer = Answer::Destroy;
    EXPECT_EQ(ZEFDELETEEXPITEM(ec, 1, "Qty", onDelete), 1);
    // B does not name Qty itself, but it calls A and so has to go before A can.
    EXPECT_EQ(offered, (std::vector<std::string>{"B:Qty", "C:Qty", "A:Qty"}));
    EXPECT_FALSE(hasDataItem("Qty"));
    EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(ec), 1);
    EXPECT_NE(ZEFHEXPFROMNAME(ec, "D"), 0);
}

TEST_F(ItemChanges, ARefusalKeepsTheItem) {
    answer = Answer::Refuse;
    EXPECT_EQ(ZEFDELETEEXPITEM(ec, 1, "Qty", onDelete), 0);
    EXPECT_EQ(offered, (std::vector<std::string>{"B:Qty"}));
    EXPECT_TRUE(hasDataItem("Qty"));
    EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(ec), 4);
}

TEST_F(ItemChanges, ACallbackThatKeepsItsFormulaDoesNotLoopForEver) {
    answer = Answer::KeepButContinue;
    // The deletion reports 1 although all four formulas are still there. A is not offered, and B,
    // which refers to it, still exists.
    EXPECT_EQ(ZEFDELETEEXPITEM(ec, 1, "Qty", onDelete), 1);
    EXPECT_EQ(offered, (std::vector<std::string>{"B:Qty", "C:Qty"}));
    EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(ec), 4);
}

TEST_F(ItemChanges, AnItemThatNoFormulaUsesGoesAtOnce) {
    answer = Answer::Destroy;
    EXPECT_EQ(ZEFDELETEEXPITEM(ec, 1, "m", onDelete), 1);
    EXPECT_TRUE(offered.empty());
    EXPECT_FALSE(hasDataItem("m"));
    EXPECT_EQ(ZEFDELETEEXPITEM(ec, 0, "SUMQty", nullptr), 1);
}

// Every kind but 1 deletes from the function list, but only kind 0 offers the formulas that
// call the function; the other kinds delete the function and keep those formulas.
TEST_F(ItemChanges, OnlyKindZeroOffersTheFormulasThatCallTheFunction) {
    answer = Answer::Destroy;
    ASSERT_NE(parse("NUM1(Qty) + 1", "G"), 0);
    for (int16_t kind : {2, 3, 4, 5, -1}) {
        offered.clear();
        EXPECT_EQ(ZEFDELETEEXPITEM(ec, kind, "NUM1", onDelete), 1) << kind;
        EXPECT_TRUE(offered.empty()) << kind;
        EXPECT_FALSE(hasFunction("NUM1")) << kind;
        EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(ec), 5) << kind;
        // Puts the function back, so that the next kind, and kind 0 after the loop, finds it
        // again.
        function("NUM1", DT_NUMBER, {{0, DT_NUMBER}});
    }
    offered.clear();
    EXPECT_EQ(ZEFDELETEEXPITEM(ec, 0, "NUM1", onDelete), 1);
    EXPECT_EQ(offered, (std::vector<std::string>{"G:NUM1"}));
    EXPECT_FALSE(hasFunction("NUM1"));
    EXPECT_EQ(ZEFGETEXPRESSIONCOUNT(ec), 4);
}

TEST_F(ItemChanges, RenamingADataItemRewritesTextsAndTrees) {
    HEXP h = parse("Qty*2+SUMQty(Qty)", "E");
    HEXP set = parse("Qty, Price", "S");
    ZEFRENAMEEXPRESSIONITEM(ec, 1, "Qty", "Amount");
    EXPECT_TRUE(hasDataItem("Amount"));
    EXPECT_FALSE(hasDataItem("Qty"));
    // Whole names are replaced, not pieces of text: SUMQty keeps its name although it ends in Qty.
    EXPECT_EQ(textOf("E"), "Amount*2+SUMQty(Amount)");
    EXPECT_EQ(textOf("C"), "Amount + 1");
    EXPECT_EQ(textOf("B"), "A()+1");
    EXPECT_EQ(ZEFISITEMUSED(ec, h, 1, "Amount"), 1);
    EXPECT_EQ(ZEFISITEMUSED(ec, h, 1, "Qty"), 0);
    EXPECT_EQ(ZEFISITEMUSED(ec, set, 1, "Amount"), 1);
    EXPECT_EQ(ZEFISFUNCTIONVARIABLEUSED(ec, h, "SUMQty", "Amount"), 1);
}

TEST_F(ItemChanges, RenamingAFunctionRenamesItsCalls) {
    HEXP h = parse("Qty*2+SUMQty(Qty)", "E");
    ZEFRENAMEEXPRESSIONITEM(ec, 0, "SUMQty", "SUMAll");
    EXPECT_EQ(textOf("E"), "Qty*2+SUMAll(Qty)");
    EXPECT_EQ(ZEFISITEMUSED(ec, h, 0, "SUMAll"), 1);
    EXPECT_EQ(ZEFISAGGREGATEUSED(ec, h), 1);
}

TEST_F(ItemChanges, ANameLongerThanTheRecordIsRefused) {
    // The limit is 64 characters: 65 leave item and texts untouched, 64 go through.
    std::string longName(65, 'x');
    ZEFRENAMEEXPRESSIONITEM(ec, 1, "Qty", longName.c_str());
    EXPECT_TRUE(hasDataItem("Qty"));
    EXPECT_EQ(textOf("A"), "Qty*2");
    std::string longest(64, 'y');
    ZEFRENAMEEXPRESSIONITEM(ec, 1, "Qty", longest.c_str());
    EXPECT_TRUE(hasDataItem(longest.c_str()));
    EXPECT_EQ(textOf("A"), longest + "*2");
}

}  // namespace
