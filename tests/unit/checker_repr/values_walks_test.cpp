// Walks hand every variable-like slot to their procedure, count binding levels when asked,
// nest, and serve the offered procedures: lifting and lowering bound variables, expanding
// inferred constants, and turning the constants that are loci into loci.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "checker/repr/cluster_obj.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/walks.h"
#include "tests/unit/checker_repr/repr_fixture.h"

using namespace checker::repr;
using repr_test::AnyLoci;
using repr_test::Args;
using repr_test::Attr;
using repr_test::K;
using repr_test::Mode;
using repr_test::R;
using repr_test::TestEnv;
using repr_test::V;

namespace {

class Walks : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            env.AddFunctor(Mode(1), 2);
        env.AddPred(3);  // predicate 2
        env.AddAttr(1);  // attribute 1
    }

    void TearDown() override {
        WalkCountsLevels = false;
        BlockConstCount = 0;
        BoundLevel = 0;
    }

    TestEnv env;
};

std::vector<std::string> seen;

// Records each slot as kind, number and the binding level at which it was met.
void Record(OwnedTrm& slot) {
    std::string s(1, slot->kind);
    if (IsVarKind(slot->kind))
        s += std::to_string(VarNrOf(*slot));
    s += "@" + std::to_string(BoundLevel);
    seen.push_back(s);
}

TEST_F(Walks, EveryVariableLikeSlotOnceAndLevelsWhenCounting) {
    // for x being set holds for y being set of C1 holds P[x, y, 7, C2, it]
    OwnedFrm inner =
        NewPredFrm('P', 1, Args(V('B', 1), V('B', 2), V('N', 7), V('C', 2), NewItTrm()));
    OwnedFrm f = NewUnivFrm(Mode(1), NewUnivFrm(Mode(1, Args(V('C', 1))), std::move(inner)));
    seen.clear();
    WithinFrm(*f, Record);
    EXPECT_EQ(
        seen,
        (std::vector<std::string>{"C1@0", "B1@0", "B2@0", "C2@0", std::string(1, kTrmIt) + "@0"}));
    seen.clear();
    WalkCountsLevels = true;
    WithinFrm(*f, Record);
    EXPECT_EQ(
        seen,
        (std::vector<std::string>{"C1@2", "B1@2", "B2@2", "C2@2", std::string(1, kTrmIt) + "@2"}));
    EXPECT_EQ(BoundLevel, 0);
}

TEST_F(Walks, ANestedWalkRestoresTheOuterProcedure) {
    static int inner;
    inner = 0;
    seen.clear();
    OwnedTrm t = K(1, V('C', 1), V('C', 2));
    WithinTrm(t, [](OwnedTrm& slot) {
        OwnedTrm other = V('X', 1);
        WithinTrm(other, [](OwnedTrm&) { ++inner; });
        Record(slot);
    });
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(CurrentWalkProc, nullptr);
}

TEST_F(Walks, ShiftingBoundVariables) {
    BoundLevel = 2;
    OwnedTrm t = K(1, V('B', 1), V('B', 3));
    WithinTrm(t, ShiftBoundVarsDown);
    EXPECT_TRUE(EqTrm(*t, *K(1, V('B', 1), V('B', 1))));
    WithinTrm(t, ShiftBoundVarsUp);
    EXPECT_TRUE(EqTrm(*t, *K(1, V('B', 3), V('B', 3))));
}

TEST_F(Walks, ExpandingInferredConstantsReplacesThemInTurn) {
    const int32_t d0 = env.AddInferredConst(K(1, V('C', 1), V('C', 2)));
    const int32_t d1 = env.AddInferredConst(K(2, V('D', d0), V('C', 3)));
    OwnedTrm t = K(3, V('D', d1), V('C', 4));
    WithinTrm(t, ExpandInferredConst);
    EXPECT_TRUE(StrictEqTrm(*t, *K(3, K(2, K(1, V('C', 1), V('C', 2)), V('C', 3)), V('C', 4))));

    // A value binding a variable of its own is placed at the level of its slot.
    checker::base::MCollection types(0, 4);
    AppendOwned(types, Mode(1));
    const int32_t d2 =
        env.AddInferredConst(NewFraenkelTrmFromTypes(V('B', 1), NewVerumFrm(), std::move(types)));
    OwnedFrm f = NewUnivFrm(Mode(1), R(2, V('D', d2), V('B', 1), V('C', 1)));
    WalkCountsLevels = true;
    WithinFrm(*f, ExpandInferredConst);
    auto& scope = static_cast<PredFrmObj&>(*static_cast<UnivFrmObj&>(*f).scope);
    auto& fr = static_cast<FraenkelTrmObj&>(*scope.args->term);
    EXPECT_EQ(VarNrOf(*fr.sample), 2);
    EXPECT_EQ(VarNrOf(*scope.args->next->term), 1);
}

TEST_F(Walks, ConstantsThatAreLociBecomeLoci) {
    // Constants 1 and 2 were declared before the block; 3 is locus 1 of it, 4 no locus.
    BlockConstCount = 2;
    env.services.fixedVars[1].LocusNr = 2;
    env.services.fixedVars[3].LocusNr = 1;
    OwnedAttrColl lower = NewEmptyAttrColl();
    lower->Insert(Attr(1, 1, Args(V('C', 3))));
    OwnedTyp t = repr_test::ModeWith(1, std::move(lower), Args(V('C', 1), V('C', 3), V('C', 4)));
    WithinTyp(*t, ConstToLocus);
    EXPECT_TRUE(EqTrmList(t->args.get(), Args(V('C', 1), V('A', 1), V('C', 4)).get()));
    EXPECT_EQ(t->lower->AttrAt(0)->args->term->kind, 'A');
    EXPECT_EQ(t->upper->AttrAt(0)->args->term->kind, 'A');
}

TEST_F(Walks, AClusterIsWalkedWhole) {
    auto c = std::make_unique<CClusterObj>(
        repr_test::Attrs({}), repr_test::Attrs({}), AnyLoci(1), Mode(1, Args(V('C', 5))));
    c->antecedent->Insert(Attr(1, 1, Args(V('C', 6))));
    c->consequent->Insert(Attr(1, 1, Args(V('C', 7))));
    seen.clear();
    WithinCluster(*c, Record);
    EXPECT_EQ(seen, (std::vector<std::string>{"C7@0", "C5@0", "C6@0"}));
    FClusterObj f(repr_test::Attrs({}), AnyLoci(0), K(1, V('C', 8), V('A', 1)), nullptr);
    seen.clear();
    WithinCluster(f, Record);
    EXPECT_EQ(seen, (std::vector<std::string>{"C8@0", "A1@0"}));
}

}  // namespace
