// value_listings_test.cpp - the values zef edit's "Values" window lists: distinct and in
// the order of their column's type, page by page across the windows that bound what is
// kept, and the file's faults met while they are read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "csv_reader.h"
#include "data_table.h"
#include "input_source.h"
#include "value_listings.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using zefhost::DataTable;
using zefhost::InputSource;
using zefhost::ValueLimits;
using zefhost::ValueListing;
using zefhost::ValueListings;

namespace {

// A CSV file in a scratch folder, its columns, and its values listed with the given limits.
class Listings {
public:
    Listings(const std::string& csv, ValueLimits limits = {}) {
        std::ofstream(path_, std::ios::binary) << csv;
        input_.emplace(path_.string());
        table_ = DataTable::read(*input_->fromStart(), path_.string());
        listings_.emplace(*input_, table_, limits);
    }
    ~Listings() { std::filesystem::remove_all(folder_); }

    ValueListing list(const std::string& item, bool first) { return listings_->list(item, first); }
    // Every value of the column, listing after listing, until none remain.
    std::vector<std::string> all(const std::string& item) {
        std::vector<std::string> values;
        ValueListing listing = list(item, true);
        for (;;) {
            values.insert(values.end(), listing.values.begin(), listing.values.end());
            if (!listing.more) return values;
            listing = list(item, false);
        }
    }
    std::size_t keptBytes() const { return listings_->keptBytes(); }

private:
    std::filesystem::path folder_ = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zef-values-XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    std::filesystem::path path_ = folder_ / "data.csv";
    std::optional<InputSource> input_;
    DataTable table_;
    std::optional<ValueListings> listings_;
};

TEST(ValueListings, DistinctValuesInTheOrderOfTheirType) {
    // Nulls are left out; equal values are one, with the text of their first row.
    Listings file("N,D,S\n"
                  "10,2024-02-01,b\n"
                  "9,,B\n"
                  ",2023-12-31 10:00:00,a\n"
                  "1.0,2024-02-01,\n"
                  "1,Jan 5 2024,b\n"
                  "-2.5,2024-01-05,a\n");
    EXPECT_THAT(file.all("N"), ElementsAre("-2.5", "1.0", "9", "10"));
    EXPECT_THAT(file.all("D"), ElementsAre("2023-12-31 10:00:00", "Jan 5 2024", "2024-02-01"));
    EXPECT_THAT(file.all("S"), ElementsAre("B", "a", "b"));
    const ValueListing none = file.list("Missing", true);
    EXPECT_TRUE(none.values.empty());
    EXPECT_FALSE(none.more);
}

TEST(ValueListings, ListingsRunOnAcrossWindowsAndStartAgainAfterTheLast) {
    // Windows of 3 values, listings of 2: the second listing takes one value from each of
    // the first two windows. The values come in order (a full window sees greater ones)
    // or shuffled (a full window gives up its greatest).
    for (const char* csv : {"N\n1\n2\n3\n4\n5\n6\n7\n", "N\n5\n2\n7\n1\n6\n3\n4\n2\n"}) {
        Listings file(csv, ValueLimits{2, 3, 1 << 20, 1 << 20});
        const std::vector<std::vector<std::string>> expected = {{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7"}, {"1", "2"}};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const ValueListing listing = file.list("N", i == 0);
            EXPECT_THAT(listing.values, ElementsAreArray(expected[i])) << csv << "listing " << i;
            EXPECT_EQ(listing.more, i != 3) << csv << "listing " << i;
        }
        file.list("N", false);
        EXPECT_THAT(file.list("N", true).values, ElementsAre("1", "2")) << csv;  // a first listing starts again
        EXPECT_LE(file.keptBytes(), 3u);
    }
}

TEST(ValueListings, AWindowKeepsNoMoreTextThanItsBoundYetAlwaysOneValue) {
    // Windows of 7 bytes of text. A value given up for room (bbbbb) bars every greater
    // one from its window, even one that fits again (zzzz, which comes twice).
    const struct {
        const char* csv;
        std::vector<std::string> values;
        std::size_t lastWindow;  // the bytes the last window keeps
    } cases[] = {
        {"S\nccc\nzzzzzzzzzzzz\naaa\nbbb\naaa\n", {"aaa", "bbb", "ccc", "zzzzzzzzzzzz"}, 12},
        {"S\naaa\nzzzz\nbbbbb\nzzzz\n", {"aaa", "bbbbb", "zzzz"}, 4},
    };
    for (const auto& c : cases) {
        Listings file(c.csv, ValueLimits{10, 100, 7, 1 << 20});
        const ValueListing listing = file.list("S", true);
        EXPECT_THAT(listing.values, ElementsAreArray(c.values)) << c.csv;
        EXPECT_FALSE(listing.more) << c.csv;
        EXPECT_EQ(file.keptBytes(), c.lastWindow) << c.csv;
    }
}

TEST(ValueListings, OnlyTheColumnListedLastKeepsItsWindowBeyondTheBudget) {
    Listings file("A,B\naaaa,bbbb\naaa,bbb\n", ValueLimits{10, 100, 100, 10});
    file.list("A", true);
    EXPECT_EQ(file.keptBytes(), 7u);
    file.list("B", true);
    EXPECT_EQ(file.keptBytes(), 7u);
    EXPECT_THAT(file.all("A"), ElementsAre("aaa", "aaaa"));  // read again
}

TEST(ValueListings, AFaultOfTheFileIsReportedWithItsPlace) {
    // Qty is inferred Number from the first 10,000 rows; the row after them is not one.
    std::string csv = "Name,Qty\n";
    for (std::size_t i = 0; i < DataTable::sampleRows; ++i) csv += "x,1\n";
    Listings file(csv + "z,two\n");
    try {
        file.list("Name", true);
        FAIL() << "no fault reported";
    } catch (const zefhost::InputError& error) {
        EXPECT_EQ(error.line(), DataTable::sampleRows + 2);
        EXPECT_EQ(error.column(), 3u);
    }
}

}  // namespace
