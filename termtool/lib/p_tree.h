// PTree: splay tree holding a set of pointers ordered by their values; cells carry no values.
// The tree never owns what its keys point to.
#pragma once

#include <cstdio>

#include "termtool/lib/pstack.h"

namespace termtool::lib {

/// A PTree cell (also the cell of the object trees); an empty tree is a null root.
struct PTreeCell {
    PTreeCell* lson;  ///< smaller keys
    PTreeCell* rson;  ///< larger keys
    void* key;        ///< never null in a PTree
};

/// -1, 0 or 1 by the unsigned order of the pointer values `a` and `b`.
int PCmpFun(const void* a, const void* b);

/// A cell with every field null (from the size classes).
PTreeCell* PTreeCellAllocEmpty();

/// Releases one cell (the sons are not touched).
void PTreeCellFree(PTreeCell* cell);

/// Inserts `cell`; returns the cell already holding an equal key (nothing inserted) or null.
PTreeCell* PTreeInsert(PTreeCell*& root, PTreeCell* cell);

/// Stores `key`; false (nothing stored) when it is present.
bool PTreeStore(PTreeCell*& root, void* key);

/// The cell with `key` or null; splays.
PTreeCell* PTreeFind(PTreeCell*& root, const void* key);

/// The cell with `key` or null, without splaying (usable during another walk of the tree).
PTreeCell* PTreeFindBinary(PTreeCell* root, const void* key);

/// Removes the cell with `key` and returns it (sons null), or null.
PTreeCell* PTreeExtractEntry(PTreeCell*& root, const void* key);

/// Removes `key`, releasing its cell; returns the key, or null if absent.
void* PTreeExtractKey(PTreeCell*& root, const void* key);

/// Removes the root's key, releasing its cell; null for an empty tree.
void* PTreeExtractRootKey(PTreeCell*& root);

/// Removes and releases the cell with `key`; false if absent.
bool PTreeDeleteEntry(PTreeCell*& root, const void* key);

/// Releases every cell.
void PTreeFree(PTreeCell* root);

/// Moves every cell of `other` into `root` (a duplicate's cell is released); `other` is
/// consumed and left null. True if at least one key was new.
bool PTreeMerge(PTreeCell*& root, PTreeCell*& other);

/// Stores every key of `other` into `root`; `other` is unchanged.
void PTreeInsertTree(PTreeCell*& root, PTreeCell* other);

/// Number of cells.
long PTreeNodes(PTreeCell* root);

/// Prints the keys depth-first, ten per line, each as " %7p" after "\n#" every ten keys,
/// then "\n"; returns the number of keys.
long PTreeDebugPrint(FILE* out, PTreeCell* root);

/// Stores every entry of `stack` (bottom to top); returns how many were new.
long PStackToPTree(PTreeCell*& root, PStack* stack);

/// Pushes every key (a cell, then its right, then its left subtree); returns how many.
long PTreeToPStack(PStack* stack, PTreeCell* root);

/// The first key of `other` (depth-first) that is also in `root` (found with splaying), or null.
void* PTreeSharedElement(PTreeCell*& root, PTreeCell* other);

/// New tree of the keys of `b` that are also in `a` (`a` keeps its shape).
PTreeCell* PTreeIntersection(PTreeCell* a, PTreeCell* b);

/// Keeps in `root` only the keys also in `other`; returns the number of keys dropped.
long PTreeDestrIntersection(PTreeCell*& root, PTreeCell* other);

/// New tree with the same keys.
PTreeCell* PTreeCopy(PTreeCell* root);

/// Stack for an ascending walk; release with PStackRelease.
PStack* PTreeTraverseInit(PTreeCell* root);

/// Next cell in ascending key order, or null at the end.
PTreeCell* PTreeTraverseNext(PStack* state);

}  // namespace termtool::lib
