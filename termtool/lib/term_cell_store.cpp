// Term cell store: the fixed bucket table of a term bank. Each operation hashes the key's top to
// its bucket and delegates to that bucket's term tree, keeping the two counters in step.
#include "termtool/lib/term_cell_store.h"

#include <vector>

#include "termtool/lib/errors.h"
#include "termtool/lib/terms.h"

namespace termtool::lib {

void TermCellStoreInit(TermCellStore* store) {
    store->cell_count = 0;
    store->arg_count = 0;
    for (TermTree& tree : store->trees) {
        tree = nullptr;
    }
}

void TermCellStoreExit(TermCellStore* store) {
    for (TermTree& tree : store->trees) {
        TermTreeFree(&tree);
    }
    store->cell_count = 0;
    store->arg_count = 0;
}

TermCell* TermCellStoreFind(TermCellStore* store, const TermCell* key, TermProperties mask) {
    return TermTreeFind(&store->trees[TermCellStoreHash(key)], key, mask);
}

TermCell* TermCellStoreInsert(TermCellStore* store, TermCell* cell, TermProperties mask) {
    long bucket = TermCellStoreHash(cell);
    TermCell* existing = TermTreeInsert(&store->trees[bucket], cell, mask);
    if (existing == nullptr) {
        store->cell_count++;
        store->arg_count += cell->arity;
        QOV_DCHECK(TermCellStoreCheckBucket(store, bucket, mask));
    }
    return existing;
}

void TermCellStoreInsertAt(TermCellStore* store, TermCell* cell, const TermCellStorePlace& place) {
    TermTreeLinkRoot(place.tree, cell, place.cmp);
    store->cell_count++;
    store->arg_count += cell->arity;
}

TermCell* TermCellStoreExtract(TermCellStore* store, const TermCell* key, TermProperties mask) {
    long bucket = TermCellStoreHash(key);
    TermCell* cell = TermTreeExtract(&store->trees[bucket], key, mask);
    if (cell != nullptr) {
        store->cell_count--;
        store->arg_count -= cell->arity;
        QOV_DCHECK(TermCellStoreCheckBucket(store, bucket, mask));
    }
    return cell;
}

int TermCellStoreDelete(TermCellStore* store, const TermCell* key, TermProperties mask) {
    TermCell* cell = TermCellStoreExtract(store, key, mask);
    if (cell == nullptr) {
        return 0;
    }
    TermTopFree(cell);
    return 1;
}

void TermCellStoreSetProp(TermCellStore* store, TermProperties bits) {
    for (TermTree tree : store->trees) {
        TermTreeSetProp(tree, bits);
    }
}

void TermCellStoreDelProp(TermCellStore* store, TermProperties bits) {
    for (TermTree tree : store->trees) {
        TermTreeDelProp(tree, bits);
    }
}

long TermCellStoreCountNodes(TermCellStore* store) {
    long count = 0;
    for (TermTree tree : store->trees) {
        count += TermTreeNodes(tree);
    }
    return count;
}

namespace {

// Walks a bucket's tree in order with an explicit stack and calls `visit` on each cell; stops
// and returns false as soon as `visit` does. A cell's right link is read before the cell is
// visited, so `visit` may free it.
template <typename Visit>
bool inOrder(TermCell* root, Visit visit) {
    std::vector<TermCell*> stack;
    TermCell* t = root;
    while (t != nullptr || !stack.empty()) {
        while (t != nullptr) {
            stack.push_back(t);
            t = t->left;
        }
        t = stack.back();
        stack.pop_back();
        TermCell* right = t->right;
        if (!visit(t)) {
            return false;
        }
        t = right;
    }
    return true;
}

// Links the cells of `cells`, which are in top order, into a balanced tree and returns its root.
// The depth is the binary logarithm of the count, so the recursion stays shallow.
TermCell* linkBalanced(TermCell* const* cells, long count) {
    if (count == 0) {
        return nullptr;
    }
    long middle = count / 2;
    TermCell* root = cells[middle];
    root->left = linkBalanced(cells, middle);
    root->right = linkBalanced(cells + middle + 1, count - middle - 1);
    return root;
}

}  // namespace

long TermCellStoreGCSweep(TermCellStore* store, TermProperties gc_state, TermProperties mask) {
    // Each bucket is walked once in order: dead cells are freed on the way, the survivors come
    // out sorted and are linked into a balanced tree. Deleting the dead cells one by one would
    // splay the bucket twice per cell, a cache miss per step once the bank is large.
    long count = 0;
    std::vector<TermCell*> alive;
    for (long bucket = 0; bucket < TermCellStoreBuckets; ++bucket) {
        TermTree& tree = store->trees[bucket];
        if (tree == nullptr) {
            continue;
        }
        alive.clear();
        inOrder(tree, [&](TermCell* t) {
            if ((t->properties & TermGCMark) == gc_state) {
                store->cell_count--;
                store->arg_count -= t->arity;
                TermTopFree(t);
                count++;
            } else {
                alive.push_back(t);
            }
            return true;
        });
        tree = linkBalanced(alive.data(), static_cast<long>(alive.size()));
        QOV_DCHECK(TermCellStoreCheckBucket(store, bucket, mask));
    }
    static_cast<void>(mask);
    return count;
}

void TermCellStorePrintDistrib(std::FILE* out, TermCellStore* store) {
    for (long i = 0; i < TermCellStoreBuckets; ++i) {
        std::fprintf(out, "# Hash %4ld: %6ld\n", i, TermTreeNodes(store->trees[i]));
    }
}


bool TermCellStoreCheckBucket(const TermCellStore* store, long bucket, TermProperties mask) {
    const TermCell* previous = nullptr;
    return inOrder(store->trees[bucket], [&](const TermCell* t) {
        bool sound = TermCellStoreHash(t) == bucket &&
                     (previous == nullptr || TermTopCompare(previous, t, mask) < 0);
        previous = t;
        return sound;
    });
}

bool TermCellStoreCheckInvariants(const TermCellStore* store, TermProperties mask) {
    long cells = 0;
    long args = 0;
    for (long bucket = 0; bucket < TermCellStoreBuckets; bucket++) {
        if (!TermCellStoreCheckBucket(store, bucket, mask)) {
            return false;
        }
        inOrder(store->trees[bucket], [&](const TermCell* t) {
            cells++;
            args += t->arity;
            return true;
        });
    }
    return cells == store->cell_count && args == store->arg_count;
}

}  // namespace termtool::lib
