// Creation and release of perfect discrimination trees and their nodes.
#include "termtool/clauses/pd_tree.h"

#include <climits>

#include "termtool/clauses/clause_side_ref.h"
#include "termtool/lib/int_map.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/p_tree.h"
#include "termtool/lib/pdarray.h"
#include "termtool/lib/pstack.h"

namespace termtool::clauses {

using namespace termtool::lib;

PDTNode* PDTNodeAlloc() {
    auto* node = SizeClassNew<PDTNode>();
    node->symbol_children = IntMapAlloc();
    node->variable_children = PDArrayAlloc(4, 4);
    node->min_weight = INT64_MAX;
    return node;
}

void PDTNodeFree(PDTNode* root) {
    // Without recursion: nodes wait on a stack until they are freed.
    PStack* work = PStackNew();
    PStackPushP(work, root);
    while (!PStackIsEmpty(work)) {
        auto* node = static_cast<PDTNode*>(PStackPopP(work));
        IntMapIter* iter = IntMapIterAlloc(node->symbol_children, 0, LONG_MAX);
        long key = 0;
        while (void* child = IntMapIterStep(iter, &key)) {
            PStackPushP(work, child);
        }
        IntMapIterFree(iter);
        for (long i = 1; i <= node->max_var; i++) {
            if (void* child = PDArrayElementP(node->variable_children, i)) {
                PStackPushP(work, child);
            }
        }
        while (node->entries) {
            auto* ref = static_cast<ClauseSideRef*>(PTreeExtractRootKey(node->entries));
            SizeClassDelete(ref);
        }
        IntMapFree(node->symbol_children);
        PDArrayFree(node->variable_children);
        SizeClassDelete(node);
    }
    PStackRelease(work);
}

PDTree* PDTreeAlloc() {
    auto* tree = SizeClassNew<PDTree>();
    tree->root = PDTNodeAlloc();
    tree->term_stack = PStackNew();
    tree->term_proc = PStackNew();
    tree->weight_budget = INT64_MAX;
    return tree;
}

void PDTreeFree(PDTree* tree) {
    PDTNodeFree(tree->root);
    PStackRelease(tree->term_stack);
    PStackRelease(tree->term_proc);
    SizeClassDelete(tree);
}

}  // namespace termtool::clauses
