// The scratch-list stable sort gives std::stable_sort's order: short lists, lists of several merged runs, many
// equal keys, a sorted prefix with later items.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/StableSort.h"

namespace {

using Item = std::pair<int, int>;  // key, position in the input

bool ByKey(const Item& a, const Item& b) { return a.first < b.first; }

std::vector<Item> Items(int count, int keys) {
    std::vector<Item> items;
    unsigned state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        items.push_back({static_cast<int>((state >> 16) % static_cast<unsigned>(keys)), i});
    }
    return items;
}

TEST(StableSortTest, GivesTheOrderOfStdStableSort) {
    std::vector<Item> prefixSorted = Items(40, 10);
    std::stable_sort(prefixSorted.begin(), prefixSorted.begin() + 25, ByKey);
    const std::vector<std::vector<Item>> cases = {
        {}, {{1, 0}}, Items(7, 3), Items(16, 4), Items(17, 4), Items(100, 5), Items(1000, 1000), Items(333, 2), prefixSorted,
    };
    std::vector<Item> scratch;
    for (const auto& input : cases) {
        std::vector<Item> expected = input, items = input;
        std::stable_sort(expected.begin(), expected.end(), ByKey);
        eng::StableSort(items, scratch, ByKey);
        EXPECT_EQ(items, expected) << input.size() << " items";
    }
}

}  // namespace
