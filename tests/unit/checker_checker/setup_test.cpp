// The set-up of the Checker pass on loaded tables: only the cited library items are read (the
// sentinels alone without citations), a cited scheme without formulas, the equality expansions
// that mention their own functor, the functor identifications, and the set-up without schemes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "checker/base/article_names.h"
#include "checker/base/library_environment.h"
#include "checker/checker/checker_setup.h"
#include "checker/checker/prop_list.h"
#include "checker/checker/services.h"
#include "checker/checker/theorem_tables.h"
#include "checker/repr/identify.h"
#include "checker/repr/reference_obj.h"
#include "checker/repr/schemes.h"
#include "checker/repr/vrf_writer.h"
#include "tests/fixtures_gen/article_fixtures.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/support/temp_dir.h"

using namespace checker::checker;
namespace cb = checker::base;
namespace cr = checker::repr;

namespace {

/// Writes the described article into a fresh directory and runs the set-up on it in this
/// process; the tables are released at the end of the test.
class CheckerSetUp : public ::testing::Test {
protected:
    void Write(const std::string& description) {
        m_base = m_dir.Dir() + "/art";
        tests::fixtures::WriteArticleFixture(description, m_base);
    }
    /// Replaces the environment files by those of the fixture.
    void WriteEnv(const tests::fixtures::EnvFixture& env) const {
        tests::fixtures::WriteEnvFixture(env, m_base);
    }
    void Prepare() {
        cb::ArticleName = m_base;
        cb::EnvName = m_base;
        cb::ArticleID = "ART";
        cb::LibDir = m_dir.Dir() + "/lib/";
        InstallCheckerTables();
        PrepareCheckerPass();
        m_prepared = true;
    }
    void TearDown() override {
        if (m_prepared) {
            cr::gBexWriter.Done();
            DisposeCheckerPass();
            UninstallCheckerTables();
        }
    }

    std::string m_base;

private:
    tests::support::TempDir m_dir;
    bool m_prepared = false;
};

TEST_F(CheckerSetUp, OnlyCitedTheoremsAreReadAndTheFileToItsEnd) {
    Write("env chk\n"
          "Proposition @2,1 (R 3 c1) by T2:5 D2:1\n"
          "eth {\n"
          "Theorem 1 1 T (for (M 1) (R 3 (B 1)))\n"
          "Theorem 2 1 D (for (M 1) (R 4 (B 1)))\n"
          "Theorem 2 5 T (for (M 1) (R 5 (B 1)))\n"
          "}\n");
    Prepare();
    EXPECT_EQ(gTheorems->count, 2);  // the sentinel and (2, 5), the last theorem of the file
    EXPECT_NE(gTheorems->ObjectOf(2, 5), nullptr);
    EXPECT_EQ(gTheorems->ObjectOf(1, 1), nullptr);
    EXPECT_EQ(gDefTheorems->count, 2);
    EXPECT_NE(gDefTheorems->ObjectOf(2, 1), nullptr);
    EXPECT_EQ(gTheoremRefCounts, nullptr);  // disposed once .eth is read
    EXPECT_EQ(gDefTheoremRefCounts, nullptr);
    EXPECT_TRUE(gPropList && gPropList->count == 0);
}

TEST_F(CheckerSetUp, NoCitationsLeaveOnlyTheSentinels) {
    Write("env chk\n"
          "Proposition @2,1 verum skip\n"
          "eth {\n"
          "Theorem 1 1 T (for (M 1) (R 3 (B 1)))\n"
          "}\n"
          "esh {\n"
          "Scheme 1 1 ((M 1)) (P 1 (F 1))\n"
          "}\n");
    Prepare();
    EXPECT_EQ(gTheorems->count, 1);
    EXPECT_EQ(gDefTheorems->count, 1);
    ASSERT_EQ(cr::gSchemes->count, 1);
    EXPECT_EQ(cr::GetSchRef(0, 0)->state, cr::schStateErrorOccurred);  // the sentinel: status 2
}

TEST_F(CheckerSetUp, CitedSchemesGetTheirTypesFormulasAndStatus) {
    Write("env chk\n"
          "Proposition @2,1 (P 1 c1) from 1 1\n"
          "Proposition @3,1 (P 1 c1) from 1 2\n"
          "Proposition @4,1 (P 1 c1) from 0 1\n"
          "esh {\n"
          "Scheme 1 1 ((M 1) (M 2)) (P 1 (F 1)) (R 3 (F 2))\n"
          "Scheme 1 2 ((M 1))\n"
          "Scheme 1 3 ((M 1)) (P 1 (F 1))\n"
          "}\n");
    Prepare();
    EXPECT_EQ(cr::gSchemes->count, 3);
    cr::SchRefItem* s1 = cr::GetSchRef(1, 1);
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->state, cr::schStateQuotable);
    EXPECT_EQ(s1->types.count, 2);
    EXPECT_EQ(s1->formulas.count, 2);  // the thesis, then the premise
    cr::SchRefItem* s2 = cr::GetSchRef(1, 2);
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s2->state, cr::schStateMissingConstrs);  // no formulas: status 0
    EXPECT_EQ(cr::GetSchRef(1, 3), nullptr);           // not cited
    // The article's own scheme is counted in .ref but is no library scheme.
    EXPECT_TRUE(gSchemeRefCounts->HasKey(0, 1));
    EXPECT_EQ(cr::GetSchRef(0, 1), nullptr);
}

TEST_F(CheckerSetUp, WithoutSchemesTheTableHoldsOnlyTheSentinel) {
    Write("env chk\n"
          "Proposition @2,1 (P 1 c1) from 1 1\n"
          "esh {\n"
          "Scheme 1 1 ((M 1)) (P 1 (F 1))\n"
          "}\n");
    Prepare();
    ASSERT_NE(cr::GetSchRef(1, 1), nullptr);
    // .esh is not even opened.
    std::remove((m_base + ".esh").c_str());
    LoadTheoremsAndSchemes(true);
    EXPECT_EQ(cr::gSchemes->count, 1);
    EXPECT_EQ(cr::GetSchRef(1, 1), nullptr);
}

// K1 is defined as K1 of its argument, K2 as K3, a redefinition of K2, and K4 as K1: only K4's
// expansion is usable. The functor identification enters under its functor; the predicate one
// does not.
tests::fixtures::EnvFixture ExpansionEnv() {
    tests::fixtures::EnvBuilder b("expansions");
    b.Req(cb::rqAny, 1).Req(cb::rqEqualsTo, 1);
    b.Mode({}, "M1");
    b.Predicate({"M1", "M1"}, {cb::syReflexivity, cb::sySymmetry}, 1, 2);
    b.Functor({"M1"}, "M1");
    b.Functor({"M1"}, "M1");
    b.Functor({"M1"}, "M1", {}, 0, 0, 2, 0);
    b.Functor({"M1"}, "M1");
    b.Definiens('K', 1, {"M1", "M1"}, {1}, "", 'e', {}, "K1(A1)");
    b.Definiens('K', 2, {"M1", "M1"}, {1}, "", 'e', {}, "K3(A1)");
    b.Definiens('K', 4, {"M1", "M1"}, {1}, "", 'e', {}, "K1(A1)");
    b.Identify('K', 4, {"M1"}, "K4(A1)", "K1(A1)");
    b.Identify('R', 1, {"M1", "M1"}, "R1(A1,A2)", "R1(A2,A1)");
    return b.Take();
}

TEST_F(CheckerSetUp, ExpansionsMentioningTheirOwnFunctorAndNonFunctorIdentificationsStayOut) {
    Write("env chk\n");
    WriteEnv(ExpansionEnv());
    Prepare();
    ASSERT_EQ(cr::gDefinientia->count, 3);
    EXPECT_EQ(gEqualsExpansions->ListOf('K', 1), nullptr);
    EXPECT_EQ(gEqualsExpansions->ListOf('K', 2), nullptr);
    ASSERT_NE(gEqualsExpansions->ListOf('K', 4), nullptr);
    EXPECT_EQ(gEqualsExpansions->ListOf('K', 4)->list.count, 1);
    EXPECT_EQ(gEqualsExpansions->count, 1);

    ASSERT_EQ(cr::gIdentifyRegs->count, 2);
    EXPECT_EQ(gFuncIdentifications->count, 1);
    ASSERT_NE(gFuncIdentifications->ListOf('K', 4), nullptr);
    EXPECT_EQ(gFuncIdentifications->ListOf('K', 4)->list.items[0], cr::gIdentifyRegs->items[0]);
    EXPECT_EQ(gFuncIdentifications->ListOf('R', 1), nullptr);
}

}  // namespace
