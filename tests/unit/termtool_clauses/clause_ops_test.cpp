// Literal lists and clause operations: extraction, duplicates, triviality, maximal literals and
// copies of lists; variable normalisation, Skolemized copies, canonical order, range
// restriction, AC redundancy, the multiset test and derivation links of clauses.
#include <string>
#include <vector>

#include "index_test_util.h"
#include "termtool/clauses/clause_set.h"
#include "termtool/clauses/eqn_list.h"
#include "termtool/clauses/ocb.h"
#include "termtool/lib/p_tree.h"
#include "termtool/lib/pstack.h"

namespace index_test {
namespace {

// Checks literal lists and whole clauses by parsing short clause texts over one small signature,
// applying an operation and comparing the printed text, flags or pointers. Parsed clauses are
// recorded in made and freed in TearDown, so a test hands back any literals it takes out of a
// clause and adds copied clauses to made itself. The blocks within a test share the term bank, the
// signature and the ordering, so a block that changes a global or a symbol property restores it
// before the next one runs.
class ClauseOpsTest : public ::testing::Test {
protected:
    SmallBank b{{{"f", 1}, {"g", 2}, {"a", 0}, {"b", 0}, {"c", 0}, {"p", 0}, {"q", 0},
                 {"r", 3}, {"s", 1}, {"t", 2}}};
    // Declared after b because its initialiser reads b.sig; members are initialised in declaration
    // order.
    OCB* ocb = OCBAlloc(kOrderKBO, true, b.sig);
    std::vector<Clause*> made;

    void TearDown() override {
        for (Clause* c : made) {
            ClauseFree(c);
        }
        OCBFree(ocb);
    }

    Clause* C(const std::string& literals) {
        made.push_back(b.Clause_(literals));
        return made.back();
    }

    std::string List(const Eqn* list) {
        return CaptureText([&](FILE* out) { EqnListTSTPPrint(out, list, "|", true); });
    }
};

TEST_F(ClauseOpsTest, LiteralListEdgeCases) {
    {
        Clause* c = C("s(a)|s(b)|s(c)");
        // All three literals are marked, then the middle one is unmarked. Extraction takes s(a)
        // and s(c) and gives them in reverse order, leaving s(b).
        EqnListSetProp(c->literals, EqnDominatedMark);
        c->literals->next->properties &= ~EqnDominatedMark;
        Eqn* taken = EqnListExtractByProps(&c->literals, EqnDominatedMark, false);
        EXPECT_EQ(List(taken), "s(c)|s(a)");
        EXPECT_EQ(List(c->literals), "s(b)");
        // With the last argument true the test is negated: literals without the mark are taken.
        // Both in taken carry it, so the result is null.
        Eqn* rest = EqnListExtractByProps(&taken, EqnDominatedMark, true);
        EXPECT_EQ(rest, nullptr);
        // The extracted literals go back into the clause so that ClauseFree in TearDown releases
        // them too.
        EqnListAppend(&c->literals, taken);
    }
    {
        Clause* c = C("p|q|p|~p");
        // The second p goes and is counted; ~p stays because the sign is part of the comparison.
        EXPECT_EQ(EqnListRemoveDuplicates(c->literals, TermCellsIdentical), 1);
        EXPECT_EQ(List(c->literals), "p|q|~p");
    }
    struct Trivial {
        const char* literals;
        bool trivial;
    };
    // Trivial means always true: a complementary pair, also with the sides swapped as in a=b|b!=a,
    // or a positive a=a. The false literal a!=a does not make its clause trivial.
    for (const Trivial& t : {Trivial{"p|~p", true}, Trivial{"a=a", true}, Trivial{"p|q", false},
                             Trivial{"a=b|b!=a", true}, Trivial{"a!=a|p", false}}) {
        EXPECT_EQ(EqnListIsTrivial(C(t.literals)->literals), t.trivial) << t.literals;
    }
    {
        // Two equal literals: both maximal, neither strictly.
        Clause* c = C("s(f(a))|s(f(a))|s(a)");
        EXPECT_EQ(EqnListMaximalLiterals(ocb, c->literals), 2);
        Eqn* first = c->literals;
        Eqn* last = first->next->next;
        // Masking both flags and comparing with EqnMaximal alone also proves that the strict flag
        // is unset.
        EXPECT_EQ(first->properties & (EqnMaximal | EqnStrictlyMaximal), EqnMaximal);
        EXPECT_EQ(first->next->properties & (EqnMaximal | EqnStrictlyMaximal), EqnMaximal);
        EXPECT_EQ(last->properties & EqnMaximal, 0u);
        EXPECT_FALSE(EqnListEqnIsStrictlyMaximal(ocb, c->literals, first));
        EXPECT_FALSE(EqnListEqnIsMaximal(ocb, c->literals, last));
        // A literal that is maximal alone is strictly maximal: it ignores itself.
        Clause* d = C("s(f(a))|s(a)");
        EqnListMaximalLiterals(ocb, d->literals);
        EXPECT_TRUE(EqnListEqnIsStrictlyMaximal(ocb, d->literals, d->literals));
    }
    {
        Clause* c = C("f(a)=a");
        EqnListOrient(ocb, c->literals);
        ASSERT_TRUE(c->literals->properties & EqnOriented);
        // The flat copy shares the term pointers and loses the orientation flag, while the copy
        // through the bank keeps it. Neither list belongs to a clause, so both are freed here.
        Eqn* flat = EqnListFlatCopy(c->literals);
        EXPECT_EQ(flat->properties & EqnOriented, 0u);
        EXPECT_EQ(flat->lterm, c->literals->lterm);
        Eqn* deep = EqnListCopy(c->literals, b.bank);
        EXPECT_TRUE(deep->properties & EqnOriented);
        EqnListFree(flat);
        EqnListFree(deep);
    }
    {
        Clause* c = C("s(a)|~s(b)|~p");
        PStack* stack = EqnListToStack(c->literals);
        EXPECT_EQ(PStackDepth(stack), 3);
        EXPECT_EQ(PStackElementP(stack, 2), c->literals->next->next);
        PStackRelease(stack);
        EXPECT_EQ(EqnListQueryPropNumber(c->literals, EqnPositive), 1);
        // The flip returns the number of literals changed, 3. One positive literal, s(a), becomes
        // two, s(b) and p; the second flip restores the signs for the text expected below.
        EXPECT_EQ(EqnListFlipProp(c->literals, EqnPositive), 3);
        EXPECT_EQ(EqnListQueryPropNumber(c->literals, EqnPositive), 2);
        EqnListFlipProp(c->literals, EqnPositive);
        Eqn* array[3] = {c->literals->next->next, c->literals, c->literals->next};
        // The array relinks the same cells in its own order, so the old head is now second and
        // c->literals must take the returned head.
        c->literals = EqnListFromArray(array, 3);
        EXPECT_EQ(List(c->literals), "~p|s(a)|~s(b)");
        EXPECT_EQ(EqnListFromArray(array, 0), nullptr);
    }
}

TEST_F(ClauseOpsTest, ClauseEdgeCases) {
    {
        // p(X3,X1) | q(X1) with variables named across clauses.
        int saved = ClausesHaveLocalVariables;
        ClausesHaveLocalVariables = 0;
        // Parsed just to number the shared names: A, B and D become X1, X2 and X3, so t(D,A) below
        // reads t(X3,X1).
        C("r(A,B,D)");
        Clause* c = C("t(D,A)|s(A)");
        ClausesHaveLocalVariables = saved;
        EXPECT_EQ(b.Print(c), "cnf(" + CaptureText([&](FILE* o) { ClausePrintName(o, c->ident); }) +
                                  ",plain,(t(X3,X1)|s(X1))).");
        VarBank* fresh = VarBankAlloc();
        // Variables are renumbered by first occurrence: X3 becomes X1 and X1 becomes X2.
        ClauseNormalizeVars(c, fresh);
        VarBankFree(fresh);
        EXPECT_NE(b.Print(c).find("(t(X1,X2)|s(X2))"), std::string::npos) << b.Print(c);
    }
    {
        Clause* c = C("t(X,Y)|~s(X)");
        Clause* sk = ClauseSkolemize(c, b.bank);
        made.push_back(sk);
        EXPECT_TRUE(EqnListIsGround(sk->literals));
        EXPECT_FALSE(EqnListIsGround(c->literals));
        EXPECT_EQ(sk->ident, c->ident);
        // Both occurrences of X must become the same shared constant, hence the pointer
        // comparison. The original keeps its variables, and no binding may remain on them.
        EXPECT_EQ(sk->literals->lterm->args[0], sk->literals->next->lterm->args[0]);
        EXPECT_EQ(c->literals->lterm->args[0]->binding, nullptr);
    }
    struct Restriction {
        const char* literals;
        bool range, anti, tptp, strong;
    };
    // In these rows range holds when each variable of a negative literal also occurs in a positive
    // one, and tptp when the reverse holds. The ground s(a) is the row where anti and tptp differ.
    // In each row strong equals range and anti together.
    const Restriction restrictions[] = {
        {"s(X)|~s(X)", true, true, true, true},
        {"s(X)|~s(Y)", false, false, false, false},
        {"s(X)|t(X,Y)|~s(X)", true, false, false, false},
        {"s(X)|~t(X,Y)", false, true, true, false},
        {"s(X)", true, false, false, false},
        {"~s(X)", false, true, true, false},
        {"s(a)", true, false, true, false},
    };
    for (const Restriction& r : restrictions) {
        Clause* c = C(r.literals);
        EXPECT_EQ(ClauseIsRangeRestricted(c), r.range) << r.literals;
        EXPECT_EQ(ClauseIsAntiRangeRestricted(c), r.anti) << r.literals;
        EXPECT_EQ(ClauseIsTPTPRangeRestricted(c), r.tptp) << r.literals;
        EXPECT_EQ(ClauseIsStronglyRangeRestricted(c), r.strong) << r.literals;
        for (Eqn* e = c->literals; e; e = e->next) {
            // Terms are shared through the bank, so a mark left by one check could mislead the
            // next; none may remain on the left terms.
            EXPECT_EQ(TermSearchProp(e->lterm, 0, TermScratch | 0x200), 0) << r.literals;
        }
    }
    {
        // With g commutative both units are AC-trivial; the weight rule decides the first.
        SigSetFuncProp(b.sig, SigFindFCode(b.sig, "g"), SymCommutative);
        EXPECT_FALSE(ClauseIsACRedundant(C("g(X,f(a))=g(f(a),X)")));
        EXPECT_TRUE(ClauseIsACRedundant(C("g(f(a),b)=g(b,f(a))")));
        // The added p makes the clause a non-unit, and the same equation now counts as redundant.
        EXPECT_TRUE(ClauseIsACRedundant(C("g(X,f(a))=g(f(a),X)|p")));
        EXPECT_FALSE(ClauseIsACRedundant(C("g(f(a),b)=g(a,f(a))")));
        // Removed again because the signature is shared with the blocks below.
        SigDelFuncProp(b.sig, SigFindFCode(b.sig, "g"), SymCommutative);
    }
    {
        Clause* c = C("s(a)|g(b,f(c))=a|~p");
        ClauseCanonize(c);
        EXPECT_TRUE(ClauseIsSorted(c, EqnCanonCompare));
        ClauseSortLiterals(c, EqnSubsumeInverseCompareRef);
        EXPECT_TRUE(ClauseIsSorted(c, EqnSubsumeInverseCompareRef));
        Clause* copy = ClauseCopy(c, b.bank);
        made.push_back(copy);
        EXPECT_EQ(ClauseCompareFun(c, copy), 0);
        EXPECT_NE(ClauseCompareFun(c, C("s(a)|~p")), 0);
        EXPECT_EQ(ClauseStandardWeight(c), 4 + 12 + 4);
    }
    {
        // The multiset test: {s(a)} is not greater or equal to {s(f(a))}; the reverse is.
        Clause* small = C("s(a)");
        Clause* big = C("s(f(a))");
        EXPECT_TRUE(ClauseNotGreaterEqual(ocb, small, big));
        EXPECT_FALSE(ClauseNotGreaterEqual(ocb, big, small));
        // Equal clauses count as greater or equal, so the negated test is false.
        EXPECT_FALSE(ClauseNotGreaterEqual(ocb, big, C("s(f(a))")));
    }
    {
        Clause* parent = C("p");
        Clause* other = C("q");
        Clause* child = C("s(a)");
        Clause* twin = C("s(a)");
        child->parent1 = parent;
        child->parent2 = other;
        twin->parent1 = other;
        twin->parent2 = parent;
        ClauseRegisterChild(parent, child);
        ClauseRegisterChild(other, child);
        // The parents are the same two clauses in swapped slots, so their order must not matter.
        // The clause parent has no parents itself, so the next check fails to find them.
        EXPECT_TRUE(ClauseParentsAreSubset(child, twin));
        EXPECT_FALSE(ClauseParentsAreSubset(child, parent));
        // Registration entered child in the lists of both parents; detaching must empty both lists
        // and clear the child's own link.
        ClauseDetachParents(child);
        EXPECT_EQ(parent->children, nullptr);
        EXPECT_EQ(other->children, nullptr);
        EXPECT_EQ(child->parent1, nullptr);
    }
}

}  // namespace
}  // namespace index_test
