// zef_run_test.cpp - end-to-end tests of zef run on data it has not seen: the types it
// infers (dates as the country in force writes them) and --type; the same output whatever
// the number of worker processes; aggregates combined exactly; standard input; faults
// from any part of the file; the CSV, TSV and JSON output.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "zef_runner.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The first member is the text for standard input, nullptr for none, and the second holds
// environment settings for the run. Naming the locale here keeps the results independent of the
// one the tests are started in.
const ZefInput unitedStates{nullptr, {"LC_ALL=C"}};
// LOCPATH makes the C library look for en_GB in the tests' own folder, so the system need not have
// that locale installed.
const ZefInput dayMonthYear{nullptr,
                            {"LC_ALL=en_GB.UTF-8", std::string("LOCPATH=") + ZEF_TEST_LOCALES,
                             std::string("LSAN_OPTIONS=suppressions=") + ZEF_LOCALE_SUPPRESSIONS}};

// A value as a column's only value, and what it becomes: the ISO form of the date read
// in each country, or nullptr where the column stays String.
struct DateShape {
    const char* text;
    // The two countries can differ on the same text, so each has its own expectation.
    const char* unitedStates;
    const char* dayMonthYear;
};

// "1/2/2024" is 2 January in one country and 1 February in the other. "1/31/2024" has no
// day-month-year reading, since there is no month 31, and stays text there. Two-digit years such
// as 95 give 1995, a time alone falls on 1900-01-01, and days that do not exist, such as 30
// February, leave the column String in both.
const DateShape dateShapes[] = {
    {"2024-03-31", "2024-03-31", "2024-03-31"},
    {"2024-03-31 14:05:00", "2024-03-31T14:05:00", "2024-03-31T14:05:00"},
    {"2024-03-31T14:05:00", "2024-03-31T14:05:00", "2024-03-31T14:05:00"},
    {"2024-03-31 14:05:00.25", "2024-03-31T14:05:00.250000", "2024-03-31T14:05:00.250000"},
    {"2024/3/31", "2024-03-31", "2024-03-31"},
    {"1/31/2024", "2024-01-31", nullptr},
    {"31/1/2024", nullptr, "2024-01-31"},
    {"1/2/2024", "2024-01-02", "2024-02-01"},
    {"12/31/95", "1995-12-31", nullptr},
    {"31.12.95", nullptr, "1995-12-31"},
    {"1/31/2024 10:30", "2024-01-31T10:30:00", nullptr},
    {"Jan 1 2000", "2000-01-01", "2000-01-01"},
    {"Dec 31, 2024", "2024-12-31", "2024-12-31"},
    {"December 31 2024", "2024-12-31", "2024-12-31"},
    {"31 Dec 2024", "2024-12-31", "2024-12-31"},
    {"31 December, 1995", "1995-12-31", "1995-12-31"},
    {"31-Dec-1995", "1995-12-31", "1995-12-31"},
    {"1995-12-31-10.30.45", "1995-12-31T10:30:45", "1995-12-31T10:30:45"},
    {"10:30 PM", "1900-01-01T22:30:00", "1900-01-01T22:30:00"},
    {"14:05", "1900-01-01T14:05:00", "1900-01-01T14:05:00"},
    {"2024-02-30", nullptr, nullptr},
    {"Jan 32 2024", nullptr, nullptr},
    {"Q1 2024", nullptr, nullptr},
};

// Each shape is a column of its own in a single row, so its type is inferred from that one value
// and no shape affects another. The same file is then read once per country.
TEST(DateInference, EveryShapeTheEngineReadsIsADateTimeInTheCountryInForce) {
    ZefRunner zef;
    std::string header, row;
    for (std::size_t i = 0; i < std::size(dateShapes); ++i) {
        header += (i ? ",c" : "c") + std::to_string(i);
        // The quotes are needed for shapes such as "Dec 31, 2024", whose comma would otherwise
        // split the field and shift the columns after it.
        row += std::string(i ? "," : "") + "\"" + dateShapes[i].text + "\"";
    }
    zef.write("dates.csv", header + "\n" + row + "\n");
    for (const bool usa : {true, false}) {
        const ZefResult result = zef.run({"run", "dates.csv", "--format", "json"}, usa ? unitedStates : dayMonthYear);
        ASSERT_EQ(result.status, 0) << result.err;
        const nlohmann::json values = nlohmann::json::parse(result.out).at(0);
        for (std::size_t i = 0; i < std::size(dateShapes); ++i) {
            const char* date = usa ? dateShapes[i].unitedStates : dateShapes[i].dayMonthYear;
            // A column that stays String must give back its text unchanged, so the text itself is
            // expected where the table has nullptr.
            EXPECT_EQ(values.at("c" + std::to_string(i)), date ? date : dateShapes[i].text)
                << dateShapes[i].text << (usa ? " in the United States" : " day-month-year");
        }
    }
}

TEST(DateInference, DateFunctionsWorkOnInferredDatesAndExplainTellsWhy) {
    ZefRunner zef;
    zef.write("weather.csv", "Observed,Station,Rain\nJan 1 2000,12,0.5\nFeb 29 2000,12,T\n1/31/2024,K7,2\n");
    // Year times 100 plus month puts both in one number: Jan 1 2000 gives 2000 * 100 + 1 = 200001.
    // The third row is a date only where the month comes first, so the country matters here.
    ZefResult result = zef.run({"run", "weather.csv", "-f", "YM = DateYear(Observed) * 100 + DateMonth(Observed)", "--columns", "YM"},
                               unitedStates);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "YM\n200001\n200002\n202401\n");

    // The same file in the other country: "1/31/2024" is no date there, so the whole column
    // becomes String, and the explanation names the value and line that ruled out each type.
    result = zef.run({"run", "weather.csv", "--explain", "--columns", "Observed"}, dayMonthYear);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr("weather.csv: 3 columns; types inferred from the values of lines 2 to 4\n"));
    EXPECT_THAT(result.err, testing::ContainsRegex(
                                "Observed +String +inferred from the values; not a Number: \"Jan 1 2000\" \\(line 2\\), "
                                "not a DateTime: \"1/31/2024\" \\(line 4\\)\n"));
    EXPECT_THAT(result.err, testing::ContainsRegex("Station +String +inferred from the values; not a Number: \"K7\" "
                                                   "\\(line 4\\), not a DateTime: \"12\" \\(line 2\\)\n"));
    EXPECT_THAT(result.err, testing::ContainsRegex("Rain +String +inferred from the values; not a Number: \"T\""));
    EXPECT_THAT(result.err, HasSubstr("weather.csv: 3 rows, in this process\n"));
}

TEST(TypeOption, OverridesInferenceAndTheHeader) {
    ZefRunner zef;
    zef.write("data.csv", "Zip,When,Qty:String,Name\n02134,2024-01-05,3,x\n10001,2024-02-05,4,y\n");
    // Zip is inferred Number, so 02134 loses its leading zero. The next run declares it String and
    // keeps the zero.
    ZefResult result = zef.run({"run", "data.csv", "--format", "json", "--columns", "Zip"});
    EXPECT_EQ(result.out, "[\n{\"Zip\":2134},\n{\"Zip\":10001}\n]\n");
    result = zef.run({"run", "data.csv", "--format", "json", "--columns", "Zip", "--type", "Zip=String"});
    EXPECT_EQ(result.out, "[\n{\"Zip\":\"02134\"},\n{\"Zip\":\"10001\"}\n]\n");

    // The option goes before both sources of a type: When would be inferred DateTime, and the
    // header declares Qty String. As text "2024-01-05" has 10 characters, so the rows give 10 + 3
    // = 13 and 10 + 4 = 14. The type's name is accepted in lower case.
    result = zef.run({"run", "data.csv", "--type", "When=string", "--type", "Qty=Number", "--explain", "-f",
                      "L = StrLength(When) + Qty", "--columns", "L"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "L\n13\n14\n");
    EXPECT_THAT(result.err, testing::ContainsRegex("When +String +declared with --type\n"));
    EXPECT_THAT(result.err, testing::ContainsRegex("Qty +Number +declared with --type\n"));

    const struct {
        const char* option;
        const char* message;
    } faults[] = {
        {"Name=Number", "data.csv:2:20: \"x\" is not a Number (the column \"Name\" is declared Number)"},
        {"Nope=String", "--type names Nope, which is not a column of data.csv"},
        {"Zip=Integer", "--type Zip=Integer: write NAME=Number, NAME=DateTime or NAME=String"},
        {"Zip", "--type Zip: write NAME=Number"},
    };
    for (const auto& fault : faults) {
        result = zef.run({"run", "data.csv", "--type", fault.option});
        EXPECT_EQ(result.status, 1) << fault.option;
        EXPECT_THAT(result.err, HasSubstr(fault.message));
    }
}

// Rows that put every kind of record across the cuts between parts: quoted fields with
// line breaks, commas and doubled quotes, CRLF line ends, empty lines and empty fields,
// and now and then a text too long for the formulas (which then have no value).
std::string mixedRows(std::size_t count) {
    const char* const notes[] = {"plain", "\"two\nlines\"", "\"comma, inside\"", "\"say \"\"hi\"\"\"", "",
                                 "\"\n\nthree\"", "tab\there"};
    const char* const customers[] = {"Birch", "Calder", "Dunmore", "Eastfield"};
    std::string text = "Id,Note,Qty,Price,When,Customer\n";
    for (std::size_t i = 0; i < count; ++i) {
        // Rows 150, 350, 550 and so on get a note of 70,000 characters, above the 65,534 that a
        // String value holds. With 600 rows there are three of them.
        text += "R" + std::to_string(i) + "," + (i % 200 == 150 ? std::string(70000, 'x') : notes[i % std::size(notes)]) + ",";
        // Leaves Qty empty in rows 3, 20, 37 and so on, so the aggregates meet nulls in different
        // parts of the file.
        if (i % 17 != 3) text += std::to_string(i % 13);
        text += "," + std::to_string(i % 89) + "." + std::to_string(i % 7) + "5,2024-";
        // Days run from 1 to 28, which exist in each month, and minutes from 10 to 59, so they
        // have two digits without padding. Row 0 reads 2024-1-1 10:10.
        text += std::to_string(i % 12 + 1) + "-" + std::to_string(i % 28 + 1) + " 10:" + std::to_string(10 + i % 50);
        text += std::string(",") + customers[i % 7 % 4];
        // Mixes both line ends in one file, and the next line adds an empty line after rows 11,
        // 34, 57 and so on. Empty lines are not records: the count reported for 600 rows stays
        // 600.
        text += i % 5 == 4 ? "\r\n" : "\n";
        if (i % 23 == 11) text += "\n";
    }
    return text;
}

// Formulas that need just their own row stand beside aggregates that need the whole file before
// the first row can be written. Seen packs two counts into one number: 600 rows have 4 customers
// and 564 quantities, since 36 are empty, which makes 4564. The packing stays readable while
// COUNT(Qty) is below 1000.
const std::vector<std::string> mixedFormulas = {
    "-f", "Amount = Qty * Price",
    "-f", "Label = StrUpper(Customer) || ': ' || Note",
    "-f", "Later = When + 1 DAYS",
    "-f", "Share = NumberRound(Qty / SUM(Qty), 6)",
    "-f", "Seen = COUNT(DISTINCT Customer) * 1000 + COUNT(Qty)",
    "-f", "Last = MAX(When)",
    "-f", "Mean = AVG(Price)",
};

// Puts the options of one run after the shared formulas, so runs that are compared differ in
// nothing but those options.
std::vector<std::string> runArgs(const std::string& file, std::vector<std::string> more) {
    std::vector<std::string> args{"run", file};
    args.insert(args.end(), mixedFormulas.begin(), mixedFormulas.end());
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The run without --jobs is the reference, and both output and messages must match it. The second
// file has a single record with a line break inside, so there are more jobs than records to share
// out.
TEST(Jobs, GiveTheSameOutputByteForByte) {
    ZefRunner zef;
    zef.write("mixed.csv", mixedRows(600));
    zef.write("one.csv", "Id,Note,Qty,Price,When,Customer\nR0,\"a\nb\",2,1.5,2024-01-01,Birch\n");
    for (const char* file : {"mixed.csv", "one.csv"}) {
        for (const char* format : {"csv", "tsv", "json"}) {
            const ZefResult serial = zef.run(runArgs(file, {"--format", format}));
            ASSERT_EQ(serial.status, 0) << serial.err;
            for (const char* jobs : {"1", "2", "7"}) {
                const ZefResult parallel = zef.run(runArgs(file, {"--format", format, "--jobs", jobs}));
                EXPECT_EQ(parallel.status, 0) << parallel.err;
                EXPECT_EQ(parallel.out, serial.out) << file << " " << format << " --jobs " << jobs;
                EXPECT_EQ(parallel.err, serial.err) << file << " " << format << " --jobs " << jobs;
            }
        }
    }
    // What the workers count must be added up over the parts, and the first row must be numbered
    // in the file, not in its part: index 150 is reported as row 151.
    const ZefResult counted = zef.run(runArgs("mixed.csv", {"--jobs", "7", "--explain"}));
    EXPECT_THAT(counted.err, HasSubstr("texts longer than a String value holds (65,534 characters) reached the "
                                       "formulas as no value 3 times (the first in row 151)\n"));
    EXPECT_THAT(counted.err, HasSubstr("the formula Label has no value in 3 of 600 rows (the first is row 151)\n"));
    // The number of parts is left open, and there may be fewer workers than the 7 asked for.
    EXPECT_THAT(counted.err, testing::ContainsRegex("mixed.csv: 600 rows, in [0-9]+ parts by [2-7] worker processes\n"));
}

TEST(Jobs, CombineAggregatesExactly) {
    ZefRunner zef;
    // 1e21 + 0.5 + 0.5, fifty times: each step past 22 digits would round the running
    // sum; the exact sum is 5.000000000000000000005e22.
    std::string text = "V,Name\n";
    // Each turn adds three rows: a large value named b, a half with one of three names, and a half
    // without a name. That gives 150 rows, 100 names and two distinct values.
    for (int i = 0; i < 50; ++i) text += "1000000000000000000000,b\n0.5,a" + std::to_string(i % 3) + "\n0.5,\n";
    zef.write("sums.csv", text);
    const std::vector<std::string> args = {
        "run", "sums.csv", "--columns", "S,A,C,CD,SD,Least,Most,N", "-f", "S = SUM(V)", "-f", "A = AVG(V)",
        "-f", "C = COUNT(Name)", "-f", "CD = COUNT(DISTINCT V)", "-f", "SD = SUM(DISTINCT V)",
        "-f", "Least = MIN(Name)", "-f", "Most = MAX(Name)", "-f", "N = COUNT(*)"};
    const ZefResult serial = zef.run(args);
    ASSERT_EQ(serial.status, 0) << serial.err;
    // S is 50 * 1e21 + 50 * (0.5 + 0.5). A is that over 150, rounded to 22 digits, and SD is 1e21
    // + 0.5, rounded up in the 22nd digit. Empty names are left out of C and of Least, which is
    // therefore a0, while N counts all 150 rows. Only the start is compared, because the
    // aggregates repeat in the rows that follow.
    EXPECT_THAT(serial.out, testing::StartsWith(
                                "S,A,C,CD,SD,Least,Most,N\n"
                                "50000000000000000000050,333333333333333333333.7,100,2,1000000000000000000001,a0,b,150\n"));
    for (const char* jobs : {"2", "3", "7"}) {
        std::vector<std::string> parallel = args;
        parallel.insert(parallel.end(), {"--jobs", jobs});
        EXPECT_EQ(zef.run(parallel).out, serial.out) << "--jobs " << jobs;
    }
}

TEST(StandardInput, IsReadOnceAndCopiedOnlyForAggregates) {
    ZefRunner zef;
    const std::string rows = mixedRows(300);
    zef.write("mixed.csv", rows);
    std::filesystem::create_directory(zef.path("tmp"));
    // Temporary files go to an empty folder of the test's own, where a leftover shows at once. The
    // input holds a pointer to rows, which has to live as long as the runs.
    const ZefInput piped{&rows, {"TMPDIR=" + zef.path("tmp")}};
    const std::vector<std::vector<std::string>> runs = {
        {"-f", "Amount = Qty * Price", "-f", "Label = Note || Customer"},  // one pass: no copy
        {"-f", "Share = Qty / SUM(Qty)", "-f", "Seen = COUNT(DISTINCT Customer)"},
        {"-f", "Share = Qty / SUM(Qty)", "--jobs", "3"},  // the copy is a file: it can be split
    };
    for (const std::vector<std::string>& formulas : runs) {
        // The two runs differ only in where the data comes from, so the file's output serves as
        // the expected one for the pipe.
        std::vector<std::string> fromFile{"run", "mixed.csv"}, fromPipe{"run", "/dev/stdin"};
        fromFile.insert(fromFile.end(), formulas.begin(), formulas.end());
        fromPipe.insert(fromPipe.end(), formulas.begin(), formulas.end());
        const ZefResult expected = zef.run(fromFile);
        const ZefResult fromStdin = zef.run(fromPipe, piped);
        ASSERT_EQ(fromStdin.status, 0) << fromStdin.err;
        EXPECT_EQ(fromStdin.out, expected.out) << formulas[1];
        // Checked after each run, so a copy that is left behind is found with the formulas that
        // caused it.
        EXPECT_TRUE(std::filesystem::is_empty(zef.path("tmp"))) << "the copy of standard input stayed";
    }
}

// A file whose fault lies far from its start, and the full message expected for it without the
// leading "zef: ".
struct LateFault {
    const char* name;
    std::string csv;
    std::string message;
};

// GoogleTest finds this by the type's namespace, so it must stay beside LateFault. It prints the
// name in place of the object's bytes.
void PrintTo(const LateFault& fault, std::ostream* out) { *out << fault.name; }

class LateFaultTest : public ::testing::TestWithParam<LateFault> {};

// The fault is met after output may have begun, so the test also looks for what a failed run must
// not leave: the result file, or another file with .result.csv in its name.
TEST_P(LateFaultTest, IsReportedWithItsLineFromAnyPart) {
    ZefRunner zef;
    zef.write("data.csv", GetParam().csv);
    for (const char* jobs : {"1", "7"}) {
        const ZefResult result = zef.run({"run", "data.csv", "-f", "D = Qty * 2", "--jobs", jobs, "--out", "result.csv"});
        EXPECT_EQ(result.status, 1) << "--jobs " << jobs;
        // The whole of the error output is compared, so the fault must be reported once, with the
        // line counted from the start of the file, however many workers read it.
        EXPECT_EQ(result.err, "zef: " + GetParam().message + "\n") << "--jobs " << jobs;
        EXPECT_FALSE(zef.exists("result.csv"));
        for (const std::string& file : zef.files()) EXPECT_THAT(file, Not(HasSubstr(".result.csv")));
    }
}

std::string numberRows(std::size_t count, const std::string& header, const std::string& last) {
    std::string text = header + "\n";
    for (std::size_t i = 0; i < count; ++i) text += std::to_string(i) + ",\"n\n" + std::to_string(i) + "\"\n";
    return text + last;
}

INSTANTIATE_TEST_SUITE_P(
    Files, LateFaultTest,
    ::testing::Values(
        LateFault{"DeclaredTypeInTheLastRow", numberRows(10100, "Qty:Number,Note", "x,last\n"),
                  "data.csv:20202:1: \"x\" is not a Number (the column \"Qty\" is declared Number)"},
        LateFault{"InferredTypeAfterTheFirstRows", numberRows(10100, "Qty,Note", "n/a,last\n"),
                  "data.csv:20202:1: \"n/a\" is not a Number (the column \"Qty\" is inferred Number from the values "
                  "of lines 2 to 20,000; --type Qty=String reads it as text)"},
        LateFault{"RaggedRecordInAPart", numberRows(5000, "Qty,Note", "1,a\n") + numberRows(5100, "2,b", "3\n"),
                  "data.csv:20204:1: this record has 1 fields, the header names 2 columns"},
        LateFault{"QuoteThatNeverCloses", numberRows(10100, "Qty,Note", "4,\"open\n5,x\n"),
                  "data.csv:20202:3: the quoted field that starts here has no closing quote"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Formats, JsonParsesBackWithEveryValueInItsForm) {
    ZefRunner zef;
    // The first row gathers what JSON must escape or convert: a quote, a backslash, a tab, a line
    // break and a control character, then an é in UTF-8 and one as the single byte E9, which is
    // not valid UTF-8 by itself.
    zef.write("values.csv",
              "N,D,S\n"
              "1234567890.123456789012,2024-03-31 14:05:00,\"quote \"\" back\\slash\ttab\nline \x01 caf\xc3\xa9 \xe9\"\n"
              ",,\n"
              "-0.5,Jan 2 2024,plain\n"
              "1e-99,10:30 PM," + std::string(70000, 'y') + "\n");
    const ZefResult result =
        zef.run({"run", "values.csv", "--format", "json", "-f", "Twice = N * 2", "-f", "Week = D + 7 DAYS", "-f",
                 "Marked = S || '!'"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Numbers are compared in the raw text, because a parsed double holds about 17 digits and
    // would hide a loss in the 22 written here.
    EXPECT_THAT(result.out, HasSubstr("\"N\":1234567890.123456789012,"));
    EXPECT_THAT(result.out, HasSubstr("\"Twice\":2469135780.246913578024,"));
    const nlohmann::json rows = nlohmann::json::parse(result.out);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_DOUBLE_EQ(rows[0].at("N").get<double>(), 1234567890.123456789012);
    EXPECT_EQ(rows[0].at("D"), "2024-03-31T14:05:00");
    // The é that was UTF-8 already is kept as it is, and the single byte E9 becomes the same two
    // bytes, so the output is valid UTF-8 throughout.
    EXPECT_EQ(rows[0].at("S"), "quote \" back\\slash\ttab\nline \x01 caf\xc3\xa9 \xc3\xa9");
    EXPECT_EQ(rows[0].at("Week"), "2024-04-07T14:05:00");
    // A row of empty fields: the number and the date are null, but the text is an empty string. In
    // the formulas the null number counts as 0 and the empty text joins to "!", while a null date
    // stays null after days are added.
    EXPECT_EQ(rows[1], nlohmann::json::parse(R"({"N":null,"D":null,"S":"","Twice":0,"Week":null,"Marked":"!"})"));
    EXPECT_EQ(rows[2], nlohmann::json::parse(
                           R"({"N":-0.5,"D":"2024-01-02","S":"plain","Twice":-1,"Week":"2024-01-09","Marked":"plain!"})"));
    // 1e-99 is written without an exponent: 98 zeros after the point and then the 1 in the 99th
    // place. The time alone gets the date 1900-01-01.
    EXPECT_THAT(result.out, HasSubstr("{\"N\":0." + std::string(98, '0') + "1,\"D\":\"1900-01-01T22:30:00\","));
    EXPECT_EQ(rows[3].at("Marked"), nullptr);  // a text too long for the formulas: no value
}

TEST(Formats, TsvEscapesWhatWouldBreakItsLines) {
    ZefRunner zef;
    // The fields hold a tab, a backslash and a CRLF, so the row takes two lines in the CSV but
    // must come out as one in the TSV.
    zef.write("t.csv", "A,B\n\"x\ty\",\"1\\2\r\n3\"\n");
    const ZefResult result = zef.run({"run", "t.csv", "--format", "tsv"});
    // The backslash is doubled so that one from the data cannot be taken for the start of an
    // escape: 1\2 becomes 1\\2, while the tab becomes \t.
    EXPECT_EQ(result.out, "A\tB\nx\\ty\t1\\\\2\\r\\n3\n");
}

TEST(Formats, LongNumbersAreWrittenInFull) {
    ZefRunner zef;
    zef.write("big.csv", "X\n1e70\n");
    const ZefResult result = zef.run({"run", "big.csv", "-f", "Y = X * 10", "--columns", "Y"});
    // 1e70 times 10 is 1 followed by 71 zeros, written as 72 digits with no exponent.
    EXPECT_EQ(result.out, "Y\n1" + std::string(71, '0') + "\n");
}

}  // namespace
