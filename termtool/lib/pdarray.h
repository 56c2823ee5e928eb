// PDArray: growable array of 8-byte entries (pointers or longs) that grows on access, so
// reading a position never written gives 0. Arrays up to 128 entries come from the size
// classes, larger ones from the system.
#pragma once

#include "termtool/lib/entry_block.h"
#include "termtool/lib/errors.h"
#include "termtool/lib/pstack.h"

namespace termtool::lib {

/// Array record. Invariant: entries has `length` entries, all 0 where never written.
struct PDArray {
    int holds_longs;  ///< 0: pointer entries, 1: long entries (zero-initialised alike)
    long length;      ///< number of entries
    long step;        ///< growth step; 0 means doubling
    IntOrP* entries;
};

/// New pointer array of `size` zero entries with growth step `grow` (0: doubling).
PDArray* PDArrayAlloc(long size, long grow);

/// New long array of `size` zero entries with growth step `grow` (0: doubling).
PDArray* PDIntArrayAlloc(long size, long grow);

/// Releases the entries and the record (not what they point to). Null is ignored.
void PDArrayFree(PDArray* array);

/// New array with the same size, growth step and entries.
PDArray* PDArrayCopy(const PDArray* array);

/// Makes `index` a valid position (the spelling of the name is intended).
void PDArayEnlarge(PDArray* array, long index);

/// Reference to entry `index` (>= 0), growing the array when needed; valid until it grows.
inline IntOrP* PDArrayElementRef(PDArray* array, long index) {
    QOV_DCHECK(index >= 0);  // PDArray indices are non-negative
    return growingEntryRef(array, index, PDArayEnlarge);
}

/// Entry `index`, growing the array when needed (a position never written reads 0).
inline IntOrP PDArrayGet(PDArray* array, long index) {
    return *PDArrayElementRef(array, index);
}

/// Sets entry `index`, growing the array when needed.
inline void PDArraySet(PDArray* array, long index, IntOrP value) {
    *PDArrayElementRef(array, index) = value;
}

inline void* PDArrayElementP(PDArray* array, long index) {
    return PDArrayElementRef(array, index)->p_val;
}

inline long PDArrayElementInt(PDArray* array, long index) {
    return PDArrayElementRef(array, index)->i_val;
}

inline void PDArrayAssignP(PDArray* array, long index, void* value) {
    PDArrayElementRef(array, index)->p_val = value;
}

inline void PDArrayAssignInt(PDArray* array, long index, long value) {
    PDArrayElementRef(array, index)->i_val = value;
}

/// Number of entries.
inline long PDArraySize(const PDArray* array) {
    return array->length;
}

/// Sets entry `index` to 0 when it is below the size (no growth).
void PDArrayElementDeleteP(PDArray* array, long index);
void PDArrayElementDeleteInt(PDArray* array, long index);

/// Number of non-zero entries.
long PDArrayMembers(const PDArray* array);

/// One past the last non-zero entry (0 if there is none).
long PDArrayFirstUnused(const PDArray* array);

/// Stores `value` at PDArrayFirstUnused(array) and returns that index.
long PDArrayStore(PDArray* array, IntOrP value);
long PDArrayStoreP(PDArray* array, void* value);
long PDArrayStoreInt(PDArray* array, long value);

/// Entry i of `target` += entry i of `source` (as longs) for 0 <= i < n; both grow as needed.
void PDArrayAdd(PDArray* target, PDArray* source, long n);

/// Entry `index` += `amount` (as a long), growing as needed.
void PDArrayElementIncInt(PDArray* array, long index, long amount);

}  // namespace termtool::lib
