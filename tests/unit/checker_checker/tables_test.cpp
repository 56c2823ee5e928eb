// The Checker pass's tables that the representation reads: the proposition list with its label
// index, the inferred constants found by term, the fixed variables and their limit, the theorem
// tables, and the services through which checker/repr reaches them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "checker/base/errors.h"
#include "checker/base/exit_handler.h"
#include "checker/base/exit_report.h"
#include "checker/base/requirements.h"
#include "checker/checker/fixed_vars.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/prop_list.h"
#include "checker/checker/services.h"
#include "checker/checker/theorem_tables.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/correl.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/premise_list.h"
#include "checker/repr/reference_obj.h"
#include "tests/support/child_process.h"
#include "tests/unit/checker_checker/checker_run.h"

using namespace checker::checker;
namespace cr = checker::repr;

namespace {

std::unique_ptr<PrepProposObj> Prop(int32_t label,
                                    int32_t constant,
                                    PropositionKind kind = propNormalLemma) {
    cr::OwnedTrmList args = cr::NewTrmList(cr::NewVarTrm('C', constant), nullptr);
    return std::make_unique<PrepProposObj>(
        label, cr::NewPredFrm('R', 2, std::move(args)), checker::base::Position{constant, 1}, kind);
}

int32_t ConstOf(const PrepProposObj& p) {
    return static_cast<cr::VarTrmObj&>(*static_cast<cr::PredFrmObj&>(*p.Sentence).args->term).nr;
}

TEST(PropList, LabelsFollowTheListThroughRemoveAndCutBack) {
    MPropList list(4);
    EXPECT_EQ(list.LabelCount(), 0);
    list.AddLabelled(Prop(1, 10));
    list.Add(Prop(0, 11));
    list.AddLabelled(Prop(2, 12));
    EXPECT_EQ(list.LabelCount(), 2);
    EXPECT_EQ(ConstOf(list.LabelledProp(1)), 10);
    EXPECT_EQ(ConstOf(list.LabelledProp(2)), 12);
    // Label 0 is the placeholder with its incorrect sentence.
    EXPECT_EQ(list.LabelledProp(0).Sentence->kind, cr::kFrmInCor);
    EXPECT_EQ(&list.LabelledProp(0), &DefaultProposition());

    // Removing a labelled last proposition forgets its label; an unlabelled one leaves them.
    std::unique_ptr<PrepProposObj> last = list.RemoveLast();
    EXPECT_EQ(ConstOf(*last), 12);
    EXPECT_EQ(list.LabelCount(), 1);
    last = list.RemoveLast();
    EXPECT_EQ(ConstOf(*last), 11);
    EXPECT_EQ(list.LabelCount(), 1);

    // A block's marks: everything entered since is disposed of and its labels forgotten.
    const int32_t propMark = list.count;
    const int32_t labelMark = list.Labels.count;
    list.ReserveLabel();
    list.AddLabelled(Prop(3, 13));
    list.Add(Prop(0, 14));
    list.CutBack(propMark, labelMark);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.LabelCount(), 1);
    EXPECT_EQ(ConstOf(list.LastProp()), 10);
}

TEST(PropList, PrevFactIndexSkipsObligations) {
    MPropList list(4);
    list.Add(Prop(0, 1));
    list.Add(Prop(0, 2));
    list.Add(Prop(0, 3, propCorrCondCoherence));
    list.Add(Prop(0, 4, propIterStep));
    list.Add(Prop(0, 5));
    EXPECT_EQ(list.PrevFactIndex(4), 1);
    EXPECT_EQ(list.PrevFactIndex(1), 0);
    EXPECT_EQ(list.PrevFactIndex(0), 0);
    EXPECT_TRUE(IsObligationKind(propSchemeThesis));
    EXPECT_FALSE(IsObligationKind(propSchemePremise));
    int obligations = 0;
    for (int k = propUnknown; k <= propIterResult; ++k)
        obligations += IsObligationKind(static_cast<PropositionKind>(k)) ? 1 : 0;
    EXPECT_EQ(obligations, 25);
}

// The look-back operations over facts: the m-th fact before the last, the fact before a label,
// and the replacement of the last proposition.
TEST(PropList, LookBackOverFacts) {
    MPropList list(8);
    list.Add(Prop(0, 1));                           // 0
    list.AddLabelled(Prop(1, 2));                   // 1, label 1
    list.Add(Prop(0, 3, propChoiceJustification));  // 2, an obligation
    list.Add(Prop(0, 4));                           // 3
    list.AddLabelled(Prop(2, 5));                   // 4, label 2
    EXPECT_EQ(ConstOf(list.NthPrevFact(1)), 4);
    EXPECT_EQ(ConstOf(list.NthPrevFact(2)), 2);  // the obligation is passed over
    // Index 0 and the last proposition are never the result: the placeholder instead.
    EXPECT_EQ(&list.NthPrevFact(3), &DefaultProposition());
    EXPECT_EQ(&list.NthPrevFact(0), &DefaultProposition());
    EXPECT_EQ(ConstOf(list.PrevFactOfLabel(2)), 4);
    EXPECT_EQ(ConstOf(list.PrevFactOfLabel(1)), 1);
    EXPECT_EQ(ConstOf(list.PreviousProp()), 4);

    std::unique_ptr<PrepProposObj> old;
    EXPECT_EQ(list.ReplaceLast(Prop(0, 6), old), 4);
    EXPECT_EQ(ConstOf(*old), 5);
    EXPECT_EQ(ConstOf(list.LastProp()), 6);
    EXPECT_EQ(list.count, 5);
}

// A label reserved but not filled, and a label beyond the index, are the list error of an
// index out of range.
TEST(PropList, UnfilledOrUnknownLabelIsAnIndexError) {
    for (int32_t label : {1, 2}) {
        auto run = checker_test::RunFatal([label] {
            checker::base::CurPos = {5, 6};
            MPropList list(4);
            list.ReserveLabel();
            list.LabelledProp(label);
        });
        EXPECT_EQ(run->ExitCode(), 213) << label;
        EXPECT_EQ(run->File("abc.err"), "5 6 1213\n") << label;
    }
}

class Tables : public ::testing::Test {
protected:
    void SetUp() override {
        cr::InitCorrel();
        checker::base::InitReqInfo();
        checker::base::ReqValue[checker::base::rqEqualsTo] = 1;
        CreateInferredConsts();
        CreateFixedVars();
        CreateTheoremTables();
        CreatePropList();
        InstallCheckerTables();
    }

    void TearDown() override {
        UninstallCheckerTables();
        DisposePropList();
        DisposeTheoremTables();
        DisposeFixedVars();
        DisposeInferredConsts();
        cr::DoneCorrel();
    }
};

cr::OwnedTrm Func(int32_t nr, int32_t c1, int32_t c2) {
    cr::OwnedTrmList args = cr::NewTrmList(cr::NewVarTrm('C', c2), nullptr);
    args = cr::NewTrmList(cr::NewVarTrm('C', c1), std::move(args));
    return cr::NewFuncTrmOfKind('K', nr, std::move(args));
}

TEST_F(Tables, InferredConstantsAreNumberedInInsertionOrderAndFoundByTerm) {
    // Functor 1 for the terms; entry 0 of the table is the dummy.
    checker::base::MCollection& functors = *cr::ConstrTable[checker::base::coFunctor];
    cr::AppendOwned(functors, std::make_unique<cr::ConstrTypObj>(checker::base::coFunctor, 1, "T"));
    const int32_t a =
        InsertInferredConst(std::make_unique<cr::ConstDefObj>(Func(1, 5, 6), nullptr));
    const int32_t b =
        InsertInferredConst(std::make_unique<cr::ConstDefObj>(cr::NewVarTrm('N', 3), nullptr));
    const int32_t c =
        InsertInferredConst(std::make_unique<cr::ConstDefObj>(Func(1, 2, 9), nullptr));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(InferredConstCount(), 3);
    EXPECT_EQ(SearchInferredConst(*Func(1, 2, 9)), 2);
    EXPECT_EQ(SearchInferredConst(*Func(1, 5, 6)), 0);
    EXPECT_EQ(SearchInferredConst(*cr::NewVarTrm('N', 3)), 1);
    EXPECT_EQ(SearchInferredConst(*Func(1, 6, 5)), -1);
    // The representation sees the entries through the services: 'D' 2 is the term.
    EXPECT_TRUE(cr::EqTrm(*cr::NewVarTrm('D', 2), *Func(1, 2, 9)));
}

TEST_F(Tables, TheoremTablesHoldTheirSentinelAndOwnTheSentences) {
    EXPECT_EQ(gTheorems->count, 1);
    EXPECT_EQ(gDefTheorems->count, 1);
    InsertTheorem(*gTheorems, 3, 1, cr::NewVerumFrm());
    InsertTheorem(*gTheorems, 3, 2, cr::NewPredFrm('R', 1, nullptr));
    const auto* item = static_cast<const cr::SntRefItem*>(gTheorems->ObjectOf(3, 2));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->sentence->kind, 'R');
    // Through the services: a verum theorem may not be cited (192).
    cr::ResetPremises();
    int saved = checker::base::ErrorCount;
    cr::TTheoremReference(3, 1, checker::base::Position{1, 1}).CollectBlockPremise();
    EXPECT_EQ(checker::base::ErrorCount, saved + 1);
    EXPECT_FALSE(cr::PremisesValid);
    cr::ResetPremises();
    cr::TTheoremReference(3, 2, checker::base::Position{1, 1}).CollectBlockPremise();
    EXPECT_EQ(cr::PremiseCount, 1);
    EXPECT_TRUE(cr::PremisesValid);
}

TEST_F(Tables, LabelledPropositionsThroughTheServices) {
    gPropList->AddLabelled(Prop(1, 10));
    cr::ResetPremises();
    cr::TPrivateReference(1, 0, checker::base::Position{1, 1}).CollectBlockPremise();
    EXPECT_EQ(cr::PremiseSentences[1], gPropList->LastProp().Sentence.get());
}

TEST_F(Tables, FixedVariablesUpTo650) {
    gFixedVars->Enter(650, cr::NewInCorTyp());
    EXPECT_EQ(gFixedVars->At(650).Typ->kind, '?');
    gFixedVars->At(650).LocusNr = 3;
    gFixedVars->DisposeRange(600, 650);
    EXPECT_EQ(gFixedVars->At(650).Typ, nullptr);

    auto run = checker_test::RunFatal([] {
        checker::base::CurPos = {2, 3};
        gFixedVars->Enter(651, cr::NewInCorTyp());
    });
    EXPECT_EQ(run->ExitCode(), 98);
    EXPECT_EQ(run->File("abc.err"), "2 3 2535\n");
}

}  // namespace
