// Splay trees of shared term cells ordered by their tops, threaded through the cells' own
// `left`/`right` links so the index costs no memory beyond the cells. Every lookup splays.
#pragma once

#include <cstdint>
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

/// The top order of a TermTopKey against cells under a mask, as TermTopCompare orders a key cell
/// with the same code, arity, arguments and properties: `order(cell)` is negative, zero or
/// positive as the key is smaller than, equal to or greater than `cell`'s top. The key's code
/// and first two arguments are copied into the order itself: a splay writes tree links, which
/// the compiler must otherwise assume could overwrite the caller's argument array, and would
/// reload them at every step.
class TermTopKeyOrder {
public:
    TermTopKeyOrder(const TermTopKey& key, TermProperties mask)
        : m_code(key.code),
          m_arity(key.arity),
          m_arg0(key.arity > 0 ? key.args[0] : nullptr),
          m_arg1(key.arity > 1 ? key.args[1] : nullptr),
          m_args(key.args),
          m_props(key.props & mask),
          m_mask(mask) {}

    int operator()(const TermCell* t) const {
        if (m_code != t->f_code) {
            return m_code < t->f_code ? -1 : 1;
        }
        if (m_arity > 0) {
            TermCell* const* args = t->args;
            if (m_arg0 != args[0]) {
                return address(m_arg0) < address(args[0]) ? -1 : 1;
            }
            if (m_arity > 1) {
                if (m_arg1 != args[1]) {
                    return address(m_arg1) < address(args[1]) ? -1 : 1;
                }
                for (long i = 2; i < m_arity; ++i) {
                    if (m_args[i] != args[i]) {
                        return address(m_args[i]) < address(args[i]) ? -1 : 1;
                    }
                }
            }
        }
        TermProperties props = t->properties & m_mask;
        if (m_props != props) {
            return m_props < props ? -1 : 1;
        }
        return 0;
    }

    long arity() const { return m_arity; }

private:
    friend class TermTopKeyOrderWide;

    static std::uintptr_t address(const TermCell* t) { return reinterpret_cast<std::uintptr_t>(t); }

    long m_code;
    long m_arity;
    TermCell* m_arg0;
    TermCell* m_arg1;
    TermCell* const* m_args;
    TermProperties m_props;
    TermProperties m_mask;
};

/// The general splay behind `TermTreeSplayTop`, for a non-empty tree whose root the caller has
/// compared with already (`root_cmp` = `order(*root)`).
TermCell* TermTreeSplayTopDeep(TermTree* root, const TermTopKeyOrder& order, int root_cmp, int* cmp);

/// The splay of a tree for the root's child `child` on the side `cmp` (negative: left): the child
/// becomes the root, the old root its child on the other side, and the child's subtree on that
/// other side moves under the old root, where the child was.
inline void TermTreeRotateUp(TermTree* root, TermCell* child, int cmp) {
    TermCell* top = *root;
    if (cmp < 0) {
        top->left = child->right;
        child->right = top;
    } else {
        top->right = child->left;
        child->left = top;
    }
    *root = child;
}

/// As `TermTreeSplay` for a key cell with the top `key`, leaving the tree the same shape.
/// The two shortest search paths are done inline, without the general splay: most trees of a
/// bank hold one or two cells, so the top is mostly at the root, below a root that has no child
/// on its side (the splay leaves such a tree as it is), or at the root's child, which a splay
/// rotates up (`TermTreeRotateUp`).
inline TermCell* TermTreeSplayTop(TermTree* root,
                                  const TermTopKey& key,
                                  TermProperties mask,
                                  int* cmp) {
    TermCell* top = *root;
    if (top == nullptr) {
        *cmp = 0;
        return nullptr;
    }
    TermTopKeyOrder order(key, mask);
    int top_cmp = order(top);
    TermCell* child = top_cmp < 0 ? top->left : top->right;
    if (top_cmp == 0 || child == nullptr) {
        *cmp = top_cmp;
        return top_cmp == 0 ? top : nullptr;
    }
    if (order(child) != 0) {
        return TermTreeSplayTopDeep(root, order, top_cmp, cmp);
    }
    TermTreeRotateUp(root, child, top_cmp);
    *cmp = 0;
    return child;
}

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

/// Makes `cell` the new root with the whole old tree as its left subtree. Only for a cell whose
/// top is greater than the top of every cell of the tree (a top of a code that no stored cell
/// has yet, when that code is greater than all of theirs): the tree stays ordered, and no cell
/// of it is read, where an insertion would splay for the new top first (each cell read being a
/// cache miss in a large bank). The shape differs from that insertion's once the old root has a
/// right subtree; nothing but the cost of later lookups depends on a tree's shape.
inline void TermTreeLinkGreatest(TermTree* root, TermCell* cell) {
    cell->left = *root;
    cell->right = nullptr;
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
