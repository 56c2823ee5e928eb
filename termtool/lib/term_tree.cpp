// Term trees: top-down splay trees (Sleator and Tarjan) over the top order of term cells,
// linked through the cells' own `left` and `right` fields. Whole-tree walks use an explicit
// stack.
#include "termtool/lib/term_tree.h"

#include "termtool/lib/terms.h"

namespace termtool::lib {

namespace {

// Starts loading both children of `cell`: the next step of a splay goes to one of them, and
// in a large bank each cell on the path is a cache miss. Issued as soon as `cell` is known, the
// loads overlap the comparison with `cell`, which itself waits for the cell and its argument
// array. A prefetch of a null child is harmless.
inline void prefetchChildren(const TermCell* cell) {
    __builtin_prefetch(cell->left);
    __builtin_prefetch(cell->right);
}

// Splays `tree` for the key that `compare` orders against a cell (`compare(cell)` is the order
// of the key against `cell`): the result's root is the cell equal to the key if there is one,
// else the last cell met on the search path. `cmp_out` receives the order of the key against
// the new root, so callers need not compare once more. `tree` must not be empty.
// The cells smaller than the key are gathered in a left tree, the greater ones in a right tree;
// `left_hook` and `right_hook` are the link slots where the next cell of each is attached (the
// right link of the left tree's largest cell, the left link of the right tree's smallest). Plain
// pointers to link slots stand in for a header cell, so no dummy cell is cleared and no link is
// written and read back through one.
// `cmp` is the order of the key against `tree`, which the caller has compared already.
template <class Compare>
inline TermCell* splayWith(TermCell* tree, Compare compare, int cmp, int& cmp_out) {
    // From here on `cmp` is always the order of the key against `tree`.
    if (cmp == 0) {
        // Splaying for the root leaves the tree as it is; returning here also leaves the
        // root's cache line unwritten (found terms are the common case of repeated input).
        cmp_out = 0;
        return tree;
    }
    TermCell* left_root = nullptr;
    TermCell* right_root = nullptr;
    TermCell** left_hook = &left_root;
    TermCell** right_hook = &right_root;
    while (cmp != 0) {
        if (cmp < 0) {
            TermCell* y = tree->left;
            if (y == nullptr) {
                break;
            }
            prefetchChildren(y);
            if (compare(y) < 0) {
                tree->left = y->right;  // zig-zig: rotate right
                y->right = tree;
                tree = y;
                if (tree->left == nullptr) {
                    break;  // `cmp` < 0 holds for the new root as well
                }
            }
            *right_hook = tree;  // link right
            right_hook = &tree->left;
            tree = tree->left;
        } else {
            TermCell* y = tree->right;
            if (y == nullptr) {
                break;
            }
            prefetchChildren(y);
            if (compare(y) > 0) {
                tree->right = y->left;  // zag-zag: rotate left
                y->left = tree;
                tree = y;
                if (tree->right == nullptr) {
                    break;  // `cmp` > 0 holds for the new root as well
                }
            }
            *left_hook = tree;  // link left
            left_hook = &tree->right;
            tree = tree->right;
        }
        cmp = compare(tree);
    }
    *left_hook = tree->left;
    *right_hook = tree->right;
    tree->left = left_root;
    tree->right = right_root;
    cmp_out = cmp;
    return tree;
}

// The splay for a key cell, in the top order under `mask`.
TermCell* splayTermTree(TermCell* tree, const TermCell* key, TermProperties mask, int& cmp_out) {
    auto compare = [key, mask](const TermCell* t) { return TermTopCompare(key, t, mask); };
    return splayWith(tree, compare, compare(tree), cmp_out);
}


// Visits every cell of a tree once (pre-order, left child pushed before right).
template <class Visit>
void walkTree(TermTree root, Visit visit) {
    if (root == nullptr) {
        return;
    }
    std::vector<TermCell*> stack{root};
    while (!stack.empty()) {
        TermCell* cell = stack.back();
        stack.pop_back();
        if (cell->left != nullptr) {
            stack.push_back(cell->left);
        }
        if (cell->right != nullptr) {
            stack.push_back(cell->right);
        }
        visit(cell);
    }
}

}  // namespace

TermCell* TermTreeSplay(TermTree* root, const TermCell* key, TermProperties mask, int* cmp) {
    if (*root == nullptr) {
        *cmp = 0;
        return nullptr;
    }
    *root = splayTermTree(*root, key, mask, *cmp);
    return *cmp == 0 ? *root : nullptr;
}

TermCell* TermTreeSplayTopDeep(TermTree* root, const TermTopKeyOrder& order, int root_cmp, int* cmp) {
    *root = splayWith(*root, order, root_cmp, *cmp);
    return *cmp == 0 ? *root : nullptr;
}

TermCell* TermTreeFind(TermTree* root, const TermCell* key, TermProperties mask) {
    int cmp;
    return TermTreeSplay(root, key, mask, &cmp);
}

TermCell* TermTreeInsert(TermTree* root, TermCell* cell, TermProperties mask) {
    int cmp;
    if (TermCell* existing = TermTreeSplay(root, cell, mask, &cmp)) {
        return existing;
    }
    TermTreeLinkRoot(root, cell, cmp);
    return nullptr;
}

TermCell* TermTreeExtract(TermTree* root, const TermCell* key, TermProperties mask) {
    if (*root == nullptr) {
        return nullptr;
    }
    int cmp;
    TermCell* top = splayTermTree(*root, key, mask, cmp);
    *root = top;
    if (cmp != 0) {
        return nullptr;
    }
    if (top->left != nullptr) {
        TermCell* rest = splayTermTree(top->left, key, mask, cmp);
        rest->right = top->right;
        *root = rest;
    } else {
        *root = top->right;
    }
    top->left = nullptr;
    top->right = nullptr;
    return top;
}

int TermTreeDelete(TermTree* root, const TermCell* key, TermProperties mask) {
    TermCell* cell = TermTreeExtract(root, key, mask);
    if (cell == nullptr) {
        return 0;
    }
    TermTopFree(cell);
    return 1;
}

void TermTreeFree(TermTree* root) {
    walkTree(*root, [](TermCell* cell) {
        if (!TermIsVar(cell)) {
            TermTopFree(cell);
        }
    });
    *root = nullptr;
}

void TermTreeSetProp(TermTree root, TermProperties bits) {
    walkTree(root, [bits](TermCell* cell) { TermCellSetProp(cell, bits); });
}

void TermTreeDelProp(TermTree root, TermProperties bits) {
    walkTree(root, [bits](TermCell* cell) { TermCellDelProp(cell, bits); });
}

long TermTreeNodes(TermTree root) {
    long count = 0;
    walkTree(root, [&count](TermCell*) { ++count; });
    return count;
}

TermTreeIterator* TermTreeTraverseInit(TermTree root) {
    auto* iter = new TermTreeIterator;
    for (TermCell* cell = root; cell != nullptr; cell = cell->left) {
        iter->stack.push_back(cell);
    }
    return iter;
}

TermCell* TermTreeTraverseNext(TermTreeIterator* iter) {
    if (iter->stack.empty()) {
        return nullptr;
    }
    TermCell* cell = iter->stack.back();
    iter->stack.pop_back();
    for (TermCell* next = cell->right; next != nullptr; next = next->left) {
        iter->stack.push_back(next);
    }
    return cell;
}

void TermTreeTraverseExit(TermTreeIterator* iter) {
    delete iter;
}

}  // namespace termtool::lib
