// Sorting by insertion into a sorted prefix gives std::stable_sort's order: equal keys keep their order, the
// prefix's before the later ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/StableInsert.h"

namespace {

using Item = std::pair<int, char>;  // key, tag

bool ByKey(const Item& a, const Item& b) { return a.first < b.first; }

TEST(StableInsertTest, GivesTheOrderOfAStableSort) {
    const struct {
        std::vector<Item> items;
        std::size_t sorted;
    } cases[] = {
        {{}, 0},
        {{{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}}, 0},
        {{{1, 'a'}, {2, 'b'}, {2, 'c'}, {5, 'd'}, {2, 'e'}, {0, 'f'}, {5, 'g'}, {2, 'h'}}, 4},
        {{{1, 'a'}, {1, 'b'}, {1, 'c'}}, 3},
    };
    for (const auto& test : cases) {
        std::vector<Item> expected = test.items, items = test.items;
        std::stable_sort(expected.begin(), expected.end(), ByKey);
        eng::StableInsertSorted(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(test.sorted), items.end(), ByKey);
        EXPECT_EQ(items, expected);
    }
}

}  // namespace
