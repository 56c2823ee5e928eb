// StrTree: splay tree keyed by text (byte-wise order, as strcmp), with two value slots per
// cell. The tree owns its keys (allocated with SecureStrdup, released with free); values are
// the user's and never interpreted or released.
#pragma once

#include "termtool/lib/pstack.h"
#include "termtool/lib/value_tree_cell.h"

namespace termtool::lib {

/// A StrTree cell; an empty tree is a null root. Its key is the tree's own copy (malloc'd),
/// released with the cell.
using StrTreeCell = ValueTreeCell<char*>;

/// A cell with every field null/0 (from the size classes).
StrTreeCell* StrTreeCellAllocEmpty();

/// Releases one cell and its key (the sons are not touched).
void StrTreeCellFree(StrTreeCell* cell);

/// Inserts `cell`; returns the cell already holding an equal key (nothing inserted) or null.
StrTreeCell* StrTreeInsert(StrTreeCell*& root, StrTreeCell* cell);

/// Stores a copy of `key` with the values; returns the new cell, or null (nothing stored)
/// when the key is present.
StrTreeCell* StrTreeStore(StrTreeCell*& root, const char* key, IntOrP val1, IntOrP val2);

/// The cell with `key` or null; splays.
StrTreeCell* StrTreeFind(StrTreeCell*& root, const char* key);

/// Removes the cell with `key` and returns it (sons null; the caller releases it with
/// StrTreeCellFree), or null.
StrTreeCell* StrTreeExtractEntry(StrTreeCell*& root, const char* key);

/// Removes and releases the cell with `key` (and its key text); false if absent.
bool StrTreeDeleteEntry(StrTreeCell*& root, const char* key);

/// Releases every cell and key (values untouched); `root` may be null.
void StrTreeFree(StrTreeCell* root);

/// Stack for an ascending walk; release with PStackRelease.
PStack* StrTreeTraverseInit(StrTreeCell* root);

/// Next cell in ascending key order, or null at the end.
StrTreeCell* StrTreeTraverseNext(PStack* state);

}  // namespace termtool::lib
