// Rounding up with the conditional clusters: the newest ready cluster first, pending clusters
// unused, a contradiction ends it, a present consequent is not applied again, an antecedent
// with two adjectives of one base number present from the start; and the checks of the
// clusters an article registers.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "checker/base/errors.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/cond_cl_list.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"
#include "checker/repr/term_types.h"
#include "tests/unit/checker_repr/repr_fixture.h"

using namespace checker::repr;
using repr_test::AnyLoci;
using repr_test::Args;
using repr_test::Attr;
using repr_test::Attrs;
using repr_test::Mode;
using repr_test::SignedAttrs;
using repr_test::TestEnv;
using repr_test::V;

namespace {

// Checks that adjectives are closed under the registered conditional clusters, and that new
// clusters are checked when they are built. Each test registers clusters in the global
// CondClusters through the environment, rounds up a small collection over mode 1, and compares the
// result as signed numbers. Adjectives and clusters are written as numbers throughout, so the
// tests depend on the order in which SetUp creates the attributes. Later tests look into the index
// that finds clusters by antecedent, and into the InitChecked builders with their error codes.
class RoundUp : public ::testing::Test {
protected:
    void SetUp() override {
        // Numbers are handed out in order of creation, so these are attributes 1 to 5. Another
        // attribute added here would shift the 6 and 7 that later tests count on.
        for (int i = 1; i <= 5; ++i)
            env.AddAttr();
        four = env.AddAttr(1);  // attribute 6, with one argument
        // The constants need a type because they serve as arguments that are matched against loci
        // of mode 1.
        for (int32_t c = 1; c <= 4; ++c)
            env.SetConst(c, Mode(1));
    }

    // A cluster on the any mode without loci.
    void Cluster(std::initializer_list<int> ante, OwnedAttrColl cons, bool pending = false) {
        env.AddCondCluster(Attrs(ante), std::move(cons), AnyLoci(0), Mode(1), pending);
    }

    std::vector<int> Rounded(std::initializer_list<int> attrs) {
        OwnedAttrColl a = Attrs(attrs);
        // The collection is changed in place. Its consistent flag is saved in the fixture because
        // the collection dies on return, so it always describes the latest call.
        RoundUpAttrColl(*a, *Mode(1));
        consistent = a->consistent;
        return SignedAttrs(*a);
    }

    TestEnv env;
    int32_t four = 0;
    bool consistent = true;
    repr_test::ErrorRecorder errors;
};

TEST_F(RoundUp, AnEmptyListLeavesTheAdjectives) {
    EXPECT_EQ(Rounded({1, -2}), (std::vector<int>{1, -2}));
}

TEST_F(RoundUp, ClosesUnderChainsAndEmptyAntecedents) {
    Cluster({}, Attrs({5}));
    Cluster({1}, Attrs({2}));
    Cluster({2}, Attrs({3}));
    // The empty antecedent brings 5 without any condition, then 1 brings 2 and 2 brings 3. The
    // result is ordered by attribute number and not by the order of application.
    EXPECT_EQ(Rounded({1}), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(Rounded({}), (std::vector<int>{5}));
    EXPECT_TRUE(CondClusters->IndexMatches());
}

TEST_F(RoundUp, TheNewestReadyClusterIsAppliedFirst) {
    // Both give attribute 2; the pid shows which one was applied.
    OwnedAttrColl older = NewEmptyAttrColl();
    older->Insert(Attr(2, 1, nullptr, 10));
    OwnedAttrColl newer = NewEmptyAttrColl();
    newer->Insert(Attr(2, 1, nullptr, 20));
    Cluster({1}, std::move(older));
    Cluster({1}, std::move(newer));
    OwnedAttrColl a = Attrs({1});
    RoundUpAttrColl(*a, *Mode(1));
    // The count is 2 because the older cluster adds no second copy once attribute 2 is there.
    // Index 1 is that attribute, and pid 20 marks the newer cluster.
    ASSERT_EQ(a->count, 2);
    EXPECT_EQ(a->AttrAt(1)->pid, 20);
}

TEST_F(RoundUp, APendingClusterTakesNoPartUntilAccepted) {
    Cluster({1}, Attrs({2}), true);
    EXPECT_EQ(Rounded({1}), (std::vector<int>{1}));
    // The same cluster works after this call without being registered again.
    CondClusters->AcceptAll();
    EXPECT_EQ(Rounded({1}), (std::vector<int>{1, 2}));
}

TEST_F(RoundUp, AContradictionStopsTheRoundingUp) {
    Cluster({1}, Attrs({3}));
    Cluster({1}, Attrs({-2}));
    // The newer cluster brings -2 against the 2 already present. The collection then comes out
    // empty, losing even 1 and 2, so the flag is what tells this apart from having no adjectives.
    EXPECT_EQ(Rounded({1, 2}), std::vector<int>{});
    EXPECT_FALSE(consistent);
}

TEST_F(RoundUp, APresentConsequentIsNotAppliedAgain) {
    Cluster({1}, Attrs({1, 2}));
    Cluster({2}, Attrs({1}));
    // From 1 the first cluster adds 2, and the second finds its consequent already there. From 2
    // the second adds 1, and the first has nothing left to add. The two clusters feed each other,
    // yet the rounding ends.
    EXPECT_EQ(Rounded({1}), (std::vector<int>{1, 2}));
    EXPECT_EQ(Rounded({2}), (std::vector<int>{1, 2}));
}

TEST_F(RoundUp, AnAntecedentWithTwoAdjectivesOfOneBaseNumberPresentFromTheStart) {
    // Attribute 6 over locus 1 and over locus 2 brings attribute 5; both are present at once,
    // so the count of base number 6 rises by two in one step.
    OwnedAttrColl ante = NewEmptyAttrColl();
    // Two adjectives with the same attribute number stay separate entries when their arguments
    // differ, so this antecedent has two members to satisfy.
    ante->Insert(Attr(four, 1, Args(V('A', 1))));
    ante->Insert(Attr(four, 1, Args(V('A', 2))));
    env.AddCondCluster(std::move(ante), Attrs({5}), AnyLoci(2), Mode(1));
    OwnedAttrColl a = NewEmptyAttrColl();
    a->Insert(Attr(four, 1, Args(V('C', 1))));
    a->Insert(Attr(four, 1, Args(V('C', 2))));
    RoundUpAttrColl(*a, *Mode(1));
    // The two adjectives over C1 and C2 remain and attribute 5 joins them, sorted ahead of both
    // because 5 is less than 6.
    ASSERT_EQ(a->count, 3);
    EXPECT_EQ(a->AttrAt(0)->nr, 5);
}

TEST_F(RoundUp, ConsequentsAreInstantiatedWithTheMatchedLoci) {
    // Attribute 6 of A1 brings attribute 7 of A1.
    const int32_t seven = env.AddAttr(1);
    OwnedAttrColl ante = NewEmptyAttrColl();
    ante->Insert(Attr(four, 1, Args(V('A', 1))));
    OwnedAttrColl cons = NewEmptyAttrColl();
    cons->Insert(Attr(seven, 1, Args(V('A', 1))));
    env.AddCondCluster(std::move(ante), std::move(cons), AnyLoci(1), Mode(1));
    OwnedAttrColl a = NewEmptyAttrColl();
    a->Insert(Attr(four, 1, Args(V('C', 3))));
    RoundUpAttrColl(*a, *Mode(1));
    ASSERT_EQ(a->count, 2);
    EXPECT_EQ(a->AttrAt(1)->nr, seven);
    // The argument is constant 3, which locus 1 was matched to, and not the locus written in the
    // cluster.
    EXPECT_EQ(static_cast<VarTrmObj&>(*a->AttrAt(1)->args->term).nr, 3);
}

TEST_F(RoundUp, TheIndexCoversExactlyTheAcceptedClusters) {
    Cluster({1, -2}, Attrs({3}));
    Cluster({2}, Attrs({4}), true);
    EXPECT_TRUE(CondClusters->IndexMatches());
    // The first subscript is the value and the second the attribute number, and the set holds
    // cluster numbers counted from 0. Cluster 0 with antecedent 1 and -2 is therefore found under
    // [1][1] and [0][2].
    EXPECT_TRUE(CondClusters->index[1][1].HasElem(0));
    EXPECT_TRUE(CondClusters->index[0][2].HasElem(0));
    EXPECT_FALSE(CondClusters->index[1][2].HasElem(1));  // pending: not indexed
    CondClusters->AcceptAll();
    EXPECT_TRUE(CondClusters->index[1][2].HasElem(1));
    // The recorded size is the number of adjectives in the antecedent, two for cluster 0.
    EXPECT_EQ(CondClusters->sizes.Value(0), 2);
    EXPECT_TRUE(CondClusters->IndexMatches());
}

TEST_F(RoundUp, AClusterBeyondTheIndexIsStillTried) {
    // Attributes up to 501: the antecedent's base number lies beyond the index.
    while (ConstrTable[checker::base::coAttribute]->count <= 501)
        env.AddAttr();
    // The loop ends with a count of 502, so 501 is the highest attribute number and can be used
    // here.
    Cluster({501}, Attrs({3}));
    EXPECT_TRUE(CondClusters->unindexed.HasElem(0));
    EXPECT_EQ(Rounded({501}), (std::vector<int>{3, 501}));
    // Being tried without the index does not mean being applied: the antecedent is still checked,
    // and 1 alone does not satisfy it.
    EXPECT_EQ(Rounded({1}), (std::vector<int>{1}));
}

TEST_F(RoundUp, RegisteredClustersAreCheckedForContradictions) {
    Cluster({1}, Attrs({-2}));
    OwnedAttrColl adjectives = Attrs({1, 2});
    auto r = RClusterObj::InitChecked(*adjectives, AnyLoci(0), *Mode(1));
    // Rounding up 1 and 2 brings -2 through the cluster, so the registration reports 95 once and
    // still returns an object, whose consequent is marked inconsistent.
    EXPECT_EQ(errors.codes, std::vector<int>{95});
    EXPECT_FALSE(r->consequent->consistent);
    // The recorder keeps adding codes, so the old 95 must go before the harmless registration is
    // judged.
    errors.codes.clear();
    auto fine = RClusterObj::InitChecked(*Attrs({3}), AnyLoci(0), *Mode(1));
    EXPECT_TRUE(errors.codes.empty());
    EXPECT_EQ(SignedAttrs(*fine->consequent), std::vector<int>{3});
    EXPECT_EQ(fine->type->nr, 1);
}

TEST_F(RoundUp, AConstructorTypeGetsTheModesAdjectivesRoundedUp) {
    // Mode 2's own type has the upper adjective 1; a functor of type mode 2 rounds it up with the
    // cluster 1 -> 2.
    const int32_t mode = env.AddMode(repr_test::ModeWith(1, Attrs({1})));
    Cluster({1}, Attrs({2}));
    const int32_t f = env.AddFunctor(Mode(mode), 0);
    ConstrTypObj& c = *ConstrTyp(checker::base::coFunctor, f);
    RoundUpConstrTyp(c);
    // The functor's type starts without adjectives. It takes 1 from the type of its mode, and the
    // cluster then adds 2.
    EXPECT_EQ(SignedAttrs(*c.type->upper), (std::vector<int>{1, 2}));
    // Only the upper adjectives grow; the lower ones stay as they were given.
    EXPECT_EQ(c.type->lower->count, 0);
}

TEST_F(RoundUp, ARegisteredConditionalClusterTurnsItsConstantsIntoLoci) {
    // This ties constant 3 to locus 1, which is how InitChecked knows to write A1 in place of C3
    // in the stored antecedent.
    env.services.fixedVars[3].LocusNr = 1;
    OwnedAttrColl ante = NewEmptyAttrColl();
    ante->Insert(Attr(four, 1, Args(V('C', 3))));
    auto c = CClusterObj::InitChecked(*ante, *Attrs({5}), AnyLoci(1), *Mode(1));
    EXPECT_TRUE(errors.codes.empty());
    ASSERT_EQ(c->antecedent->count, 1);
    EXPECT_EQ(c->antecedent->AttrAt(0)->args->term->kind, 'A');
    EXPECT_EQ(c->kind, checker::base::clConditional);
    EXPECT_EQ(SignedAttrs(*c->consequent), std::vector<int>{5});
}

TEST_F(RoundUp, AFunctorClusterNeedsAFunctorSelectorOrAggregateTerm) {
    auto wrong = FClusterObj::InitChecked(*Attrs({1}), AnyLoci(1), *V('C', 1), nullptr);
    // A constant cannot head a functor cluster. After the error the object still exists, with an
    // incorrect term and an empty consequent in place of what was passed.
    EXPECT_EQ(errors.codes, std::vector<int>{96});
    EXPECT_EQ(wrong->term->kind, kTrmInCor);
    EXPECT_EQ(wrong->consequent->count, 0);
    errors.codes.clear();
    // A term that is already incorrect raises no further error. The locus type passed in is
    // dropped as well, so the cluster ends up without loci.
    auto silent = FClusterObj::InitChecked(*Attrs({1}), AnyLoci(1), *NewInCorTrm(), nullptr);
    EXPECT_TRUE(errors.codes.empty());
    EXPECT_EQ(silent->lociTypes.count, 0);
}

}  // namespace
