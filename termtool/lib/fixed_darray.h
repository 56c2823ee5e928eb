// FixedDArray: an array of longs of fixed size (entries not initialised).
#pragma once

#include <cstdio>

namespace termtool::lib {

struct FixedDArray {
    long length;
    long* entries;
};

/// New array of `size` uninitialised longs.
FixedDArray* FixedDArrayAlloc(long size);

/// Releases the array; null is allowed.
void FixedDArrayFree(FixedDArray* array);

/// Copy of `array` (null for null).
FixedDArray* FixedDArrayCopy(const FixedDArray* array);

/// Writes "# Size %ld:", then " %4ld" for every entry, then a line feed.
void FixedDArrayPrint(FILE* out, const FixedDArray* array);

}  // namespace termtool::lib
