// PDArray: growable arrays of pointers or longs.
#include "termtool/lib/pdarray.h"

#include <cstring>

#include "termtool/lib/memory.h"

namespace termtool::lib {

namespace {

std::size_t bytesOf(long length) {
    return static_cast<std::size_t>(length) * sizeof(IntOrP);
}

IntOrP* allocEntries(long length) {
    auto* entries = static_cast<IntOrP*>(SizeClassAlloc(bytesOf(length)));
    std::memset(entries, 0, bytesOf(length));
    return entries;
}

PDArray* allocArray(long size, long grow, int holds_longs) {
    PDArray* array = SizeClassNew<PDArray>();
    array->holds_longs = holds_longs;
    array->length = size;
    array->step = grow;
    array->entries = allocEntries(size);
    return array;
}

}  // namespace

PDArray* PDArrayAlloc(long size, long grow) {
    return allocArray(size, grow, 0);
}

PDArray* PDIntArrayAlloc(long size, long grow) {
    return allocArray(size, grow, 1);
}

void PDArrayFree(PDArray* array) {
    if (array == nullptr) {
        return;
    }
    SizeClassFree(array->entries, bytesOf(array->length));
    SizeClassDelete(array);
}

PDArray* PDArrayCopy(const PDArray* array) {
    PDArray* copy = allocArray(array->length, array->step, array->holds_longs);
    std::memcpy(copy->entries, array->entries, bytesOf(array->length));
    return copy;
}

void PDArayEnlarge(PDArray* array, long index) {
    long new_length;
    if (array->step > 0) {
        new_length = array->step * (index / array->step + 1);
    } else {
        new_length = array->length > 0 ? array->length : 1;
        while (new_length <= index) {
            new_length *= 2;
        }
    }
    IntOrP* entries = allocEntries(new_length);
    std::memcpy(entries, array->entries, bytesOf(array->length));
    SizeClassFree(array->entries, bytesOf(array->length));
    array->entries = entries;
    array->length = new_length;
}

void PDArrayElementDeleteP(PDArray* array, long index) {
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
    PDArraySet(array, index, value);
    return index;
}

long PDArrayStoreP(PDArray* array, void* value) {
    IntOrP entry;
    entry.p_val = value;
    return PDArrayStore(array, entry);
}

long PDArrayStoreInt(PDArray* array, long value) {
    IntOrP entry;
    entry.i_val = value;
    return PDArrayStore(array, entry);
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
