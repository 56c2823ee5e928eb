// Creation and release of the records the proof state holds without using them yet: index
// trees with nodes and entries, evaluation records, the definition store. The sanitizer build
// checks that everything is given back.
#include "clause_test_util.h"
#include "termtool/clauses/clause_set.h"
#include "termtool/clauses/def_store.h"
#include "termtool/clauses/evaluation.h"
#include "termtool/clauses/pd_tree.h"
#include "termtool/lib/int_map.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/p_tree.h"
#include "termtool/lib/pdarray.h"

namespace clause_test {
namespace {

TEST(ReleaseTest, DiscriminationTreeFreesNodesBelowAndEntries) {
    PDTree* tree = PDTreeAlloc();
    EXPECT_EQ(tree->weight_budget, INT64_MAX);
    EXPECT_EQ(tree->root->min_weight, INT64_MAX);
    EXPECT_EQ(tree->root->max_var, 0);
    // root -(symbol 7)-> a -(variable 2)-> b, with an entry at b; root -(symbol 900)-> c.
    PDTNode* a = PDTNodeAlloc();
    PDTNode* b = PDTNodeAlloc();
    PDTNode* c = PDTNodeAlloc();
    IntMapAssign(tree->root->symbol_children, 7, a);
    IntMapAssign(tree->root->symbol_children, 900, c);
    PDArrayAssignP(a->variable_children, 2, b);
    a->max_var = 2;
    auto* ref = SizeClassNew<ClauseSideRef>();
    ref->side = 1;
    PTreeStore(b->entries, ref);
    PDTreeFree(tree);
}

TEST(ReleaseTest, EvaluationRecords) {
    uint64_t before = EvaluationCounter;
    Evals* small = EvalsAlloc(3);
    Evals* large = EvalsAlloc(40);
    EXPECT_EQ(small->eval_no, 3);
    EXPECT_EQ(small->date, before);
    EXPECT_EQ(large->date, before + 1);
    EXPECT_EQ(EvaluationCounter, before + 2);
    EXPECT_EQ(small->entries[2].priority, 0);
    EvalsFree(small);
    EvalsFree(large);
    EvalsFree(nullptr);
    // A clause releases the evaluations it carries.
    Clause* clause = ClauseAlloc(nullptr);
    clause->evaluations = EvalsAlloc(2);
    ClauseFree(clause);
}

TEST(ReleaseTest, DefinitionStoreOwnsItsClauses) {
    Signature* sig = SigAlloc();
    TermBank* bank = TBAlloc(TermRestricted, sig);
    DefStore* store = DefStoreAlloc(bank);
    EXPECT_EQ(store->terms, bank);
    ClauseSetInsert(store->def_clauses, ClauseAlloc(nullptr));
    DefStoreFree(store);
    TBFree(bank);
    SigFree(sig);
}

}  // namespace
}  // namespace clause_test
