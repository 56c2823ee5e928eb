// The dispatch of justifications over a whole replay in this process, with a logging stub as
// the per-inference callback: which premises a simple justification collects, in which order,
// with which constant base, for statements, "now" blocks and iterative equalities; references
// to reserved labels; and the counts of scheme justifications.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "checker/base/article_names.h"
#include "checker/base/errors.h"
#include "checker/base/library_environment.h"
#include "checker/checker/checker_setup.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/prep_objects.h"
#include "checker/checker/prep_parser.h"
#include "checker/checker/prop_list.h"
#include "checker/checker/qov_blocks.h"
#include "checker/checker/services.h"
#include "checker/repr/correl.h"
#include "checker/repr/premise_list.h"
#include "tests/fixtures_gen/article_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/checker_checker/checker_run.h"

using namespace checker::checker;
namespace cb = checker::base;
namespace cr = checker::repr;

namespace {

std::string Text(const cr::TrmObj& t);

std::string Args(cr::TrmList list) {
    std::string s;
    for (; list != nullptr; list = list->next.get())
        s += " " + Text(*list->term);
    return s;
}

std::string Text(const cr::TypObj& t) {
    return "(M " + std::to_string(t.nr) + Args(t.args.get()) + ")";
}

// An inferred constant is written as the term it stands for.
std::string Text(const cr::TrmObj& t) {
    switch (t.kind) {
        case 'D':
            return Text(*InferredConstAt(cr::VarNrOf(t)).Term);
        case 'A':
        case 'B':
        case 'C':
        case 'N':
            return std::string("(") + t.kind + " " + std::to_string(cr::VarNrOf(t)) + ")";
        default: {
            auto& f = static_cast<const cr::FuncTrmObj&>(t);
            return std::string("(") + t.kind + " " + std::to_string(f.nr) + Args(f.args.get()) +
                   ")";
        }
    }
}

std::string Text(const cr::FrmObj& f) {
    switch (f.kind) {
        case cr::kFrmVerum:
            return "verum";
        case cr::kFrmNeg:
            return "(not " + Text(*static_cast<const cr::NegFrmObj&>(f).arg) + ")";
        case cr::kFrmConj: {
            std::string s = "(and";
            const auto& c = static_cast<const cr::ConjFrmObj&>(f).conjuncts;
            for (int32_t i = 0; i < c.count; ++i)
                s += " " + Text(*static_cast<const cr::FrmObj*>(c.items[i]));
            return s + ")";
        }
        case cr::kFrmUniv: {
            const auto& u = static_cast<const cr::UnivFrmObj&>(f);
            return "(for " + Text(*u.type) + " " + Text(*u.scope) + ")";
        }
        default: {
            const auto& p = static_cast<const cr::PredFrmObj&>(f);
            return std::string("(") + f.kind + " " + std::to_string(p.nr) + Args(p.args.get()) +
                   ")";
        }
    }
}

std::string gLog;

/// The logging stub: the constant base, then each premise.
void LogInference(cb::MObject* block) {
    gLog += "base " + std::to_string(static_cast<QovPBlockObj*>(block)->FixedVarCount);
    for (int32_t i = 1; i <= cr::PremiseCount; ++i)
        gLog += ", " + Text(*cr::PremiseSentences[i]);
    gLog += "\n";
}

class Dispatch : public ::testing::Test {
protected:
    void Replay(const std::string& description,
                std::unique_ptr<QovPBlockObj> top = std::make_unique<QovPBlockObj>(blMain)) {
        checker_test::WriteArticleForThisProcess(description, m_dir.Dir());
        std::string base = cb::ArticleName;
        cb::OpenErrors(base + ".err");
        gLog.clear();
        gCheckInferenceProc = LogInference;
        InstallCheckerTables();
        InstallTopBlock(std::move(top));
        PrepareCheckerPass();
        RunPreparation();
        cb::CloseErrors();
        m_err = ReadErrors(base + ".err");
    }

    void TearDown() override { EndReplay(); }

    /// Frees what a replay set up, so that the next one starts afresh.
    void EndReplay() {
        gCheckInferenceProc = nullptr;
        DisposeCheckerPass();
        UninstallCheckerTables();
    }

    static std::string ReadErrors(const std::string& name) {
        std::FILE* f = std::fopen(name.c_str(), "rb");
        std::string s;
        if (f == nullptr)
            return s;
        for (int ch; (ch = std::fgetc(f)) != EOF;)
            s += static_cast<char>(ch);
        std::fclose(f);
        return s;
    }

    std::string m_err;

private:
    tests::support::TempDir m_dir;
};

TEST_F(Dispatch, LinkedPremisesComeAfterTheNegatedThesisAndBeforeTheReferences) {
    Replay(
        "env chk\n"
        "Set\n"
        "Proposition @2,1 #1 (R 3 c1) skip\n"
        "Proposition @2,2 #2 (R 4 c1) skip\n"
        "Proposition @3,1 (R 5 c1) by linked A1\n");
    EXPECT_EQ(gLog, "base 1, (not (R 5 (C 1))), (R 4 (C 1)), (R 3 (C 1))\n");
    EXPECT_EQ(m_err, "");
}

TEST_F(Dispatch, ANowIsCheckedWithItsOwnConstantsAndLeavesItsResult) {
    Replay(
        "env chk\n"
        "Set\n"
        "Now @2,1 #1 {\n"
        "Let (M 1)\n"
        "Proposition @3,1 #2 (R 3 c2) skip\n"
        "Conclusion @4,1 (R 3 c2) by A2\n"
        "BlockThesis (for (M 1) (R 3 (B 1)))\n"
        "} @5,1\n"
        "Proposition @6,1 #2 (R 4 c1) skip\n"
        "Proposition @7,1 (R 5 c1) by A1 A2\n");
    EXPECT_EQ(gLog,
              "base 2, (not (R 3 (C 2))), (R 3 (C 2))\n"
              "base 1, (not (R 5 (C 1))), (for (M 1) (R 3 (B 1))), (R 4 (C 1))\n");
}

TEST_F(Dispatch, EveryStepOfAnIterativeEqualityIsCheckedAfterItsEquation) {
    Replay(
        "env chk\n"
        "Set\nSet\nSet\n"
        "IterEquality @2,1 #1 c1 = c2 by @2,10 = c3 by @2,20 linked\n"
        "Proposition @3,1 (R 3 c1) by A1\n");
    EXPECT_EQ(gLog,
              "base 3, (not (R 1 (C 1) (C 2)))\n"
              "base 3, (not (R 1 (C 2) (C 3))), (R 1 (C 1) (C 2))\n"
              "base 3, (not (R 3 (C 1))), (R 1 (C 1) (C 3))\n");
}

// The proposition being proved and a Now's own label are reserved inside their blocks: citing
// them is error 145 at the reference, and the inference is not checked.
TEST_F(Dispatch, AReservedLabelIsError145AtTheReference) {
    Replay(
        "env chk\n"
        "Set\n"
        "Proposition @2,1 #1 (R 3 c1) proof {\n"
        "Proposition @3,1 (R 3 c1) by A1\n"
        "} @4,1\n"
        "Now @5,1 #2 {\n"
        "Proposition @6,1 (R 3 c1) by A2\n"
        "} @7,1\n");
    EXPECT_EQ(gLog, "");
    EXPECT_EQ(m_err, "3 41 145\n6 41 145\n");
}

TEST_F(Dispatch, SchemeJustificationsCheckTheirSchemeAndItsCounts) {
    Replay(
        "env chk\n"
        "Set\n"
        "Proposition @2,1 #1 (R 3 c1) skip\n"
        "Proposition @11,1 (R 3 c1) from 2 1\n"
        "Proposition @12,1 (R 3 c1) from 1 9\n"
        "Proposition @13,1 (R 3 c1) from 1 3\n"
        "Proposition @14,1 (R 3 c1) from 1 1\n"
        "Proposition @15,1 (R 3 c1) from 1 1 A1\n"
        "Proposition @2,2 #2 (for (M 1) (R 3 (B 1))) skip\n"
        "Proposition @16,1 (R 3 c1) from 1 1 A2\n"
        "esh {\n"
        "Scheme 1 1 ((M 1)) (P 1 (F 1)) (for (M 1) (P 1 (B 1)))\n"
        "Scheme 1 3 ((M 1))\n"
        "}\n");
    // The last two uses pass the counts and are matched: A1 is no universal formula (at A1),
    // A2 is the right premise.
    EXPECT_EQ(m_err, "11 30 191\n12 30 196\n13 30 195\n14 30 194\n15 41 20\n");
    EXPECT_EQ(gLog, "");  // scheme justifications never reach the callback
    // Three uses of S1:1 counted in .ref; only those that passed the counts are counted down.
    ASSERT_TRUE(gSchemeRefCounts->HasKey(1, 1));
    EXPECT_EQ(gSchemeRefCounts->Value(1, 1), 1);
}

TEST_F(Dispatch, ErroneousJustificationsAndIncorrectThesesAreNotChecked) {
    Replay(
        "env chk\n"
        "Set\n"
        "Proposition @2,1 (R 3 c1) errorinf\n"
        "Proposition @3,1 (R 3 c1) by T7:1\n");
    EXPECT_EQ(gLog, "");
    EXPECT_EQ(m_err, "3 41 190\n");
}

// An incorrect thesis had its error where it was made: a By is not checked, and a From still
// has its counts checked and, when they agree, its use counted down, but is not matched (its
// scheme predicate would not match an incorrect formula).
TEST_F(Dispatch, AnIncorrectThesisIsNotChecked) {
    Replay(
        "env chk\n"
        "Set\n"
        "Proposition @2,1 #1 (for (M 1) (R 3 (B 1))) skip\n"
        "Proposition @3,1 incorrect by A1\n"
        "Proposition @4,1 incorrect from 1 1\n"
        "Proposition @5,1 incorrect from 1 1 A1\n"
        "esh {\n"
        "Scheme 1 1 ((M 1)) (P 1 (F 1)) (for (M 1) (P 1 (B 1)))\n"
        "}\n");
    EXPECT_EQ(gLog, "");
    EXPECT_EQ(m_err, "4 30 194\n");
    // Of the two uses counted in .ref, the one that passed the counts is counted down.
    ASSERT_TRUE(gSchemeRefCounts->HasKey(1, 1));
    EXPECT_EQ(gSchemeRefCounts->Value(1, 1), 1);
}

// An own scheme with an incorrect premise ends accepted without check: citing it reports
// nothing, not even a wrong number of premises, while a correct one is held to its count.
TEST_F(Dispatch, AnOwnSchemeWithAnIncorrectPremiseIsNotChecked) {
    Replay(
        "env chk\n"
        "SchemeBlock @2,1 schemenr=1 {\n"
        "SchemeFuncDecl () (M 1)\n"
        "SchemePremises {\n"
        "Proposition @3,1 #1 incorrect\n"
        "}\n"
        "Proposition @4,1 (R 3 (F 1)) skip\n"
        "} @5,1\n"
        "SchemeBlock @6,1 schemenr=2 {\n"
        "SchemeFuncDecl () (M 1)\n"
        "SchemePremises {\n"
        "Proposition @7,1 #1 (R 4 (F 1))\n"
        "}\n"
        "Proposition @8,1 (R 3 (F 1)) skip\n"
        "} @9,1\n"
        "Set\n"
        "Proposition @10,1 (R 5 c1) from 0 1\n"
        "Proposition @11,1 (R 5 c1) from 0 2\n");
    EXPECT_EQ(m_err, "11 30 194\n");
}

// A library reference that cannot be resolved reports its error at the reference and leaves the
// inference unchecked; article number 0 is no library article: no error and no check.
TEST_F(Dispatch, UnresolvedLibraryReferencesStopTheInference) {
    struct Case {
        const char* name;
        const char* ref;
        const char* err;
    };

    const Case cases[] = {
        {"no such article", "T7:1", "4 41 190\n"},
        {"no such theorem of a cited article", "T1:5", "4 41 192\n"},
        {"article 0", "T0:1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay(std::string("env chk\n"
                           "Set\n"
                           "Proposition @3,1 #1 (R 3 c1) by T1:1\n"
                           "Proposition @4,1 (R 3 c1) by ") +
               c.ref +
               "\n"
               "eth {\n"
               "Theorem 1 1 T (for (M 1) (R 3 (B 1)))\n"
               "}\n");
        // Only the first inference, which cites the theorem that is there, is checked.
        EXPECT_EQ(gLog, "base 1, (not (R 3 (C 1))), (for (M 1) (R 3 (B 1)))\n");
        EXPECT_EQ(m_err, c.err);
        EndReplay();
    }
}

// The state in scope that a block leaves behind, compared when it goes with the state just
// before it was created: the fixed variables, private functors, propositions and labels are
// back, a Now adding its one proposition (and its label when it has one).
std::string gCutBackLog;

struct ScopeCounts {
    int32_t fixedVars;
    int32_t privFuncs;
    int32_t props;
    int32_t labels;

    static ScopeCounts Now(const StdBlockObj& block) {
        return {
            block.FixedVarCount, cr::LocFuncDefs->count, gPropList->count, gPropList->LabelCount()};
    }
};

class CutBackBlock : public QovPBlockObj {
public:
    CutBackBlock(BlockKind kind, QovPBlockObj* parent)
        : QovPBlockObj(kind),
          m_parent(parent),
          m_before(parent ? ScopeCounts::Now(*parent) : ScopeCounts{}) {}

    ~CutBackBlock() override {
        if (m_parent == nullptr)
            return;
        const bool now = Kind == blDiffuse;
        const ScopeCounts after = ScopeCounts::Now(*m_parent);
        const ScopeCounts expected{m_before.fixedVars,
                                   m_before.privFuncs,
                                   m_before.props + (now ? 1 : 0),
                                   m_before.labels + (now && Label != 0 ? 1 : 0)};
        if (after.fixedVars != expected.fixedVars || after.privFuncs != expected.privFuncs ||
            after.props != expected.props || after.labels != expected.labels)
            gCutBackLog += "block of kind " + std::to_string(static_cast<int>(Kind)) + " leaves " +
                           std::to_string(after.fixedVars) + "/" + std::to_string(after.privFuncs) +
                           "/" + std::to_string(after.props) + "/" + std::to_string(after.labels) +
                           "\n";
    }

protected:
    std::unique_ptr<PrepBlockObj> NewBlock(BlockKind kind) override {
        return std::make_unique<CutBackBlock>(kind, this);
    }

private:
    QovPBlockObj* m_parent;
    ScopeCounts m_before;
};

TEST_F(Dispatch, EveryBlockCutsTheStateInScopeBack) {
    const char* const articles[] = {
        // A labelled Now with its own constant and proposition, then the article goes on.
        "env chk\nSet\n"
        "Now @2,1 #1 {\nLet (M 1)\nProposition @3,1 #2 (R 3 c2) skip\n"
        "Conclusion @4,1 (R 3 c2) by A2\nBlockThesis (for (M 1) (R 3 (B 1)))\n} @5,1\n"
        "Proposition @6,1 #2 (R 4 c1) skip\n",
        // An unlabelled Now holding a private functor and a nested proof.
        "env chk\nSet\n"
        "Now @2,1 {\nDefFunc ((M 1)) (K 1 (A 1)) (M 1)\nLet (M 1)\n"
        "Proposition @3,1 #1 (R 3 c2) proof {\nLet (M 2)\n"
        "Proposition @4,1 (R 3 c3) skip\n} @5,1\n} @6,1\n",
        // A labelled proof whose inner proposition cites the reserved label.
        "env chk\nSet\nProposition @2,1 #1 (R 3 c1) proof {\n"
        "Proposition @3,1 (R 3 c1) by A1\n} @4,1\n",
        // An own scheme and its proof.
        "env chk\nSchemeBlock @30,1 schemenr=1 {\nSchemeFuncDecl () (M 1)\n"
        "SchemePremises {\n}\nProposition @31,1 (R 3 (F 1)) proof {\n"
        "Proposition @32,1 (R 3 (F 1)) from 0 1\n}\n}\n",
        // A definition's and a registration's clusters.
        "env chk\nSet\nDefinitionBlock @2,1 {\nDefinition kind=G {\n"
        "Registration (ccluster () [] (M 1) [V4])\n}\n}\n"
        "RegistrationBlock @6,1 {\nRegistration (ccluster () [] (M 1) [V1])\n}\n",
    };
    for (const char* article : articles) {
        SCOPED_TRACE(article);
        gCutBackLog.clear();
        Replay(article, std::make_unique<CutBackBlock>(blMain, nullptr));
        EXPECT_EQ(gCutBackLog, "");
        EndReplay();
    }
}

}  // namespace
