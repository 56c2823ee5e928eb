// Splay trees of shared term cells ordered by their tops, threaded through the cells' own
// `left`/`right` links so the index costs no memory beyond the cells. Every lookup splays.
#pragma once

#include <vector>

#include "termtool/lib/term_cell.h"

namespace termtool::lib {

/// A tree is a reference to its root cell (null when empty); operations take its address.
using TermTree = TermCell*;

/// The cell whose top equals `key`'s (code, argument identities, properties within `mask`), or
/// null. Splays the tree.
TermCell* TermTreeFind(TermTree* root, const TermCell* key, TermProperties mask);

/// Inserts `cell` as the new root and returns null; if a cell with an equal top is present, that
/// cell is returned and nothing is inserted.
TermCell* TermTreeInsert(TermTree* root, TermCell* cell, TermProperties mask);

/// Splays the tree for `key` and returns the cell whose top equals `key`'s, or null. `*cmp`
/// receives the top order of `key` against the new root (0 for an empty tree), which is what
/// `TermTreeLinkRoot` needs to add a cell with `key`'s top afterwards.
TermCell* TermTreeSplay(TermTree* root, const TermCell* key, TermProperties mask, int* cmp);

/// The top of a cell given by its parts, for lookups that need no cell: code, arity, the
/// `arity` arguments at `args` and the properties.
struct TermTopKey {
    long code;
    long arity;
    TermCell* const* args;
    TermProperties props;
};

/// As `TermTreeSplay` for a key cell with the top `key`, leaving the tree the same shape.
TermCell* TermTreeSplayTop(TermTree* root, const TermTopKey& key, TermProperties mask, int* cmp);

/// Makes `cell` the new root, splitting the old root's subtrees as an insertion does. Only right
/// after a `TermTreeSplay` that found no equal cell, for a key with `cell`'s top, `cmp` being the
/// order it reported, and with no change of the tree in between. `TermTreeSplay` followed by
/// `TermTreeLinkRoot` leaves the tree exactly as `TermTreeInsert` does. Inline: every new cell
/// of a bank is linked here.
inline void TermTreeLinkRoot(TermTree* root, TermCell* cell, int cmp) {
    TermCell* top = *root;
    if (top == nullptr) {
        cell->left = nullptr;
        cell->right = nullptr;
    } else if (cmp < 0) {
        cell->left = top->left;
        cell->right = top;
        top->left = nullptr;
    } else {
        cell->right = top->right;
        cell->left = top;
        top->right = nullptr;
    }
    *root = cell;
}

/// Removes the cell whose top equals `key`'s and returns it with its links cleared, or null.
TermCell* TermTreeExtract(TermTree* root, const TermCell* key, TermProperties mask);

/// 1 if a cell with a top equal to `key`'s was removed and freed (`TermTopFree`), else 0.
int TermTreeDelete(TermTree* root, const TermCell* key, TermProperties mask);

/// Frees every non-variable cell of the tree with `TermTopFree` and empties it.
void TermTreeFree(TermTree* root);

/// Sets `bits` on every cell of the tree.
void TermTreeSetProp(TermTree root, TermProperties bits);

/// Clears `bits` on every cell of the tree.
void TermTreeDelProp(TermTree root, TermProperties bits);

/// Number of cells of the tree.
long TermTreeNodes(TermTree root);

/// In-order iterator over a tree: the stack of the pending left spine. The tree must not change
/// while it is in use.
struct TermTreeIterator {
    std::vector<TermCell*> stack;
};

/// Iterator positioned before the smallest cell; the caller frees it with
/// `TermTreeTraverseExit`.
TermTreeIterator* TermTreeTraverseInit(TermTree root);

/// The next cell in ascending top order, or null at the end.
TermCell* TermTreeTraverseNext(TermTreeIterator* iter);

/// Frees an iterator.
void TermTreeTraverseExit(TermTreeIterator* iter);

}  // namespace termtool::lib
