// Perfect discrimination trees (the demodulator index of clause sets). Only creation and
// release are built so far; the proof state holds four empty trees.
#pragma once

#include <cstdint>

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
/// A tree with a fresh root node and both work stacks.
PDTree* PDTreeAlloc();
/// Frees all nodes, both stacks and the tree.
void PDTreeFree(PDTree* tree);

}  // namespace termtool::clauses
