// Matching against patterns through the loci table: a locus not written in the pattern is
// found from the type of another; the loci types are checked with backtracking through mother
// types; a functor cluster over a commutative functor fits the arguments in either order; the
// types of terms with their functor clusters and the cache.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "checker/base/errors.h"
#include "checker/base/property_kinds.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/pattern_obj.h"
#include "checker/repr/term_types.h"
#include "tests/unit/checker_repr/repr_fixture.h"

using namespace checker::repr;
using repr_test::AnyLoci;
using repr_test::Args;
using repr_test::Attrs;
using repr_test::K;
using repr_test::Mode;
using repr_test::TestEnv;
using repr_test::V;

namespace {

class Matching : public ::testing::Test {
protected:
    void SetUp() override {
        element = env.AddMode(Mode(1), 1);  // mode 2: Element of A1
        env.AddAttr();                      // attribute 1
        env.AddAttr(1);                     // attribute 2, with one argument
        env.AddAttr();                      // attribute 3
        f1 = env.AddFunctor(Mode(1), 1);    // functor 1 (one argument)
        comm = env.AddFunctor(Mode(1), 2);  // functor 2, commutative
        PropertiesRec props;
        props.Add(checker::base::syCommutativity);
        props.arg1 = 1;
        props.arg2 = 2;
        Constr(checker::base::coFunctor, comm)->SetProperties(props);
        plain = env.AddFunctor(Mode(1), 2);  // functor 3, not commutative
        for (int32_t c = 1; c <= 9; ++c)
            env.SetConst(c, Mode(1));
    }

    TestEnv env;
    int32_t element = 0;
    int32_t f1 = 0;
    int32_t comm = 0;
    int32_t plain = 0;
};

TEST_F(Matching, AnInvisibleLocusIsFoundFromTheTypeOfAnother) {
    // x is Element of X: loci X (any) and x (Element of X), only x written.
    PatternObj pattern(checker::base::noPredicate, 1, "T");
    AppendOwned(pattern.lociTypes, Mode(1));
    AppendOwned(pattern.lociTypes, Mode(element, Args(V('A', 1))));
    pattern.visible.Insert(2);
    env.SetConst(1, Mode(element, Args(V('C', 5))));
    OwnedTrmList args = Args(V('C', 1));
    EXPECT_TRUE(InstLociFromArgs(pattern, args.get()));
    ASSERT_NE(LociSubstitution[1], nullptr);
    EXPECT_TRUE(EqTrm(*LociSubstitution[1], *V('C', 5)));
    EXPECT_TRUE(EqTrm(*LociSubstitution[2], *V('C', 1)));
    // A constant of another type does not fit.
    env.SetConst(2, Mode(1));
    OwnedTrmList other = Args(V('C', 2));
    EXPECT_FALSE(InstLociFromArgs(pattern, other.get()));
    // A pattern without loci matches only the empty list.
    PatternObj none(checker::base::noPredicate, 2, "T");
    EXPECT_TRUE(InstLociFromArgs(none, nullptr));
    EXPECT_FALSE(InstLociFromArgs(none, args.get()));
}

TEST_F(Matching, CheckLociTypesBacktracksThroughAMotherType) {
    // Mode 3 redefines Element (mode 2) with the mother type Element of f1(A1). A constant of
    // type mode 3 (C6) is an Element of C6 at first sight and an Element of f1(C6) one step up.
    const int32_t redef = env.AddMode(Mode(element, Args(K(f1, V('A', 1)))), 1, element, 0);
    env.SetConst(2, Mode(redef, Args(V('C', 6))));
    checker::base::MCollection base_loci = AnyLoci(1);
    AppendOwned(base_loci, Mode(element, Args(V('A', 1))));

    // Locus 1 is f1(C6): only the mother type fits.
    LociSubstitution[1] = K(f1, V('C', 6));
    LociSubstitution[2] = V('C', 2);
    EXPECT_TRUE(CheckLociTypes(base_loci));
    EXPECT_NE(LociSubstitution[1], nullptr);
    DisposeLociTable();

    // Locus 1 is C6: the first sight fits.
    LociSubstitution[1] = V('C', 6);
    LociSubstitution[2] = V('C', 2);
    EXPECT_TRUE(CheckLociTypes(base_loci));
    DisposeLociTable();

    // Locus 1 is C7: nothing fits, and the table is disposed of.
    LociSubstitution[1] = V('C', 7);
    LociSubstitution[2] = V('C', 2);
    EXPECT_FALSE(CheckLociTypes(base_loci));
    EXPECT_EQ(LociSubstitution[1], nullptr);
    EXPECT_EQ(LociSubstitution[2], nullptr);
}

TEST_F(Matching, ALocusTwiceInAPatternMatchesOnlyEqualTerms) {
    OwnedTrm pattern = K(plain, V('A', 1), V('A', 1));
    EXPECT_TRUE(MatchTrmWithPattern(*pattern, *K(plain, V('C', 1), V('C', 1))));
    DisposeLociTable();
    EXPECT_FALSE(MatchTrmWithPattern(*pattern, *K(plain, V('C', 1), V('C', 2))));
    DisposeLociTable();
}

TEST_F(Matching, ACommutativeFunctorClusterFitsSwappedArguments) {
    // Clusters: f2(A1, N5) is 1 (f2 commutative); f3(A1, N5) is 3 (f3 not).
    env.AddFuncCluster(Attrs({1}), AnyLoci(1), K(comm, V('A', 1), V('N', 5)));
    env.AddFuncCluster(Attrs({3}), AnyLoci(1), K(plain, V('A', 1), V('N', 5)));

    struct Case {
        const char* name;
        OwnedTrm term;
        std::vector<int> upper;
    };

    Case cases[] = {
        {"commutative, in order", K(comm, V('C', 1), V('N', 5)), {1}},
        {"commutative, swapped", K(comm, V('N', 5), V('C', 1)), {1}},
        {"not commutative, in order", K(plain, V('C', 1), V('N', 5)), {3}},
        {"not commutative, swapped", K(plain, V('N', 5), V('C', 1)), {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedTyp t = CalcTrmTyp(*c.term);
        EXPECT_EQ(repr_test::SignedAttrs(*t->upper), c.upper);
        // The loci table is left empty.
        for (int k = 1; k <= kLociTableSize; ++k)
            EXPECT_EQ(LociSubstitution[k], nullptr);
    }
}

TEST_F(Matching, TermTypesByKind) {
    NumeralTyp = Mode(element, Args(V('C', 9)));
    ZeroNumeralTyp = Mode(1);
    LociTypes[1] = static_cast<TypObj*>(Constr(checker::base::coMode, element)->argTypes.items[0]);
    EXPECT_EQ(RawTrmTyp(*V('N', 7))->nr, element);
    EXPECT_EQ(RawTrmTyp(*V('N', 0))->nr, 1);
    EXPECT_EQ(RawTrmTyp(*V('A', 1))->nr, 1);
    EXPECT_EQ(RawTrmTyp(*NewInCorTrm())->kind, '?');
    // A functor's result type with its loci replaced by the arguments.
    auto& c = *ConstrTyp(checker::base::coFunctor, f1);
    c.type = Mode(element, Args(V('A', 1)));
    OwnedTyp t = RawTrmTyp(*K(f1, V('C', 4)));
    EXPECT_TRUE(EqTrm(*t->args->term, *V('C', 4)));
}

TEST_F(Matching, TheCacheKeepsOneTypePerTermAndDropsItsLevel) {
    CreateTrmTypCache(40, 40);
    OwnedTrm t = K(f1, V('C', 1));
    OwnedTyp first = CachedTrmTyp(*t);
    EXPECT_EQ(TrmTypCache->count, 1);
    OwnedTyp second = CachedTrmTyp(*K(f1, V('C', 1)));
    EXPECT_EQ(TrmTypCache->count, 1);
    EXPECT_TRUE(EqTyp(*first, *second));
    RaiseTrmTypLevel();
    (void)CachedTrmTyp(*K(f1, V('C', 2)));
    EXPECT_EQ(TrmTypCache->count, 2);
    DropTrmTypLevel();
    EXPECT_EQ(TrmTypCache->count, 1);
    // Variables are not cached.
    (void)CachedTrmTyp(*V('C', 3));
    EXPECT_EQ(TrmTypCache->count, 1);
}

}  // namespace
