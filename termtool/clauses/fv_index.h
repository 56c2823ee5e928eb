// The feature vector index: a trie over the feature vectors (freq_vector.h) of a clause set.
// The path from the root to a leaf spells one vector; a leaf holds the clauses of that vector.
// Subsumption searches walk only the children whose values are compatible with the query.
#pragma once

#include <cstdint>
#include <vector>

#include "termtool/clauses/freq_vector.h"

namespace termtool::lib {
struct IntMap;
struct PTreeCell;
struct FixedDArray;
}  // namespace termtool::lib

namespace termtool::clauses {

/// A node: inner nodes map a feature value to a child (the map is made at the first insertion);
/// a leaf holds its clauses (not owned). `clause_count` counts the clauses entered through the
/// node and not deleted; nodes stay when their count falls to 0.
struct FVIndex {
    int leaf;
    int64_t clause_count;
    union {
        termtool::lib::IntMap* child_map;
        termtool::lib::PTreeCell* leaf_clauses;
    } u;
};

/// The index: its vector parameters, an optional feature permutation (owned), the root.
struct FVIAnchor {
    int64_t symbol_limit;
    int feature_kind;
    termtool::lib::FixedDArray* perm;
    FVIndex* index_root;
    int64_t storage_estimate;
};

/// Parameters for building an index.
struct FVIndexParms {
    int feature_kind;        ///< 0 for no index, else the kind of vector
    int use_perm;            ///< compute a feature permutation
    int drop_uninformative;  ///< leave out features constant over the set
    int64_t max_features;    ///< most features a permutation keeps
    int64_t symbol_slack;    ///< read by no operation of this system
};

/// The default parameters (kind 1, permutation on, keep constant features, 50 features, 30).
extern FVIndexParms FVIDefaultParameters;

FVIndexParms* FVIndexParmsAlloc();
void FVIndexParmsInit(FVIndexParms* parms);
void FVIndexParmsFree(FVIndexParms* parms);

/// An index with an empty inner root; takes over `perm`.
FVIAnchor* FVIAnchorAlloc(int64_t limit, int kind, termtool::lib::FixedDArray* perm);
/// Prints "# Freeing FVIndex. ..." with the node statistics to GlobalOut, then frees the
/// index, the permutation and the anchor (not the clauses).
void FVIAnchorFree(FVIAnchor* anchor);

FVIndex* FVIndexAlloc();
/// Appends the children of an inner node (in the map's order) to `out`; nothing for a leaf.
void FVIndexChildren(FVIndex* node, std::vector<FVIndex*>& out);
/// Frees the node and everything below it (not the clauses).
void FVIndexFree(FVIndex* node);
/// Number of nodes: with `leaves`, only leaves; with `empty`, only leaves without clauses.
int64_t FVIndexCountNodes(FVIndex* node, bool leaves, bool empty);

/// Sorts the clause's literals for subsumption and enters it under its packed vector.
void FVIndexInsert(FVIAnchor* anchor, FreqVector* packed);
/// Removes the clause: true when it was found in the leaf of its vector. The counts along the
/// path are lowered only then, so a failed delete changes nothing.
bool FVIndexDelete(FVIAnchor* anchor, Clause* clause);
/// The child for `value` when it exists and still holds clauses, else none.
FVIndex* FVIndexGetNextNonEmptyNode(FVIndex* node, int64_t value);
/// The packed form of the clause for the index (a record without vector when there is none).
FreqVector* FVIndexPackClause(Clause* clause, const FVIAnchor* anchor);

}  // namespace termtool::clauses
