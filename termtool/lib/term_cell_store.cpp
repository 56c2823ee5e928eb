// Term cell store: the bucket table of a term bank. Each operation hashes the key's top to its
// tree and delegates to that term tree, keeping the two counters in step; a store that has
// grown past its load splits every tree in four. The wide index follows the cells that leave the
// store.
#include "termtool/lib/term_cell_store.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <type_traits>
#include <vector>

#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/terms.h"

namespace termtool::lib {

namespace {

// Walks a tree in order with an explicit stack and calls `visit` on each cell; stops and
// returns false as soon as `visit` does. A cell's right link is read before the cell is
// visited, so `visit` may free it or relink it.
template <typename Visit>
bool inOrder(TermCell* root, std::vector<TermCell*>& stack, Visit visit) {
    stack.clear();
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

template <typename Visit>
bool inOrder(TermCell* root, Visit visit) {
    std::vector<TermCell*> stack;
    return inOrder(root, stack, visit);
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

// The first table (of TermCellStoreBuckets trees) that lies in the shared huge pages; null
// while there is none. A program fills one term bank and keeps a few cells in its others
// ($true and $false), so only one first table at a time takes 256 KB of the huge pages, which
// a run clears whole whatever part of them it uses; the others lie in small pages, of which
// they touch one or two.
const TermTree* huge_first_table = nullptr;

// `count` empty trees, zero-filled (an empty tree is a null pointer, all zero bytes). Every
// table is a big block: a bank's first table shares the huge page that the program's other
// first tables take (see huge_first_table), and the larger tables of a split, filled at once,
// lie in huge pages.
TermTree* allocTrees(long count) {
    static_assert(std::is_pointer_v<TermTree>);
    std::size_t bytes = static_cast<std::size_t>(count) * sizeof(TermTree);
    if (count == TermCellStoreBuckets && huge_first_table != nullptr) {
        auto* trees = static_cast<TermTree*>(MemBigAllocSmallPages(bytes));
        // Such a bank gets $true and $false, whose small codes are the buckets of the first
        // page. Its first lookup reads that page before the insert writes it, and a read of a
        // page never written maps the system's zero page, so that the write faults a second
        // time; written now (an empty tree is null already), the page faults once.
        trees[0] = nullptr;
        return trees;
    }
    auto* trees = static_cast<TermTree*>(MemBigAlloc(bytes));
    if (count == TermCellStoreBuckets) {
        huge_first_table = trees;
    }
    return trees;
}

void freeTrees(TermTree* trees, long count) {
    if (trees == huge_first_table) {
        huge_first_table = nullptr;
    }
    MemBigFree(trees, static_cast<std::size_t>(count) * sizeof(TermTree));
}

// Multiplies the trees by 2^more: tree i becomes the trees from i << more on, each holding the
// cells of i that the further bits of their hash send there, in the same order, linked
// balanced.
void splitTrees(TermCellStore* store, int more) {
    int bits = store->split_bits + more;
    long old_count = TermCellStoreTreeCount(store);
    long parts = 1L << more;
    TermTree* trees = allocTrees(old_count << more);
    std::vector<TermCell*> cells;
    std::vector<long> part_of;
    std::vector<TermCell*> sorted;
    std::vector<long> starts(static_cast<std::size_t>(parts + 1));
    std::vector<TermCell*> stack;
    for (long i = 0; i < old_count; ++i) {
        if (store->trees[i] == nullptr) {
            continue;
        }
        cells.clear();
        part_of.clear();
        inOrder(store->trees[i], stack, [&](TermCell* t) {
            long tree = TermCellStoreTreeOf(TermCellStoreTopHash(t), bits);
            QOV_DCHECK(tree >> more == i);
            cells.push_back(t);
            part_of.push_back(tree & (parts - 1));
            return true;
        });
        // A stable counting sort by part keeps each part's cells in top order.
        std::fill(starts.begin(), starts.end(), 0);
        for (long p : part_of) {
            starts[static_cast<std::size_t>(p + 1)]++;
        }
        for (long p = 0; p < parts; ++p) {
            starts[static_cast<std::size_t>(p + 1)] += starts[static_cast<std::size_t>(p)];
        }
        sorted.resize(cells.size());
        std::vector<long> next(starts.begin(), starts.end() - 1);
        for (std::size_t k = 0; k < cells.size(); ++k) {
            sorted[static_cast<std::size_t>(next[static_cast<std::size_t>(part_of[k])]++)] =
                cells[k];
        }
        for (long p = 0; p < parts; ++p) {
            long from = starts[static_cast<std::size_t>(p)];
            trees[(i << more) + p] =
                linkBalanced(sorted.data() + from, starts[static_cast<std::size_t>(p + 1)] - from);
        }
    }
    freeTrees(store->trees, old_count);
    store->trees = trees;
    store->split_bits = bits;
}

std::size_t wideBytes(int bits) {
    return (std::size_t{1} << bits) * sizeof(TermCell*);
}

// Puts `cell` into the first free slot from its home in the wide index `index` of 2^`bits`
// slots, which has a free slot.
void placeWide(TermCell** index, int bits, TermCell* cell) {
    std::size_t mask = (std::size_t{1} << bits) - 1;
    std::size_t i = TermCellStoreWideHome(cell->f_code, cell->args, bits);
    while (index[i] != nullptr) {
        i = (i + 1) & mask;
    }
    index[i] = cell;
}

// Takes `cell`, about to leave the store, out of the wide index if it is there. The cells after
// it on its probe run move back into the gap where their home allows, so that a lookup still
// reaches each of them before a free slot.
void forgetWide(TermCellStore* store, const TermCell* cell) {
    if (store->wide_bits == 0 || !TermCellStoreIsWide(cell->arity)) {
        return;
    }
    TermCell** index = store->wide_index;
    int bits = store->wide_bits;
    std::size_t mask = (std::size_t{1} << bits) - 1;
    std::size_t gap = TermCellStoreWideHome(cell->f_code, cell->args, bits);
    while (index[gap] != cell) {
        if (index[gap] == nullptr) {
            return;
        }
        gap = (gap + 1) & mask;
    }
    for (std::size_t j = (gap + 1) & mask; index[j] != nullptr; j = (j + 1) & mask) {
        std::size_t home = TermCellStoreWideHome(index[j]->f_code, index[j]->args, bits);
        // The cell at j stays when its home lies cyclically in (gap, j].
        bool stays = gap < j ? gap < home && home <= j : gap < home || home <= j;
        if (!stays) {
            index[gap] = index[j];
            gap = j;
        }
    }
    index[gap] = nullptr;
    store->wide_count--;
}

}  // namespace

void TermCellStoreRecordWide(TermCellStore* store, TermCell* cell) {
    QOV_DCHECK(TermCellStoreIsWide(cell->arity));
    int bits = store->wide_bits;
    if (2 * (store->wide_count + 1) > (std::size_t{1} << bits)) {
        int new_bits = bits == 0 ? TermCellStoreWideFirstBits : bits + 1;
        auto* index = static_cast<TermCell**>(MemBigAlloc(wideBytes(new_bits)));
        for (std::size_t i = 0; bits != 0 && i < (std::size_t{1} << bits); ++i) {
            if (store->wide_index[i] != nullptr) {
                placeWide(index, new_bits, store->wide_index[i]);
            }
        }
        if (bits != 0) {
            MemBigFree(store->wide_index, wideBytes(bits));
        }
        store->wide_index = index;
        store->wide_bits = bits = new_bits;
    }
    placeWide(store->wide_index, bits, cell);
    store->wide_count++;
}

void TermCellStoreKeepLoad(TermCellStore* store) {
    if (store->cell_count == TermCellStorePopulateAtCells && store->split_bits == 0) {
        MemPopulate(store->trees,
                    static_cast<std::size_t>(TermCellStoreBuckets) * sizeof(TermTree));
    }
    if (store->cell_count > TermCellStoreMaxLoad * TermCellStoreTreeCount(store)) {
        splitTrees(store, TermCellStoreSplitBits);
    }
}

void TermCellStoreInit(TermCellStore* store) {
    store->cell_count = 0;
    store->arg_count = 0;
    store->split_bits = 0;
    store->trees = allocTrees(TermCellStoreBuckets);
    store->wide_index = nullptr;
    store->wide_bits = 0;
    store->wide_count = 0;
}

void TermCellStoreExit(TermCellStore* store) {
    long count = TermCellStoreTreeCount(store);
    for (long i = 0; i < count; ++i) {
        TermTreeFree(&store->trees[i]);
    }
    freeTrees(store->trees, count);
    store->trees = nullptr;
    if (store->wide_bits != 0) {
        MemBigFree(store->wide_index, wideBytes(store->wide_bits));
    }
    store->wide_index = nullptr;
    store->wide_bits = 0;
    store->wide_count = 0;
    store->split_bits = 0;
    store->cell_count = 0;
    store->arg_count = 0;
}

TermCell* TermCellStoreFind(TermCellStore* store, const TermCell* key, TermProperties mask) {
    return TermTreeFind(&store->trees[TermCellStoreTree(store, key)], key, mask);
}

TermCell* TermCellStoreInsert(TermCellStore* store, TermCell* cell, TermProperties mask) {
    long tree = TermCellStoreTree(store, cell);
    TermCell* existing = TermTreeInsert(&store->trees[tree], cell, mask);
    if (existing == nullptr) {
        store->cell_count++;
        store->arg_count += cell->arity;
        QOV_DCHECK(TermCellStoreCheckBucket(store, tree, mask));
        TermCellStoreKeepLoad(store);
    }
    return existing;
}

TermCell* TermCellStoreExtract(TermCellStore* store, const TermCell* key, TermProperties mask) {
    long tree = TermCellStoreTree(store, key);
    TermCell* cell = TermTreeExtract(&store->trees[tree], key, mask);
    if (cell != nullptr) {
        forgetWide(store, cell);
        store->cell_count--;
        store->arg_count -= cell->arity;
        QOV_DCHECK(TermCellStoreCheckBucket(store, tree, mask));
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
    long count = TermCellStoreTreeCount(store);
    for (long i = 0; i < count; ++i) {
        TermTreeSetProp(store->trees[i], bits);
    }
}

void TermCellStoreDelProp(TermCellStore* store, TermProperties bits) {
    long count = TermCellStoreTreeCount(store);
    for (long i = 0; i < count; ++i) {
        TermTreeDelProp(store->trees[i], bits);
    }
}

long TermCellStoreCountNodes(TermCellStore* store) {
    long count = 0;
    long trees = TermCellStoreTreeCount(store);
    for (long i = 0; i < trees; ++i) {
        count += TermTreeNodes(store->trees[i]);
    }
    return count;
}

long TermCellStoreGCSweep(TermCellStore* store, TermProperties gc_state, TermProperties mask) {
    // Each tree is walked once in order: dead cells are freed on the way, the survivors come
    // out sorted and are linked into a balanced tree. Deleting the dead cells one by one would
    // splay the tree twice per cell, a cache miss per step once the bank is large.
    // The wide index is emptied first and gets the surviving wide cells back as they are met.
    if (store->wide_bits != 0) {
        std::fill_n(store->wide_index, std::size_t{1} << store->wide_bits, nullptr);
        store->wide_count = 0;
    }
    long count = 0;
    std::vector<TermCell*> alive;
    std::vector<TermCell*> stack;
    long trees = TermCellStoreTreeCount(store);
    for (long index = 0; index < trees; ++index) {
        TermTree& tree = store->trees[index];
        if (tree == nullptr) {
            continue;
        }
        alive.clear();
        inOrder(tree, stack, [&](TermCell* t) {
            if ((t->properties & TermGCMark) == gc_state) {
                store->cell_count--;
                store->arg_count -= t->arity;
                TermTopFree(t);
                count++;
            } else {
                alive.push_back(t);
                if (store->wide_bits != 0 && TermCellStoreIsWide(t->arity)) {
                    TermCellStoreRecordWide(store, t);
                }
            }
            return true;
        });
        tree = linkBalanced(alive.data(), static_cast<long>(alive.size()));
        QOV_DCHECK(TermCellStoreCheckBucket(store, index, mask));
    }
    static_cast<void>(mask);
    return count;
}

void TermCellStorePrintDistrib(std::FILE* out, TermCellStore* store) {
    long per_bucket = 1L << store->split_bits;
    for (long i = 0; i < TermCellStoreBuckets; ++i) {
        long cells = 0;
        for (long k = 0; k < per_bucket; ++k) {
            cells += TermTreeNodes(store->trees[i * per_bucket + k]);
        }
        std::fprintf(out, "# Hash %4ld: %6ld\n", i, cells);
    }
}

bool TermCellStoreCheckBucket(const TermCellStore* store, long tree, TermProperties mask) {
    const TermCell* previous = nullptr;
    return inOrder(store->trees[tree], [&](const TermCell* t) {
        bool sound = TermCellStoreTree(store, t) == tree &&
                     (previous == nullptr || TermTopCompare(previous, t, mask) < 0);
        previous = t;
        return sound;
    });
}

bool TermCellStoreCheckInvariants(const TermCellStore* store, TermProperties mask) {
    long cells = 0;
    long args = 0;
    // The stored cells, for the wide index to be checked against without reading a cell that
    // may not be one any more.
    std::vector<const TermCell*> stored;
    long trees = TermCellStoreTreeCount(store);
    for (long tree = 0; tree < trees; tree++) {
        if (!TermCellStoreCheckBucket(store, tree, mask)) {
            return false;
        }
        inOrder(store->trees[tree], [&](const TermCell* t) {
            cells++;
            args += t->arity;
            if (store->wide_bits != 0) {
                stored.push_back(t);
            }
            return true;
        });
    }
    if (cells != store->cell_count || args != store->arg_count) {
        return false;
    }
    std::sort(stored.begin(), stored.end(), std::less<>());
    std::vector<const TermCell*> indexed;
    std::size_t slots = store->wide_bits == 0 ? 0 : std::size_t{1} << store->wide_bits;
    for (std::size_t i = 0; i < slots; ++i) {
        const TermCell* cell = store->wide_index[i];
        if (cell == nullptr) {
            continue;
        }
        indexed.push_back(cell);
        if (!std::binary_search(stored.begin(), stored.end(), cell, std::less<>()) ||
            !TermCellStoreIsWide(cell->arity) ||
            TermCellStoreFindWide(
                store, cell->f_code, cell->arity, cell->args, cell->properties, mask) != cell) {
            return false;
        }
    }
    std::sort(indexed.begin(), indexed.end(), std::less<>());
    return indexed.size() == store->wide_count &&
           std::adjacent_find(indexed.begin(), indexed.end()) == indexed.end();
}

}  // namespace termtool::lib
