// zef_test.cpp - end-to-end tests of the zef command: the demo, run with every column type
// and the aggregates, check, the save/load/show round trip, the catalog, and bad inputs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zef_runner.h"

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Runs the real command in a scratch folder and compares its exit status, standard output and
// standard error with expected text. Most tests share a small orders file that is written afresh
// before each of them, and add files of their own where they need other input. A test often
// asserts the status first and prints the error text with it, because the later comparisons mean
// little once a run has failed. Results are compared in full where the output is short, and by
// substring or pattern where padding or further text may vary.
const std::string examples = ZEF_EXAMPLES;

// A small file with a column of each type, one of them declared.
const char* const ordersCsv =
    "Id:String,When,Customer,Qty,Price\n"
    "A1,2024-01-31,Birch,2,1.5\n"
    "A2,2024-02-29 10:30:00,\"Calder, Ltd\",3,2.25\n"
    "A3,2024-03-01,Birch,5,10\n";

// GoogleTest builds a new fixture object for every test, so each one starts in a fresh folder that
// holds just orders.csv. A test may therefore write, replace or leave files there without touching
// its neighbours. File names in the arguments are relative because zef runs in that folder.
class ZefTest : public ::testing::Test {
protected:
    void SetUp() override { zef.write("orders.csv", ordersCsv); }
    ZefResult run(const std::vector<std::string>& args) { return zef.run(args); }
    ZefRunner zef;
};

TEST_F(ZefTest, DemoShowsTheFirstRowsAndTheTotals) {
    // No arguments at all select the demo. Finding SO-10010 but not SO-10011 pins the listing to
    // ten rows, while the totals below cover all 1,000.
    const ZefResult result = run({});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, AllOf(HasSubstr("zef demo"), HasSubstr("OrderId"), HasSubstr("Amount"),
                                  HasSubstr("Share"), HasSubstr("SO-10001"), HasSubstr("SO-10010"),
                                  Not(HasSubstr("SO-10011")), HasSubstr("the first 10 of 1,000 rows")));
    // The first order: 24 at 11.67 with 5% discount.
    EXPECT_THAT(result.out, AllOf(HasSubstr("280.08"), HasSubstr("266.08"), HasSubstr("0.218")));
    EXPECT_THAT(result.out, HasSubstr("Totals"));
    EXPECT_THAT(result.out, testing::ContainsRegex("Orders +1000\n"));
    EXPECT_THAT(result.out, testing::ContainsRegex("Customers +25\n"));
    EXPECT_THAT(result.out, testing::ContainsRegex("Units +10990\n"));
    EXPECT_THAT(result.out, testing::ContainsRegex("AveragePrice +12.51\n"));
    EXPECT_THAT(result.out, testing::ContainsRegex("FirstOrder +2024-01-02 13:42:00\n"));
    EXPECT_THAT(result.out, testing::ContainsRegex("LastOrder +2024-12-27 14:44:00\n"));
}

TEST_F(ZefTest, RunComputesFormulasOverEachColumnType) {
    // The dates are chosen to cross month ends: January 31 plus a day is February 1, and February
    // 29 of a leap year becomes March 1 with its 10:30 kept. A value at midnight prints without a
    // time. The shouted name is quoted again in the output because it still contains a comma.
    const ZefResult result = run({"run", "orders.csv", "-f", "Twice = Qty * 2", "-f", "Later = When + 1 DAYS",
                                  "-f", "Shout = StrUpper(Customer) || '!'", "-f", "Yr = DateYear(When)"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "Id,When,Customer,Qty,Price,Twice,Later,Shout,Yr\n"
              "A1,2024-01-31,Birch,2,1.5,4,2024-02-01,BIRCH!,2024\n"
              "A2,2024-02-29 10:30:00,\"Calder, Ltd\",3,2.25,6,2024-03-01 10:30:00,\"CALDER, LTD!\",2024\n"
              "A3,2024-03-01,Birch,5,10,10,2024-03-02,BIRCH!,2024\n");
}

TEST_F(ZefTest, ReadsCrlfLinesQuotedLineBreaksAndAByteOrderMark) {
    // The input mixes a byte order mark, CRLF record ends, a CRLF inside quotes and an empty line.
    // The mark and the empty line leave no trace in the output, records end in a plain LF, but the
    // quoted CRLF is data and stays. It also counts in the length: 3 + 2 + 5 = 10. A doubled quote
    // counts once, so the second note has 8 characters.
    zef.write("windows.csv", "\xEF\xBB\xBFName,Note,Qty\r\nx,\"two\r\nlines\",1\r\n\r\ny,\"say \"\"hi\"\"\",2\r\n");
    const ZefResult result = run({"run", "windows.csv", "-f", "L = StrLength(Note)"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Name,Note,Qty,L\nx,\"two\r\nlines\",1,10\ny,\"say \"\"hi\"\"\",2,8\n");
}

TEST_F(ZefTest, ExplainTellsDeclaredAndInferredTypes) {
    // The explanation is looked for on standard error, which keeps it apart from the CSV on
    // standard output.
    const ZefResult result = run({"run", "orders.csv", "--explain", "-f", "Total = SUM(Qty)"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, testing::ContainsRegex("Id +String +declared in the header"));
    EXPECT_THAT(result.err, testing::ContainsRegex("When +DateTime +inferred from the values"));
    EXPECT_THAT(result.err, testing::ContainsRegex("Customer +String +inferred"));
    EXPECT_THAT(result.err, testing::ContainsRegex("Qty +Number +inferred"));
    EXPECT_THAT(result.err, testing::ContainsRegex("Total +Number +total +SUM\\(Qty\\) +\\(calls an aggregate\\)"));
}

TEST_F(ZefTest, AggregatesLookAtTheWholeColumn) {
    // Share stands before Sum in the column list although its formula is given later, so the
    // output order follows the list. The quantities 2, 3 and 5 add up to 10, which makes the
    // shares 0.2, 0.3 and 0.5. An aggregate repeats its one value on every row. Birch occurs
    // twice, hence 3 names but 2 unique ones, and the average price is 13.75 / 3.
    const ZefResult result =
        run({"run", "orders.csv", "--columns", "Id,Share,Sum,Rows,Unique,Named,Avg,First,Last,Least", "-f",
             "Sum = SUM(Qty)", "-f", "Share = Qty / SUM(Qty)", "-f", "Rows = COUNT(*)", "-f",
             "Unique = COUNT(DISTINCT Customer)", "-f", "Named = COUNT(Customer)", "-f", "Avg = AVG(Price)", "-f",
             "First = MIN(When)", "-f", "Last = MAX(When)", "-f", "Least = MIN(Customer)"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "Id,Share,Sum,Rows,Unique,Named,Avg,First,Last,Least\n"
              "A1,0.2,10,3,2,3,4.583333333333333333333,2024-01-31,2024-03-01,Birch\n"
              "A2,0.3,10,3,2,3,4.583333333333333333333,2024-01-31,2024-03-01,Birch\n"
              "A3,0.5,10,3,2,3,4.583333333333333333333,2024-01-31,2024-03-01,Birch\n");
}

TEST_F(ZefTest, DistinctAndPlainCallsInOneFormulaEachCountTheirWay) {
    // Each formula packs two results into one number, so a mix-up of the plain and the distinct
    // call would show in the digits. The empty name is not counted: 3 names, 2 of them different,
    // give 3 * 10 + 2 = 32. The quantities 1, 1, 2, 3 sum to 6 without the repeat and 7 with it,
    // giving 607.
    zef.write("names.csv", "Name,Qty\nx,1\ny,1\nx,2\n,3\n");
    const ZefResult result = run({"run", "names.csv", "--columns", "Both,Sums", "-f",
                                  "Both = COUNT(Name) * 10 + COUNT(DISTINCT Name)", "-f",
                                  "Sums = SUM(DISTINCT Qty) * 100 + SUM(Qty)"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Both,Sums\n32,607\n32,607\n32,607\n32,607\n");
}

TEST_F(ZefTest, ConstantsNeedNoParentheses) {
    // The sample dates lie in early 2024, so subtracting the current time gives a negative number
    // and picks the first of the three texts, whatever later day the test runs on.
    const ZefResult result = run({"run", "orders.csv", "--columns", "Pi,Recent", "-f", "Pi = NumberRound(@PI, 4)",
                                  "-f", "Recent = StrIFF(When - @NOW, 'old', 'today', 'future')"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Pi,Recent\n3.1416,old\n3.1416,old\n3.1416,old\n");
}

TEST_F(ZefTest, NamedFormulaUsedByAnother) {
    const ZefResult result =
        run({"run", "orders.csv", "--columns", "Id,Amount,Net", "-f", "Amount = Qty * Price", "-f", "Net = Amount() - 1"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Id,Amount,Net\nA1,3,2\nA2,6.75,5.75\nA3,50,49\n");
}

TEST_F(ZefTest, ColumnNamesBecomeDataItemNames) {
    // These headers cannot all serve as names in a formula: one has a space, two are words of the
    // language and one starts with a digit. The space turns into an underscore and the others get
    // one in front, while the output header keeps the original spelling.
    zef.write("names.csv", "Order Date,Days,AND,1st\n2024-01-01,3,x,y\n");
    const ZefResult result = run({"run", "names.csv", "-f", "D = Order_Date + _Days", "-f", "E = _AND || _1st"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Order Date,Days,AND,1st,D,E\n2024-01-01,3,x,y,2024-01-04,xy\n");
    // The --columns list takes the header spelling, so Days is accepted here and the message is
    // about Nope.
    const ZefResult unknown = run({"run", "names.csv", "--columns", "Days,Nope"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_THAT(unknown.err, HasSubstr("--columns names Nope, which is neither a column of names.csv nor a formula"));
}

TEST_F(ZefTest, FormulasFileThenCommandLineFormulasInOrder) {
    // The file mixes a comment, an empty line and both kinds of line end. The command line formula
    // calls one from the file, which calls another, so the file has to be known first. For the
    // first order that is 2 * 1.5 = 3, doubled to 6, plus 1 gives 7.
    zef.write("f.formulas", "# comment\n\nAmount = Qty * Price\r\nDouble = Amount() * 2\n");
    const ZefResult result =
        run({"run", "orders.csv", "--formulas", "f.formulas", "-f", "Plus = Double() + 1", "--columns", "Plus"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Plus\n7\n14.5\n101\n");
}

TEST_F(ZefTest, CheckPrintsTheTypeOfAValidFormula) {
    // The cases cover single values as well as the range and set forms. The checks in the loop are
    // EXPECT, so one wrong formula does not hide the rest, and the formula is printed to tell
    // which case failed.
    const struct {
        const char* formula;
        const char* type;
    } cases[] = {
        {"Qty * Price", "Number\n"},     {"When + 3 DAYS", "DateTime\n"}, {"StrLeft(Customer, 2)", "String\n"},
        {"Qty AND 5", "range of Number\n"}, {"'a', 'b'", "set of String\n"}, {"MAX(When)", "DateTime\n"},
    };
    for (const auto& c : cases) {
        const ZefResult result = run({"check", c.formula, "--data", "orders.csv"});
        EXPECT_EQ(result.status, 0) << c.formula << "\n" << result.out << result.err;
        EXPECT_EQ(result.out, c.type) << c.formula;
    }
}

TEST_F(ZefTest, CheckMarksTheSpanOfASyntaxError) {
    const ZefResult result = run({"check", "Qty * * 2", "--data", "orders.csv"});
    EXPECT_EQ(result.status, 1);
    // The caret belongs under the second asterisk: it is at offset 6 of the formula, and the two
    // spaces of indent put it after 8 spaces.
    EXPECT_EQ(result.out,
              "ERR_SYNTAX: Incomplete or invalid formula\n"
              "  Qty * * 2\n"
              "        ^\n");
}

TEST_F(ZefTest, CheckMarksTheOperandOfATypeError) {
    const ZefResult result = run({"check", "Qty + Customer", "--data", "orders.csv"});
    EXPECT_EQ(result.status, 1);
    // The mark covers the whole operand at fault, eight carets for the eight letters of Customer,
    // and not the operator or the valid Qty.
    EXPECT_EQ(result.out,
              "ERR_TYPENUM: Input item, constant, or function must be Number data type.\n"
              "  Qty + Customer\n"
              "        ^^^^^^^^\n");
}

TEST_F(ZefTest, CheckWithoutDataKnowsNoColumns) {
    const ZefResult result = run({"check", "Qty * 2"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.out, HasSubstr("ERR_VAR: Unknown input item.\n  Qty * 2\n  ^^^\n"));
    EXPECT_EQ(run({"check", "StrLength('abc') + 1"}).out, "Number\n");
    // The formula is broken as well, which alone would give status 1. The 2 shows that an
    // unreadable data file is told apart from an invalid formula and is noticed first.
    EXPECT_EQ(run({"check", "1 +", "--data", "missing.csv"}).status, 2);
}

TEST_F(ZefTest, SavedContainerLoadsAndShows) {
    const ZefResult saved = run({"run", "orders.csv", "-f", "Amount = Qty * Price", "-f", "Net = Amount() - 1",
                                 "-f", "Window = When AND When + 7 DAYS", "--save", "orders.zefc"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    ASSERT_TRUE(zef.exists("orders.zefc"));

    const ZefResult shown = run({"show", "orders.zefc"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_THAT(shown.out, testing::ContainsRegex("Data items \\(5\\)\n +Id +String\n +When +DateTime\n"));
    EXPECT_THAT(shown.out, HasSubstr("Operator texts\n  (none)\n"));
    EXPECT_THAT(shown.out, HasSubstr("Formulas (3)\n"));
    // The extended text has the call to Amount replaced by that formula's own text, in parentheses
    // so that the product stays one operand of the subtraction.
    EXPECT_THAT(shown.out, HasSubstr("  Net\n    text:      Amount() - 1\n    extended:  (Qty * Price) - 1\n"
                                     "    type:      Number\n"));
    EXPECT_THAT(shown.out, HasSubstr("  Window\n    text:      When AND When + 7 DAYS\n"));
    EXPECT_THAT(shown.out, HasSubstr("    type:      range of DateTime\n"));

    // The new formula builds on Net, which now comes from the container alone. Window was saved
    // too but gets no column in the expected output, since it is a range and not a single value
    // per row. For the first order the chain is 3, then 2, then 4.
    const ZefResult loaded = run({"run", "orders.csv", "--load", "orders.zefc", "-f", "More = Net() * 2"});
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(loaded.out,
              "Id,When,Customer,Qty,Price,Amount,Net,More\n"
              "A1,2024-01-31,Birch,2,1.5,3,2,4\n"
              "A2,2024-02-29 10:30:00,\"Calder, Ltd\",3,2.25,6.75,5.75,11.5\n"
              "A3,2024-03-01,Birch,5,10,50,49,98\n");
}

TEST_F(ZefTest, LoadRefusesAContainerWhoseDataItemsTheFileLacks) {
    ASSERT_EQ(run({"run", "orders.csv", "-f", "A = Qty * 2", "--save", "c.zefc"}).status, 0);
    // All the column names match here, but Qty is declared String while the container recorded a
    // Number, so the refusal must come from the type.
    zef.write("other.csv", "Id,When,Customer,Qty:String,Price\nA,2024-01-01,B,x,1\n");
    ZefResult result = run({"run", "other.csv", "--load", "c.zefc"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("the data item Qty of c.zefc is a Number"));
    // The saved formula needs nothing but Qty, and this file has it. The run is refused all the
    // same, because every data item saved in the container counts, used or not.
    zef.write("fewer.csv", "Qty\n1\n");
    result = run({"run", "fewer.csv", "--load", "c.zefc"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("has the data item Id"));
    zef.write("junk.zefc", "not a container");
    EXPECT_THAT(run({"show", "junk.zefc"}).err, HasSubstr("not a zef container file"));
}

TEST_F(ZefTest, CatalogAnswers) {
    // Without a selection the catalog prints its general list. An entry can then be asked for by
    // number or by name, also in lower case, with options that choose the sections to print.
    ZefResult result = run({"catalog"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, AllOf(HasSubstr("Veltrix"), HasSubstr("Oracle7"), HasSubstr("5.1.1;9.9.9"),
                                  HasSubstr("system tables (14)")));
    result = run({"catalog", "oracle", "--types"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, AllOf(HasSubstr("column types (15)"), HasSubstr("LONG RAW")));
    result = run({"catalog", "4", "--strings"});
    EXPECT_THAT(result.out, AllOf(HasSubstr("\"MMM dd yyyy\""), HasSubstr("(none)")));
    result = run({"catalog", "SQL Server", "--params", "--ints"});
    EXPECT_THAT(result.out, AllOf(HasSubstr("LockTimeout"), HasSubstr("value 60"), HasSubstr("connection parameters (4)")));
    result = run({"catalog", "1", "--functions"});
    EXPECT_THAT(result.out, AllOf(HasSubstr("functions (78)"), HasSubstr("@MEDIAN")));
    // This name fits several entries, so nothing is chosen and the message lists the codes to pick
    // from. An unknown number and a section option without an entry fail as well.
    result = run({"catalog", "TD ShareBase"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("codes 23, 25, 26, 27"));
    EXPECT_EQ(run({"catalog", "29"}).status, 1);
    EXPECT_EQ(run({"catalog", "--flags"}).status, 1);
}

TEST_F(ZefTest, OutWritesTheCsvFile) {
    const ZefResult result = run({"run", "orders.csv", "-f", "T = Qty + 1", "--columns", "T", "--out", "result.csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    // With --out the rows go to the file and standard output stays empty.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(zef.read("result.csv"), "T\n3\n4\n6\n");
}

// One malformed data file and the error it must cause. A null csv means that the file is not
// written at all, which differs from an empty text, where the file exists with no bytes. The name
// ends up in the test's name, so it must be unique and made of letters, digits or underscores.
struct BadInput {
    const char* name;
    const char* csv;
    const char* message;
};

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, IsReportedWithItsPlaceAndLeavesNoOutputFile) {
    ZefRunner zef;
    if (GetParam().csv) zef.write("data.csv", GetParam().csv);
    // An existing result file makes the check stricter: the failed run must neither create, empty
    // nor remove it.
    zef.write("result.csv", "old content\n");
    const ZefResult result = zef.run({"run", "data.csv", "-f", "X = 1", "--out", "result.csv"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, HasSubstr(GetParam().message));
    EXPECT_EQ(zef.read("result.csv"), "old content\n");
    // The search text starts with a dot, so result.csv itself passes while a hidden name built
    // around it fails. This relies on files() listing hidden entries.
    for (const std::string& file : zef.files()) EXPECT_THAT(file, Not(HasSubstr(".result.csv"))) << "a temporary file stayed";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadInputTest,
    ::testing::Values(
        BadInput{"MissingFile", nullptr, "data.csv: cannot open the file: No such file or directory"},
        BadInput{"RaggedRow", "a,b,c\n1,2,3\n4,5\n", "data.csv:3:3: this record has 2 fields, the header names 3 columns"},
        BadInput{"LongRow", "a,b\n1,2,3\n", "data.csv:2:5: this record has 3 fields"},
        BadInput{"UnterminatedQuote", "a,b\n1,\"abc\n2,3\n", "data.csv:2:3: the quoted field that starts here has no closing quote"},
        BadInput{"QuoteInsideField", "a,b\n1,ab\"c\n", "data.csv:2:5: a quote inside an unquoted field"},
        BadInput{"BadNumber", "Qty:Number,b\n1,x\n1.5.2,y\n", "data.csv:3:1: \"1.5.2\" is not a Number (the column \"Qty\" is declared Number)"},
        BadInput{"BadDate", "When:DateTime\n2024-02-30\n", "data.csv:2:1: \"2024-02-30\" is not a DateTime"},
        BadInput{"UnknownType", "a:Integer\n1\n", "data.csv:1:3: unknown column type \"Integer\""},
        BadInput{"EmptyFile", "", "data.csv:1:1: the file is empty"},
        BadInput{"DuplicateColumn", "a,a\n1,2\n", "data.csv:1:3: a second column named \"a\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZefTest, BadFormulaFailsTheRunAndLeavesNoFiles) {
    // The first formula is valid, yet neither output may appear: one bad formula stops the whole
    // run before anything is written. The number after -f is its position among the formulas.
    const ZefResult result =
        run({"run", "orders.csv", "-f", "Good = Qty", "-f", "Bad = Qty +", "--out", "r.csv", "--save", "c.zefc"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("-f 2: the formula Bad does not parse:\nERR_SYNTAX"));
    // Both faults are expected from a single run, so checking goes on after the first refused
    // name. Year is a word of the language, and the second A repeats a name already taken.
    const ZefResult named = run({"run", "orders.csv", "-f", "Year = 1", "-f", "A = 1", "-f", "A = 2"});
    EXPECT_EQ(named.status, 1);
    EXPECT_THAT(named.err, HasSubstr("-f 1: the formula name Year is not valid:\nERR_NAME: Invalid Formula Name.\n  Year\n  ^^^^\n"));
    EXPECT_THAT(named.err, HasSubstr("-f 3: the formula name A is not valid:\nERR_DUPNAME: Duplicate Formula Name.\n"));
    EXPECT_FALSE(zef.exists("r.csv"));
    EXPECT_FALSE(zef.exists("c.zefc"));
}

TEST_F(ZefTest, EditReadsTheWholeFileBeforeItOpensTheEditor) {
    // Qty is inferred Number from the first 10,000 rows; the row after them is not one.
    std::string csv = "Name,Qty\n";
    for (int i = 0; i < 10000; ++i) csv += "x,1\n";
    zef.write("late.csv", csv + "z,two\n");
    const ZefResult late = run({"edit", "late.csv", "--no-open"});
    EXPECT_EQ(late.status, 1);
    // Comparing the complete error text also proves that no line about a started editor was
    // printed.
    EXPECT_EQ(late.err, "zef: late.csv:10002:3: \"two\" is not a Number (the column \"Qty\" is inferred Number from the "
                        "values of lines 2 to 10,001; --type Qty=String reads it as text)\n");
    // Read as text, the column fits: the editor opens (and ends at once on a formula that
    // the container lacks).
    const ZefResult typed = run({"edit", "late.csv", "--type", "Qty=String", "--formula", "Missing", "--no-open"});
    EXPECT_EQ(typed.status, 1);
    EXPECT_THAT(typed.err, AllOf(HasSubstr("the Formula Editor is at"), HasSubstr("the container has no formula named Missing")));
}

TEST_F(ZefTest, AWordOfTheLanguageRefusedAsANameGetsOneLineOfHint) {
    // The text ends in an underscore because the message goes on with the refused name: for Month
    // it closes with "_Month can."
    const std::string hint =
        "A name cannot be AND, DISTINCT, ALL or a unit word (DAY, MONTH, YEAR, HOUR, MINUTE, SECOND, also with a final "
        "S), in any letter case; _";
    const struct {
        const char* name;
        bool hinted;  // else refused for another fault of the name
    } cases[] = {{"Month", true}, {"Days", true}, {"sECONDs", true}, {"and", true},        {"DISTINCT", true},
                 {"All", true},   {"Total Sales", false},             {"1abc", false}, {"a.b.c.d", false}};
    for (const auto& c : cases) {
        const std::string name = c.name;
        const ZefResult result = run({"run", "orders.csv", "-f", name + " = DateMonth(When)"});
        EXPECT_EQ(result.status, 1) << name;
        // The name is repeated with a caret under each of its characters, so Month gets five.
        const std::string marked = "  " + name + "\n  " + std::string(name.size(), '^') + "\n";
        if (c.hinted) {
            EXPECT_THAT(result.err, HasSubstr("ERR_NAME: Invalid Formula Name.\n" + marked + hint + name + " can.\n"));
        } else {
            // These names break other rules, and an underscore in front would not be the right
            // advice, so the hint must be absent.
            EXPECT_THAT(result.err, AllOf(HasSubstr("ERR_NAME"), HasSubstr(marked), Not(HasSubstr(hint)))) << name;
        }
    }
    // The advice is put to the test: the underscored name is accepted and gives the months 1, 2
    // and 3.
    EXPECT_EQ(run({"run", "orders.csv", "-f", "_Month = DateMonth(When)", "--columns", "_Month"}).out,
              "_Month\n1\n2\n3\n");
    const ZefResult checked = run({"check", "Month = DateMonth(When)", "--data", "orders.csv"});
    EXPECT_EQ(checked.status, 1);
    // Here check splits the name from the formula and marks the 15 characters of the formula text,
    // whereas run marks the name.
    EXPECT_EQ(checked.out, "ERR_NAME: Invalid Formula Name.\n  DateMonth(When)\n  ^^^^^^^^^^^^^^^\n" + hint + "Month can.\n");
    EXPECT_THAT(run({"check", "Qty * * 2", "--data", "orders.csv"}).out, Not(HasSubstr(hint)));
}

TEST_F(ZefTest, VersionNamesZefAndEachLibraryItLoaded) {
    const std::string version = ZEF_VERSION;
    const ZefResult result = run({"--version"});
    EXPECT_EQ(result.status, 0);
    // The exact comparison fixes the order of the lines and requires every library to report the
    // version that the test was built with.
    EXPECT_EQ(result.out, "zef " + version + "\nlibzef21 " + version + "\nlibdialex21 " + version + "\nlibkitlib21 " +
                              version + "\nlibdecmat21 " + version + "\nlibw16 " + version + "\n");
    EXPECT_THAT(run({"--help"}).out, HasSubstr("--version"));
}

TEST_F(ZefTest, HelpForEveryCommand) {
    for (const char* command : {"run", "check", "show", "catalog"}) {
        const ZefResult result = run({command, "--help"});
        EXPECT_EQ(result.status, 0) << command;
        EXPECT_THAT(result.out, AllOf(HasSubstr("Usage: zef"), HasSubstr("DESCRIPTION"))) << command;
    }
    EXPECT_THAT(run({"--help"}).out, AllOf(HasSubstr("EXAMPLES"), HasSubstr("EXIT STATUS")));
    // A command without its file and an unknown command must both fail; the test leaves open which
    // nonzero status they give.
    EXPECT_NE(run({"run"}).status, 0);
    EXPECT_NE(run({"frobnicate"}).status, 0);
}

}  // namespace
