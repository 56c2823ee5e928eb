// Three-way comparisons of machine integers, integer pairs and byte strings, the orders that
// the sorted containers and the term and polynomial orderings are built on.
#pragma once

#include <cstdint>
#include <string_view>

namespace checker::base {

/// 0 when x = y, 1 when x > y, -1 when x < y (signed order).
constexpr int CompareInt(int32_t x, int32_t y) { return x < y ? -1 : (x > y ? 1 : 0); }

/// The signed order of x1 and x2, or, when they are equal, of y1 and y2: exactly -1, 0 or 1.
constexpr int CompareIntPair(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return x1 != x2 ? CompareInt(x1, x2) : CompareInt(y1, y2);
}

/// Byte-by-byte order of two strings as unsigned characters, a proper prefix first:
/// exactly -1, 0 or 1.
int CompareStrings(std::string_view a, std::string_view b);

}  // namespace checker::base
