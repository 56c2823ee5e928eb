// Perfect discrimination trees (demodulator index). Only creation and release are built so far;
// the proof state holds four empty trees.
#pragma once

#include <cstdint>

namespace termtool::clauses {

struct PDTNode;

/// The tree record; `root` exists for the whole life of the tree.
struct PDTree {
    PDTNode* root;
    int64_t node_count;
    int64_t entry_count;
    int64_t storage_estimate;
    int64_t search_count;
    int64_t weight_budget;
};

/// A tree with a fresh root node.
PDTree* PDTreeAlloc();
/// Frees all nodes (and their entries) and the tree.
void PDTreeFree(PDTree* tree);

}  // namespace termtool::clauses
