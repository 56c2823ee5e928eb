// The one top-down splay tree algorithm (Sleator and Tarjan) behind the four tree families
// (StrTree, NumTree, PTree, the object tree). A family supplies its cell type (with `lson` and
// `rson` links) and, per call, a comparison of the searched key with a cell. Every walk uses an
// explicit PStack, never recursion.
#pragma once

#include "termtool/lib/pstack.h"

namespace termtool::lib::splay {

/// Splays `tree` by the key that `cmp` compares with: `cmp(cell)` is negative, zero or
/// positive as the searched key is smaller than, equal to or larger than the cell's key.
/// Returns the new root: the cell with the key if present, else the last cell of the search
/// path. An empty tree stays empty.
template <class Cell, class Cmp>
Cell* splay(Cell* tree, Cmp cmp) {
    if (tree == nullptr) {
        return nullptr;
    }
    Cell header{};
    Cell* left = &header;   // its rson collects the left tree
    Cell* right = &header;  // its lson collects the right tree
    Cell* t = tree;
    for (;;) {
        int c = cmp(t);
        if (c < 0) {
            if (t->lson == nullptr) {
                break;
            }
            if (cmp(t->lson) < 0) {  // zig-zig: rotate right first
                Cell* y = t->lson;
                t->lson = y->rson;
                y->rson = t;
                t = y;
                if (t->lson == nullptr) {
                    break;
                }
            }
            right->lson = t;
            right = t;
            t = t->lson;
        } else if (c > 0) {
            if (t->rson == nullptr) {
                break;
            }
            if (cmp(t->rson) > 0) {  // zag-zag: rotate left first
                Cell* y = t->rson;
                t->rson = y->lson;
                y->lson = t;
                t = y;
                if (t->rson == nullptr) {
                    break;
                }
            }
            left->rson = t;
            left = t;
            t = t->rson;
        } else {
            break;
        }
    }
    left->rson = t->lson;
    right->lson = t->rson;
    t->lson = header.rson;
    t->rson = header.lson;
    return t;
}

/// Inserts `cell` (whose key `cmp` compares with) into `root`. Returns the cell already holding
/// an equal key (nothing changes but the shape), or null when `cell` became the root.
template <class Cell, class Cmp>
Cell* insert(Cell*& root, Cell* cell, Cmp cmp) {
    if (root == nullptr) {
        cell->lson = nullptr;
        cell->rson = nullptr;
        root = cell;
        return nullptr;
    }
    root = splay(root, cmp);
    int c = cmp(root);
    if (c == 0) {
        return root;
    }
    if (c < 0) {
        cell->lson = root->lson;
        cell->rson = root;
        root->lson = nullptr;
    } else {
        cell->rson = root->rson;
        cell->lson = root;
        root->rson = nullptr;
    }
    root = cell;
    return nullptr;
}

/// Finds the cell with the key; splays the tree in any case. Null when absent.
template <class Cell, class Cmp>
Cell* find(Cell*& root, Cmp cmp) {
    if (root == nullptr) {
        return nullptr;
    }
    root = splay(root, cmp);
    return cmp(root) == 0 ? root : nullptr;
}

/// Plain binary search without splaying (the tree is not changed).
template <class Cell, class Cmp>
Cell* findBinary(Cell* root, Cmp cmp) {
    while (root != nullptr) {
        int c = cmp(root);
        if (c == 0) {
            return root;
        }
        root = c < 0 ? root->lson : root->rson;
    }
    return nullptr;
}

/// Removes the cell with the key and returns it with both sons null; null when absent.
template <class Cell, class Cmp>
Cell* extractEntry(Cell*& root, Cmp cmp) {
    if (root == nullptr) {
        return nullptr;
    }
    root = splay(root, cmp);
    if (cmp(root) != 0) {
        return nullptr;
    }
    Cell* cell = root;
    if (cell->lson == nullptr) {
        root = cell->rson;
    } else {
        // The removed key is larger than every key of the left subtree, so this brings the
        // subtree's largest cell (which has no rson) to its top.
        Cell* x = splay(cell->lson, cmp);
        x->rson = cell->rson;
        root = x;
    }
    cell->lson = nullptr;
    cell->rson = nullptr;
    return cell;
}

/// Pushes `cell` and the path from it along lson links.
template <class Cell>
void pushLeftPath(PStack* stack, Cell* cell) {
    while (cell != nullptr) {
        PStackPushP(stack, cell);
        cell = cell->lson;
    }
}

/// Traversal stack for an ascending walk of the tree (release with PStackRelease).
template <class Cell>
PStack* traverseInit(Cell* root) {
    PStack* stack = PStackNew();
    pushLeftPath(stack, root);
    return stack;
}

/// Next cell of an ascending walk, or null at the end.
template <class Cell>
Cell* traverseNext(PStack* stack) {
    if (PStackIsEmpty(stack)) {
        return nullptr;
    }
    auto* cell = static_cast<Cell*>(PStackPopP(stack));
    pushLeftPath(stack, cell->rson);
    return cell;
}

/// Depth-first walk without splaying: pops a cell, pushes its lson and then its rson, and
/// hands the cell to `visit` (so a cell comes before its right and then its left subtree).
/// `visit` may release the cell (its sons were read before).
template <class Cell, class Visit>
void walk(Cell* root, Visit visit) {
    if (root == nullptr) {
        return;
    }
    PStack* stack = PStackNew();
    PStackPushP(stack, root);
    while (!PStackIsEmpty(stack)) {
        auto* cell = static_cast<Cell*>(PStackPopP(stack));
        if (cell == nullptr) {
            continue;
        }
        PStackPushP(stack, cell->lson);
        PStackPushP(stack, cell->rson);
        visit(cell);
    }
    PStackRelease(stack);
}

/// Number of cells.
template <class Cell>
long nodes(Cell* root) {
    long count = 0;
    walk(root, [&count](Cell*) { count++; });
    return count;
}

}  // namespace termtool::lib::splay
