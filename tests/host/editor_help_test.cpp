// editor_help_test.cpp - the help of zef edit: every example gives the result it states
// when zef computes it over examples/orders.csv, the error messages are the engine's own,
// and every function and every topic the editor asks for has its topic.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>

#include "editor_help.h"
#include "zef21.h"
#include "zef_runner.h"

using ::testing::HasSubstr;

namespace {

using zefhost::HelpTopicText;

// The pointers that withKeyword returns lead into this vector, so they are good for as long as it
// stays unchanged.
const std::vector<HelpTopicText>& topics() { return zefhost::editorHelp(); }

// Finds the first topic that has the keyword in its list, or nullptr. Keywords are separated by
// semicolons and compared whole and with their case: in "SUM;AVG" the items span 0 to 3 and 4 to
// 7, so "SU" finds nothing.
const HelpTopicText* withKeyword(const std::string& keyword) {
    for (const HelpTopicText& topic : topics())
        for (std::size_t start = 0; start <= topic.keywords.size();) {
            // The last keyword has no semicolon after it; the minimum turns the "not found"
            // position into the end of the list. The next start then lies past the end and stops
            // the loop.
            const std::size_t end = std::min(topic.keywords.find(';', start), topic.keywords.size());
            if (topic.keywords.compare(start, end - start, keyword) == 0) return &topic;
            start = end + 1;
        }
    return nullptr;
}

// One example line of a topic, split at its arrow. The topic's id is kept for the failure message.
struct Example {
    std::string topic, formula, result;
};

std::vector<Example> examples() {
    // Two blanks open an example line and two stand on either side of the arrow. The formula is
    // matched as short as possible, so the line splits at its first arrow.
    static const std::regex line("^  (.+?)  →  (.+)$");
    std::vector<Example> all;
    for (const HelpTopicText& topic : topics()) {
        std::size_t start = 0;
        while (start < topic.body.size()) {
            const std::size_t end = std::min(topic.body.find('\n', start), topic.body.size());
            std::smatch match;
            // The match refers to the characters of this string, so it needs a named copy that
            // lives until the groups have been copied into the Example.
            const std::string text = topic.body.substr(start, end - start);
            if (std::regex_match(text, match, line)) all.push_back({topic.id, match[1], match[2]});
            start = end + 1;
        }
    }
    return all;
}

// The fields of one CSV record (RFC 4180 quoting).
std::vector<std::string> csvFields(const std::string& record) {
    // Starting with one empty field makes the fields one more than the commas outside quotes:
    // "a,,b" gives three, and an empty record gives one.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const char c = record[i];
        // A doubled quote has to be tested before a single one, which would end the quoted part.
        // Both characters are consumed and one is kept: "a""b" is read as a"b.
        if (quoted && c == '"' && i + 1 < record.size() && record[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// What zef writes for a stated result: a String without its quotes, null as nothing.
std::string asWritten(const std::string& result) {
    if (result == "null") return "";
    // The length test keeps a lone quote, which is both first and last character, from being taken
    // for a quoted text. Inside, doubled quotes become one: 'it''s' is written it's.
    if (result.size() >= 2 && result.front() == '\'' && result.back() == '\'')
        return std::regex_replace(result.substr(1, result.size() - 2), std::regex("''"), "'");
    return result;
}

// All examples with a value become columns of a single run, and the first data row of its output
// is compared with the stated results. Examples that give a range or a set go through zef check
// instead, one call for each.
TEST(EditorHelp, EveryExampleGivesTheResultItStates) {
    setenv("LC_ALL", "C", 1);  // the examples use United States conventions
    ZefRunner zef;
    std::vector<std::string> args{"run", ZEF_EXAMPLES "/orders.csv", "--out", "examples.csv"};
    std::vector<Example> evaluated, kinds;
    std::string columns;
    for (const Example& example : examples()) {
        if (example.result.rfind("a range", 0) == 0 || example.result.rfind("a set", 0) == 0) {
            kinds.push_back(example);
            continue;
        }
        // The number is the example's index in evaluated, not in examples(), so skipped ranges and
        // sets leave no gap and column i belongs to evaluated[i].
        const std::string name = "Example" + std::to_string(evaluated.size());
        args.push_back("-f");
        args.push_back(name + " = " + example.formula);
        columns += (columns.empty() ? "" : ",") + name;
        evaluated.push_back(example);
    }
    // Guards against a change of layout that the pattern no longer matches: with few or no
    // examples found, the comparisons below would pass without testing much.
    ASSERT_GT(evaluated.size(), 60u);
    args.push_back("--columns");
    args.push_back(columns);
    const ZefResult result = zef.run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string csv = zef.read("examples.csv");
    const std::size_t firstLine = csv.find('\n');
    // Takes the text between the first and the second line break, so an example whose result
    // contains a line break would be cut short here.
    const std::vector<std::string> values = csvFields(csv.substr(firstLine + 1, csv.find('\n', firstLine + 1) - firstLine - 1));
    // Stops the test on a mismatch, because the loop indexes values by the positions of evaluated.
    ASSERT_EQ(values.size(), evaluated.size());
    for (std::size_t i = 0; i < evaluated.size(); ++i)
        EXPECT_EQ(values[i], asWritten(evaluated[i].result)) << evaluated[i].topic << ": " << evaluated[i].formula;

    // Ranges and sets have no value; their kind is what zef check tells.
    for (const Example& example : kinds) {
        const ZefResult checked = zef.run({"check", example.formula, "--data", ZEF_EXAMPLES "/orders.csv"});
        EXPECT_EQ(checked.status, 0) << example.formula << checked.out;
        // Drops the leading "a " of the stated result, so "a range" is looked for as "range".
        EXPECT_THAT(checked.out, HasSubstr(example.result.substr(2))) << example.formula;
    }
}

TEST(EditorHelp, TheErrorMessagesAreTheEnginesOwn) {
    const HelpTopicText* errors = withKeyword("Error messages");
    ASSERT_NE(errors, nullptr);
    for (uint16_t code = 100; code <= 137; ++code) {
        if (code == 104) continue;  // the caption "Formula Information"
        char message[256];
        ASSERT_GT(LoadString(FUNMODULEHANDLE(), code, message, sizeof message), 0) << code;
        // The line breaks on both sides demand a whole line with the code and the exact message; a
        // message that merely starts the same does not pass.
        EXPECT_THAT(errors->body, HasSubstr("\n" + std::to_string(code) + " " + message + "\n")) << code;
    }
}

std::vector<std::string> functionNames;  // the user value is 32 bits: no room for a pointer

// Copies the name into a string, so the list can still be read after the expression context is
// destroyed.
int16_t collectName(EC, const char* name, int32_t) {
    functionNames.push_back(name);
    return 1;
}

TEST(EditorHelp, TheEditorFindsATopicForEveryRequest) {
    // These two topics are looked up by context number; the functions below are found by keyword.
    EXPECT_TRUE(std::any_of(topics().begin(), topics().end(), [](const HelpTopicText& t) { return t.context == 400; }));
    EXPECT_TRUE(std::any_of(topics().begin(), topics().end(), [](const HelpTopicText& t) { return t.context == 401; }));

    const EC ec = ZEFCREATEEC(0, nullptr, nullptr, 0);
    ASSERT_TRUE(FUNDEFINEFUNCTIONS(ec));
    ZEFENUMEXPITEMS(ec, ZEF_KIND_FUNCTION, &collectName, 0);
    ZEFDESTROYEC(ec);
    std::vector<std::string> functions = functionNames;
    // A function added to the engine makes this fail until the number is raised, and the loop
    // below then asks for its topic.
    ASSERT_EQ(functions.size(), 45u);
    // The enumeration covers what FUNDEFINEFUNCTIONS defines; these further names are added by
    // hand and need topics just the same.
    for (const char* host : {"SUM", "AVG", "MIN", "MAX", "COUNT", "@PI", "@NOW"}) functions.push_back(host);
    for (const std::string& name : functions) {
        const HelpTopicText* topic = withKeyword(name);
        ASSERT_NE(topic, nullptr) << name;
        EXPECT_THAT(topic->body, HasSubstr(name)) << name;
        EXPECT_THAT(topic->body, HasSubstr("  →  ")) << name << " has no example";
    }

    // The ids are all gathered before a link is checked, since a topic may link to one that comes
    // after it. A repeated id shows as an insert that adds nothing.
    std::set<std::string> ids;
    for (const HelpTopicText& topic : topics()) EXPECT_TRUE(ids.insert(topic.id).second) << topic.id;
    static const std::regex see("(^|\n)see: ([^\n]*)");
    for (const HelpTopicText& topic : topics())
        for (std::sregex_iterator it(topic.body.begin(), topic.body.end(), see), end; it != end; ++it) {
            const std::string list = (*it)[2];
            for (std::size_t start = 0; start < list.size();) {
                std::size_t comma = std::min(list.find(',', start), list.size());
                std::string id = list.substr(start, comma - start);
                // Removes the blanks after a comma, so "a, b" links a and b. Blanks before a comma
                // stay part of the id and make the lookup fail.
                id.erase(0, id.find_first_not_of(' '));
                EXPECT_TRUE(ids.count(id)) << topic.id << " links " << id;
                start = comma + 1;
            }
        }
}

}  // namespace
