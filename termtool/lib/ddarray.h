// DDArray: growable array of doubles that grows on access (new entries 0.0), with entry-wise
// sums and a quantile selection.
#pragma once

#include <cstdio>

#include "termtool/lib/entry_block.h"

namespace termtool::lib {

/// Array record. Invariant: entries has `length` entries; step should be positive.
struct DDArray {
    long length;
    long step;
    double* entries;
};

/// New array of `size` entries 0.0 with growth step `grow` (must be positive).
DDArray* DDArrayAlloc(long size, long grow);

/// Releases the array; null is ignored.
void DDArrayFree(DDArray* array);

/// Makes `index` valid: new size step * (index / step + 1), new entries 0.0 (a step that is
/// not positive doubles the size instead of dividing by zero).
void DDArayEnlarge(DDArray* array, long index);

/// Reference to entry `index`, growing when needed; valid until the array grows.
inline double* DDArrayElementRef(DDArray* array, long index) {
    return growingEntryRef(array, index, DDArayEnlarge);
}

inline double DDArrayElement(DDArray* array, long index) {
    return *DDArrayElementRef(array, index);
}

inline void DDArrayAssign(DDArray* array, long index, double value) {
    *DDArrayElementRef(array, index) = value;
}

/// Entry i of `target` += entry i of `source` for 0 <= i < n.
void DDArrayAdd(DDArray* target, DDArray* source, long n);

/// Writes " %5.3f " for each of the first n entries, a line feed after every tenth, and a
/// final line feed.
void DDArrayDebugPrint(FILE* out, DDArray* array, long n);

/// The `part`-quantile of the first n entries (n >= 1, 0 <= part <= 1); reorders them and
/// writes "Rank1,2: %ld, %ld\n" to standard output.
double DDArraySelectPart(DDArray* array, long n, double part);

}  // namespace termtool::lib
