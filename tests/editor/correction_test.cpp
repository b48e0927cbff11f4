// correction_test.cpp - the block reader's loading fix: a stored formula that no longer
// parses opens the editor in correction mode, which shows the load error a second later;
// the user's correction is loaded, or kept for later when it names a formula of the block
// still to be loaded; Cancel ends the reading.
#include <cstring>

#include "editor_fixture.h"

namespace editor_test {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A version 3 block of expressions only: the version byte, twenty empty operator texts,
// and the expression section.
std::vector<uint8_t> expressionBlock(const Pairs& pairs) {
    // Each input pair is the formula text followed by its name, the reverse of the pairs that
    // expressions() is compared with in the tests.
    std::vector<uint8_t> block{3};
    block.resize(1 + 20, 0);
    // Numbers are written low byte first, whatever the byte order of the machine: 252 becomes 252,
    // 0.
    auto u16 = [&](uint16_t v) {
        block.push_back(uint8_t(v));
        block.push_back(uint8_t(v >> 8));
    };
    u16(252);
    u16(uint16_t(pairs.size()));
    for (const auto& [text, name] : pairs) {
        block.insert(block.end(), text.begin(), text.end());
        block.push_back(0);
        block.insert(block.end(), name.begin(), name.end());
        block.push_back(0);
    }
    return block;
}

// The list lives outside the fixture because the error procedure is a plain function without
// access to the test object. The test that uses it clears it first.
std::vector<std::string> errorsReported;
int16_t recordError(EC, const char* text, const ZEFERROR*) {
    errorsReported.emplace_back(text);
    return 1;
}

class CorrectionTest : public EditorTest {
protected:
    // Without an error procedure a load error is shown on the screen. The block is a local vector
    // that lives until the reader has returned.
    int16_t load(const Pairs& pairs, ZEFLOADERRPROC errorProc = nullptr) {
        std::vector<uint8_t> block = expressionBlock(pairs);
        return ZEFSETECCONTENTS(ec, uint32_t(block.size()), block.data(), 1, errorProc);
    }
};

TEST_F(CorrectionTest, TheLoadErrorShowsASecondAfterTheEditorOpensAndTheCorrectionIsLoaded) {
    size_t beeps = 0;
    // The steps are only queued here and run while load() is reading the block, so the whole
    // script has to be written before that call.
    screen().check([&] {
              beeps = screen().beeps().size();
              EXPECT_EQ(caption(), "Formula Editor - Bad");
              EXPECT_EQ(text(kFormulaText), "Qty * Customer");
              EXPECT_EQ(text(kFormulaName), "Bad");
              // The selection marks the part that failed: "Customer" starts after the six
              // characters of "Qty * " and ends at 14.
              EXPECT_EQ(selection(kFormulaText), std::make_pair(6, 14));
              // In correction mode only the text can be changed; the name and the commands that
              // would lead to another expression are locked.
              for (int16_t id : {kFormulaName, kSelect, kShowText, kDelete}) EXPECT_FALSE(enabled(id)) << id;
              for (int16_t id : {kFormulaMode, kValues}) EXPECT_FALSE(visible(id)) << id;
          })
        .advance(999)
        .check([&] { EXPECT_EQ(caption(), "Formula Editor - Bad"); })  // not yet
        .advance(1)
        .check([&] {
            EXPECT_EQ(caption(), "Formula Information");
            EXPECT_EQ(text(200), "Qty * Customer");
            EXPECT_EQ(text(201), "ERR_TYPENUM: Input item, constant, or function must be Number data type.");
            EXPECT_NE(statics().find("The above error occured while loading, please correct the error to continue "
                                     "loading formulas."),
                      std::string::npos);
            EXPECT_EQ(screen().beeps().size(), beeps + 1);
        })
        .click(Control(202))
        .then([&] { setText(kFormulaText, "Qty * 3"); })
        .click(Control(kOk));
    // The second formula is loaded after the correction, so one bad entry does not cost the rest
    // of the block.
    EXPECT_EQ(load({{"Qty * Customer", "Bad"}, {"Qty * 2", "Good"}}), 1);
    EXPECT_EQ(expressions(), (Pairs{{"Bad", "Qty * 3"}, {"Good", "Qty * 2"}}));
}

TEST_F(CorrectionTest, ACorrectionThatNamesAFormulaStillToBeLoadedIsDeferred) {
    screen().then([&] { setText(kFormulaText, "Later() + 1"); }).click(Control(kOk));
    EXPECT_EQ(load({{"Qty * Customer", "First"}, {"Qty * 2", "Later"}}), 1);
    // The script has no step for an error dialog, so an empty queue together with the result 1
    // shows that the unknown name was accepted for the time being.
    EXPECT_EQ(screen().stepsLeft(), 0u);
    // The deferred formula keeps its place ahead of the one it refers to.
    EXPECT_EQ(expressions(), (Pairs{{"First", "Later() + 1"}, {"Later", "Qty * 2"}}));
}

TEST_F(CorrectionTest, CancelEndsTheReadingAndTheErrorProcedureHearsOfIt) {
    errorsReported.clear();
    screen().click(Control(kCancel));
    // The formula before the bad one stays loaded, the one after it is never read, and the result
    // is 0.
    EXPECT_EQ(load({{"Qty * 2", "Good"}, {"Qty * Customer", "Bad"}, {"Qty", "Never"}}, &recordError), 0);
    EXPECT_EQ(errorsReported, (std::vector<std::string>{"Qty * Customer"}));
    EXPECT_EQ(expressions(), (Pairs{{"Good", "Qty * 2"}}));
}

TEST_F(CorrectionTest, AnUnresolvedDeferralIsShownWithoutAnErrorProcedure) {
    screen().idle()
        .check([&] {
            EXPECT_EQ(caption(), "Formula Information");
            EXPECT_EQ(text(200), "Other() + 1");
            EXPECT_EQ(text(201), "ERR_FUNC: Unknown function.");
            // The span covers the unknown name and its opening parenthesis, six characters.
            EXPECT_EQ(selection(200), std::make_pair(0, 6));
        })
        .click(Control(202));
    // Each formula calls the other, so neither can be resolved by loading the rest of the block
    // first.
    EXPECT_EQ(load({{"Other() + 1", "One"}, {"One() + 1", "Other"}}), 0);
    EXPECT_EQ(screen().stepsLeft(), 0u);
}

}  // namespace
}  // namespace editor_test
