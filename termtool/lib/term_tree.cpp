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
// the new root, so callers need not compare once more.
// The cells smaller than the key are gathered in a left tree, the greater ones in a right tree;
// `left_hook` and `right_hook` are the link slots where the next cell of each is attached (the
// right link of the left tree's largest cell, the left link of the right tree's smallest). Plain
// pointers to link slots stand in for a header cell, so no dummy cell is cleared and no link is
// written and read back through one.
// The caller has compared the key with `tree` (`cmp`, not 0) and with its child on that side
// (`y_cmp`); the child must exist. Each cell on the path is compared once: a step compares the
// child to choose between rotating and linking, and where it links without rotating, the child
// becomes the current cell with the order just computed (the textbook loop compares it again).
template <class Compare>
inline TermCell* splayBelow(TermCell* tree, Compare compare, int cmp, int y_cmp, int& cmp_out) {
    TermCell* left_root = nullptr;
    TermCell* right_root = nullptr;
    TermCell** left_hook = &left_root;
    TermCell** right_hook = &right_root;
    // At the top of each step `cmp` is the order of the key against `tree` (not 0) and `y_cmp`
    // the order against `tree`'s child on that side.
    for (;;) {
        if (cmp < 0) {
            TermCell* y = tree->left;
            if (y_cmp < 0) {
                tree->left = y->right;  // zig-zig: rotate right
                y->right = tree;
                if (y->left == nullptr) {
                    tree = y;
                    cmp = y_cmp;
                    break;
                }
                *right_hook = y;  // link right
                right_hook = &y->left;
                tree = y->left;
                cmp = compare(tree);
            } else {
                *right_hook = tree;  // link right
                right_hook = &tree->left;
                tree = y;
                cmp = y_cmp;
            }
        } else {
            TermCell* y = tree->right;
            if (y_cmp > 0) {
                tree->right = y->left;  // zag-zag: rotate left
                y->left = tree;
                if (y->right == nullptr) {
                    tree = y;
                    cmp = y_cmp;
                    break;
                }
                *left_hook = y;  // link left
                left_hook = &y->right;
                tree = y->right;
                cmp = compare(tree);
            } else {
                *left_hook = tree;  // link left
                left_hook = &tree->right;
                tree = y;
                cmp = y_cmp;
            }
        }
        if (cmp == 0) {
            break;
        }
        TermCell* y = cmp < 0 ? tree->left : tree->right;
        if (y == nullptr) {
            break;
        }
        prefetchChildren(y);
        y_cmp = compare(y);
    }
    *left_hook = tree->left;
    *right_hook = tree->right;
    tree->left = left_root;
    tree->right = right_root;
    cmp_out = cmp;
    return tree;
}

// `splayBelow` from the root alone: `cmp` is the order of the key against `tree`, which the
// caller has compared already. Splaying for the root, or for a key beyond a root without a
// child on its side, leaves the tree as it is; returning at once also leaves the root's cache
// line unwritten (found terms are the common case of repeated input).
template <class Compare>
inline TermCell* splayWith(TermCell* tree, Compare compare, int cmp, int& cmp_out) {
    TermCell* y = cmp < 0 ? tree->left : tree->right;
    if (cmp == 0 || y == nullptr) {
        cmp_out = cmp;
        return tree;
    }
    prefetchChildren(y);
    return splayBelow(tree, compare, cmp, compare(y), cmp_out);
}

}  // namespace

// The order of a TermTopKeyOrder, exactly, for keys of three or more arguments in the general
// splay: the third argument is held in the order as the first two are, and the tests of the
// arity are gone. The cells of such a tree often agree with the key in the code and the first
// two arguments (which pick the bucket) and differ from the third argument on, so every step
// of a splay goes that far.
class TermTopKeyOrderWide {
public:
    explicit TermTopKeyOrderWide(const TermTopKeyOrder& order)
        : m_order(order), m_arg2(order.m_args[2]) {}

    int operator()(const TermCell* t) const {
        const TermTopKeyOrder& o = m_order;
        auto less = [](const TermCell* a, const TermCell* b) {
            return TermTopKeyOrder::address(a) < TermTopKeyOrder::address(b);
        };
        if (o.m_code != t->f_code) {
            return o.m_code < t->f_code ? -1 : 1;
        }
        TermCell* const* args = t->args;
        if (o.m_arg0 != args[0]) {
            return less(o.m_arg0, args[0]) ? -1 : 1;
        }
        if (o.m_arg1 != args[1]) {
            return less(o.m_arg1, args[1]) ? -1 : 1;
        }
        if (m_arg2 != args[2]) {
            return less(m_arg2, args[2]) ? -1 : 1;
        }
        for (long i = 3; i < o.m_arity; ++i) {
            if (o.m_args[i] != args[i]) {
                return less(o.m_args[i], args[i]) ? -1 : 1;
            }
        }
        TermProperties props = t->properties & o.m_mask;
        if (o.m_props != props) {
            return o.m_props < props ? -1 : 1;
        }
        return 0;
    }

private:
    TermTopKeyOrder m_order;
    TermCell* m_arg2;
};

namespace {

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
    if (order.arity() >= 3) {
        *root = splayWith(*root, TermTopKeyOrderWide(order), root_cmp, *cmp);
    } else {
        *root = splayWith(*root, order, root_cmp, *cmp);
    }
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
