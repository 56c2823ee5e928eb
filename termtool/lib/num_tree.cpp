// NumTree: the splay tree family keyed by signed 64-bit numbers.
#include "termtool/lib/num_tree.h"

#include <string>

#include "termtool/lib/memory.h"
#include "termtool/lib/splay_tree.h"

namespace termtool::lib {

namespace {

// Maintains a search tree of numbered cells, in which the functor made here gives each search its
// direction: negative for a key below the cell's, positive for one above it. Insertion, lookup and
// extraction all go through it, so they agree on one order, which the hand-written descents below
// also follow. It compares instead of subtracting, as a difference of two distant long keys could
// overflow.
auto byKey(long key) {
    return
        [key](const NumTreeCell* cell) { return key < cell->key ? -1 : (key > cell->key ? 1 : 0); };
}

}  // namespace

NumTreeCell* NumTreeCellAllocEmpty() {
    return SizeClassNew<NumTreeCell>();
}

void NumTreeCellFree(NumTreeCell* cell) {
    SizeClassDelete(cell);
}

NumTreeCell* NumTreeInsert(NumTreeCell*& root, NumTreeCell* cell) {
    return splay::insert(root, cell, byKey(cell->key));
}

bool NumTreeStore(NumTreeCell*& root, long key, IntOrP val1, IntOrP val2) {
    NumTreeCell* cell = NumTreeCellAllocEmpty();
    cell->key = key;
    cell->val1 = val1;
    cell->val2 = val2;
    // A duplicate shows only after the new cell is built, so that cell is released again. Storing
    // key 7 twice returns false the second time and leaves the first values in place.
    if (NumTreeInsert(root, cell) != nullptr) {
        NumTreeCellFree(cell);
        return false;
    }
    return true;
}

NumTreeCell* NumTreeFind(NumTreeCell*& root, long key) {
    return splay::find(root, byKey(key));
}

NumTreeCell* NumTreeExtractEntry(NumTreeCell*& root, long key) {
    return splay::extractEntry(root, byKey(key));
}

bool NumTreeDeleteEntry(NumTreeCell*& root, long key) {
    NumTreeCell* cell = NumTreeExtractEntry(root, key);
    if (cell == nullptr) {
        return false;
    }
    NumTreeCellFree(cell);
    return true;
}

// The root comes by value, so the caller's pointer still names a released cell afterwards and must
// be reset before reuse.
void NumTreeFree(NumTreeCell* root) {
    splay::walk(root, NumTreeCellFree);
}

NumTreeCell* NumTreeMaxNode(NumTreeCell* root) {
    if (root == nullptr) {
        return nullptr;
    }
    while (root->rson != nullptr) {
        root = root->rson;
    }
    return root;
}

long NumTreeNodes(NumTreeCell* root) {
    return splay::nodes(root);
}

PStack* NumTreeTraverseInit(NumTreeCell* root) {
    return splay::traverseInit(root);
}

// Stacks the cells on the search path whose keys reach the limit, the smallest on top. With root
// 10, sons 5 and 20, and 7 right of 5, limit 6 stacks 10, skips 5, then stacks 7. The stack points
// into the tree, so a splaying call such as NumTreeFind must not come between the steps of the
// walk.
PStack* NumTreeLimitedTraverseInit(NumTreeCell* root, long limit) {
    PStack* stack = PStackNew();
    NumTreeCell* cell = root;
    while (cell != nullptr) {
        if (cell->key < limit) {
            // This cell and its whole left subtree lie below the limit.
            cell = cell->rson;
        } else {
            PStackPushP(stack, cell);
            if (cell->key == limit) {
                break;
            }
            cell = cell->lson;
        }
    }
    return stack;
}

NumTreeCell* NumTreeTraverseNext(PStack* state) {
    return splay::traverseNext<NumTreeCell>(state);
}

long NumTreeDebugPrint(FILE* out, NumTreeCell* root, bool keys_only) {
    // Pre-order walk with explicit (cell, level) pairs; an empty son of a printed cell is "[]".
    PStack* stack = PStackNew();
    std::string indent;
    long size = 0;
    PStackPushP(stack, root);
    PStackPushInt(stack, 0);
    while (!PStackIsEmpty(stack)) {
        long level = PStackPopInt(stack);
        auto* cell = static_cast<NumTreeCell*>(PStackPopP(stack));
        indent.assign(static_cast<std::size_t>(level) * 4, ' ');
        if (cell == nullptr) {
            if (level > 0) {
                std::fprintf(out, "%s[]\n", indent.c_str());
            }
            continue;
        }
        size++;
        std::fprintf(out, "%s%ld\n", indent.c_str(), cell->key);
        if (!keys_only) {
            std::fprintf(out,
                         "%s Val1: %ld  Val2: %ld\n",
                         indent.c_str(),
                         cell->val1.i_val,
                         cell->val2.i_val);
            std::fprintf(out,
                         "%s lson: %p  rson: %p\n",
                         indent.c_str(),
                         static_cast<void*>(cell->lson),
                         static_cast<void*>(cell->rson));
        }
        if (cell->lson != nullptr || cell->rson != nullptr) {
            // The right son goes in first so that the left one is printed first. Null sons are
            // pushed too: a lone right son 20 under 10 prints as 10, [], 20, which shows its side.
            PStackPushP(stack, cell->rson);
            PStackPushInt(stack, level + 1);
            PStackPushP(stack, cell->lson);
            PStackPushInt(stack, level + 1);
        }
    }
    PStackRelease(stack);
    std::fprintf(out, "Tree size: %ld\n", size);
    return size;
}

}  // namespace termtool::lib
