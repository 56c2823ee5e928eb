// The factories keep the representation's invariants: incorrect parts absorb their context,
// double negations collapse, conjunctions stay flat, and the derived connectives carry their pid
// marks. Memory faults of the take-over rules show under the sanitizers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "checker/repr/connectives.h"
#include "checker/repr/copy.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/factories.h"
#include "tests/unit/checker_repr/repr_fixture.h"

using namespace checker::repr;
using repr_test::Args;
using repr_test::K;
using repr_test::Mode;
using repr_test::R;
using repr_test::TestEnv;
using repr_test::V;

namespace {

class Factories : public ::testing::Test {
protected:
    // gtest constructs a new fixture object for every test, so each one gets its own environment.
    TestEnv env;
};

// The predicate numbers of the atoms of a formula, in order (conjuncts flattened one level).
std::vector<int32_t> AtomNrs(const FrmObj& f) {
    std::vector<int32_t> out;
    // A formula that is neither a conjunction nor an atom gives an empty list. Verum and the
    // incorrect formula therefore look alike here, and the callers compare the kind as well.
    if (f.kind == kFrmConj) {
        const auto& c = static_cast<const ConjFrmObj&>(f);
        for (int32_t i = 0; i < c.Count(); ++i) {
            // This is the non-fatal form because gtest's ASSERT macros need a function returning
            // void, and this one returns the list.
            EXPECT_NE(c.At(i)->kind, kFrmConj) << "nested conjunction";
            if (c.At(i)->kind == 'R')
                out.push_back(static_cast<const PredFrmObj*>(c.At(i))->nr);
        }
    } else if (f.kind == 'R') {
        out.push_back(static_cast<const PredFrmObj&>(f).nr);
    }
    return out;
}

// The operands of the ConjoinFrm table: a's atoms are numbered from 10, b's from 20.
OwnedFrm Operand(const std::string& name, int32_t base) {
    if (name == "verum")
        return NewVerumFrm();
    if (name == "incorrect")
        return NewInCorFrm();
    if (name == "atom")
        return R(base, V('C', 1));
    // Any other name ends here, "conj" being the one the table uses. The operand is itself made by
    // ConjoinFrm from two atoms, so if the "atom" with "atom" row fails, the "conj" rows cannot be
    // relied on either.
    return ConjoinFrm(R(base, V('C', 1)), R(base + 1, V('C', 2)));
}

// The table holds all sixteen pairs of the four operand forms. Verum is neutral and hands back the
// other operand, an incorrect operand wins even over verum, and the atoms of a stay in front of
// those of b.
TEST_F(Factories, ConjoinFrmStaysFlatAndAbsorbsIncorrect) {
    struct Case {
        const char* a;
        const char* b;
        char kind;
        std::vector<int32_t> atoms;
    };

    const Case cases[] = {
        {"verum", "verum", kFrmVerum, {}},
        {"verum", "conj", kFrmConj, {20, 21}},
        {"verum", "incorrect", kFrmInCor, {}},
        {"verum", "atom", 'R', {20}},
        {"conj", "verum", kFrmConj, {10, 11}},
        {"conj", "conj", kFrmConj, {10, 11, 20, 21}},  // b's conjuncts appended, not nested
        {"conj", "incorrect", kFrmInCor, {}},
        {"conj", "atom", kFrmConj, {10, 11, 20}},
        {"incorrect", "verum", kFrmInCor, {}},
        {"incorrect", "conj", kFrmInCor, {}},
        {"incorrect", "incorrect", kFrmInCor, {}},
        {"incorrect", "atom", kFrmInCor, {}},
        {"atom", "verum", 'R', {10}},
        {"atom", "conj", kFrmConj, {10, 20, 21}},  // a goes in front of b's conjuncts
        {"atom", "incorrect", kFrmInCor, {}},
        {"atom", "atom", kFrmConj, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " x " + c.b);
        OwnedFrm f = ConjoinFrm(Operand(c.a, 10), Operand(c.b, 20));
        EXPECT_EQ(f->kind, c.kind);
        EXPECT_EQ(AtomNrs(*f), c.atoms);
    }
}

TEST_F(Factories, NegationCollapsesAndKeepsIncorrect) {
    OwnedFrm atom = R(5, V('C', 1));
    // The raw pointer is kept to recognise the atom after two moves. Getting the same address back
    // shows that the double negation was undone without a copy.
    FrmObj* inner = atom.get();
    OwnedFrm neg = NewNegFrm(std::move(atom));
    ASSERT_EQ(neg->kind, kFrmNeg);
    // The negation node is freed, its argument handed back as it is.
    OwnedFrm back = NewNegFrm(std::move(neg));
    EXPECT_EQ(back.get(), inner);

    OwnedFrm wrong = NewInCorFrm();
    FrmObj* wrongPtr = wrong.get();
    // The handle returned by NewNegFrm lives until the end of this statement, so the object is
    // still alive when the addresses are compared.
    EXPECT_EQ(NewNegFrm(std::move(wrong)).get(), wrongPtr);
}

TEST_F(Factories, NegFrmKeepLeavesItsArgumentWithTheCaller) {
    OwnedFrm atom = R(5, V('C', 1));
    OwnedFrm negated = NewNegFrmKeep(*atom);
    ASSERT_EQ(negated->kind, kFrmNeg);
    // The negation has to hold a copy, as atom is still owned here and both handles free what they
    // own.
    EXPECT_NE(static_cast<NegFrmObj&>(*negated).arg.get(), atom.get());

    OwnedFrm neg = NewNegFrm(R(6, V('C', 1)));
    // Negating a negation yields its argument, but neg keeps owning that argument. The positive
    // formula must therefore be a copy, unlike the result of NewNegFrm, which may hand over the
    // original.
    OwnedFrm positive = NewNegFrmKeep(*neg);
    EXPECT_EQ(positive->kind, 'R');
    EXPECT_NE(positive.get(), static_cast<NegFrmObj&>(*neg).arg.get());
    EXPECT_EQ(NewNegFrmKeep(*NewInCorFrm())->kind, kFrmInCor);
}

// The pid marks of a derived connective, read along a path of the result.
TEST_F(Factories, DerivedConnectivesCarryTheirMarks) {
    {
        SCOPED_TRACE("exists");
        // An existential is stored as not, for all, not. The marks run from the outside in as -1,
        // -2 and -3, and the caller's own scope keeps pid 0.
        OwnedFrm f = NewExFrm(Mode(1), R(5, V('B', 1)));
        ASSERT_EQ(f->kind, kFrmNeg);
        EXPECT_EQ(f->pid, -1);
        auto& u = static_cast<UnivFrmObj&>(*static_cast<NegFrmObj&>(*f).arg);
        ASSERT_EQ(u.kind, kFrmUniv);
        EXPECT_EQ(u.pid, -2);
        ASSERT_EQ(u.scope->kind, kFrmNeg);
        EXPECT_EQ(u.scope->pid, -3);
        EXPECT_EQ(static_cast<NegFrmObj&>(*u.scope).arg->pid, 0);
    }
    {
        SCOPED_TRACE("exists over a negation: the collapsed double negation keeps no mark");
        // The inner negation that would carry -3 meets the negation already in the scope and both
        // vanish. Code that recognises an existential by its marks cannot count on finding -3.
        OwnedFrm f = NewExFrm(Mode(1), NewNegFrm(R(5, V('B', 1))));
        auto& u = static_cast<UnivFrmObj&>(*static_cast<NegFrmObj&>(*f).arg);
        EXPECT_EQ(u.scope->kind, 'R');
        EXPECT_EQ(u.scope->pid, 0);
    }
    {
        SCOPED_TRACE("implication");
        // The implication of a and b is stored as not (a and not b), with -4 on the outer
        // negation, -5 on the conjunction and -6 on the negated b.
        OwnedFrm f = NewImplFrm(R(5, V('C', 1)), R(6, V('C', 1)));
        EXPECT_EQ(f->pid, -4);
        auto& c = static_cast<ConjFrmObj&>(*static_cast<NegFrmObj&>(*f).arg);
        ASSERT_EQ(c.kind, kFrmConj);
        EXPECT_EQ(c.pid, -5);
        ASSERT_EQ(c.Count(), 2);
        EXPECT_EQ(c.At(0)->pid, 0);
        EXPECT_EQ(c.At(1)->kind, kFrmNeg);
        EXPECT_EQ(c.At(1)->pid, -6);
    }
    {
        SCOPED_TRACE("implication (a, verum)");
        // The negation of verum stays a node of its own and is not turned into another constant,
        // so the conjunction keeps two members and all three marks are in place.
        OwnedFrm f = NewImplFrm(R(5, V('C', 1)), NewVerumFrm());
        EXPECT_EQ(f->pid, -4);
        auto& c = static_cast<ConjFrmObj&>(*static_cast<NegFrmObj&>(*f).arg);
        EXPECT_EQ(c.pid, -5);
        ASSERT_EQ(c.Count(), 2);
        ASSERT_EQ(c.At(1)->kind, kFrmNeg);
        EXPECT_EQ(static_cast<NegFrmObj*>(c.At(1))->arg->kind, kFrmVerum);
        EXPECT_EQ(c.At(1)->pid, -6);
    }
    {
        SCOPED_TRACE("implication (verum, b) collapses to b without a mark");
        // Verum drops out of the conjunction and leaves only not b, which the outer negation then
        // collapses to b. No node is left to carry -4, -5 or -6.
        OwnedFrm f = NewImplFrm(NewVerumFrm(), R(6, V('C', 1)));
        EXPECT_EQ(f->kind, 'R');
        EXPECT_EQ(f->pid, 0);
    }
    {
        SCOPED_TRACE("disjunction");
        // A disjunction is stored as not (not a and not b). Both inner negations have marks of
        // their own, -10 and -11, so the two sides can be told apart.
        OwnedFrm f = NewDisjFrm(R(5, V('C', 1)), R(6, V('C', 1)));
        EXPECT_EQ(f->pid, -8);
        auto& c = static_cast<ConjFrmObj&>(*static_cast<NegFrmObj&>(*f).arg);
        EXPECT_EQ(c.pid, -9);
        ASSERT_EQ(c.Count(), 2);
        EXPECT_EQ(c.At(0)->pid, -10);
        EXPECT_EQ(c.At(1)->pid, -11);
    }
    {
        SCOPED_TRACE("equivalence");
        // The equivalence is a conjunction of two implications. Each implication is a negation on
        // the outside, so the flattening of conjunctions leaves exactly two members, both marked
        // -4.
        OwnedFrm f = NewEquivFrm(R(5, V('C', 1)), R(6, V('C', 1)));
        ASSERT_EQ(f->kind, kFrmConj);
        EXPECT_EQ(f->pid, -7);
        auto& c = static_cast<ConjFrmObj&>(*f);
        ASSERT_EQ(c.Count(), 2);
        EXPECT_EQ(c.At(0)->pid, -4);
        EXPECT_EQ(c.At(1)->pid, -4);
    }
}

TEST_F(Factories, IncorrectPartsGiveTheIncorrectObjectOfTheirSort) {
    // Number 0 makes the term incorrect even though its argument is correct. The same call with
    // number 3 gives an ordinary 'K' term, so the number alone decides here.
    EXPECT_EQ(NewFuncTrm(0, Args(V('C', 1)))->kind, kTrmInCor);
    EXPECT_EQ(NewFuncTrm(3, Args(V('C', 1)))->kind, 'K');
    // A type with number 0 becomes the incorrect type, whose kind is '?'.
    EXPECT_EQ(NewTyp('M', NewEmptyAttrColl(), NewEmptyAttrColl(), 0, nullptr)->kind, '?');
    EXPECT_EQ(NewUnivFrm(NewInCorTyp(), R(5))->kind, kFrmInCor);
    EXPECT_EQ(NewUnivFrm(Mode(1), NewInCorFrm())->kind, kFrmInCor);
    EXPECT_EQ(NewQualFrm(NewInCorTrm(), Mode(1))->kind, kFrmInCor);
    EXPECT_EQ(NewQualFrm(V('C', 1), NewInCorTyp())->kind, kFrmInCor);
    EXPECT_EQ(NewEqFrm(V('C', 1), NewInCorTrm())->kind, kFrmInCor);
    OwnedFrm eq = NewEqFrm(V('C', 1), V('C', 2));
    EXPECT_EQ(eq->kind, 'R');
    EXPECT_EQ(static_cast<PredFrmObj&>(*eq).nr, 1);  // the predicate of rqEqualsTo
}

TEST_F(Factories, AnIncorrectTermGivesTheSharedIncorrectList) {
    OwnedTrmList shared = NewTrmList(NewInCorTrm(), Args(V('C', 1)));
    // The correct argument behind the incorrect term is not kept. The result is one shared object,
    // so an incorrect list can be recognised by its address.
    EXPECT_EQ(shared.get(), InCorrTrmList.get());
    // A correct term in front of the shared list stays the shared list: a list is correct
    // throughout or the shared one.
    OwnedTrmList onShared = NewTrmList(V('C', 2), NewTrmList(NewInCorTrm(), nullptr));
    EXPECT_EQ(onShared.get(), InCorrTrmList.get());
    // Appending behaves like prepending here: the correct list passed in is given up and the
    // shared one returned.
    EXPECT_EQ(AppendTrm(Args(V('C', 1)), NewInCorTrm()).get(), InCorrTrmList.get());
    // Disposed of twice (and by the two handles) without harm.
    DisposeTrmList(InCorrTrmList.get());
    DisposeTrmList(InCorrTrmList.get());
    ASSERT_NE(InCorrTrmList, nullptr);
    EXPECT_EQ(InCorrTrmList->term->kind, kTrmInCor);
    // Copying must return the same object too, otherwise a copied incorrect list would no longer
    // be recognised by its address.
    EXPECT_EQ(CopyTrmList(InCorrTrmList.get()).get(), InCorrTrmList.get());
}

TEST_F(Factories, AppendTrmKeepsTheOrder) {
    OwnedTrmList l = AppendTrm(nullptr, V('C', 1));
    // The list is handed over and has to be stored again from the result, since l is null after
    // the move. Starting from null is allowed and gives a list of one term.
    l = AppendTrm(std::move(l), V('C', 2));
    ASSERT_NE(l->next, nullptr);
    EXPECT_EQ(static_cast<VarTrmObj&>(*l->term).nr, 1);
    EXPECT_EQ(static_cast<VarTrmObj&>(*l->next->term).nr, 2);
}

TEST_F(Factories, ConjunctionOfACollection) {
    // An empty collection gives verum, the neutral element of conjunction, and not null.
    EXPECT_EQ(NewConjFrmFromList(checker::base::MCollection(0, 4))->kind, kFrmVerum);

    checker::base::MCollection one(2, 2);
    OwnedFrm only = R(5);
    FrmObj* onlyPtr = only.get();
    AppendOwned(one, std::move(only));
    // A single member comes back as the same object without a conjunction around it. A conjunction
    // node is made from two members on, as the next case shows.
    EXPECT_EQ(NewConjFrmFromList(std::move(one)).get(), onlyPtr);

    checker::base::MCollection two(2, 2);
    AppendOwned(two, R(5));
    AppendOwned(two, R(6));
    OwnedFrm c = NewConjFrmFromList(std::move(two));
    ASSERT_EQ(c->kind, kFrmConj);
    EXPECT_EQ(static_cast<ConjFrmObj&>(*c).Count(), 2);
}

TEST_F(Factories, SharedTermsStayAliveThroughCopiesAndDisposal) {
    // An 'E' term belongs to the Checker pass; this one lives in static storage.
    alignas(VarTrmObj) static unsigned char storage[sizeof(VarTrmObj)];
    // The object is built in static storage by placement new, so freeing it through delete would
    // be a memory fault. Every owner below has to recognise the kind 'E' and leave the term alone.
    auto* e = new (storage) VarTrmObj('E', 7);
    OwnedTrm copy = CopyTrm(*e);
    // A copy of an 'E' term is the term itself, so the handle in copy does not have an object of
    // its own, and resetting it must not end the term.
    EXPECT_EQ(copy.get(), e);
    copy.reset();
    DisposeTrm(e);
    EXPECT_EQ(e->kind, 'E');
    EXPECT_EQ(e->nr, 7);
    // Inside a list the 'E' term is left alive when the list goes.
    OwnedTrmList l = Args(V('C', 1), OwnedTrm(e));
    l.reset();
    EXPECT_EQ(e->nr, 7);
}

TEST_F(Factories, FraenkelTermKeepsItsIdentifiersBesideItsTypes) {
    checker::base::MCollection types(0, 4);
    AppendOwned(types, Mode(1));
    AppendOwned(types, Mode(1));
    // The identifiers are not given, so the factory adds one entry of value 0 for each type. Both
    // collections then have the same count and can be read by a common index.
    OwnedTrm f = NewFraenkelTrmFromTypes(V('B', 1), NewVerumFrm(), std::move(types));
    auto& fr = static_cast<FraenkelTrmObj&>(*f);
    EXPECT_EQ(fr.types.count, 2);
    EXPECT_EQ(fr.identifiers.count, 2);
    EXPECT_EQ(fr.identifiers.Value(1), 0);
    // The types were moved into the term, which leaves the caller's collection empty, so they have
    // a single owner.
    EXPECT_EQ(types.count, 0);
}

}  // namespace
