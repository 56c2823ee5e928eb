// FixedDArray: fixed-size arrays of longs.
#include "termtool/lib/fixed_darray.h"

#include "termtool/lib/entry_block.h"
#include "termtool/lib/memory.h"

namespace termtool::lib {

namespace {

// Builds, copies and prints arrays whose header, made in allocArray, takes over a separately
// allocated block of entries.
FixedDArray* allocArray(long size, long* entries) {
    FixedDArray* array = SizeClassNew<FixedDArray>();
    array->length = size;
    array->entries = entries;
    return array;
}

}  // namespace

FixedDArray* FixedDArrayAlloc(long size) {
    return allocArray(size, entryBlockAlloc<long>(size));
}

void FixedDArrayFree(FixedDArray* array) {
    entryArrayFree(array);
}

FixedDArray* FixedDArrayCopy(const FixedDArray* array) {
    // Null is answered here because the length and entries are read from `array` below.
    if (array == nullptr) {
        return nullptr;
    }
    return allocArray(array->length, entryBlockCopy(array->entries, array->length));
}

void FixedDArrayPrint(FILE* out, const FixedDArray* array) {
    std::fprintf(out, "# Size %ld:", array->length);
    for (long i = 0; i < array->length; i++) {
        // Each number is padded to four places after a space, so 7 and 12 print as "# Size 2:    7
        // 12".
        std::fprintf(out, " %4ld", array->entries[i]);
    }
    std::fprintf(out, "\n");
}

}  // namespace termtool::lib
