// PDArray: growable arrays of pointers or longs.
#include "termtool/lib/pdarray.h"

#include "termtool/lib/memory.h"

namespace termtool::lib {

namespace {

// Builds and maintains the array records whose element access, inline in the header, calls back
// into PDArayEnlarge when an index lies past the end. Fresh entries must be zero, because zero
// doubles as the mark of an unused position in the counting and storing functions.
PDArray* allocArray(long size, long grow, int holds_longs, IntOrP* entries) {
    PDArray* array = SizeClassNew<PDArray>();
    array->holds_longs = holds_longs;
    array->length = size;
    array->step = grow;
    array->entries = entries;
    return array;
}

}  // namespace

PDArray* PDArrayAlloc(long size, long grow) {
    return allocArray(size, grow, 0, entryBlockAllocZeroed<IntOrP>(size));
}

PDArray* PDIntArrayAlloc(long size, long grow) {
    return allocArray(size, grow, 1, entryBlockAllocZeroed<IntOrP>(size));
}

void PDArrayFree(PDArray* array) {
    entryArrayFree(array);
}

// The entries are duplicated but pointers in them are not followed, so both arrays refer to the
// same objects.
PDArray* PDArrayCopy(const PDArray* array) {
    return allocArray(array->length,
                      array->step,
                      array->holds_longs,
                      entryBlockCopy(array->entries, array->length));
}

void PDArayEnlarge(PDArray* array, long index) {
    // A step of 0 (or below) doubles the size.
    enlargeZeroed(array, index);
}

void PDArrayElementDeleteP(PDArray* array, long index) {
    // A position past the end already reads as 0, so growing the array to clear it would be
    // wasted.
    if (index < array->length) {
        array->entries[index].p_val = nullptr;
    }
}

void PDArrayElementDeleteInt(PDArray* array, long index) {
    if (index < array->length) {
        array->entries[index].i_val = 0;
    }
}

long PDArrayMembers(const PDArray* array) {
    long count = 0;
    for (long i = 0; i < array->length; i++) {
        if (array->entries[i].i_val != 0) {
            count++;
        }
    }
    return count;
}

// Scans down from the end, so gaps are not reported: {5, 0, 7, 0} gives 3, not 1.
long PDArrayFirstUnused(const PDArray* array) {
    for (long i = array->length - 1; i >= 0; i--) {
        if (array->entries[i].i_val != 0) {
            return i + 1;
        }
    }
    return 0;
}

long PDArrayStore(PDArray* array, IntOrP value) {
    long index = PDArrayFirstUnused(array);
    // In a full array the index equals the length and this call grows it. Storing 0 leaves the
    // position unused, so the next store returns the same index.
    PDArraySet(array, index, value);
    return index;
}

long PDArrayStoreP(PDArray* array, void* value) {
    return PDArrayStore(array, IntOrP{.p_val = value});
}

long PDArrayStoreInt(PDArray* array, long value) {
    return PDArrayStore(array, IntOrP{.i_val = value});
}

void PDArrayAdd(PDArray* target, PDArray* source, long n) {
    for (long i = 0; i < n; i++) {
        long sum = PDArrayElementInt(target, i) + PDArrayElementInt(source, i);
        PDArrayAssignInt(target, i, sum);
    }
}

void PDArrayElementIncInt(PDArray* array, long index, long amount) {
    PDArrayElementRef(array, index)->i_val += amount;
}

}  // namespace termtool::lib
