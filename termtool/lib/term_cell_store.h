// The index of a term bank: 32,768 buckets of term trees, a cell's bucket hashed from its code
// and the addresses of its first two arguments. The bucket order therefore changes from run to
// run; only the bucket statistics may show it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "termtool/lib/term_cell.h"
#include "termtool/lib/term_tree.h"

namespace termtool::lib {

inline constexpr long TermCellStoreBuckets = 32768;

struct TermCellStore {
    /// Number of cells stored (kept equal to the cells of all trees).
    long cell_count;
    /// Sum of the arities of the cells stored.
    long arg_count;
    TermTree trees[TermCellStoreBuckets];
};

/// Bucket of a cell: from the code and the addresses of the first two arguments. Inline: every
/// lookup starts here.
inline long TermCellStoreHash(const TermCell* cell) {
    auto addr = [](const TermCell* t) {
        return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(t));
    };
    std::int64_t code = cell->f_code;
    std::int64_t hash;
    if (cell->arity == 0) {
        hash = code;
    } else if (cell->arity == 1) {
        hash = (addr(cell->args[0]) >> 3) ^ code;
    } else {
        hash = (addr(cell->args[0]) >> 3) ^ (addr(cell->args[1]) >> 4) ^ code;
    }
    return static_cast<long>(hash & 0x7fff);
}

/// Both counters 0, all buckets empty.
void TermCellStoreInit(TermCellStore* store);

/// Frees every stored cell (`TermTreeFree` per bucket) and empties the store.
void TermCellStoreExit(TermCellStore* store);

/// The stored cell whose top equals `key`'s, or null.
TermCell* TermCellStoreFind(TermCellStore* store, const TermCell* key, TermProperties mask);

/// The stored cell with an equal top, or null after `cell` was inserted (counters raised).
TermCell* TermCellStoreInsert(TermCellStore* store, TermCell* cell, TermProperties mask);

/// Where a top belongs in the store: its bucket's tree, just splayed for it, and the order of
/// the top against that tree's new root.
struct TermCellStorePlace {
    TermTree* tree;
    int cmp;
};

/// The stored cell whose top equals `key`'s, or null; `place` receives where a cell with this
/// top goes (`TermCellStoreInsertAt`). Lets a caller probe with a scratch key and allocate the
/// real cell only when none is stored.
inline TermCell* TermCellStoreLocate(TermCellStore* store,
                                     const TermCell* key,
                                     TermProperties mask,
                                     TermCellStorePlace* place) {
    place->tree = &store->trees[TermCellStoreHash(key)];
    return TermTreeSplay(place->tree, key, mask, &place->cmp);
}

/// Stores `cell` (counters raised) at `place`, which a `TermCellStoreLocate` for a key with
/// `cell`'s top gave without finding a cell; the store must not have changed since.
/// (The place does not know the mask the store is ordered by: the caller checks the bucket.)
void TermCellStoreInsertAt(TermCellStore* store, TermCell* cell, const TermCellStorePlace& place);

/// Removes and returns the cell with a top equal to `key`'s (counters lowered), or null.
TermCell* TermCellStoreExtract(TermCellStore* store, const TermCell* key, TermProperties mask);

/// Removes and frees the cell with a top equal to `key`'s; 1 if one was found.
int TermCellStoreDelete(TermCellStore* store, const TermCell* key, TermProperties mask);

/// Whether one bucket is sound: its tree is in strictly increasing top order under `mask` (so
/// it holds no two equal tops) and each of its cells hashes to this bucket. Costs one walk of
/// the bucket; checked after every change of the store in the checking build.
bool TermCellStoreCheckBucket(const TermCellStore* store, long bucket, TermProperties mask);

/// Whether the whole store is sound: every bucket as above, and the two counters equal the
/// number of cells and the sum of their arities.
bool TermCellStoreCheckInvariants(const TermCellStore* store, TermProperties mask);

/// Sets `bits` on every stored cell.
void TermCellStoreSetProp(TermCellStore* store, TermProperties bits);

/// Clears `bits` on every stored cell.
void TermCellStoreDelProp(TermCellStore* store, TermProperties bits);

/// Number of stored cells, counted by walking all trees.
long TermCellStoreCountNodes(TermCellStore* store);

/// Deletes every cell whose `TermGCMark` bit equals `gc_state`, bucket by bucket; returns how
/// many were deleted.
long TermCellStoreGCSweep(TermCellStore* store, TermProperties gc_state, TermProperties mask);

/// One line "# Hash %4d: %6ld" per bucket with its number of cells.
void TermCellStorePrintDistrib(std::FILE* out, TermCellStore* store);

}  // namespace termtool::lib
