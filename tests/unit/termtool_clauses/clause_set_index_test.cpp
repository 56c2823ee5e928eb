// Clause sets with their indexes: random insertions, extractions and deletions with a
// demodulator index, a feature vector index and three evaluation indexes, checked against a
// recount after each step; the edge cases of the whole-set operations as a table; the equality
// axioms; the tautology test.
#include <algorithm>
#include <climits>
#include <functional>
#include <tuple>
#include <map>
#include <set>
#include <vector>

#include "index_test_util.h"
#include "termtool/clauses/clause_set.h"
#include "termtool/clauses/eqn_list.h"
#include "termtool/clauses/evaluation.h"
#include "termtool/clauses/fv_index.h"
#include "termtool/clauses/ocb.h"
#include "termtool/clauses/pd_tree.h"
#include "termtool/clauses/tautology.h"
#include "termtool/lib/int_map.h"
#include "termtool/lib/output.h"
#include "termtool/lib/p_tree.h"
#include "termtool/lib/pdarray.h"
#include "termtool/lib/pstack.h"
#include "tests/unit/termtool_lib/ondrik_child.h"

namespace index_test {
namespace {

// Runs clause sets through insertion, extraction, deletion and the whole-set operations, and
// compares what the set and its indexes hold with what a walk over the members yields. The helpers
// flatten each index into a standard container: multisets where the order of the walk means
// nothing and duplicates must show, a vector where the order is the point. CheckSet derives the
// expected contents from the member list, a ring closed by the anchor, so that list is the
// reference for everything else. The equality axiom and tautology tests stand apart and build
// their own small banks.
std::vector<Clause*> Members(ClauseSet* set) {
    std::vector<Clause*> out;
    for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
        out.push_back(c);
    }
    return out;
}

/// The (clause, literal, side) triples of every entry of the tree.
std::multiset<std::tuple<Clause*, Eqn*, int>> TreeEntries(PDTree* tree) {
    std::multiset<std::tuple<Clause*, Eqn*, int>> out;
    PStack* work = PStackNew();
    PStackPushP(work, tree->root);
    while (!PStackIsEmpty(work)) {
        // The node leaves the stack before its children are pushed, so the loop ends once the
        // whole tree has been visited. Entries are collected at inner nodes too, not only at
        // leaves.
        auto* node = static_cast<PDTNode*>(PStackPopP(work));
        PDTNodePushChildren(node, work);
        // The traversal hands out a stack of its own, which has to be released even after the walk
        // has run dry.
        PStack* walk = PTreeTraverseInit(node->entries);
        while (PTreeCell* cell = PTreeTraverseNext(walk)) {
            auto* ref = static_cast<ClauseSideRef*>(cell->key);
            out.insert({ref->clause, ref->literal, ref->side});
        }
        PStackRelease(walk);
    }
    PStackRelease(work);
    return out;
}

/// The clauses in the leaves of the trie.
std::multiset<Clause*> FVLeaves(FVIndex* root) {
    std::multiset<Clause*> out;
    std::vector<FVIndex*> work{root};
    while (!work.empty()) {
        FVIndex* n = work.back();
        work.pop_back();
        // u.leaf_clauses is read only where leaf is set; other nodes are expanded through
        // FVIndexChildren instead.
        if (n->leaf) {
            PStack* s = PStackNew();
            PTreeToPStack(s, n->u.leaf_clauses);
            while (!PStackIsEmpty(s)) {
                out.insert(static_cast<Clause*>(PStackPopP(s)));
            }
            PStackRelease(s);
        } else {
            FVIndexChildren(n, work);
        }
    }
    return out;
}

std::vector<Evals*> EvalOrder(ClauseSet* set, int i) {
    std::vector<Evals*> out;
    // One evaluation cell takes part in several trees at once, so the same i must select the root
    // here and steer the traversal below. A tree without entries yields an empty vector.
    EvalTree root = static_cast<EvalTree>(PDArrayElementP(set->eval_trees, i));
    PStack* s = EvalTreeTraverseInit(root, i);
    while (Evals* e = EvalTreeTraverseNext(s, i)) {
        out.push_back(e);
    }
    PStackRelease(s);
    return out;
}

/// Quietly frees a set whose feature vector index prints its statistics line.
void FreeSet(ClauseSet* set) {
    // The stream passed to the lambda serves only during the CaptureText call, so GlobalOut has to
    // point back to the saved stream afterwards, before anything else prints.
    FILE* saved = GlobalOut;
    CaptureText([&](FILE* out) {
        GlobalOut = out;
        ClauseSetFree(set);
    });
    GlobalOut = saved;
}

// Gives each test a fresh symbol bank and a KBO over its signature. CheckSet returns void because
// the ASSERT macros leave the function with a plain return.
class ClauseSetIndexTest : public ::testing::Test {
protected:
    SmallBank b{{{"f", 2}, {"g", 1}, {"a", 0}, {"b", 0}, {"c", 0}, {"p", 1}, {"q", 2}}};
    // Initialised from b.sig, so it has to stay declared after b: members are set up in the order
    // of their declaration.
    OCB* ocb = OCBAlloc(kOrderKBO, true, b.sig);

    // Runs before the members are destroyed, so the signature that the ordering was built on still
    // exists at this point.
    void TearDown() override { OCBFree(ocb); }

    /// A clause with its literals oriented under the KBO (atoms and comparable equations
    /// become oriented).
    Clause* Oriented(const std::string& literals) {
        Clause* c = b.Clause_(literals);
        // Sets EqnOriented where one side is greater. That flag later decides between one and two
        // demodulator entries, so the call has to come before the clause is inserted.
        EqnListOrient(ocb, c->literals);
        return c;
    }

    /// The recount and the index contents against the members.
    void CheckSet(ClauseSet* set, bool full) {
        std::vector<Clause*> members = Members(set);
        int64_t literals = 0;
        for (Clause* c : members) {
            literals += EqnListLength(c->literals);
            // The back pointer is checked for each member, since extraction and deletion take just
            // the clause and find the set through it.
            ASSERT_EQ(c->set, set);
        }
        ASSERT_EQ(set->members, static_cast<int64_t>(members.size()));
        ASSERT_EQ(set->literal_count, literals);
        // The part below needs more than the counts do: both indexes attached to the set, three
        // evaluations on each member, and at least one literal per clause, because c->literals is
        // read without a test.
        if (!full) {
            return;
        }
        std::multiset<std::tuple<Clause*, Eqn*, int>> expected;
        for (Clause* c : members) {
            // The demodulator index is expected to hold the first literal of each member, whatever
            // the clause's length. Side 1 is always entered; side 2 joins it when the literal is
            // not oriented and may be used in both directions.
            expected.insert({c, c->literals, 1});
            if (!(c->literals->properties & EqnOriented)) {
                expected.insert({c, c->literals, 2});
            }
        }
        ASSERT_EQ(TreeEntries(set->demod_index), expected);
        // The tree keeps this number itself, so it can drift from the entries that the walk above
        // found.
        ASSERT_EQ(set->demod_index->entry_count, static_cast<int64_t>(expected.size()));
        ASSERT_EQ(FVLeaves(set->fv_index->index_root),
                  std::multiset<Clause*>(members.begin(), members.end()));
        // The root carries a count for the whole trie, kept separately from the leaves compared
        // above.
        ASSERT_EQ(set->fv_index->index_root->clause_count, set->members);
        ASSERT_TRUE(PDTreeVerifyIndex(set->demod_index, set));
        for (int i = 0; i < 3; i++) {
            std::vector<Evals*> evals;
            for (Clause* c : members) {
                evals.push_back(c->evaluations);
            }
            // std::sort is not stable, so the comparison with the tree holds only if EvalCompare
            // never calls two different cells equal. Priority and heuristic alone often tie in the
            // random test.
            std::sort(evals.begin(), evals.end(),
                      [i](Evals* x, Evals* y) { return EvalCompare(x, y, i) < 0; });
            ASSERT_EQ(EvalOrder(set, i), evals) << "index " << i;
            // The best clause is the owner of the smallest cell under EvalCompare, hence the first
            // of the sorted vector, and null for an empty set.
            ASSERT_EQ(ClauseSetFindBest(set, i), evals.empty() ? nullptr : evals.front()->owner);
        }
    }
};

TEST_F(ClauseSetIndexTest, IndexesFollowRandomInsertionsAndRemovals) {
    RandomText gen(8131);
    ClauseSet* set = ClauseSetAlloc();
    // Both indexes are attached while the set is still empty, so each later clause passes through
    // them on its way in and the contents can be compared with the full member list.
    set->demod_index = PDTreeAlloc();
    set->fv_index = FVIAnchorAlloc(6, FVICountAndDepthFeatures, nullptr);
    // Extracted clauses belong to the test from then on and are freed at the end.
    std::vector<Clause*> outside;
    for (int step = 0; step < 10000; step++) {
        // Of 20 equally likely values, 0 to 10 insert, 11 to 14 extract and 15 to 19 delete. That
        // is 11 clauses in against 9 out, so the set grows slowly while removals stay frequent.
        int action = gen.Below(20);
        // An empty set forces an insertion, as there is no victim to pick.
        if (action < 11 || set->members == 0) {
            Clause* c = Oriented(gen.Clause_(4, 2));
            Evals* e = EvalsAlloc(3);
            for (int i = 0; i < 3; i++) {
                // Four priorities and five heuristic values make only 20 pairs per tree, far fewer
                // than the members of a grown set, so ties are common and the tie-breaking of
                // EvalCompare is exercised.
                e->entries[i].priority = gen.Below(4);
                e->entries[i].heuristic = static_cast<float>(gen.Below(5));
            }
            // The cell must be on the clause before the insertion, which is when the set files it
            // in its evaluation trees.
            ClauseAddEvalCell(c, e);
            ClauseSetIndexedInsertClause(set, c);
            ASSERT_EQ(c->properties & (ClauseInDemodIndex | ClauseInFVIndex),
                      ClauseInDemodIndex | ClauseInFVIndex);
        } else {
            std::vector<Clause*> members = Members(set);
            Clause* victim = members[static_cast<size_t>(gen.Below(static_cast<int>(members.size())))];
            if (action < 15) {
                // Extraction unlinks the clause but keeps it alive, so its cleared set pointer and
                // index flags can be inspected.
                ClauseSetExtractEntry(victim);
                ASSERT_EQ(victim->set, nullptr);
                ASSERT_EQ(victim->properties & (ClauseInDemodIndex | ClauseInFVIndex), 0u);
                outside.push_back(victim);
            } else {
                // Deletion ends the clause's life as well, so victim is not touched again and does
                // not go to outside.
                ClauseSetDeleteEntry(victim);
            }
        }
        // The counts after every step, the index contents after every tenth (a full comparison
        // costs as much as the set is large).
        CheckSet(set, step % 10 == 0);
    }
    // The last step is 9999, which is not a multiple of ten, so the loop itself ends on a check of
    // the counts alone.
    CheckSet(set, true);
    // The expected size is about 10000 * (11 - 9) / 20 = 1000. The bound lies well below that and
    // proves that the indexes were tested on a set of some size.
    EXPECT_GT(set->members, 300);
    FreeSet(set);
    for (Clause* c : outside) {
        ClauseFree(c);
    }
}

TEST_F(ClauseSetIndexTest, WholeSetEdgeCases) {
    // Each case builds and frees its own set, so the cases depend on one another only through the
    // fixture's term bank.
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"oriented unit one entry, unoriented two",
         [&] {
             ClauseSet* set = ClauseSetAlloc();
             set->demod_index = PDTreeAlloc();
             ClauseSetPDTIndexedInsert(set, Oriented("f(a,b)=a"));
             // f(a,b) is greater than its own subterm a, so the equation is oriented and enters
             // with one side.
             EXPECT_EQ(set->demod_index->entry_count, 1);
             ClauseSetPDTIndexedInsert(set, Oriented("f(X,Y)=f(Y,X)"));
             // The two sides are variants of each other and cannot be ordered, so both go in: 1 +
             // 2 = 3.
             EXPECT_EQ(set->demod_index->entry_count, 3);
             ClauseSetFree(set);
         }},
        {"three equal clauses: two copies deleted, the first kept",
         [&] {
             ClauseSet* set = ClauseSetAlloc();
             Clause* first = b.Clause_("p(a)|q(a,b)");
             ClauseSetInsert(set, first);
             ClauseSetInsert(set, b.Clause_("p(a)|q(a,b)"));
             ClauseSetInsert(set, b.Clause_("p(b)"));
             ClauseSetInsert(set, b.Clause_("p(a)|q(a,b)"));
             EXPECT_EQ(ClauseSetDeleteCopies(set), 2);
             EXPECT_EQ(Members(set).size(), 2u);
             // Compares pointers: the survivor is the earliest of the equal clauses itself, not
             // merely one that looks like it.
             EXPECT_EQ(Members(set).front(), first);
             ClauseSetFree(set);
         }},
        {"FVIndexify reverses and indexes",
         [&] {
             ClauseSet* set = ClauseSetAlloc();
             set->fv_index = FVIAnchorAlloc(6, FVICountFeatures, nullptr);
             for (const char* lits : {"p(a)", "p(b)|q(a,a)", "~p(c)"}) {
                 ClauseSetInsert(set, b.Clause_(lits));
             }
             // The pointers stay valid across FVIndexify because the same clauses are put back,
             // the last one first.
             std::vector<Clause*> before = Members(set);
             EXPECT_EQ(ClauseSetFVIndexify(set), 3);
             std::vector<Clause*> after = Members(set);
             std::reverse(before.begin(), before.end());
             EXPECT_EQ(after, before);
             for (Clause* c : after) {
                 EXPECT_TRUE(c->properties & ClauseInFVIndex);
             }
             FreeSet(set);
         }},
        {"Sort leaves both indexes and orders by the stored weight",
         [&] {
             ClauseSet* set = ClauseSetAlloc();
             set->demod_index = PDTreeAlloc();
             set->fv_index = FVIAnchorAlloc(6, FVICountFeatures, nullptr);
             ClauseSetIndexedInsertClause(set, b.Clause_("f(a,f(b,c))=a"));
             ClauseSetIndexedInsertClause(set, b.Clause_("g(a)=b"));
             // The heavier clause was inserted first, so the sort has to swap the two. It takes
             // the clauses out of the indexes, while the emptied index objects stay attached to
             // the set.
             ClauseSetSort(set, ClauseStructWeightCompareWrapper);
             for (Clause* c : Members(set)) {
                 EXPECT_EQ(c->properties & (ClauseInDemodIndex | ClauseInFVIndex), 0u);
             }
             EXPECT_EQ(set->demod_index->entry_count, 0);
             EXPECT_EQ(set->fv_index->index_root->clause_count, 0);
             // Each symbol occurrence weighs 2 here: g, a and b make 6, and the six symbols of
             // f(a,f(b,c))=a make 12.
             EXPECT_EQ(Members(set).front()->weight, 6);
             EXPECT_EQ(Members(set).back()->weight, 12);
             FreeSet(set);
         }},
        {"empty set",
         [&] {
             ClauseSet* set = ClauseSetAlloc();
             // On an empty set the operations that return a clause give null and those that count
             // give 0.
             EXPECT_EQ(ClauseSetExtractFirst(set), nullptr);
             EXPECT_EQ(ClauseSetGetTermNodes(set), 0);
             EXPECT_EQ(ClauseSetGetSharedTermNodes(set), 0);
             EXPECT_EQ(ClauseSetMaxVarNumber(set), 0);
             EXPECT_EQ(ClauseSetFindMaxStandardWeight(set), nullptr);
             EXPECT_EQ(ClauseSetDeleteCopies(set), 0);
             EXPECT_EQ(ClauseSetFilterTrivial(set), 0);
             EXPECT_EQ(ClauseSetFilterTautologies(set, b.bank), 0);
             EXPECT_EQ(ClauseSetDeleteNonUnits(set), 0);
             EXPECT_EQ(ClauseSetFindBest(set, 0), nullptr);
             ClauseSetFree(set);
         }},
        {"three evaluations raise eval_count and leave all three trees",
         [&] {
             ClauseSet* set = ClauseSetAlloc();
             Clause* one = b.Clause_("p(a)");
             ClauseAddEvalCell(one, EvalsAlloc(1));
             ClauseSetInsert(set, one);
             EXPECT_EQ(set->eval_count, 1);
             Clause* three = b.Clause_("p(b)");
             ClauseAddEvalCell(three, EvalsAlloc(3));
             ClauseSetInsert(set, three);
             // eval_count follows the clause with the most evaluations. The clause with a single
             // one stays valid and appears only in tree 0.
             EXPECT_EQ(set->eval_count, 3);
             EXPECT_EQ(ClauseSetFindBest(set, 2), three);
             ClauseSetExtractEntry(three);
             for (int i = 0; i < 3; i++) {
                 // Tree 0 still holds the first clause; trees 1 and 2 had only the extracted one
                 // and are empty now.
                 EXPECT_EQ(EvalOrder(set, i).size(), i == 0 ? 1u : 0u);
             }
             ClauseFree(three);
             ClauseSetFree(set);
         }},
        {"shared nodes, term nodes, variables, weights",
         [&] {
             ClauseSet* set = ClauseSetAlloc();
             ClauseSetInsert(set, b.Clause_("f(a,a)=g(X)|p(Y)"));
             ClauseSetInsert(set, b.Clause_("g(a)=b"));
             // Term nodes count every occurrence and $true: 3+2 +2+1, then 2+1.
             EXPECT_EQ(ClauseSetGetTermNodes(set), 11);
             // Shared: f(a,a), a, g(X), X, p(Y), Y, $true, g(a), b.
             EXPECT_EQ(ClauseSetGetSharedTermNodes(set), 9);
             EXPECT_EQ(ClauseSetGetSharedTermNodes(set), 9);  // the marks are clear again
             // X and Y are variables 1 and 2 of the first clause; the second clause is ground.
             EXPECT_EQ(ClauseSetMaxVarNumber(set), 2);
             // The first clause has 8 of the 11 term nodes and is the heavier one.
             EXPECT_EQ(ClauseSetFindMaxStandardWeight(set), Members(set).front());
             ClauseSetFree(set);
         }},
        {"most and least frequent symbols prefer the higher code on ties",
         [&] {
             ClauseSet* set = ClauseSetAlloc();
             ClauseSetInsert(set, b.Clause_("p(a)|p(b)|p(c)|p(c)"));
             long a = SigFindFCode(b.sig, "a");
             long bb = SigFindFCode(b.sig, "b");
             long c = SigFindFCode(b.sig, "c");
             // The third argument selects the arity, here the constants: c occurs twice, a and b
             // once each.
             EXPECT_EQ(ClauseSetFindFreqSymbol(set, b.sig, 0, false), c);
             // a and b tie at one occurrence, and the higher code wins.
             EXPECT_EQ(ClauseSetFindFreqSymbol(set, b.sig, 0, true), bb);
             EXPECT_NE(a, bb);
             // No symbol in the clauses has arity 3, and 0 reports that.
             EXPECT_EQ(ClauseSetFindFreqSymbol(set, b.sig, 3, false), 0);
             ClauseSetFree(set);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

TEST(EqAxiomsTest, PrintsTheAxiomsOfTheSignature) {
    SmallBank b({{"f", 2}, {"p", 2}, {"a", 0}});
    // f and p are declared alike with arity 2; this mark is what makes p appear as a literal of
    // its own instead of inside equal().
    SigSetPredicate(b.sig, SigFindFCode(b.sig, "p"), 1);
    const std::string head =
        "input_clause(eq_reflexive, axiom, [++equal(X,X)]).\n"
        "input_clause(eq_symmetric, axiom, [++equal(X,Y),--equal(Y,X)]).\n"
        "input_clause(eq_transitive, axiom, [++equal(X,Z),--equal(X,Y),--equal(Y,Z)]).\n";
    int saved = OutputFormat;
    OutputFormat = 1;
    // With false, each symbol gets one axiom that replaces all arguments at once, with one
    // equation per argument.
    EXPECT_EQ(CaptureText([&](FILE* out) { EqAxiomsPrint(out, b.sig, false); }),
              head +
                  "input_clause(eq_subst_f, axiom, "
                  "[++equal(f(X1,X2),f(Y1,Y2)),--equal(X1,Y1),--equal(X2,Y2)]).\n"
                  "input_clause(eq_subst_p, axiom, "
                  "[++p(X1,X2),--p(Y1,Y2),--equal(X1,Y1),--equal(X2,Y2)]).\n");
    // With true, each argument position gets its own axiom and the other arguments stay fixed, so
    // arity 2 gives two axioms per symbol.
    EXPECT_EQ(CaptureText([&](FILE* out) { EqAxiomsPrint(out, b.sig, true); }),
              head +
                  "input_clause(eq_subst_f1, axiom, [++equal(f(Y,X2),f(Z,X2)),--equal(Y,Z)]).\n"
                  "input_clause(eq_subst_f2, axiom, [++equal(f(X1,Y),f(X1,Z)),--equal(Y,Z)]).\n"
                  "input_clause(eq_subst_p1, axiom, [++p(Y,X2),--p(Z,X2),--equal(Y,Z)]).\n"
                  "input_clause(eq_subst_p2, axiom, [++p(X1,Y),--p(X1,Z),--equal(Y,Z)]).\n");
    // Constants have no argument to replace, so just the three general axioms remain.
    SmallBank constants({{"a", 0}, {"b", 0}});
    EXPECT_EQ(CaptureText([&](FILE* out) { EqAxiomsPrint(out, constants.sig, true); }), head);
    OutputFormat = 0;
    EXPECT_EQ(CaptureText([&](FILE* out) { EqAxiomsPrint(out, b.sig, false); }),
              "equal(X,X) <- .\nequal(X,Y) <- equal(Y,X).\n"
              "equal(X,Z) <- equal(X,Y), equal(Y,Z).\n"
              "equal(f(X1,X2),f(Y1,Y2)) <- equal(X1,Y1),equal(X2,Y2).\n"
              "p(X1,X2) <- p(Y1,Y2),equal(X1,Y1),equal(X2,Y2).\n");
    EXPECT_EQ(CaptureText([&](FILE* out) { EqAxiomsPrint(out, b.sig, true); }),
              "equal(X,X) <- .\nequal(X,Y) <- equal(Y,X).\n"
              "equal(X,Z) <- equal(X,Y), equal(Y,Z).\n"
              "equal(f(Y,X2),f(Z,X2)) <- equal(Y,Z).\n"
              "equal(f(X1,Y),f(X1,Z)) <- equal(Y,Z).\n"
              "p(Y,X2) <- p(Z,X2), equal(Y,Z).\n"
              "p(X1,Y) <- p(X1,Z), equal(Y,Z).\n");
    OutputFormat = 2;
    // This format ends the process with status 7, so the call runs in a child. OutputFormat is set
    // beforehand and restored once the child is done.
    ondrik_test::ChildResult r =
        ondrik_test::RunChild([&] { EqAxiomsPrint(stdout, b.sig, false); });
    OutputFormat = saved;
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Adding of equality axioms not (yet) supported for TSTP/TPTP-3 format."),
              std::string::npos)
        << r.err;
}

TEST(TautologyTest, GroundRewritingWithTheNegativeEquations) {
    SmallBank b({{"f", 1}, {"a", 0}, {"b", 0}, {"c", 0}, {"p", 0}, {"q", 0}});
    // The rewriting builds its terms in this bank, which shares only the signature with b. It
    // serves all cases in turn, so terms left by one clause must not affect the next.
    TermBank* scratch = TBAlloc(0, b.sig);
    struct Case {
        const char* literals;
        bool tautology;
    };
    // Negative equations act as rules. In a!=b|f(a)=f(b), a and b become the same term, so both
    // sides of the positive literal agree. A positive a=b gives no rule, and in a!=b|f(a)=f(c)
    // nothing links c to the others. The two chains over a, b and c show that the order of the
    // literals does not matter.
    const Case cases[] = {
        {"a!=b|f(a)=f(b)", true},
        {"a=a|p", true},
        {"a!=b|b!=c|a=c", true},
        {"b!=c|a!=b|c=a", true},
        {"a!=a|p", false},
        {"a=b|f(a)=f(b)|p", false},
        {"a!=b|f(a)=f(c)", false},
        {"p|~p", true},  // the atom is the equation p = $true, a rule like any other
    };
    for (const Case& c : cases) {
        Clause* clause = b.Clause_(c.literals);
        std::string before = b.Print(clause);
        EXPECT_EQ(ClauseIsTautology(scratch, clause), c.tautology) << c.literals;
        // The test for a tautology must leave the clause itself unrewritten.
        EXPECT_EQ(b.Print(clause), before);
        ClauseFree(clause);
    }
    TBFree(scratch);
}

}  // namespace
}  // namespace index_test
