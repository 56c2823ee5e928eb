// Perfect discrimination trees: creation and release, insertion and deletion with the node
// bounds, and the iterative generalisation search. No walk recurses: the term walk keeps its
// pending subterms on the tree's stacks and the search keeps its state in the nodes.
#include "termtool/clauses/pd_tree.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "termtool/clauses/index_storage.h"
#include "termtool/clauses/standard_weight.h"
#include "termtool/lib/int_map.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/p_tree.h"
#include "termtool/lib/pdarray.h"
#include "termtool/lib/pstack.h"

namespace termtool::clauses {

using namespace termtool::lib;

namespace {

// Maps each stored literal side to a path of nodes, one per symbol of its preorder walk, so that
// sides with a common prefix share nodes. PDTreeInsert and PDTreeDelete keep counts and bounds
// along that path, and the search reads the bounds to give up early. A search is PDTreeSearchInit,
// repeated calls for the next leaf or entry, then PDTreeSearchExit, which drops the entry walk
// that PDTreeSearchInit does not reset. Search state lives in the tree and its nodes, and
// term_stack also serves insertion and deletion, so searches must not overlap and the tree must
// not change during one.
int64_t nodeStorage(PDTNode* node) {
    return 48 + 8 * PDArraySize(node->variable_children) +
           IntMapStorageEstimate(node->symbol_children);
}

/// The slot of `node` for the key symbol `code`, created if missing; the tree's storage
/// estimate follows the growth of the node's tables.
PDTNode** selectAltRef(PDTree* tree, PDTNode* node, long code) {
    // The old size is taken off before the access and the new one added after it, because the
    // access may enlarge a table. If variable_children grows from 4 to 8 slots, the estimate rises
    // by 8 * 4 = 32.
    tree->storage_estimate -= nodeStorage(node);
    PDTNode** slot;
    if (code < 0) {
        slot = reinterpret_cast<PDTNode**>(&PDArrayElementRef(node->variable_children, -code)->p_val);
    } else {
        slot = reinterpret_cast<PDTNode**>(IntMapGetRef(node->symbol_children, code));
    }
    tree->storage_estimate += nodeStorage(node);
    return slot;
}

/// The child of `node` for the key symbol `code`, or none; changes nothing.
PDTNode* childFor(PDTNode* node, long code) {
    if (code < 0) {
        // max_var limits the lookup: with max_var 2, the code -3 yields no child and the array is
        // not touched.
        return -code <= node->max_var
                   ? static_cast<PDTNode*>(PDArrayElementP(node->variable_children, -code))
                   : nullptr;
    }
    return static_cast<PDTNode*>(IntMapGetVal(node->symbol_children, code));
}

// Widens the bounds for one more entry that passes through the node. A fresh node has min_weight
// INT64_MAX and max_date 0, so its first entry sets the weight and any later date. The count is
// what tells PDTreeDelete that nothing is left below a node.
void enterNode(PDTNode* node, int64_t weight, uint64_t date) {
    node->min_weight = std::min(node->min_weight, weight);
    node->max_date = std::max(node->max_date, date);
    node->ref_count++;
}

/// Frees one node's own tables and the node (its children and entries are gone).
void freeBareNode(PDTree* tree, PDTNode* node) {
    tree->storage_estimate -= nodeStorage(node);
    IntMapFree(node->symbol_children);
    PDArrayFree(node->variable_children);
    SizeClassDelete(node);
}

/// Recomputes the bounds of `node` from what is left below it; whether one changed.
bool recomputeBounds(PDTNode* node) {
    uint64_t old_date = node->max_date;
    int64_t old_weight = node->min_weight;
    if (node->entries) {
        uint64_t date = 0;
        PStack* walk = PTreeTraverseInit(node->entries);
        while (PTreeCell* cell = PTreeTraverseNext(walk)) {
            date = std::max(date, static_cast<ClauseSideRef*>(cell->key)->clause->date);
        }
        PStackRelease(walk);
        node->max_date = date;
    } else {
        // These are the values of a fresh node, so a node left without children ends up with the
        // bounds of an empty one.
        uint64_t date = 0;
        int64_t weight = INT64_MAX;
        auto fold = [&](PDTNode* child) {
            date = std::max(date, child->max_date);
            weight = std::min(weight, child->min_weight);
        };
        IntMapIter* iter = IntMapIterAlloc(node->symbol_children, 0, LONG_MAX);
        long key = 0;
        while (void* child = IntMapIterStep(iter, &key)) {
            fold(static_cast<PDTNode*>(child));
        }
        IntMapIterFree(iter);
        // The loop ascends, so the last hit is the greatest variable still present. If the
        // children were 1 and 3 and 3 has gone, max_var drops to 1 and the search has fewer
        // alternatives to try.
        int64_t max_var = 0;
        for (long i = 1; i <= node->max_var; i++) {
            if (auto* child = static_cast<PDTNode*>(PDArrayElementP(node->variable_children, i))) {
                fold(child);
                max_var = i;
            }
        }
        node->max_var = max_var;
        node->max_date = date;
        node->min_weight = weight;
    }
    // A changed max_var is not reported, because the bounds of the parent are folded from the date
    // and the weight alone.
    return node->max_date != old_date || node->min_weight != old_weight;
}

}  // namespace

PDTNode* PDTNodeAlloc() {
    auto* node = SizeClassNew<PDTNode>();
    node->symbol_children = IntMapAlloc();
    node->variable_children = PDArrayAlloc(4, 4);
    // The neutral start for a minimum. It also ends a search of an empty tree at the root, since
    // the weight of the query is below it.
    node->min_weight = INT64_MAX;
    return node;
}

void PDTNodePushChildren(PDTNode* node, PStack* stack) {
    IntMapIter* iter = IntMapIterAlloc(node->symbol_children, 0, LONG_MAX);
    long key = 0;
    while (void* child = IntMapIterStep(iter, &key)) {
        PStackPushP(stack, child);
    }
    IntMapIterFree(iter);
    // max_var must be at least the greatest variable number in use, as PDTreeInsert ensures; a
    // child beyond it would be missed here and by PDTNodeFree.
    for (long i = 1; i <= node->max_var; i++) {
        if (void* child = PDArrayElementP(node->variable_children, i)) {
            PStackPushP(stack, child);
        }
    }
}

void PDTNodeFree(PDTNode* root) {
    // Without recursion: nodes wait on a stack until they are freed.
    PStack* work = PStackNew();
    PStackPushP(work, root);
    while (!PStackIsEmpty(work)) {
        auto* node = static_cast<PDTNode*>(PStackPopP(work));
        // The children go onto the stack before the tables are freed, because those tables are the
        // way to reach them.
        PDTNodePushChildren(node, work);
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
    // The root counts towards the storage estimate but not towards node_count, which follows the
    // nodes that PDTreeInsert adds and PDTreeDelete removes.
    tree->storage_estimate = nodeStorage(tree->root);
    return tree;
}

void PDTreeFree(PDTree* tree) {
    // A search that was not ended may still hold its walk over the entries of a leaf.
    if (tree->leaf_walk) {
        PStackRelease(tree->leaf_walk);
    }
    PDTNodeFree(tree->root);
    PStackRelease(tree->term_stack);
    PStackRelease(tree->term_proc);
    SizeClassDelete(tree);
}

void TermLRTraverseInit(PStack* stack, TermCell* term) {
    PStackClear(stack);
    PStackPushP(stack, term);
}

TermCell* TermLRTraverseNext(PStack* stack) {
    if (PStackIsEmpty(stack)) {
        return nullptr;
    }
    auto* term = static_cast<TermCell*>(PStackPopP(stack));
    // Pushing from the last argument to the first makes the first one come off next: f(a, g(b)) is
    // visited as f, a, g, b.
    for (int i = term->arity - 1; i >= 0; i--) {
        PStackPushP(stack, term->args[i]);
    }
    return term;
}

// The arguments of `term` must be the topmost entries again, so later steps have to be undone
// first. For f(a, b) two entries are popped and f is pushed back.
void TermLRTraversePrev(PStack* stack, TermCell* term) {
    for (int i = 0; i < term->arity; i++) {
        PStackPopP(stack);
    }
    PStackPushP(stack, term);
}

void PDTreeInsert(PDTree* tree, ClauseSideRef* ref) {
    TermCell* term = ref->side == 1 ? ref->literal->lterm : ref->literal->rterm;
    int64_t weight = TermStandardWeight(term);
    uint64_t date = ref->clause->date;
    TermLRTraverseInit(tree->term_stack, term);
    PDTNode* node = tree->root;
    // The weight and date of the whole side are entered at every node of its path, not those of
    // the prefix, so the search can reject a subtree before reading the rest of the key.
    enterNode(node, weight, date);
    while (TermCell* s = TermLRTraverseNext(tree->term_stack)) {
        PDTNode** slot = selectAltRef(tree, node, s->f_code);
        if (*slot == nullptr) {
            PDTNode* child = PDTNodeAlloc();
            child->parent = node;
            tree->storage_estimate += nodeStorage(child);
            tree->node_count++;
            if (TermIsVar(s)) {
                // Set for variable children only. The search binds the indexed variable through
                // this cell, and backtrackFrom takes its presence as the sign that the step
                // consumed a whole subterm.
                child->variable = s;
                node->max_var = std::max(node->max_var, -s->f_code);
            }
            *slot = child;
        }
        node = *slot;
        enterNode(node, weight, date);
    }
    if (PTreeStore(node->entries, ref)) {
        tree->entry_count++;
    }
}

long PDTreeDelete(PDTree* tree, TermCell* term, Clause* clause) {
    // The path of the key, with the code that leads to each node.
    std::vector<std::pair<PDTNode*, long>> path;
    TermLRTraverseInit(tree->term_stack, term);
    PDTNode* node = tree->root;
    while (TermCell* s = TermLRTraverseNext(tree->term_stack)) {
        node = childFor(node, s->f_code);
        if (node == nullptr) {
            return 0;  // the key is not in the tree (already deleted)
        }
        path.emplace_back(node, s->f_code);
    }
    // Matches are gathered first, because deleting from the entry tree while walking it would
    // upset the walk.
    std::vector<ClauseSideRef*> removed;
    PStack* walk = PTreeTraverseInit(node->entries);
    while (PTreeCell* cell = PTreeTraverseNext(walk)) {
        auto* ref = static_cast<ClauseSideRef*>(cell->key);
        if (ref->clause == clause) {
            removed.push_back(ref);
        }
    }
    PStackRelease(walk);
    long j = static_cast<long>(removed.size());
    if (j == 0) {
        return 0;
    }
    for (ClauseSideRef* ref : removed) {
        PTreeDeleteEntry(node->entries, ref);
        SizeClassDelete(ref);
    }
    bool changed = true;
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        PDTNode* n = step->first;
        // Read before `n` may be freed below.
        PDTNode* parent = n->parent;
        n->ref_count -= j;
        if (n->ref_count == 0) {
            if (step->second < 0) {
                PDArrayAssignP(parent->variable_children, -step->second, nullptr);
            } else {
                IntMapDelKey(parent->symbol_children, step->second);
            }
            freeBareNode(tree, n);
            tree->node_count--;
        }
        // The count of the parent is not yet reduced here. With j = 2, an inner parent with count
        // 2 is freed in the next step, so its bounds no longer matter, while one with count 5 is
        // recomputed. Once a recomputation changes nothing, the ancestors keep their bounds too
        // and only their counts are updated.
        if (changed && parent->ref_count != j) {
            changed = recomputeBounds(parent);
        }
    }
    tree->entry_count -= j;
    return j;
}

void PDTreeSearchInit(PDTree* tree, TermCell* term, uint64_t min_date, bool prefer_variables) {
    TermLRTraverseInit(tree->term_stack, term);
    PStackClear(tree->term_proc);
    tree->prefer_variables = prefer_variables ? 1 : 0;
    tree->cursor = tree->root;
    // Only the root needs its start position here; every other node gets one when descend enters
    // it.
    tree->root->next_alt = tree->prefer_variables;
    tree->query = term;
    tree->min_date = min_date;
    // The budget is the most an indexed side may weigh and still match the query.
    tree->weight_budget = TermStandardWeight(term);
    tree->search_count++;
}

namespace {

/// Steps back from `node` to its parent, restoring the term walk, the budget and `subst`.
void backtrackFrom(PDTree* tree, PDTNode* node, Subst* subst) {
    if (node->variable) {
        // The binding has to be read before SubstBacktrackSingle undoes it: it is the query
        // subterm that goes back onto the stack.
        TermCell* bound = node->variable->binding;
        tree->weight_budget += TermStandardWeight(bound) - 1;
        PStackPushP(tree->term_stack, bound);
        // A repeated variable was bound further up the path, so its binding must outlive this
        // node.
        if (node->bound_here) {
            SubstBacktrackSingle(subst);
        }
        tree->cursor = node->parent;
    } else if (node == tree->root) {
        tree->cursor = nullptr;
    } else {
        // A symbol step replaced the term by its arguments; term_proc kept the term so that the
        // replacement can be reversed.
        auto* done = static_cast<TermCell*>(PStackPopP(tree->term_proc));
        TermLRTraversePrev(tree->term_stack, done);
        tree->cursor = node->parent;
    }
}

/// Tries the alternatives of `node` from its next_alt on; the child descended into, or none.
PDTNode* descend(PDTree* tree, PDTNode* node, Subst* subst, int64_t alternatives) {
    auto* t = static_cast<TermCell*>(PStackTopP(tree->term_stack));
    // Position 0 or max_var + 1 stands for the symbol child, and 1 to max_var for the variables.
    // With max_var 2 the order is 0, 1, 2 normally and 1, 2, 3 when variables are preferred, where
    // 3 is the symbol child.
    for (int64_t i = node->next_alt; i < alternatives; i++) {
        PDTNode* child = nullptr;
        if (i == 0 || i > node->max_var) {
            // A variable in the query can only be matched by an indexed variable, never by a
            // symbol.
            if (TermIsVar(t)) {
                continue;
            }
            child = static_cast<PDTNode*>(IntMapGetVal(node->symbol_children, t->f_code));
            if (child == nullptr) {
                continue;
            }
            PStackPushP(tree->term_proc, t);
            TermLRTraverseNext(tree->term_stack);
            child->bound_here = 0;
        } else {
            child = static_cast<PDTNode*>(PDArrayElementP(node->variable_children, i));
            if (child == nullptr) {
                continue;
            }
            TermCell* var = child->variable;
            // An unbound variable takes the whole subterm, unless that subterm stands in predicate
            // position.
            if (var->binding == nullptr && !TermCellQueryProp(t, TermPredicatePos)) {
                PStackPopP(tree->term_stack);
                SubstAddBinding(subst, var, t);
                child->bound_here = 1;
            } else if (var->binding == t) {
                PStackPopP(tree->term_stack);
                child->bound_here = 0;
            } else {
                continue;
            }
            // The variable stands for the subterm with weight 1: a subterm of weight 5 lowers the
            // budget by 4. backtrackFrom adds the same amount back, for new and repeated bindings
            // alike.
            tree->weight_budget -= TermStandardWeight(t) - 1;
        }
        // The search resumes behind this alternative when it comes back to the node.
        node->next_alt = i + 1;
        child->next_alt = tree->prefer_variables;
        return child;
    }
    return nullptr;
}

}  // namespace

PDTNode* PDTreeFindNextIndexedLeaf(PDTree* tree, Subst* subst) {
    while (PDTNode* node = tree->cursor) {
        int64_t alternatives = node->max_var + 1 + tree->prefer_variables;
        // A node is tested after descend has already entered it, so a rejected node is left
        // through backtrackFrom, which undoes that step in full.
        if (tree->weight_budget < node->min_weight ||
            (tree->min_date != kPDTreeNoDateCut && node->max_date <= tree->min_date) ||
            node->next_alt == alternatives) {
            backtrackFrom(tree, node, subst);
            continue;
        }
        if (node->entries) {
            // Marks the leaf as finished, so the next call steps back from it and only then
            // removes its bindings.
            node->next_alt = alternatives;
            return node;
        }
        // descend reads the top of the stack without a test, so an empty stack must be caught
        // here.
        PDTNode* child =
            PStackIsEmpty(tree->term_stack) ? nullptr : descend(tree, node, subst, alternatives);
        if (child) {
            tree->cursor = child;
        } else {
            node->next_alt = alternatives;
        }
    }
    return nullptr;
}

ClauseSideRef* PDTreeFindNextDemodulator(PDTree* tree, Subst* subst) {
    while (tree->cursor) {
        // The walk survives between calls, so all entries of one leaf are returned under the same
        // bindings before the search moves on.
        if (tree->leaf_walk) {
            if (PTreeCell* cell = PTreeTraverseNext(tree->leaf_walk)) {
                return static_cast<ClauseSideRef*>(cell->key);
            }
            PStackRelease(tree->leaf_walk);
            tree->leaf_walk = nullptr;
        }
        PDTNode* leaf = PDTreeFindNextIndexedLeaf(tree, subst);
        if (leaf == nullptr) {
            return nullptr;
        }
        tree->leaf_walk = PTreeTraverseInit(leaf->entries);
    }
    return nullptr;
}

void PDTreeSearchExit(PDTree* tree) {
    if (tree->leaf_walk) {
        PStackRelease(tree->leaf_walk);
        tree->leaf_walk = nullptr;
    }
    tree->query = nullptr;
}

}  // namespace termtool::clauses
