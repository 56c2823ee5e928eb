// Entry blocks: the arrays of trivially copyable entries that the library's containers (PStack,
// PQueue, PDArray, DDArray, FixedDArray) take from the size classes, and the growth rule of the
// arrays that grow on access. A block does not know its length: its owner passes the same
// length to every call, since the size classes release by size.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "termtool/lib/memory.h"

namespace termtool::lib {

/// Bytes of a block of `length` entries of type T.
template <class T>
std::size_t entryBlockBytes(long length) {
    return static_cast<std::size_t>(length) * sizeof(T);
}

/// A block of `length` uninitialised entries; release it with entryBlockFree and that length.
template <class T>
T* entryBlockAlloc(long length) {
    static_assert(std::is_trivially_copyable_v<T>, "entry blocks are copied bytewise");
    return static_cast<T*>(SizeClassAlloc(entryBlockBytes<T>(length)));
}

/// A block of `length` entries with every byte 0 (0, null or 0.0).
template <class T>
T* entryBlockAllocZeroed(long length) {
    T* block = entryBlockAlloc<T>(length);
    std::memset(block, 0, entryBlockBytes<T>(length));
    return block;
}

/// Releases a block of `length` entries; null is ignored.
template <class T>
void entryBlockFree(T* block, long length) {
    SizeClassFree(block, entryBlockBytes<T>(length));
}

/// Releases an array record made by SizeClassNew (fields `length`, `entries`) with its entry
/// block; null is ignored.
template <class Array>
void entryArrayFree(Array* array) {
    if (array == nullptr) {
        return;
    }
    entryBlockFree(array->entries, array->length);
    SizeClassDelete(array);
}

/// A copy of the first `length` entries of `block` in a new block of that length.
template <class T>
T* entryBlockCopy(const T* block, long length) {
    T* copy = entryBlockAlloc<T>(length);
    std::memcpy(copy, block, entryBlockBytes<T>(length));
    return copy;
}

/// Moves the first `keep` entries of `block` (of `length` entries, released) into a new block
/// of `new_length` >= keep entries and returns it; the entries after `keep` are zeroed when
/// `zero_rest` is set and left uninitialised otherwise.
template <class T>
T* entryBlockResize(T* block, long length, long new_length, long keep, bool zero_rest) {
    T* grown = entryBlockAlloc<T>(new_length);
    std::memcpy(grown, block, entryBlockBytes<T>(keep));
    if (zero_rest) {
        std::memset(grown + keep, 0, entryBlockBytes<T>(new_length - keep));
    }
    entryBlockFree(block, length);
    return grown;
}

/// The length that makes `index` (>= length) valid in an array that grows on access: the next
/// multiple of a positive `step` above `index`, step * (index / step + 1); with a step that is
/// not positive, `length` (at least 1) doubled until it exceeds `index`.
inline long enlargedLength(long length, long step, long index) {
    if (step > 0) {
        return step * (index / step + 1);
    }
    long new_length = length > 0 ? length : 1;
    while (new_length <= index) {
        new_length *= 2;
    }
    return new_length;
}

/// Enlarges a growable array record (fields `length`, `step`, `entries`) so that `index` is
/// valid; the new entries are 0.
template <class Array>
void enlargeZeroed(Array* array, long index) {
    long new_length = enlargedLength(array->length, array->step, index);
    array->entries =
        entryBlockResize(array->entries, array->length, new_length, array->length, true);
    array->length = new_length;
}

/// Reference to entry `index` of a growable array record, enlarged with `enlarge` first when
/// the index is not below its length; valid until the array grows.
template <class Array, class Enlarge>
auto* growingEntryRef(Array* array, long index, Enlarge enlarge) {
    if (index >= array->length) {
        enlarge(array, index);
    }
    return &array->entries[index];
}

}  // namespace termtool::lib
