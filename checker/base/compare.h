// Three-way comparisons of machine integers, integer pairs and byte strings, the orders that
// the sorted containers and the term and polynomial orderings are built on, and the one
// bisection and the one quicksort that every sorted container of the checker uses.
#pragma once

#include <cstdint>
#include <string_view>

namespace checker::base {

/// 0 when x = y, 1 when x > y, -1 when x < y (signed order).
constexpr int CompareInt(int32_t x, int32_t y) {
    return x < y ? -1 : (x > y ? 1 : 0);
}

/// The signed order of x1 and x2, or, when they are equal, of y1 and y2: exactly -1, 0 or 1.
constexpr int CompareIntPair(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return x1 != x2 ? CompareInt(x1, x2) : CompareInt(y1, y2);
}

/// Byte-by-byte order of two strings as unsigned characters, a proper prefix first:
/// exactly -1, 0 or 1.
int CompareStrings(std::string_view a, std::string_view b);

/// The bisection of the sorted containers over positions 0 to count - 1, whose entries ascend:
/// signOf(i) is the three-way order of entry i against the key. Returns whether an equal entry
/// was met; pos := its position, or the insertion point when there is none. It stops at the
/// first equal entry it meets, unless firstOfEqual is set: then it goes on to the first entry
/// of a run of equal ones.
template <class SignOf>
bool Bisect(int32_t count, bool firstOfEqual, int32_t& pos, SignOf&& signOf) {
    int32_t lo = 0;
    int32_t hi = count - 1;
    bool found = false;
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        int c = signOf(mid);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                if (!firstOfEqual) {
                    lo = mid;
                    break;
                }
            }
        }
    }
    pos = lo;
    return found;
}

/// Hoare's quicksort of positions l to r (nothing when l >= r) around the middle entry:
/// valueAt(i) gives entry i as a pivot value the swaps do not change, signOf(i, pivot) the
/// three-way order of entry i against it, swap(i, j) exchanges two entries. Not stable.
template <class ValueAt, class SignOf, class Swap>
void QuickSortPositions(int32_t l, int32_t r, ValueAt&& valueAt, SignOf&& signOf, Swap&& swap) {
    if (l >= r)
        return;
    do {
        auto pivot = valueAt(l + (r - l) / 2);
        int32_t i = l;
        int32_t j = r;
        do {
            while (signOf(i, pivot) < 0)
                ++i;
            while (signOf(j, pivot) > 0)
                --j;
            if (i <= j) {
                swap(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        if (l < j)
            QuickSortPositions(l, j, valueAt, signOf, swap);
        l = i;
    } while (l < r);
}

}  // namespace checker::base
