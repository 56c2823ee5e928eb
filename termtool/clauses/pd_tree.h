// Perfect discrimination trees: an index of literal sides by the symbol sequence of a
// left-to-right preorder walk, searched for the generalisations of a query term (the indexed
// sides that match onto it). Every node keeps the smallest weight and the largest clause date
// below it, so that a search skips subtrees that cannot match or hold nothing new enough. The
// clause sets use one as their demodulator index.
#pragma once

#include <cstdint>

#include "termtool/clauses/clause_side_ref.h"
#include "termtool/lib/subst.h"

namespace termtool::lib {
struct IntMap;
struct PDArray;
struct PStack;
struct PTreeCell;
struct TermCell;
}  // namespace termtool::lib

namespace termtool::clauses {

/// One node. Children are owned by their parent (symbol code -> child in `symbol_children`,
/// variable number -> child in `variable_children`, slot 0 unused); at a leaf `entries` holds
/// the ClauseSideRef records stored under its key, owned by the node.
struct PDTNode {
    termtool::lib::IntMap* symbol_children;
    termtool::lib::PDArray* variable_children;
    int64_t max_var;
    int64_t min_weight;
    uint64_t max_date;
    PDTNode* parent;
    int64_t ref_count;
    termtool::lib::PTreeCell* entries;
    termtool::lib::TermCell* variable;
    int bound_here;
    int64_t next_alt;
};

/// The tree; `root` exists for the whole life of the tree.
struct PDTree {
    PDTNode* root;
    termtool::lib::PStack* term_stack;
    termtool::lib::PStack* term_proc;
    PDTNode* cursor;
    termtool::lib::PStack* leaf_walk;
    termtool::lib::TermCell* query;
    uint64_t min_date;
    int64_t weight_budget;
    int prefer_variables;
    int64_t node_count;
    int64_t entry_count;
    int64_t storage_estimate;
    int64_t search_count;
};

/// A node with no children, no entries, max_var 0, the largest min_weight and max_date 0.
PDTNode* PDTNodeAlloc();
/// Frees the node with every node below it and their entries (not their clauses).
void PDTNodeFree(PDTNode* node);
/// Pushes every symbol child (in the map's order) and every variable child 1..max_var.
void PDTNodePushChildren(PDTNode* node, termtool::lib::PStack* stack);
/// A tree with a fresh root node and both work stacks.
PDTree* PDTreeAlloc();
/// Frees all nodes, both stacks and the tree.
void PDTreeFree(PDTree* tree);

/// Empties `stack` and pushes `term`.
void TermLRTraverseInit(termtool::lib::PStack* stack, termtool::lib::TermCell* term);
/// Pops the top term, pushes its arguments (the first on top) and returns it; none when empty.
termtool::lib::TermCell* TermLRTraverseNext(termtool::lib::PStack* stack);
/// Undoes the TermLRTraverseNext that returned `term`.
void TermLRTraversePrev(termtool::lib::PStack* stack, termtool::lib::TermCell* term);

/// Enters `ref` (taken over by the tree) under the key of the side it names.
void PDTreeInsert(PDTree* tree, ClauseSideRef* ref);
/// Removes and frees every entry of `clause` stored under the key of `term`; returns how many.
long PDTreeDelete(PDTree* tree, termtool::lib::TermCell* term, Clause* clause);

/// The `min_date` of a search without the date cut: clause dates are 0 unless a caller sets
/// them, and a cut at any date would never find such clauses (the unit searches use it).
inline constexpr uint64_t kPDTreeNoDateCut = UINT64_MAX;

/// Starts a search for the indexed sides that match onto `term` and whose clauses are newer
/// than `min_date`; with `prefer_variables`, variable children are tried first.
/// kPDTreeNoDateCut switches the date cut off.
void PDTreeSearchInit(PDTree* tree,
                      termtool::lib::TermCell* term,
                      uint64_t min_date,
                      bool prefer_variables);
/// The next leaf whose key matches onto the query (the matching bindings of the indexed
/// variables are in `subst`), or none when the search is exhausted.
PDTNode* PDTreeFindNextIndexedLeaf(PDTree* tree, termtool::lib::Subst* subst);
/// The next entry whose side matches onto the query, or none. The caller may extend `subst`
/// between two calls but takes its own extensions back before the next one.
ClauseSideRef* PDTreeFindNextDemodulator(PDTree* tree, termtool::lib::Subst* subst);
/// Ends the search; the caller then backtracks its substitution.
void PDTreeSearchExit(PDTree* tree);

}  // namespace termtool::clauses
