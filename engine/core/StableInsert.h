#pragma once

#include <algorithm>
#include <iterator>

namespace eng {

// Sorts [first, last), whose part [first, sortedEnd) is sorted already, by moving each later element into place
// after the equal ones before it: the order std::stable_sort gives, without the buffer it takes from the heap.
// For per-frame lists that are short or mostly sorted (each element moved costs up to its distance).
template <class Iterator, class Less>
void StableInsertSorted(Iterator first, Iterator sortedEnd, Iterator last, Less less) {
    for (Iterator next = sortedEnd; next != last; ++next) {
        const Iterator place = std::upper_bound(first, next, *next, less);
        std::rotate(place, next, std::next(next));
    }
}

}  // namespace eng
