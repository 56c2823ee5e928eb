// The feature vector trie: insertion, deletion, statistics and release.
#include "termtool/clauses/fv_index.h"

#include <climits>
#include <vector>

#include "termtool/clauses/clause.h"
#include "termtool/clauses/eqn.h"
#include "termtool/clauses/index_storage.h"
#include "termtool/lib/fixed_darray.h"
#include "termtool/lib/int_map.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/output.h"
#include "termtool/lib/p_tree.h"

namespace termtool::clauses {

using namespace termtool::lib;

// Stores clauses in a trie with one level per feature, where the feature's value selects the child
// and the node after the last feature holds the clauses. FVIndexPackClause builds the vector with
// the anchor's kind, limit and permutation, FVIndexInsert walks it down, and FVIndexDelete
// recomputes it to find the same path again. These three settings must therefore stay fixed while
// the index holds clauses. Each node counts the clauses inserted through it, and deletion lowers
// the counts without removing nodes, so lookups test the count.
FVIndexParms FVIDefaultParameters = {1, 1, 0, 50, 30};

FVIndexParms* FVIndexParmsAlloc() {
    auto* parms = SizeClassNew<FVIndexParms>();
    FVIndexParmsInit(parms);
    return parms;
}

void FVIndexParmsInit(FVIndexParms* parms) {
    *parms = FVIDefaultParameters;
}

void FVIndexParmsFree(FVIndexParms* parms) {
    SizeClassDelete(parms);
}

FVIndex* FVIndexAlloc() {
    return SizeClassNew<FVIndex>();
}

void FVIndexChildren(FVIndex* node, std::vector<FVIndex*>& out) {
    // The leaf flag tells which member of u is in use, so it is tested before child_map is read.
    if (node->leaf || node->u.child_map == nullptr) {
        return;
    }
    // Only keys from 0 upward are visited, so feature values must not be negative.
    IntMapIter* iter = IntMapIterAlloc(node->u.child_map, 0, LONG_MAX);
    long key = 0;
    while (void* child = IntMapIterStep(iter, &key)) {
        out.push_back(static_cast<FVIndex*>(child));
    }
    IntMapIterFree(iter);
}

void FVIndexFree(FVIndex* root) {
    std::vector<FVIndex*> work{root};
    while (!work.empty()) {
        FVIndex* node = work.back();
        work.pop_back();
        if (node->leaf) {
            PTreeFree(node->u.leaf_clauses);
        } else {
            // The children go onto the work list before the map that leads to them is freed.
            FVIndexChildren(node, work);
            IntMapFree(node->u.child_map);
        }
        SizeClassDelete(node);
    }
}

// With empty set, only leaves without clauses count, whatever leaves says; otherwise leaves
// chooses between leaves alone and all nodes. A new index has one node, the root, which is not yet
// a leaf.
int64_t FVIndexCountNodes(FVIndex* root, bool leaves, bool empty) {
    if (root == nullptr) {
        return 0;
    }
    int64_t count = 0;
    std::vector<FVIndex*> work{root};
    while (!work.empty()) {
        FVIndex* node = work.back();
        work.pop_back();
        if (node->leaf) {
            if (!empty || node->u.leaf_clauses == nullptr) {
                count++;
            }
            continue;
        }
        if (!leaves && !empty) {
            count++;
        }
        FVIndexChildren(node, work);
    }
    return count;
}

// The anchor takes over perm and frees it in FVIAnchorFree; a null perm means that all features
// are used in their natural order.
FVIAnchor* FVIAnchorAlloc(int64_t limit, int kind, FixedDArray* perm) {
    auto* anchor = SizeClassNew<FVIAnchor>();
    anchor->symbol_limit = limit;
    anchor->feature_kind = kind;
    anchor->perm = perm;
    anchor->index_root = FVIndexAlloc();
    return anchor;
}

void FVIAnchorFree(FVIAnchor* anchor) {
    // The statistics walk the trie, so they have to be printed before it is freed.
    fprintf(GlobalOut, "# Freeing FVIndex. %ld leaves, %ld empty. Total nodes: %ld. Mem: %ld\n",
            static_cast<long>(FVIndexCountNodes(anchor->index_root, true, false)),
            static_cast<long>(FVIndexCountNodes(anchor->index_root, false, true)),
            static_cast<long>(FVIndexCountNodes(anchor->index_root, false, false)),
            static_cast<long>(anchor->storage_estimate));
    FVIndexFree(anchor->index_root);
    if (anchor->perm) {
        FixedDArrayFree(anchor->perm);
    }
    SizeClassDelete(anchor);
}

FreqVector* FVIndexPackClause(Clause* clause, const FVIAnchor* anchor) {
    if (anchor == nullptr) {
        return FVPackClause(clause, nullptr, 0, 0);
    }
    return FVPackClause(clause, anchor->perm, anchor->feature_kind, anchor->symbol_limit);
}

void FVIndexInsert(FVIAnchor* anchor, FreqVector* packed) {
    // This reorders the literals of the clause itself. The vector computed earlier stays valid,
    // since counts and largest depths do not depend on literal order.
    ClauseSortLiterals(packed->clause, EqnSubsumeInverseCompareRef);
    FVIndex* node = anchor->index_root;
    for (int64_t i = 0;; i++) {
        node->clause_count++;
        if (i == packed->size) {
            break;
        }
        long value = static_cast<long>(packed->values[i]);
        FVIndex* child = nullptr;
        if (node->u.child_map == nullptr) {
            node->u.child_map = IntMapAlloc();
            anchor->storage_estimate += IntMapStorageEstimate(node->u.child_map);
        } else {
            child = static_cast<FVIndex*>(IntMapGetVal(node->u.child_map, value));
        }
        if (child == nullptr) {
            child = FVIndexAlloc();
            // The map's estimate is taken out before the assignment and added back after it, so
            // only its growth counts, plus 32 for the new node.
            anchor->storage_estimate -= IntMapStorageEstimate(node->u.child_map);
            IntMapAssign(node->u.child_map, value, child);
            anchor->storage_estimate += IntMapStorageEstimate(node->u.child_map) + 32;
        }
        node = child;
    }
    // All vectors of one index need the same length; otherwise a node could be asked to hold both
    // children and clauses.
    node->leaf = 1;
    PTreeStore(node->u.leaf_clauses, packed->clause);
}

bool FVIndexDelete(FVIAnchor* anchor, Clause* clause) {
    // The path is found from the clause's current features, so its literals must not have changed
    // since insertion.
    FreqVector* vec = OptimizedVarFreqVectorCompute(clause, anchor->perm, anchor->feature_kind,
                                                    anchor->symbol_limit);
    // The path is followed first and the counts are lowered only once the clause has been
    // found and removed, so that a delete of a clause that is not there changes no count.
    std::vector<FVIndex*> path{anchor->index_root};
    FVIndex* node = anchor->index_root;
    for (int64_t i = 0; i < vec->size && node; i++) {
        node = node->leaf || node->u.child_map == nullptr
                   ? nullptr
                   : static_cast<FVIndex*>(
                         IntMapGetVal(node->u.child_map, static_cast<long>(vec->values[i])));
        if (node) {
            path.push_back(node);
        }
    }
    FreqVectorFreeReal(vec);
    if (node == nullptr || !node->leaf || !PTreeDeleteEntry(node->u.leaf_clauses, clause)) {
        return false;
    }
    for (FVIndex* n : path) {
        n->clause_count--;
    }
    return true;
}

FVIndex* FVIndexGetNextNonEmptyNode(FVIndex* node, int64_t value) {
    if (node->leaf || node->u.child_map == nullptr) {
        return nullptr;
    }
    auto* child =
        static_cast<FVIndex*>(IntMapGetVal(node->u.child_map, static_cast<long>(value)));
    // A child whose clauses were all deleted is still in the map, and its zero count makes it look
    // absent to the caller.
    return child && child->clause_count != 0 ? child : nullptr;
}

}  // namespace termtool::clauses
