// NumTree: splay tree keyed by signed 64-bit numbers, with two value slots per cell (values
// are the user's and never interpreted or released).
#pragma once

#include <cstdio>

#include "termtool/lib/pstack.h"
#include "termtool/lib/value_tree_cell.h"

namespace termtool::lib {

/// A NumTree cell; an empty tree is a null root.
using NumTreeCell = ValueTreeCell<long>;

/// A cell with every field 0/null (from the size classes).
NumTreeCell* NumTreeCellAllocEmpty();

/// Releases one cell (the sons are not touched).
void NumTreeCellFree(NumTreeCell* cell);

/// Inserts `cell`; returns the cell already holding an equal key (nothing inserted) or null.
NumTreeCell* NumTreeInsert(NumTreeCell*& root, NumTreeCell* cell);

/// Stores `key` with the values; false (nothing stored) when the key is present.
bool NumTreeStore(NumTreeCell*& root, long key, IntOrP val1, IntOrP val2);

/// The cell with `key` or null; splays.
NumTreeCell* NumTreeFind(NumTreeCell*& root, long key);

/// Removes the cell with `key` and returns it (sons null), or null.
NumTreeCell* NumTreeExtractEntry(NumTreeCell*& root, long key);

/// Removes and releases the cell with `key`; false if absent.
bool NumTreeDeleteEntry(NumTreeCell*& root, long key);

/// Releases every cell (values untouched).
void NumTreeFree(NumTreeCell* root);

/// The cell with the largest key (following rson links, no splaying); null for an empty tree.
NumTreeCell* NumTreeMaxNode(NumTreeCell* root);

/// Number of cells.
long NumTreeNodes(NumTreeCell* root);

/// Stack for an ascending walk; release with PStackRelease.
PStack* NumTreeTraverseInit(NumTreeCell* root);

/// Stack positioned so that NumTreeTraverseNext yields exactly the cells with key >= limit.
PStack* NumTreeLimitedTraverseInit(NumTreeCell* root, long limit);

/// Next cell in ascending key order, or null at the end.
NumTreeCell* NumTreeTraverseNext(PStack* state);

/// Prints the tree's shape (keys, and unless `keys_only` values and links) and
/// "Tree size: %ld\n"; returns the number of cells.
long NumTreeDebugPrint(FILE* out, NumTreeCell* root, bool keys_only);

}  // namespace termtool::lib
