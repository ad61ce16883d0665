#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

// Sorts items as std::stable_sort does (equal elements keep their order), merging through `scratch` instead of
// a buffer taken from the heap: with a scratch list kept from call to call, a per-frame sort allocates nothing
// once its lists have grown. Short runs are sorted by insertion, then merged pairwise between the two lists.
template <class T, class Less>
void StableSort(std::vector<T>& items, std::vector<T>& scratch, Less less) {
    constexpr std::size_t kRun = 16;
    const std::size_t count = items.size();
    if (count < 2) return;
    for (std::size_t start = 0; start < count; start += kRun) {
        const auto first = items.begin() + static_cast<std::ptrdiff_t>(start);
        const auto last = items.begin() + static_cast<std::ptrdiff_t>(std::min(count, start + kRun));
        for (auto next = first + 1; next < last; ++next) std::rotate(std::upper_bound(first, next, *next, less), next, next + 1);
    }
    if (count <= kRun) return;
    scratch.assign(items.begin(), items.end());
    std::vector<T>* from = &items;
    std::vector<T>* to = &scratch;
    for (std::size_t width = kRun; width < count; width *= 2) {
        for (std::size_t start = 0; start < count; start += 2 * width) {
            const auto at = [&](std::size_t index) { return from->begin() + static_cast<std::ptrdiff_t>(std::min(count, index)); };
            std::merge(at(start), at(start + width), at(start + width), at(start + 2 * width),
                       to->begin() + static_cast<std::ptrdiff_t>(start), less);
        }
        std::swap(from, to);
    }
    if (from != &items) items.swap(scratch);
}

}  // namespace eng
