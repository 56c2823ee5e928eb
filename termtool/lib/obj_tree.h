// Object trees: splay trees of PTreeCell holding pointers to objects ordered by a comparison
// that the caller passes to every call. The tree never owns the objects.
#pragma once

#include "termtool/lib/p_tree.h"

namespace termtool::lib {

/// Comparison of two objects: negative, zero or positive, as strcmp.
using ComparisonFunctionType = int (*)(const void* a, const void* b);

/// Inserts `cell`; returns the cell whose object compares equal (nothing inserted) or null.
PTreeCell* PTreeObjInsert(PTreeCell*& root, PTreeCell* cell, ComparisonFunctionType cmp);

/// Stores `object`; null if stored, else the object already present that compares equal.
void* PTreeObjStore(PTreeCell*& root, void* object, ComparisonFunctionType cmp);

/// The cell whose object compares equal to `object`, or null; splays.
PTreeCell* PTreeObjFind(PTreeCell*& root, const void* object, ComparisonFunctionType cmp);

/// As PTreeObjFind without splaying.
PTreeCell* PTreeObjFindBinary(PTreeCell* root, const void* object, ComparisonFunctionType cmp);

/// Removes the matching cell and returns it (sons null), or null.
PTreeCell* PTreeObjExtractEntry(PTreeCell*& root, const void* object, ComparisonFunctionType cmp);

/// Removes the matching object, releasing its cell; returns the stored object or null.
void* PTreeObjExtractObject(PTreeCell*& root, const void* object, ComparisonFunctionType cmp);

/// Removes the root's object, releasing its cell; null for an empty tree.
void* PTreeObjExtractRootObject(PTreeCell*& root, ComparisonFunctionType cmp);

/// Moves every cell of `other` into `root` (a cell whose object compares equal to a present
/// one is released); `other` is consumed and left null.
void PTreeObjMerge(PTreeCell*& root, PTreeCell*& other, ComparisonFunctionType cmp);

}  // namespace termtool::lib
