// The index of a term bank: 32,768 buckets of term trees, a cell's bucket hashed from its code
// and the addresses of its first two arguments. The bucket order therefore changes from run to
// run; only the bucket statistics may show it.
// A bucket starts as one tree. Once the store holds more than TermCellStoreMaxLoad cells per
// tree, every tree is split into four, told apart by further bits of the same hash, so that a
// lookup in a large bank still splays a small tree. A bucket's cells stay the same whatever its
// number of trees; its trees lie next to each other, in bucket order.
// Tops of three or more arguments that agree in their code and first two arguments share a tree
// whatever the split; the bank finds them through a hash set of their own, the wide index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "termtool/lib/term_cell.h"
#include "termtool/lib/term_tree.h"

namespace termtool::lib {

inline constexpr long TermCellStoreBuckets = 32768;

/// Cells per tree above which every tree is split into 2^TermCellStoreSplitBits trees.
inline constexpr long TermCellStoreMaxLoad = 2;
inline constexpr int TermCellStoreSplitBits = 2;

struct TermCellStore {
    /// Number of cells stored (kept equal to the cells of all trees).
    long cell_count;
    /// Sum of the arities of the cells stored.
    long arg_count;
    /// Binary logarithm of the number of trees per bucket.
    int split_bits;
    /// TermCellStoreBuckets << split_bits trees; bucket b owns the trees from b << split_bits
    /// on. Owned by the store (TermCellStoreInit/Exit).
    TermTree* trees;
    /// An index of the wide cells (three or more arguments) the bank has looked up below the
    /// root of their tree or made: a hash set, open addressing with linear probing over
    /// 2^wide_bits slots (0 bits: no slots yet), at most half of them used; owned by the store.
    /// Tops that agree in their code and first two arguments share their bucket, and so one tree
    /// however far the trees are split (p(a,b,c1) .. p(a,b,c9) make a tree of nine): most
    /// lookups in such a tree miss its root and splay through cells that are cache misses each.
    /// A top found in the index is returned without a splay. The index holds each of its cells
    /// once, whatever the hash: whether a lookup finds its top there does not depend on where
    /// the cells lie, so neither do the shapes of the trees. A cell leaves the index when it
    /// leaves the store.
    TermCell** wide_index;
    int wide_bits;
    /// Number of cells in `wide_index`.
    std::size_t wide_count;
};

/// Binary logarithm of the number of slots of a store's first wide index (8 KB).
inline constexpr int TermCellStoreWideFirstBits = 10;

/// Whether a top of `arity` arguments goes through the store's wide index.
inline bool TermCellStoreIsWide(long arity) {
    return arity >= 3;
}

/// The home slot in a wide index of 2^`bits` slots of the wide top with code `code` over `args`:
/// a hash of the code and the addresses of the first three arguments.
inline std::size_t TermCellStoreWideHome(long code, TermCell* const* args, int bits) {
    std::uint64_t h = static_cast<std::uint64_t>(code);
    for (int i = 0; i < 3; ++i) {
        h = (h ^ reinterpret_cast<std::uintptr_t>(args[i])) * 0x9E3779B97F4A7C15ULL;
    }
    return static_cast<std::size_t>(h >> (64 - bits));
}

/// The hash of the top with code `code` and the `arity` arguments at `args`, before it is cut to
/// a bucket number: the code and the addresses of the first two arguments.
inline std::int64_t TermCellStoreTopHashOf(long code, long arity, TermCell* const* args) {
    auto addr = [](const TermCell* t) {
        return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(t));
    };
    if (arity == 0) {
        return code;
    }
    if (arity == 1) {
        return (addr(args[0]) >> 3) ^ code;
    }
    return (addr(args[0]) >> 3) ^ (addr(args[1]) >> 4) ^ code;
}

/// The hash of a cell's top (TermCellStoreTopHashOf its code, arity and arguments).
inline std::int64_t TermCellStoreTopHash(const TermCell* cell) {
    return TermCellStoreTopHashOf(cell->f_code, cell->arity, cell->args);
}

/// Bucket of a cell: from the code and the addresses of the first two arguments. Inline: every
/// lookup starts here.
inline long TermCellStoreHash(const TermCell* cell) {
    return static_cast<long>(TermCellStoreTopHash(cell) & 0x7fff);
}

/// Number of trees of the store.
inline long TermCellStoreTreeCount(const TermCellStore* store) {
    return TermCellStoreBuckets << store->split_bits;
}

/// The tree of a bucket split into 2^bits trees that a top with this hash belongs to: the
/// bucket's first tree plus the top bits of the hash scrambled by a multiplication, so that k
/// more bits split tree i into the trees from i << k on of the finer split.
inline long TermCellStoreTreeOf(std::int64_t hash, int bits) {
    long bucket = static_cast<long>(hash & 0x7fff);
    if (bits == 0) {
        return bucket;
    }
    std::uint64_t mixed = static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ULL;
    return (bucket << bits) | static_cast<long>(mixed >> (64 - bits));
}

/// Whether `cell` has the top of code `code` over the `arity` arguments at `args` with the
/// properties `props` within `mask`: the top order's equality, without building a key cell.
inline bool TermCellStoreHoldsTop(const TermCell* cell,
                                  long code,
                                  long arity,
                                  TermCell* const* args,
                                  TermProperties props,
                                  TermProperties mask) {
    if (cell->f_code != code) {
        return false;
    }
    // Most tops have at most two arguments: those are compared without the loop.
    if (arity > 0 && (cell->args[0] != args[0] || (arity > 1 && cell->args[1] != args[1]))) {
        return false;
    }
    for (long i = 2; i < arity; ++i) {
        if (cell->args[i] != args[i]) {
            return false;
        }
    }
    return (cell->properties & mask) == (props & mask);
}

/// The cell of the store's wide index that has the wide top of code `code` over the `arity`
/// arguments at `args` with the properties `props` within `mask`, or null. Changes nothing:
/// the tree of the cell found keeps its shape.
inline TermCell* TermCellStoreFindWide(const TermCellStore* store,
                                       long code,
                                       long arity,
                                       TermCell* const* args,
                                       TermProperties props,
                                       TermProperties mask) {
    if (store->wide_bits == 0) {
        return nullptr;
    }
    std::size_t slot_mask = (std::size_t{1} << store->wide_bits) - 1;
    for (std::size_t i = TermCellStoreWideHome(code, args, store->wide_bits);;
         i = (i + 1) & slot_mask) {
        TermCell* cell = store->wide_index[i];
        if (cell == nullptr || TermCellStoreHoldsTop(cell, code, arity, args, props, mask)) {
            return cell;
        }
    }
}

/// Adds the stored wide cell `cell`, which the wide index does not hold (a lookup of its top
/// there found nothing), to the index; the index is made or doubled as needed.
void TermCellStoreRecordWide(TermCellStore* store, TermCell* cell);

/// Index in `trees` of the tree that holds (or would hold) a cell with `cell`'s top.
inline long TermCellStoreTree(const TermCellStore* store, const TermCell* cell) {
    return TermCellStoreTreeOf(TermCellStoreTopHash(cell), store->split_bits);
}

/// Both counters 0, all buckets empty, one tree per bucket, no wide index.
void TermCellStoreInit(TermCellStore* store);

/// Frees every stored cell (`TermTreeFree` per tree), the trees and the wide index; Init makes
/// the store usable again.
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
    place->tree = &store->trees[TermCellStoreTree(store, key)];
    return TermTreeSplay(place->tree, key, mask, &place->cmp);
}

/// Cells at which a store's first table is backed whole. A bank that gets this many goes on to
/// fill its table, whose pages its lookups would otherwise fault in one by one, each twice (a
/// read maps the zero page, the first write then copies it); the banks that keep just their
/// first few cells never touch most of theirs.
inline constexpr long TermCellStorePopulateAtCells = 16;

/// What an insertion that brought the store to `cell_count` cells must do once it is linked:
/// back the first table when the count reaches TermCellStorePopulateAtCells, split the trees
/// when the count passes the load. Called only when one of the two may be due.
void TermCellStoreKeepLoad(TermCellStore* store);

/// Whether a store that has just reached `count` cells must call TermCellStoreKeepLoad.
inline bool TermCellStoreLoadDue(const TermCellStore* store, long count) {
    return count == TermCellStorePopulateAtCells ||
           count > TermCellStoreMaxLoad * TermCellStoreTreeCount(store);
}

/// Raises the counters for `cell`, just linked into its tree, and keeps the load. Inline: all but
/// a few insertions end after the two counters and one test.
inline void TermCellStoreCountInserted(TermCellStore* store, const TermCell* cell) {
    long count = ++store->cell_count;
    store->arg_count += cell->arity;
    if (TermCellStoreLoadDue(store, count)) [[unlikely]] {
        TermCellStoreKeepLoad(store);
    }
}

/// Stores `cell` (counters raised) at `place`, which a `TermCellStoreLocate` for a key with
/// `cell`'s top gave without finding a cell; the store must not have changed since. May split
/// the buckets afterwards, so the place is spent. (The place does not know the mask the store
/// is ordered by: the caller checks the tree.) Inline: every new cell of a bank is linked here.
inline void TermCellStoreInsertAt(TermCellStore* store,
                                  TermCell* cell,
                                  const TermCellStorePlace& place) {
    TermTreeLinkRoot(place.tree, cell, place.cmp);
    TermCellStoreCountInserted(store, cell);
}

/// Stores `cell` (counters raised) as TermCellStoreInsertAt does, for a cell whose top is
/// greater than that of every stored cell of its tree (see TermTreeLinkGreatest): no lookup
/// comes first, and no stored cell is read.
inline void TermCellStoreInsertGreatest(TermCellStore* store, TermCell* cell) {
    TermTreeLinkGreatest(&store->trees[TermCellStoreTree(store, cell)], cell);
    TermCellStoreCountInserted(store, cell);
}

/// Removes and returns the cell with a top equal to `key`'s (counters lowered), or null.
TermCell* TermCellStoreExtract(TermCellStore* store, const TermCell* key, TermProperties mask);

/// Removes and frees the cell with a top equal to `key`'s; 1 if one was found.
int TermCellStoreDelete(TermCellStore* store, const TermCell* key, TermProperties mask);

/// Whether the tree `trees[tree]` is sound: in strictly increasing top order under `mask` (so it
/// holds no two equal tops) and each of its cells belongs to this tree. Costs one walk of the
/// tree; checked after every change of the store in the checking build.
bool TermCellStoreCheckBucket(const TermCellStore* store, long tree, TermProperties mask);

/// Whether the whole store is sound: every tree as above, the two counters equal the number of
/// cells and the sum of their arities, and the wide index holds `wide_count` stored wide cells,
/// each found by a lookup of its own top there.
bool TermCellStoreCheckInvariants(const TermCellStore* store, TermProperties mask);

/// Sets `bits` on every stored cell.
void TermCellStoreSetProp(TermCellStore* store, TermProperties bits);

/// Clears `bits` on every stored cell.
void TermCellStoreDelProp(TermCellStore* store, TermProperties bits);

/// Number of stored cells, counted by walking all trees.
long TermCellStoreCountNodes(TermCellStore* store);

/// Deletes every cell whose `TermGCMark` bit equals `gc_state`, bucket by bucket; returns how
/// many were deleted. The trees stay as many as they are.
long TermCellStoreGCSweep(TermCellStore* store, TermProperties gc_state, TermProperties mask);

/// One line "# Hash %4d: %6ld" per bucket with its number of cells (of all its trees).
void TermCellStorePrintDistrib(std::FILE* out, TermCellStore* store);

}  // namespace termtool::lib
