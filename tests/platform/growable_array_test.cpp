// Growable arrays: the insert and remove rules.
#include <gtest/gtest.h>

#include "common/growable_array.h"

namespace {

using namespace zef;

// Exercises the growable array in a small local heap that each test gets fresh. An insert returns
// the array's handle, or 0 when the heap cannot hold the larger array; a position of -1 means the
// end. The helper contents() reads the elements back one by one, so the tests compare whole
// sequences and see shifts as well as new values.
class GrowableArray : public ::testing::Test {
protected:
    void SetUp() override { store = w16::LocalInit(4096); }
    void TearDown() override { w16::LocalRelease(store); }
    std::vector<uint16_t> contents(LocalHandle a) {
        std::vector<uint16_t> v;
        for (int i = 0; i < array::count(store, a); ++i) v.push_back(array::handleAt(store, a, i));
        return v;
    }
    StoreId store = 0;
};

TEST_F(GrowableArray, CreateRefusesBadSizes) {
    EXPECT_EQ(array::create(store, 0, 1), 0);
    EXPECT_EQ(array::create(store, 2, -1), 0);
    LocalHandle a = array::create(store, 2, 0);
    EXPECT_NE(a, 0);
    EXPECT_EQ(array::count(store, a), 0);
    EXPECT_EQ(array::count(store, 0), 0);  // an absent list is empty
}

TEST_F(GrowableArray, InsertAtCountAppendsAZeroAndInsideShifts) {
    LocalHandle a = array::create(store, 2, 1);
    array::setHandleAt(store, a, 0, 7);
    ASSERT_EQ(array::insert(store, a, 1), a);
    EXPECT_EQ(contents(a), (std::vector<uint16_t>{7, 0}));
    array::insert(store, a, 0);
    EXPECT_EQ(contents(a), (std::vector<uint16_t>{0, 7, 0}));
    array::insert(store, a, -1);  // the caller fills the new last element
    array::setHandleAt(store, a, 3, 9);
    EXPECT_EQ(contents(a), (std::vector<uint16_t>{0, 7, 0, 9}));
}

TEST_F(GrowableArray, RemoveBeyondTheEndRemovesTheLast) {
    LocalHandle a = array::create(store, 2, 3);
    for (int i = 0; i < 3; ++i) array::setHandleAt(store, a, i, uint16_t(i + 1));
    // Position 10 lies past the three elements, so the last one, 3, goes and 1, 2 stay.
    array::remove(store, a, 10);
    EXPECT_EQ(contents(a), (std::vector<uint16_t>{1, 2}));
    array::remove(store, a, 0);
    EXPECT_EQ(contents(a), (std::vector<uint16_t>{2}));
    EXPECT_EQ(array::element(store, a, 1), nullptr);
    EXPECT_EQ(array::element(store, a, -1), nullptr);
}

TEST_F(GrowableArray, InsertIntoAFullStoreLeavesTheArrayUnchanged) {
    LocalHandle a = array::create(store, 2, 1);
    array::setHandleAt(store, a, 0, 5);
    // Fills the heap in two passes: blocks of 256 bytes until none fits, then blocks of 4 to use
    // up the gaps that are left.
    while (w16::LocalAlloc(store, w16::LMEM_FIXED, 256) != 0) {
    }
    while (w16::LocalAlloc(store, w16::LMEM_FIXED, 4) != 0) {
    }
    int16_t n = array::count(store, a);
    // Starting from a non-zero value makes the loop try at least once. A few inserts may still
    // succeed, hence the check for at least n elements below.
    LocalHandle grown = a;
    while (grown != 0) grown = array::insert(store, a, -1);
    EXPECT_GE(array::count(store, a), n);
    EXPECT_EQ(array::handleAt(store, a, 0), 5);
}

}  // namespace
