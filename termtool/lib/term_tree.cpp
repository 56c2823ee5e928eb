// Term trees: top-down splay trees (Sleator and Tarjan) over the top order of term cells,
// linked through the cells' own `left` and `right` fields. Whole-tree walks use an explicit
// stack.
#include "termtool/lib/term_tree.h"

#include "termtool/lib/terms.h"

namespace termtool::lib {

namespace {

// Splays `tree` for `key`: the result's root is the cell equal to `key` if there is one, else
// the last cell met on the search path.
TermCell* splayTermTree(TermCell* tree, const TermCell* key, TermProperties mask) {
    if (tree == nullptr) {
        return nullptr;
    }
    TermCell header{};
    TermCell* left_max = &header;   // largest cell of the assembled left tree
    TermCell* right_min = &header;  // smallest cell of the assembled right tree
    for (;;) {
        int cmp = TermTopCompare(key, tree, mask);
        if (cmp < 0) {
            if (tree->left == nullptr) {
                break;
            }
            if (TermTopCompare(key, tree->left, mask) < 0) {
                TermCell* y = tree->left;  // zig-zig: rotate right
                tree->left = y->right;
                y->right = tree;
                tree = y;
                if (tree->left == nullptr) {
                    break;
                }
            }
            right_min->left = tree;  // link right
            right_min = tree;
            tree = tree->left;
        } else if (cmp > 0) {
            if (tree->right == nullptr) {
                break;
            }
            if (TermTopCompare(key, tree->right, mask) > 0) {
                TermCell* y = tree->right;  // zag-zag: rotate left
                tree->right = y->left;
                y->left = tree;
                tree = y;
                if (tree->right == nullptr) {
                    break;
                }
            }
            left_max->right = tree;  // link left
            left_max = tree;
            tree = tree->right;
        } else {
            break;
        }
    }
    left_max->right = tree->left;
    right_min->left = tree->right;
    tree->left = header.right;
    tree->right = header.left;
    return tree;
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

TermCell* TermTreeFind(TermTree* root, const TermCell* key, TermProperties mask) {
    if (*root == nullptr) {
        return nullptr;
    }
    *root = splayTermTree(*root, key, mask);
    return TermTopCompare(key, *root, mask) == 0 ? *root : nullptr;
}

TermCell* TermTreeInsert(TermTree* root, TermCell* cell, TermProperties mask) {
    if (*root == nullptr) {
        cell->left = nullptr;
        cell->right = nullptr;
        *root = cell;
        return nullptr;
    }
    TermCell* top = splayTermTree(*root, cell, mask);
    *root = top;
    int cmp = TermTopCompare(cell, top, mask);
    if (cmp == 0) {
        return top;
    }
    if (cmp < 0) {
        cell->left = top->left;
        cell->right = top;
        top->left = nullptr;
    } else {
        cell->right = top->right;
        cell->left = top;
        top->right = nullptr;
    }
    *root = cell;
    return nullptr;
}

TermCell* TermTreeExtract(TermTree* root, const TermCell* key, TermProperties mask) {
    if (*root == nullptr) {
        return nullptr;
    }
    TermCell* top = splayTermTree(*root, key, mask);
    *root = top;
    if (TermTopCompare(key, top, mask) != 0) {
        return nullptr;
    }
    if (top->left != nullptr) {
        TermCell* rest = splayTermTree(top->left, key, mask);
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
