// The orders are total orders (antisymmetric, transitive, sizes first) over a pool of terms and
// formulas; the equalities; substitution of loci with the lifting of bound variables; the
// redefinition adjustments.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "checker/repr/connectives.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/orders.h"
#include "tests/unit/checker_repr/repr_fixture.h"

using namespace checker::repr;
using repr_test::Args;
using repr_test::Attr;
using repr_test::FunOf;
using repr_test::K;
using repr_test::Mode;
using repr_test::ModeWith;
using repr_test::R;
using repr_test::TestEnv;
using repr_test::V;

namespace {

// Reduces a comparator's result to -1, 0 or 1, so that ExpectTotalOrder can require one result to
// be the exact negation of another. A comparator that answers 5 one way round and -1 the other is
// still antisymmetric, and without this step it would fail.
int Sign(int x) {
    return x < 0 ? -1 : (x > 0 ? 1 : 0);
}

// The tests name constructors by number, and the numbers follow from the order of the Add calls in
// SetUp, so a new entry belongs after the others of its kind. Mode 1 and predicate 1 exist before
// SetUp runs, which is why the first mode and the first predicate added here get number 2.
class Orders : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i)
            env.AddFunctor(Mode(1), 2);    // functors 1 to 4
        env.AddFunctor(Mode(1), 3, 2, 2);  // functor 5 redefines 2 with 2 superfluous
        env.AddPred(2);                    // predicate 2
        // With one superfluous argument, predicate 3 on C9, C1, C2 stands for predicate 2 on C1,
        // C2.
        env.AddPred(3, 2, 1);              // predicate 3 redefines 2 with 1 superfluous
        env.AddAttr();                     // attributes 1 and 2
        env.AddAttr();
        env.AddAttr(2, 1, 2);           // attribute 3 redefines 1 with 2 superfluous
        env.AddMode(Mode(1), 2);        // mode 2
        env.AddMode(Mode(2), 3, 2, 1);  // mode 3 redefines 2 with 1 superfluous
    }

    TestEnv env;
};

// Binds a single variable, of mode 1. Its number depends on the level at which the term stands: B1
// at level 0, as in TermPool, but B2 when one variable is already bound outside, as in the lifting
// test. The caller must choose the sample and formula to match.
OwnedTrm Fraenkel(OwnedTrm sample, OwnedFrm formula) {
    checker::base::MCollection types(0, 4);
    AppendOwned(types, Mode(1));
    return NewFraenkelTrmFromTypes(std::move(sample), std::move(formula), std::move(types));
}

// Gives 27 terms, hence 27 * 27 * 27 = 19683 triples in ExpectTotalOrder, so the cost grows with
// the cube of the pool. Many entries are near twins that differ in one respect, such as argument
// order or functor number, so that this respect alone has to decide between them.
std::vector<OwnedTrm> TermPool() {
    std::vector<OwnedTrm> p;
    // Two numbers for a kind let the order be tested between kinds and also between numbers within
    // one kind.
    for (char kind : {'A', 'B', 'C', 'D', 'N', 'X', 'Z'}) {
        p.push_back(V(kind, 1));
        p.push_back(V(kind, 2));
    }
    p.push_back(NewItTrm());
    p.push_back(K(1, V('C', 1), V('C', 2)));
    p.push_back(K(1, V('C', 2), V('C', 1)));
    p.push_back(K(2, V('C', 1), V('C', 2)));
    // Shares its functor and second argument with the first K term; the nested first argument
    // makes it the larger of the two.
    p.push_back(K(1, K(1, V('C', 1), V('C', 1)), V('C', 2)));
    p.push_back(FunOf('U', 1, V('C', 1)));
    p.push_back(FunOf('G', 1, V('C', 1)));
    p.push_back(FunOf('F', 1));
    p.push_back(NewLocFuncTrm(1, Args(V('C', 1)), K(3, V('C', 1), V('C', 2))));
    p.push_back(NewLocFuncTrm(2, Args(V('C', 1)), NewInCorTrm()));
    p.push_back(NewQuaTrm(V('C', 1), Mode(2)));
    // The two Fraenkel terms have the same sample and the same bound type, so just the formula can
    // tell them apart.
    p.push_back(Fraenkel(V('B', 1), NewVerumFrm()));
    p.push_back(Fraenkel(V('B', 1), R(2, V('B', 1), V('C', 1))));
    return p;
}

// The position of an entry matters: the test of CompareFrm picks out entries 2, 6 and 9 by index.
// New formulas go at the end, or those indices have to change with them.
std::vector<OwnedFrm> FormulaPool() {
    std::vector<OwnedFrm> p;
    p.push_back(NewVerumFrm());
    p.push_back(std::make_unique<UniqFrmObj>(kFrmThesis));
    p.push_back(R(2, V('C', 1), V('C', 2)));
    p.push_back(R(2, V('C', 2), V('C', 1)));
    p.push_back(NewPredFrm('V', 1, Args(V('C', 1))));
    p.push_back(NewPredFrm('P', 1, Args(V('C', 1))));
    // A private predicate with a correct value is ordered as that value, on either side.
    p.push_back(NewLocPredFrm(4, Args(V('C', 1)), R(2, V('C', 1), V('C', 2))));
    p.push_back(NewLocPredFrm(5, Args(V('C', 1)), NewInCorFrm()));
    p.push_back(NewNegFrm(R(2, V('C', 1), V('C', 2))));
    // Private predicate 6 stands for a negation, so this entry is a double negation once the
    // predicate is seen through, and must compare equal to the bare predicate on C2, C2.
    p.push_back(NewNegFrm(NewLocPredFrm(6, nullptr, NewNegFrm(R(2, V('C', 2), V('C', 2))))));
    p.push_back(NewUnivFrm(Mode(1), R(2, V('B', 1), V('C', 1))));
    p.push_back(NewQualFrm(V('C', 1), Mode(2)));
    p.push_back(ConjoinFrm(R(2, V('C', 1), V('C', 1)), NewPredFrm('V', 2, Args(V('C', 1)))));
    return p;
}

// Tests the laws by brute force over ordered pairs and triples of the pool. Different entries may
// compare as 0, and some do, so the pool need not be free of duplicates. The elements must be
// non-null pointers, since they are dereferenced before the call.
template <class T, class Cmp>
void ExpectTotalOrder(const std::vector<T>& pool, Cmp cmp) {
    const size_t n = pool.size();
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(cmp(*pool[i], *pool[i]), 0) << i;
        for (size_t j = 0; j < n; ++j) {
            const int ij = Sign(cmp(*pool[i], *pool[j]));
            EXPECT_EQ(ij, -Sign(cmp(*pool[j], *pool[i]))) << i << " " << j;
            for (size_t k = 0; k < n; ++k) {
                const int jk = Sign(cmp(*pool[j], *pool[k]));
                // Chains running the other way need no branch of their own: i, j and k take on
                // every combination, so a descending chain is met as an ascending one with i and k
                // exchanged.
                if (ij <= 0 && jk <= 0) {
                    const int ik = Sign(cmp(*pool[i], *pool[k]));
                    EXPECT_LE(ik, 0) << i << " " << j << " " << k;
                    // The check above would accept -1 here, but two equalities in a row must give
                    // an equality. In the formula pool entries 2 and 6 are equal, so this is
                    // reached with different indices too.
                    if (ij == 0 && jk == 0) {
                        EXPECT_EQ(ik, 0) << i << " " << j << " " << k;
                    }
                }
            }
        }
    }
}

TEST_F(Orders, CompareTrmIsATotalOrder) {
    std::vector<OwnedTrm> pool = TermPool();
    ExpectTotalOrder(pool, [](const TrmObj& a, const TrmObj& b) { return CompareTrm(a, b); });
}

TEST_F(Orders, CompareFrmIsATotalOrderWithPrivatePredicatesSkippedOnBothSides) {
    std::vector<OwnedFrm> pool = FormulaPool();
    ExpectTotalOrder(pool, [](const FrmObj& a, const FrmObj& b) { return CompareFrm(a, b); });
    // The private predicate equals its value from either side.
    EXPECT_EQ(CompareFrm(*pool[6], *pool[2]), 0);
    EXPECT_EQ(CompareFrm(*pool[2], *pool[6]), 0);
    // not S where S stands for not p is p itself.
    EXPECT_EQ(CompareFrm(*pool[9], *R(2, V('C', 2), V('C', 2))), 0);
}

TEST_F(Orders, CompareAttrIsATotalOrder) {
    std::vector<OwnedAttr> pool;
    pool.push_back(Attr(1));
    pool.push_back(Attr(2));
    pool.push_back(Attr(2, 0));
    pool.push_back(Attr(1, 1, Args(V('C', 1))));
    pool.push_back(Attr(1, 1, Args(V('C', 2))));
    pool.push_back(Attr(3, 1, Args(V('C', 7), V('C', 8), V('C', 2))));
    pool.push_back(Attr(2, 1, Args(K(1, V('C', 1), V('C', 2)))));
    pool.push_back(Attr(2, 1, Args(NewLocFuncTrm(1, nullptr, V('C', 5)))));
    ExpectTotalOrder(pool, [](const AttrObj& a, const AttrObj& b) { return CompareAttr(a, b); });
    // The value is no part of the key; a redefinition compares as its original with the
    // superfluous arguments dropped.
    EXPECT_EQ(CompareAttr(*pool[1], *pool[2]), 0);
    // Attribute 3 has two superfluous arguments: on C7, C8, C2 it loses C7 and C8 and becomes
    // attribute 1 on C2, which is entry 4.
    EXPECT_EQ(CompareAttr(*pool[5], *pool[4]), 0);
}

TEST_F(Orders, SizesComeFirst) {
    // Functor 4 is above functor 1, but the smaller term comes first.
    EXPECT_LT(CompareTrm(*K(4, V('C', 9), V('C', 9)), *K(1, K(1, V('C', 1), V('C', 1)), V('C', 1))),
              0);
    // The letter Z and the number 9 would both put the variable late, yet one symbol is smaller
    // than a functor with two arguments.
    EXPECT_LT(CompareTrm(*V('Z', 9), *K(1, V('A', 1), V('A', 1))), 0);
    // A private functor term has the size of its value.
    EXPECT_GT(CompareTrm(*NewLocFuncTrm(1, nullptr, K(1, V('C', 1), V('C', 1))), *V('Z', 9)), 0);
}

TEST_F(Orders, EqualityOfTheEqualsPredicateIsSymmetric) {
    // Predicate 1 carries rqEqualsTo.
    EXPECT_TRUE(EqFrm(*R(1, V('C', 1), V('C', 2)), *R(1, V('C', 2), V('C', 1))));
    // Symmetry permits an exchange of the two arguments, not a match of one argument against both:
    // C1, C2 differs from C1, C1 in either order.
    EXPECT_FALSE(EqFrm(*R(1, V('C', 1), V('C', 2)), *R(1, V('C', 1), V('C', 1))));
    // Predicate 2 lacks the requirement that predicate 1 carries, so for it the order of the
    // arguments counts.
    EXPECT_FALSE(EqFrm(*R(2, V('C', 1), V('C', 2)), *R(2, V('C', 2), V('C', 1))));
    // A redefinition with its superfluous argument equals its original.
    EXPECT_TRUE(EqFrm(*R(3, V('C', 9), V('C', 1), V('C', 2)), *R(2, V('C', 1), V('C', 2))));
}

TEST_F(Orders, EqFrmFlattensConjunctionsOfDifferentCounts) {
    // Builds p1 & (p2 & p3) straight from collections, so that the inner conjunction stays a
    // single conjunct and the outer count is 2. The formula flat below has the same conjuncts side
    // by side.
    auto nested = [](int32_t second, int32_t third) {
        checker::base::MCollection inner(2, 2);
        AppendOwned(inner, R(2, V('C', second), V('C', second)));
        AppendOwned(inner, R(2, V('C', third), V('C', third)));
        checker::base::MCollection outer(2, 2);
        AppendOwned(outer, R(2, V('C', 1), V('C', 1)));
        AppendOwned(outer, std::make_unique<ConjFrmObj>(std::move(inner)));
        return OwnedFrm(std::make_unique<ConjFrmObj>(std::move(outer)));
    };
    OwnedFrm flat = ConjoinFrm(ConjoinFrm(R(2, V('C', 1), V('C', 1)), R(2, V('C', 2), V('C', 2))),
                               R(2, V('C', 3), V('C', 3)));
    EXPECT_TRUE(EqFrm(*nested(2, 3), *flat));
    EXPECT_TRUE(EqFrm(*flat, *nested(2, 3)));
    // Flattening does not make the comparison blind to order: 1, 3, 2 is not 1, 2, 3.
    EXPECT_FALSE(EqFrm(*nested(3, 2), *flat));
}

TEST_F(Orders, EqTrmSeesThroughInferredConstantsAndPrivateFunctors) {
    const int32_t d = env.AddInferredConst(K(1, V('C', 1), V('C', 2)));
    EXPECT_TRUE(EqTrm(*V('D', d), *K(1, V('C', 1), V('C', 2))));
    EXPECT_TRUE(EqTrm(*K(1, V('C', 1), V('C', 2)), *V('D', d)));
    EXPECT_FALSE(EqTrm(*V('D', d), *K(1, V('C', 2), V('C', 1))));
    EXPECT_TRUE(EqTrm(*NewLocFuncTrm(1, nullptr, V('C', 3)), *V('C', 3)));
    // A redefined functor equals its original on the arguments left after the superfluous.
    EXPECT_TRUE(EqTrm(*K(5, V('C', 8), V('C', 9), V('C', 1)), *K(2, V('C', 1))));
    // The strict equality does not reduce a redefinition to its original, so the pair accepted by
    // EqTrm just above is refused here.
    EXPECT_FALSE(StrictEqTrm(*K(5, V('C', 8), V('C', 9), V('C', 1)), *K(2, V('C', 1))));
}

TEST_F(Orders, EqTypIgnoresTheOrderOfAdjectivesButNotTheirValues) {
    // A negative number stands for the adjective with value false: {1, -2} gives attribute 1 as
    // true and attribute 2 as false. Mode and arguments are the same in each result, so the
    // adjectives alone decide.
    auto typ = [](std::initializer_list<int> attrs) {
        OwnedAttrColl c = NewEmptyAttrColl();
        for (int a : attrs)
            c->Insert(Attr(a < 0 ? -a : a, a < 0 ? 0 : 1));
        return ModeWith(2, std::move(c), Args(V('C', 1), V('C', 2)));
    };
    EXPECT_TRUE(EqTyp(*typ({1, 2}), *typ({2, 1})));
    EXPECT_FALSE(EqTyp(*typ({1, 2}), *typ({1, -2})));
    // Mode 3 redefines mode 2 with one superfluous argument.
    OwnedTyp redefined = ModeWith(3, NewEmptyAttrColl(), Args(V('C', 7), V('C', 1), V('C', 2)));
    EXPECT_TRUE(EqRadixTyp(*redefined, *typ({})));
    EXPECT_FALSE(StrictEqTyp(*redefined, *typ({})));
}

TEST_F(Orders, InstTrmCopiesTheSubstituteOfTheLocus) {
    // The position in the list is the number of the locus: A1 is replaced by C5, and A2 by the
    // functor term.
    OwnedTrmList list = Args(V('C', 5), K(1, V('C', 6), V('C', 7)));
    OwnedTrm t = InstTrm(*V('A', 2), list.get());
    ASSERT_EQ(t->kind, 'K');
    EXPECT_TRUE(EqTrm(*t, *K(1, V('C', 6), V('C', 7))));
    // The result must be a new object, because the list still owns the substitute and a shared
    // node would have two owners.
    EXPECT_NE(t.get(), list->next->term.get());
    // Substitution is global state; if it stayed on after InstTrm, later copies would go on
    // replacing loci.
    EXPECT_FALSE(Substitution.on);
    // Loci inside a bigger term, and a locus that occurs twice.
    OwnedTrm u = InstTrm(*K(2, V('A', 1), V('A', 1)), list.get());
    EXPECT_TRUE(EqTrm(*u, *K(2, V('C', 5), V('C', 5))));
}

TEST_F(Orders, ABoundVariableOfTheSubstituteIsLiftedUnderAnExtraQuantifier) {
    // The copy starts at level 1: B1 of the substitute is bound outside and stays; the Fraenkel
    // term of the substitute binds B2 itself, which must become B3 under the universal.
    BoundLevel = 1;
    OwnedTrmList list = Args(V('B', 1), Fraenkel(V('B', 2), NewVerumFrm()));
    // At level 1 this universal binds B2, so a binder standing inside its scope has to take B3.
    OwnedFrm pattern = NewUnivFrm(Mode(1), R(2, V('A', 1), V('A', 2)));
    OwnedFrm inst = InstFrm(*pattern, list.get());
    // Orders has no TearDown that resets the level, so it is put back by hand before the checks; a
    // level left at 1 would carry over into later tests.
    BoundLevel = 0;
    auto& scope = static_cast<PredFrmObj&>(*static_cast<UnivFrmObj&>(*inst).scope);
    EXPECT_EQ(static_cast<VarTrmObj&>(*scope.args->term).nr, 1);
    auto& fr = static_cast<FraenkelTrmObj&>(*scope.args->next->term);
    EXPECT_EQ(static_cast<VarTrmObj&>(*fr.sample).nr, 3);
    // The original substitute is untouched.
    EXPECT_EQ(static_cast<VarTrmObj&>(*static_cast<FraenkelTrmObj&>(*list->next->term).sample).nr,
              2);
}

TEST_F(Orders, CopiesKeepPidsAndExpandingCopiesDropThem) {
    // The implication is held as the negation of a conjunction whose second conjunct is the
    // negated consequent, and it carries pid -4. The casts further down rely on this shape.
    OwnedFrm f = NewImplFrm(R(2, V('C', 1), V('C', 2)),
                            NewLocPredFrm(4, nullptr, R(2, V('C', 3), V('C', 3))));
    OwnedFrm copy = f->CopyFrm();
    EXPECT_EQ(copy->pid, -4);
    EXPECT_EQ(CompareFrm(*copy, *f), 0);
    OwnedFrm expanded = CopyExpFrm(*f);
    EXPECT_EQ(expanded->pid, 0);
    // The private predicate is replaced by its value.
    auto& conj = static_cast<ConjFrmObj&>(*static_cast<NegFrmObj&>(*expanded).arg);
    // Conjuncts count from 0, so At(1) is the negated consequent. Its argument was private
    // predicate 4 and is now the predicate that was its value.
    EXPECT_EQ(static_cast<NegFrmObj*>(conj.At(1))->arg->kind, 'R');
}

TEST_F(Orders, ExpandingCopyFlattensAndCollapses) {
    // not S where S stands for not p: the expanded copy is p.
    OwnedFrm f = NewNegFrm(NewLocPredFrm(4, nullptr, NewNegFrm(R(2, V('C', 1), V('C', 1)))));
    EXPECT_EQ(CopyExpFrm(*f)->kind, 'R');
    // p & S where S stands for q & r: three conjuncts.
    OwnedFrm g = ConjoinFrm(
        R(2, V('C', 1), V('C', 1)),
        NewLocPredFrm(
            4, nullptr, ConjoinFrm(R(2, V('C', 2), V('C', 2)), R(2, V('C', 3), V('C', 3)))));
    OwnedFrm e = CopyExpFrm(*g);
    ASSERT_EQ(e->kind, kFrmConj);
    // Copying value for conjunct alone would leave 2 conjuncts, the second a conjunction; the
    // expanding copy merges the levels, which gives 3.
    EXPECT_EQ(static_cast<ConjFrmObj&>(*e).Count(), 3);
}

TEST_F(Orders, AdjustDropsTheSuperfluousArguments) {
    // One row for each Adjust call. The callback writes the number and the argument list into its
    // two parameters; args is the full list before adjusting and skipped the count of cells that
    // must be passed over. The lists are borrowed from the owners declared below, which have to
    // outlive the table.
    struct Case {
        const char* name;
        std::function<void(int32_t&, TrmList&)> adjust;
        TrmList args;
        int32_t nr;
        int32_t skipped;
    };

    OwnedTrm plainK = K(2, V('C', 1), V('C', 2));
    OwnedTrm redefK = K(5, V('C', 1), V('C', 2), V('C', 3));
    OwnedTyp redefM = ModeWith(3, NewEmptyAttrColl(), Args(V('C', 1), V('C', 2), V('C', 3)));
    OwnedTyp plainM = ModeWith(2, NewEmptyAttrColl(), Args(V('C', 1), V('C', 2)));
    OwnedAttr redefV = Attr(3, 1, Args(V('C', 1), V('C', 2), V('C', 3)));
    OwnedFrm redefR = R(3, V('C', 1), V('C', 2), V('C', 3));
    OwnedFrm redefVFrm = NewPredFrm('V', 3, Args(V('C', 1), V('C', 2), V('C', 3)));
    auto func = [](const TrmObj& t) { return static_cast<const FuncTrmObj&>(t).args.get(); };
    const Case cases[] = {
        {"functor, superfluous 0",
         [&](int32_t& n, TrmList& a) { AdjustFuncTrm(static_cast<FuncTrmObj&>(*plainK), n, a); },
         func(*plainK),
         2,
         0},
        {"functor, superfluous 2",
         [&](int32_t& n, TrmList& a) { AdjustFuncTrm(static_cast<FuncTrmObj&>(*redefK), n, a); },
         func(*redefK),
         2,
         2},
        {"mode, superfluous 0",
         [&](int32_t& n, TrmList& a) { AdjustTyp(*plainM, n, a); },
         plainM->args.get(),
         2,
         0},
        {"mode, superfluous 1",
         [&](int32_t& n, TrmList& a) { AdjustTyp(*redefM, n, a); },
         redefM->args.get(),
         2,
         1},
        {"attribute, superfluous 2",
         [&](int32_t& n, TrmList& a) { AdjustAttr(*redefV, n, a); },
         redefV->args.get(),
         1,
         2},
        {"predicate, superfluous 1",
         [&](int32_t& n, TrmList& a) { AdjustPredFrm(static_cast<PredFrmObj&>(*redefR), n, a); },
         static_cast<PredFrmObj&>(*redefR).args.get(),
         2,
         1},
        {"attribute formula, superfluous 2",
         [&](int32_t& n, TrmList& a) { AdjustAttrFrm(static_cast<PredFrmObj&>(*redefVFrm), n, a); },
         static_cast<PredFrmObj&>(*redefVFrm).args.get(),
         1,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither -1 nor a null list is expected in any row, so an adjustment that leaves its
        // outputs unwritten fails.
        int32_t nr = -1;
        TrmList args = nullptr;
        c.adjust(nr, args);
        EXPECT_EQ(nr, c.nr);
        // Compares pointers, not terms: the adjusted list must be the tail of the original list
        // and no copy. For functor 5 on C1, C2, C3 it is the cell that holds C3.
        EXPECT_EQ(args, SkipCells(c.args, c.skipped));
    }
    EXPECT_EQ(AdjustTrmOfKind('K', 5, func(*redefK)), SkipCells(func(*redefK), 2));
    EXPECT_EQ(AdjustTrmOfKind('K', 2, func(*plainK)), func(*plainK));
    // The radix of a redefined mode is its original with the arguments adjusted.
    OwnedTyp radix = CopyRadixTyp(*redefM);
    EXPECT_EQ(radix->nr, 2);
    // Mode 3 on C1, C2, C3 loses its one superfluous argument, so the radix is mode 2 on C2, C3
    // and its first argument is constant 2.
    EXPECT_EQ(static_cast<VarTrmObj&>(*radix->args->term).nr, 2);
    EXPECT_EQ(ConstrNrOfTrm(*redefK), 2);
}

}  // namespace
