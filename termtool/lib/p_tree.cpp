// PTree: the splay tree family holding sets of pointers, and the set operations on them.
#include "termtool/lib/p_tree.h"

#include <cstdint>

#include "termtool/lib/memory.h"
#include "termtool/lib/splay_tree.h"

namespace termtool::lib {

namespace {

// Thin layer over the shared splay templates, which steer by the comparison built here: the
// searched key against a cell's key. Operations taking the root by reference may replace it, so
// callers must go on with the updated root. Cells come from PTreeCellAllocEmpty and go back
// through PTreeCellFree, while the pointers used as keys are never followed. The set operations
// walk one tree and look up or store in another.
auto byKey(const void* key) {
    return [key](const PTreeCell* cell) { return PCmpFun(key, cell->key); };
}

}  // namespace

// The values are compared rather than subtracted, since a 64-bit difference would not fit the int
// result; 0x10 against 0x20 gives -1.
int PCmpFun(const void* a, const void* b) {
    auto x = reinterpret_cast<std::uintptr_t>(a);
    auto y = reinterpret_cast<std::uintptr_t>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

PTreeCell* PTreeCellAllocEmpty() {
    return SizeClassNew<PTreeCell>();
}

void PTreeCellFree(PTreeCell* cell) {
    SizeClassDelete(cell);
}

PTreeCell* PTreeInsert(PTreeCell*& root, PTreeCell* cell) {
    return splay::insert(root, cell, byKey(cell->key));
}

bool PTreeStore(PTreeCell*& root, void* key) {
    PTreeCell* cell = PTreeCellAllocEmpty();
    cell->key = key;
    // The cell is allocated before the search, so a duplicate leaves it unlinked and it must be
    // released here.
    if (PTreeInsert(root, cell) != nullptr) {
        PTreeCellFree(cell);
        return false;
    }
    return true;
}

PTreeCell* PTreeFind(PTreeCell*& root, const void* key) {
    return splay::find(root, byKey(key));
}

PTreeCell* PTreeFindBinary(PTreeCell* root, const void* key) {
    return splay::findBinary(root, byKey(key));
}

PTreeCell* PTreeExtractEntry(PTreeCell*& root, const void* key) {
    return splay::extractEntry(root, byKey(key));
}

void* PTreeExtractKey(PTreeCell*& root, const void* key) {
    PTreeCell* cell = PTreeExtractEntry(root, key);
    if (cell == nullptr) {
        return nullptr;
    }
    // The key is copied out first because the cell is gone after the release.
    void* result = cell->key;
    PTreeCellFree(cell);
    return result;
}

void* PTreeExtractRootKey(PTreeCell*& root) {
    if (root == nullptr) {
        return nullptr;
    }
    return PTreeExtractKey(root, root->key);
}

bool PTreeDeleteEntry(PTreeCell*& root, const void* key) {
    PTreeCell* cell = PTreeExtractEntry(root, key);
    if (cell == nullptr) {
        return false;
    }
    PTreeCellFree(cell);
    return true;
}

void PTreeFree(PTreeCell* root) {
    // Works only because the walk needs nothing more from a cell once it has handed it over.
    splay::walk(root, PTreeCellFree);
}

bool PTreeMerge(PTreeCell*& root, PTreeCell*& other) {
    bool any_new = false;
    splay::walk(other, [&root, &any_new](PTreeCell* cell) {
        // The cell itself is relinked into root without a new allocation, so the two trees must
        // not share cells.
        if (PTreeInsert(root, cell) != nullptr) {
            PTreeCellFree(cell);
        } else {
            any_new = true;
        }
    });
    other = nullptr;
    return any_new;
}

void PTreeInsertTree(PTreeCell*& root, PTreeCell* other) {
    splay::walk(other, [&root](PTreeCell* cell) { PTreeStore(root, cell->key); });
}

long PTreeNodes(PTreeCell* root) {
    return splay::nodes(root);
}

long PTreeDebugPrint(FILE* out, PTreeCell* root) {
    long count = 0;
    splay::walk(root, [out, &count](PTreeCell* cell) {
        if (count % 10 == 0) {
            std::fprintf(out, "\n#");
        }
        std::fprintf(out, " %7p", cell->key);
        count++;
    });
    std::fprintf(out, "\n");
    return count;
}

long PStackToPTree(PTreeCell*& root, PStack* stack) {
    long added = 0;
    for (long i = 0; i < PStackDepth(stack); i++) {
        if (PTreeStore(root, PStackElementP(stack, i))) {
            added++;
        }
    }
    return added;
}

long PTreeToPStack(PStack* stack, PTreeCell* root) {
    long pushed = 0;
    splay::walk(root, [stack, &pushed](PTreeCell* cell) {
        PStackPushP(stack, cell->key);
        pushed++;
    });
    return pushed;
}

void* PTreeSharedElement(PTreeCell*& root, PTreeCell* other) {
    void* found = nullptr;
    // The walk cannot stop early; once a shared key is found the rest is skipped cheaply.
    splay::walk(other, [&root, &found](PTreeCell* cell) {
        // The lookup may reshape root, so root and other must be different trees.
        if (found == nullptr && PTreeFind(root, cell->key) != nullptr) {
            found = cell->key;
        }
    });
    return found;
}

PTreeCell* PTreeIntersection(PTreeCell* a, PTreeCell* b) {
    PTreeCell* result = nullptr;
    splay::walk(b, [a, &result](PTreeCell* cell) {
        // The root of a is held by value, so a splaying lookup would leave the caller with an
        // outdated one; this search moves nothing.
        if (PTreeFindBinary(a, cell->key) != nullptr) {
            PTreeStore(result, cell->key);
        }
    });
    return result;
}

long PTreeDestrIntersection(PTreeCell*& root, PTreeCell* other) {
    // Survivors go to a separate tree, since putting them back into root would keep the loop from
    // ending. With keys {1, 2, 3} in root and {2, 3, 4} in other, kept ends as {2, 3} and the
    // result is 1.
    PTreeCell* kept = nullptr;
    long dropped = 0;
    while (root != nullptr) {
        void* key = PTreeExtractRootKey(root);
        if (PTreeFindBinary(other, key) != nullptr) {
            PTreeStore(kept, key);
        } else {
            dropped++;
        }
    }
    root = kept;
    return dropped;
}

PTreeCell* PTreeCopy(PTreeCell* root) {
    PTreeCell* copy = nullptr;
    splay::walk(root, [&copy](PTreeCell* cell) { PTreeStore(copy, cell->key); });
    return copy;
}

PStack* PTreeTraverseInit(PTreeCell* root) {
    return splay::traverseInit(root);
}

PTreeCell* PTreeTraverseNext(PStack* state) {
    return splay::traverseNext<PTreeCell>(state);
}

}  // namespace termtool::lib
