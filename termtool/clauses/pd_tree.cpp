// Creation and release of perfect discrimination trees and their nodes.
#include "termtool/clauses/pd_tree.h"

#include <climits>
#include <vector>

#include "termtool/lib/memory.h"

namespace termtool::clauses {

using namespace termtool::lib;

/// A node: children by symbol code and by variable number, with the bounds of everything
/// entered below it. Children are owned by their parent.
struct PDTNode {
    std::vector<std::pair<long, PDTNode*>> symbol_children;
    std::vector<PDTNode*> variable_children;
    int64_t max_var = 0;
    int64_t min_weight = INT64_MAX;
    uint64_t max_date = 0;
    PDTNode* parent = nullptr;
    int64_t ref_count = 0;
};

namespace {

PDTNode* nodeAlloc() { return new PDTNode(); }

/// Frees a node and everything below it without recursion.
void nodeFree(PDTNode* root) {
    std::vector<PDTNode*> work{root};
    while (!work.empty()) {
        PDTNode* node = work.back();
        work.pop_back();
        for (auto& child : node->symbol_children) {
            work.push_back(child.second);
        }
        for (PDTNode* child : node->variable_children) {
            if (child) {
                work.push_back(child);
            }
        }
        delete node;
    }
}

}  // namespace

PDTree* PDTreeAlloc() {
    auto* tree = SizeClassNew<PDTree>();
    tree->root = nodeAlloc();
    tree->weight_budget = INT64_MAX;
    return tree;
}

void PDTreeFree(PDTree* tree) {
    nodeFree(tree->root);
    SizeClassDelete(tree);
}

}  // namespace termtool::clauses
