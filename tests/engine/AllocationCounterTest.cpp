// The counter of heap allocations that the allocation-free frame checks rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"

namespace zen::test {
namespace {

// Each form of operator new is counted, and its memory goes back through the matching delete: the
// standard library's temporary buffers (std::stable_sort's) come from the nothrow form, which under
// AddressSanitizer was not ours, so its free() looked like a mismatch.
TEST(AllocationCounterTest, EachFormOfNewIsCountedAndFreedByItsPair) {
    std::uint64_t before = AllocationCount();
    int* plain = new int(1);
    EXPECT_GT(AllocationCount(), before);
    delete plain;

    before = AllocationCount();
    int* nothrow = new (std::nothrow) int(2);
    ASSERT_NE(nothrow, nullptr);
    EXPECT_GT(AllocationCount(), before);
    delete nothrow;

    std::vector<std::string> words;
    for (int i = 0; i < 1000; ++i) words.push_back(std::to_string(i * 7919 % 1000));
    before = AllocationCount();
    std::stable_sort(words.begin(), words.end());
    EXPECT_GT(AllocationCount(), before) << "the sort's buffer";
    EXPECT_TRUE(std::is_sorted(words.begin(), words.end()));
}

}  // namespace
}  // namespace zen::test
