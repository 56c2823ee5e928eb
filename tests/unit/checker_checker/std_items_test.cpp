// The checker's block and item types over a whole replay in this process: the fixed variables
// of the statements, the propositions and labels a block leaves behind, the private functors,
// the final equation of an iterative equality and the parts of an own scheme.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "checker/base/article_names.h"
#include "checker/base/library_environment.h"
#include "checker/checker/checker_setup.h"
#include "checker/checker/fixed_vars.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/prep_objects.h"
#include "checker/checker/prep_parser.h"
#include "checker/checker/prop_list.h"
#include "checker/checker/services.h"
#include "checker/checker/std_blocks.h"
#include "checker/repr/correl.h"
#include "checker/repr/equality.h"
#include "checker/repr/schemes.h"
#include "checker/repr/vrf_writer.h"
#include "tests/fixtures_gen/article_fixtures.h"
#include "tests/fixtures_gen/expr_text.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/checker_checker/checker_run.h"

using namespace checker::checker;
namespace cb = checker::base;
namespace cr = checker::repr;
using tests::fixtures::Frm;

namespace {

class StdItems : public ::testing::Test {
protected:
    /// Writes the article and replays it with a StdBlockObj as the top block; the tables stay
    /// as the replay leaves them (the top block is never finished).
    void Replay(const std::string& description) {
        checker_test::WriteArticleForThisProcess(description, m_dir.Dir());
        InstallCheckerTables();
        InstallTopBlock(std::make_unique<StdBlockObj>(blMain));
        PrepareCheckerPass();
        RunPreparation();
        m_top = static_cast<StdBlockObj*>(gPrepBlockPtr);
    }

    void TearDown() override {
        DisposeCheckerPass();
        UninstallCheckerTables();
    }

    StdBlockObj* m_top = nullptr;

private:
    tests::support::TempDir m_dir;
};

TEST_F(StdItems, StatementsEnterConstantsPropositionsAndPrivateFunctors) {
    Replay(
        "env chk\n"
        "Set\n"
        "Set (K 1 c1) (M 2)\n"
        "Proposition @3,1 #1 (R 3 c1) skip\n"
        "Now @4,1 #2 {\n"
        "Let (M 1) (M 2)\n"
        "Proposition @6,1 #3 (R 3 c3) skip\n"
        "} @7,1\n"
        "DefFunc ((M 1)) (K 1 (A 1)) (M 1)\n"
        "Reconsider (M 1) c2 {\n"
        "Proposition @10,1 (is c2 (M 1)) skip\n"
        "}\n"
        "IterEquality @13,1 #3 c1 = c2 by = (K 1 c1) by\n");
    // Set gives the type only; Reconsider the type and the term as its definiens.
    EXPECT_EQ(m_top->FixedVarCount, 3);
    EXPECT_EQ(gFixedVars->At(1).Typ->nr, 1);
    EXPECT_EQ(gFixedVars->At(2).Typ->nr, 2);
    EXPECT_EQ(gFixedVars->At(2).Definiens, nullptr);
    ASSERT_NE(gFixedVars->At(3).Definiens, nullptr);
    EXPECT_EQ(gFixedVars->At(3).Definiens->kind,
              'D');  // the ground term c2 as its inferred constant
    // The Now's constants were numbered from 3 and went with the block before Reconsider's.
    EXPECT_EQ(cr::LocFuncDefs->count, 1);

    // Labels 1 to 3: the proposition, the Now's diffuse result, the iterative equality.
    EXPECT_EQ(gPropList->LabelCount(), 3);
    EXPECT_EQ(gPropList->LabelledProp(2).Kind, propDiffuseResult);
    EXPECT_EQ(gPropList->LabelledProp(2).Pos.Line, 4);
    EXPECT_EQ(gPropList->LabelledProp(3).Kind, propIterResult);
    // The Reconsider's obligation is entered unlabelled before the equation.
    ASSERT_EQ(gPropList->count, 4);
    EXPECT_EQ(gPropList->PropAt(2)->Kind, propReconsideringJustification);
}

TEST_F(StdItems, AnOwnSchemeGetsItsTypesThesisAndPremises) {
    Replay(
        "env chk\n"
        "SchemeBlock @2,1 schemenr=1 {\n"
        "SchemeFuncDecl ((M 1)) (M 2)\n"
        "SchemePredDecl ((M 1))\n"
        "SchemePremises {\n"
        "Proposition @6,1 #1 (P 1 (F 1))\n"
        "Proposition @7,1 #2 (R 3 (F 1))\n"
        "}\n"
        "Proposition @9,1 (R 4 (F 1)) skip\n"
        "} @10,1\n");
    cr::SchRefItem* s = cr::GetSchRef(0, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->state, cr::schStateQuotable);
    ASSERT_EQ(s->types.count, 1);  // only the functor's result type
    EXPECT_EQ(static_cast<cr::TypObj*>(s->types.items[0])->nr, 2);
    ASSERT_EQ(s->formulas.count, 3);
    EXPECT_TRUE(cr::EqFrm(*static_cast<cr::FrmObj*>(s->formulas.items[0]), *Frm("R4(F1)")));
    EXPECT_TRUE(cr::EqFrm(*static_cast<cr::FrmObj*>(s->formulas.items[1]), *Frm("P1(F1)")));
    EXPECT_TRUE(cr::EqFrm(*static_cast<cr::FrmObj*>(s->formulas.items[2]), *Frm("R3(F1)")));
    // The block's propositions and labels are gone with it.
    EXPECT_EQ(gPropList->count, 0);
    EXPECT_EQ(gPropList->LabelCount(), 0);
}

// A cluster registered in the article rounds up the types of the inferred constants met so
// far: c1's numeral (an inferred constant of M1, non V1 as numerals are) and, with the second
// Set, K1(c1).
struct ClusterCase {
    const char* name;
    const char* registrations;  // the lines inside the registration block at 6,1
    const char* err;
};

const ClusterCase kClusterCases[] = {
    {"consequent contradicts the numeral's type",
     "Registration (ccluster () [] (M 1) [V1])\n",
     "6 1 5\n"},
    {"consequent already there", "Registration (ccluster () [] (M 1) [-V1])\n", ""},
    {"antecedent not met", "Registration (ccluster () [V3] (M 1) [V1])\n", ""},
    // M2 is narrower than the constants' M1.
    {"cluster of a narrower mode", "Registration (ccluster () [] (M 2) [V1])\n", ""},
    // The first functor cluster makes K1(c1) empty, the second contradicts it.
    {"functor clusters contradict",
     "Registration (fcluster ((M 1)) (K 1 (A 1)) [V1])\n"
     "Registration (fcluster ((M 1)) (K 1 (A 1)) [-V1])\n",
     "6 1 5\n"},
    {"functor cluster of another functor",
     "Registration (fcluster ((M 1)) (K 1 (A 1)) [V1])\n"
     "Registration (fcluster () (K 2) [-V1])\n",
     ""},
};

TEST(ClusterRegistration, InferredConstantsAreRoundedUpAndContradictionsReported) {
    for (const ClusterCase& c : kClusterCases) {
        SCOPED_TRACE(c.name);
        auto run = checker_test::RunChecker(std::string("env chk\n"
                                                        "Set\n"
                                                        "Set (K 1 c1) (M 1)\n"
                                                        "RegistrationBlock @6,1 {\n") +
                                            c.registrations + "}\n");
        EXPECT_EQ(run->ExitCode(), *c.err == '\0' ? 0 : 1) << run->Out() << run->Err();
        EXPECT_EQ(run->File("art.err"), c.err);
    }
}

// The adjectives of the type of the first inferred constant K1(...), as base numbers (negated
// ones below zero); empty when there is none.
std::vector<int32_t> FunctorConstAttrs() {
    for (int32_t i = 0; i < InferredConstCount(); ++i) {
        const cr::ConstDefObj& c = InferredConstAt(i);
        if (c.Term->kind != 'K' || static_cast<const cr::FuncTrmObj&>(*c.Term).nr != 1)
            continue;
        std::vector<int32_t> attrs;
        for (int32_t k = 0; k < c.Typ->upper->count; ++k) {
            const cr::AttrObj& a = *c.Typ->upper->AttrAt(k);
            attrs.push_back(a.value ? a.nr : -a.nr);
        }
        return attrs;
    }
    return {};
}

// A conditional cluster that makes c1 positive (V2) also gives K1(c1) the adjective that the
// functor cluster states for K1 of a positive argument (V3): the type of a functor constant
// over a changed constant is computed anew.
TEST_F(StdItems, AClusterOnAnArgumentRecomputesTheFunctorConstantsType) {
    Replay(
        "env chk\n"
        "Set\n"
        "Set (K 1 c1) (M 1)\n"
        "RegistrationBlock @6,1 {\n"
        "Registration (fcluster ((M 1 [V2])) (K 1 (A 1)) [V3])\n"
        "Registration (ccluster () [] (M 1) [V2])\n"
        "}\n");
    const std::vector<int32_t> attrs = FunctorConstAttrs();
    EXPECT_NE(std::find(attrs.begin(), attrs.end(), 2), attrs.end());
    EXPECT_NE(std::find(attrs.begin(), attrs.end(), 3), attrs.end());
}

// The objects a definition registers are walked by their kind when the block ends: clusters
// of every kind as clusters, not as constructors.
TEST(ClusterRegistration, ADefinitionsClustersEndWithItsBlock) {
    const char* const clusters[] = {"(ccluster () [] (M 1) [V4])",
                                    "(fcluster ((M 1)) (K 1 (A 1)) [V4])",
                                    "(rcluster () (M 1) [V4])"};
    for (const char* cluster : clusters) {
        SCOPED_TRACE(cluster);
        auto run = checker_test::RunChecker(std::string("env chk\n"
                                                        "Set\n"
                                                        "DefinitionBlock @2,1 {\n"
                                                        "Definition kind=G {\n"
                                                        "Registration ") +
                                            cluster + "\n}\n}\n");
        EXPECT_EQ(run->ExitCode(), 0) << run->Out() << run->Err();
        EXPECT_EQ(run->File("art.err"), "");
    }
}

}  // namespace
