// Internal inconsistencies end the run: each case runs in a child process with a run context and
// the environment of the tests, and the exit code and the errors-file line are checked.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "checker/base/exit_report.h"
#include "checker/base/errors.h"
#include "checker/base/exit_handler.h"
#include "checker/base/exit_report.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/cond_cl_list.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/correl.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/orders.h"
#include "checker/repr/pattern_obj.h"
#include "checker/repr/premise_list.h"
#include "checker/repr/reference_obj.h"
#include "checker/repr/term_types.h"
#include "checker/repr/trm_list.h"
#include "checker/repr/walks.h"
#include "checker/repr/widening.h"
#include "tests/support/child_process.h"
#include "tests/unit/checker_repr/repr_fixture.h"

using namespace checker::repr;
using repr_test::Args;
using repr_test::K;
using repr_test::Mode;
using repr_test::R;
using repr_test::TestEnv;
using repr_test::V;

namespace {

// One row per way to end the run. The action has to end the process itself, and it runs in the
// child, so the process holding the table survives.
struct Case {
    const char* name;
    int exitCode;
    int number;  // the number on the errors-file line
    std::function<void()> action;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name for the parameter
// in place of a dump of the object's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ReprFatal : public ::testing::TestWithParam<Case> {};

TEST_P(ReprFatal, EndsTheRun) {
    const Case& c = GetParam();
    tests::support::ChildOptions options;
    options.inOwnDir = true;
    tests::support::ChildRun run(
        [&c] {
            // The run context comes first, so that an inconsistency raised from here on is
            // reported under the name abc. The position is set last, just before the action,
            // because the expected line starts with it.
            checker::base::InstallTestRunContext("abc");
            TestEnv env;
            checker::base::CurPos = {4, 7};
            c.action();
        },
        options);
    EXPECT_EQ(run.ExitCode(), c.exitCode);
    // The whole file is compared, so a second error line fails the test as much as a wrong number
    // does.
    EXPECT_EQ(run.File("abc.err"), "4 7 " + std::to_string(c.number) + "\n");
}

// Callback for the rows in which the walk itself has to end the run, so what it would do with a
// subterm does not matter.
void NoOp(OwnedTrm&) {}

// A formula type that forgot to override its copy.
struct BareFrm : FrmObj {
    BareFrm() : FrmObj('R') {}
};

// The actions build their terms and types when called, not when this table is initialized, because
// they need the TestEnv that the child sets up first. Names must be unique and made of letters and
// digits, as they become test names.
const Case kCases[] = {
    {"CompareTrmOfAnIncorrectTerm", 99, 2341, [] { (void)CompareTrm(*NewInCorTrm(), *V('C', 1)); }},
    {"PremiseBeyond27",
     99,
     2131,
     [] {
         OwnedFrm f = R(1, V('C', 1), V('C', 2));
         ResetPremises();
         // Filling the list up to kMaxPremises must succeed. If the count is off, the child leaves
         // with 3, a code no row expects, so a failed setup cannot pass for the expected error.
         for (int i = 0; i < kMaxPremises; ++i)
             CollectPremise({1, 1}, *f);
         if (PremiseCount != kMaxPremises)
             std::_Exit(3);
         CollectPremise({1, 1}, *f);
     }},
    {"LocusWithoutSubstitute",
     98,
     2045,
     [] {
         // The list has a substitute for locus 1, while the term asks for locus 2.
         OwnedTrmList one = Args(V('C', 1));
         (void)InstTrm(*V('A', 2), one.get());
     }},
    {"DisposedSharedTerm", 99, 2062, [] { delete new VarTrmObj('E', 1); }},
    {"FraenkelIdentifiersAndTypesDiffer",
     99,
     2583,
     [] {
         // One type against an empty identifier sequence: the lengths 1 and 0 differ.
         checker::base::MCollection types(0, 4);
         AppendOwned(types, Mode(1));
         (void)NewFraenkelTrm(
             V('B', 1), NewVerumFrm(), std::move(types), checker::base::IntSequence());
     }},
    {"EqTrmOfAQuaTerm",
     99,
     2050,
     [] {
         // Both operands are the same term, so no difference between them can settle the
         // comparison before the kind is examined.
         OwnedTrm q = NewQuaTrm(V('C', 1), Mode(1));
         (void)EqTrm(*q, *q);
     }},
    {"AdjustTypOfAnIncorrectType",
     99,
     2048,
     [] {
         int32_t nr = 0;
         TrmList args = nullptr;
         AdjustTyp(*NewInCorTyp(), nr, args);
     }},
    {"AdjustTrmOfAnotherKind", 99, 2224, [] { (void)AdjustTrmOfKind('X', 1, nullptr); }},
    {"LastTrmOfTheEmptyList", 99, 2513, [] { (void)LastTrm(nullptr); }},
    {"NthTrmBeyondTheList",
     99,
     3122,
     [] {
         OwnedTrmList l = Args(V('C', 1));
         OwnedTrm t;
         NthTrm(2, t, l.get());
     }},
    {"SwapTwoTrmsBeyondTheList",
     99,
     2578,
     [] {
         // Position 1 exists and position 3 is one past the end of the two-term list.
         OwnedTrmList l = Args(V('C', 1), V('C', 2));
         (void)SwapTwoTrms(l.get(), 1, 3);
     }},
    {"SwapTrmListArgsOfOneTerm",
     99,
     2345,
     [] {
         OwnedTrmList l = Args(V('C', 1));
         (void)SwapTrmListArgs(1, 1, l.get());
     }},
    {"SetLocusFromAnExhaustedList",
     99,
     2537,
     [] {
         // With the global argument list emptied, there is nothing left to take for locus 1.
         LociArgList = nullptr;
         SetLocusFromList(1);
     }},
    {"WalkOver21Arguments",
     99,
     2018,
     [] {
         OwnedTrmList args;
         // 21 is the smallest count that is refused; TwentyArgumentsAreWalked covers the other
         // side of the limit.
         for (int i = 0; i < 21; ++i)
             args = NewTrmList(V('C', i + 1), std::move(args));
         OwnedTrm t = NewFuncTrmOfKind('K', 1, std::move(args));
         WithinTrm(t, NoOp);
     }},
    {"AbstractFormulaCopy",
     211,
     1211,
     [] {
         BareFrm f;
         (void)f.CopyFrm();
     }},
    {"CopyOfAnUnknownTermKind", 99, 2044, [] { (void)CopyTrm(TrmObj('Q')); }},
    {"CopyRadixOfAnUnknownTypeKind",
     99,
     2133,
     [] {
         // Built directly with the constructor, since the Mode helper takes no kind and could not
         // produce 'X'.
         TypObj t('X', NewEmptyAttrColl(), NewEmptyAttrColl(), 1, nullptr);
         (void)CopyRadixTyp(t);
     }},
    {"CompareFrmOfATwoOperandFormula",
     99,
     2049,
     [] {
         BinFrmObj b('b', NewVerumFrm(), NewVerumFrm());
         (void)CompareFrm(b, b);
     }},
    {"AdjectiveOrderOfAnIncorrectArgument",
     99,
     2351,
     [] { (void)CompareAttrFull(*NewInCorTrm(), *NewInCorTrm()); }},
    {"WalkOverAQuaTerm",
     99,
     2053,
     [] {
         OwnedTrm q = NewQuaTrm(V('C', 1), Mode(1));
         WithinTrm(q, NoOp);
     }},
    {"TypeOfAnUnknownTermKind", 99, 2054, [] { (void)RawTrmTyp(TrmObj('Q')); }},
    {"MotherOfAnIncorrectType", 99, 2223, [] { (void)MotherTyp(*NewInCorTyp()); }},
    {"WideningToAnUnknownKind",
     99,
     2058,
     [] {
         TypObj target('X', NewEmptyAttrColl(), NewEmptyAttrColl(), 1, nullptr);
         (void)WidenTypTo(target, Mode(1));
     }},
    {"SelectorOfAModeType", 99, 2554, [] { (void)SelectorTrmOf(1, V('C', 1), *Mode(1)); }},
    {"CheckLociTypesFromAnEmptyEntry",
     99,
     2536,
     [] {
         // Emptying the table leaves locus 1 without a substitute, so there is no term whose type
         // could be checked. The next row starts from the same state but calls CheckLociTypes,
         // which reports its own number.
         DisposeLociTable();
         (void)CheckLociTypesFrom(repr_test::AnyLoci(1), 1);
     }},
    {"CheckLociTypesOfAnEmptyEntry",
     99,
     2552,
     [] {
         DisposeLociTable();
         (void)CheckLociTypes(repr_test::AnyLoci(1));
     }},
    {"LociFromTooManyTerms",
     99,
     2559,
     [] {
         // Two terms are offered for a single locus type, so the second has no locus to go to.
         OwnedTrmList l = Args(V('C', 1), V('C', 2));
         (void)InstLociFromTrmList(l.get(), repr_test::AnyLoci(1));
     }},
    {"LociFromArgumentsLeftOver",
     99,
     2538,
     [] {
         // The pattern has one locus type and one visible locus. The first argument fills it and
         // the second is left over.
         PatternObj p(checker::base::noPredicate, 1, "T");
         AppendOwned(p.lociTypes, Mode(1));
         p.visible.Insert(1);
         OwnedTrmList l = Args(V('C', 1), V('C', 2));
         (void)InstLociFromArgs(p, l.get());
     }},
    {"SameReferenceOfAnotherKind",
     99,
     8000,
     [] {
         // Passing the same object twice makes the kinds agree, so the comparison gets as far as
         // choosing by kind and meets 'x'.
         struct Odd : TReference {
             Odd() : TReference('x', {1, 1}) {}
         } odd;
         (void)SameReference(odd, odd);
     }},
    // The conditional cluster list refuses what would leave its antecedent index stale.
    {"CondClListFreeFrom", 219, 1219, [] { CondClusters->FreeFrom(0); }},
    {"CondClListFreeAll", 219, 1219, [] { CondClusters->FreeAll(); }},
    {"CondClListDeleteAll", 219, 1219, [] { CondClusters->DeleteAll(); }},
    {"CondClListPack", 219, 1219, [] { CondClusters->Pack(); }},
    {"CondClListAcceptNothingPending", 219, 1219, [] { CondClusters->AcceptOne(); }},
    {"CondClListInsertWhilePending",
     219,
     1219,
     [] {
         // InsertExt leaves its cluster pending, and with no AcceptOne in between the plain Insert
         // that follows is refused.
         CondClusters->InsertExt(std::make_unique<CClusterObj>(
             NewEmptyAttrColl(), NewEmptyAttrColl(), checker::base::MCollection(0, 4), Mode(1)));
         CondClusters->Insert(std::make_unique<CClusterObj>(
             NewEmptyAttrColl(), NewEmptyAttrColl(), checker::base::MCollection(0, 4), Mode(1)));
     }},
};

// Gives tests names such as Cases/ReprFatal.EndsTheRun/CondClListPack, which can be filtered by;
// without it GoogleTest would number them by position.
std::string CaseName(const ::testing::TestParamInfo<Case>& c) {
    return c.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReprFatal, ::testing::ValuesIn(kCases), CaseName);

// Runs in the test process, as this walk is expected to return.
TEST(ReprWalk, TwentyArgumentsAreWalked) {
    // Declared first so that it is destroyed last, after the terms built below.
    TestEnv env;
    OwnedTrmList args;
    for (int i = 0; i < 20; ++i)
        args = NewTrmList(V('C', i + 1), std::move(args));
    OwnedTrm t = NewFuncTrmOfKind('K', 1, std::move(args));
    // Static, so the lambda can use it without a capture. It keeps its value when the test is
    // repeated in one process, hence the separate reset.
    static int seen;
    seen = 0;
    WithinTrm(t, [](OwnedTrm&) { ++seen; });
    // 20 and not 21: the callback gets the arguments, not the outer functor term.
    EXPECT_EQ(seen, 20);
}

}  // namespace
