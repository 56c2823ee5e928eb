// Availability and closure: the decisions of the closure family on small constructor tables
// (each row its own state, since decisions are final), the test family's refusals, and the
// collection of needs up to the cut-off point.
#include "checker/import/availability.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "checker/import/imp_objects.h"
#include "checker/import/imp_table.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/library_writers.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/fixtures_gen/expr_text.h"
#include "tests/support/file_text.h"
#include "tests/unit/checker_import/import_test_util.h"

namespace {

namespace base = checker::base;
namespace repr = checker::repr;
using namespace checker::import;
using import_test::ItemKeys;
using tests::fixtures::EnvBuilder;
using tests::fixtures::Frm;
using tests::fixtures::Trm;
using tests::fixtures::Typ;

// Appends the builder's constructors to ConstrTable.
void Install(EnvBuilder& b) {
    tests::fixtures::EnvFixture env = b.Take();
    for (auto& c : env.constructors) {
        base::ConstructorsKind k = c->kind;
        repr::ConstrTable[k]->Insert(std::move(c));
    }
}

void Use(base::ConstructorsKind k, std::initializer_list<int32_t> nrs) {
    for (int32_t nr : nrs)
        UsedConstr->Count(k, nr);
}

class Availability : public import_test::ImportTest {};

TEST_F(Availability, ARedefinitionOfARejectedModeIsRejected) {
    EnvBuilder b("a");
    b.Mode({}, "M1");        // the root mode, its own mother
    b.Mode({}, "M1");        // not used
    b.Mode({}, "M1", 2, 0);  // redefines mode 2, its own types available
    Install(b);
    Use(base::coMode, {1, 3});
    CheckMode(3);
    EXPECT_EQ(ItemKeys(repr::AvailConstr[base::coMode]), (std::vector<int32_t>{1}));
    EXPECT_EQ(ItemKeys(RejectedConstr[base::coMode]), (std::vector<int32_t>{2, 3}));
}

TEST_F(Availability, AnUncountedConstructorIsRejectedUnseen) {
    // Mode 5 has no entry in ConstrTable: looking at its definition would end the run.
    CheckMode(5);
    EXPECT_EQ(ItemKeys(RejectedConstr[base::coMode]), (std::vector<int32_t>{5}));
    EXPECT_TRUE(ItemKeys(repr::AvailConstr[base::coMode]).empty());
}

TEST_F(Availability, ADecisionIsFinal) {
    EnvBuilder b("a");
    b.Mode({}, "M1");
    b.Mode({"M1"}, "M1");
    Install(b);
    Use(base::coMode, {1, 2});
    CheckMode(2);
    EXPECT_EQ(ItemKeys(repr::AvailConstr[base::coMode]), (std::vector<int32_t>{1, 2}));
    // Were mode 2's definition walked again, mode 1's rejection would now reject it.
    repr::AvailConstr[base::coMode].DeleteElem(1);
    RejectedConstr[base::coMode].InsertElem(1);
    CheckMode(2);
    EXPECT_TRUE(repr::AvailConstr[base::coMode].HasElem(2));
    EXPECT_FALSE(RejectedConstr[base::coMode].HasElem(2));
}

TEST_F(Availability, AnIncorrectTypeFailsTheTestButPassesTheClosure) {
    auto incorrect = Typ("?T");
    EXPECT_FALSE(TypAvailable(*incorrect));
    EXPECT_TRUE(TypClosed(*incorrect));
}

TEST_F(Availability, ClosureFollowsArgumentsResultTypesAndAdjectives) {
    EnvBuilder b("a");
    b.Mode({}, "M1");
    b.Attribute({"M1"}, "M1");
    b.Functor({"V1 M1"}, "M1");  // its argument type carries attribute 1
    b.Functor({"M1"}, "M1");     // refers to nothing unused, but is itself unused
    Install(b);
    Use(base::coMode, {1});
    Use(base::coFunctor, {1, 2});
    // Attribute 1 is not used: functor 1 is rejected through its argument's adjective.
    EXPECT_FALSE(TrmClosed(*Trm("K1(A1)")));
    EXPECT_TRUE(TrmClosed(*Trm("K2(A1)")));
    EXPECT_EQ(ItemKeys(RejectedConstr[base::coAttribute]), (std::vector<int32_t>{1}));
    EXPECT_EQ(ItemKeys(repr::AvailConstr[base::coFunctor]), (std::vector<int32_t>{2}));
    EXPECT_TRUE(TrmAvailable(*Trm("K2(A1)")));
    EXPECT_FALSE(TrmAvailable(*Trm("K1(A1)")));
    EXPECT_TRUE(FrmClosed(*Frm("all(M1;~is(K2(B1);M1))")));
}

TEST_F(Availability, APredicateInAFormulaIsNeededWithoutItsDefinition) {
    EnvBuilder b("a");
    b.Mode({}, "M1");
    b.Predicate({"M1"});
    Install(b);
    InitNeededConstr();
    FrmNeeds(*Frm("R1(A1)"));
    EXPECT_EQ(ItemKeys(NeededConstr[base::coPredicate]), (std::vector<int32_t>{1}));
    EXPECT_TRUE(ItemKeys(NeededConstr[base::coMode]).empty());
    CollectNeeded('R', 1);  // follows its argument types
    EXPECT_EQ(ItemKeys(NeededConstr[base::coMode]), (std::vector<int32_t>{1}));
    DisposeNeededConstr();
}

TEST_F(Availability, NeedsAreFollowedOnlyUpToTheCutOffPoint) {
    ImportArticle("ARTA");
    ImpObj o;
    o.ArticleNames.Add("ARTA");
    o.ArticleNames.Add("ARTB");
    CutOff("X", o);  // the functor cut-off point is 1: ARTA's functor
    InitNeededConstr();
    // Functor 2 is ARTB's, whose definition is not in ConstrTable: recorded, not followed.
    TrmNeeds(*Trm("K2(A1)"));
    EXPECT_EQ(ItemKeys(NeededConstr[base::coFunctor]), (std::vector<int32_t>{2}));
    // Functor 1 is followed: its argument type mode 1 and its result type mode 2.
    TrmNeeds(*Trm("K1(A1)"));
    EXPECT_EQ(ItemKeys(NeededConstr[base::coFunctor]), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(ItemKeys(NeededConstr[base::coMode]), (std::vector<int32_t>{1, 2}));
    DisposeNeededConstr();
    CutOffEnd();
}

TEST_F(Availability, AnAggregateIsRejectedWithARejectedSelector) {
    EnvBuilder b("a");
    b.Mode({}, "M1");
    b.Structure({}, {}, 1, {1, 2});
    b.Selector({"G1"}, "M1");
    b.Selector({"G1"}, "M1");
    b.Aggregate({"M1"}, "G1", 0, {1, 2});
    Install(b);
    Use(base::coMode, {1});
    Use(base::coStructMode, {1});
    Use(base::coAggregate, {1});
    Use(base::coSelector, {1});  // selector 2 is not used
    EXPECT_FALSE(TrmClosed(*Trm("G1(A1)")));
    EXPECT_EQ(ItemKeys(repr::AvailConstr[base::coSelector]), (std::vector<int32_t>{1}));
    EXPECT_EQ(ItemKeys(RejectedConstr[base::coSelector]), (std::vector<int32_t>{2}));
    EXPECT_EQ(ItemKeys(RejectedConstr[base::coAggregate]), (std::vector<int32_t>{1}));
    // The structure itself does not depend on its fields.
    EXPECT_TRUE(TypClosed(*Typ("G1")));
    EXPECT_TRUE(TypAvailable(*Typ("G1")));
}

TEST_F(Availability, DefinitionsAreAvailableWhenAllTheirPartsAre) {
    EnvBuilder b("a");
    b.Mode({}, "M1");
    b.Attribute({"M1"}, "M1");
    b.Predicate({"M1"});
    b.Definiens('R', 1, {"M1"}, {1}, "V1(A1)", 'm', {{"V1(A1)", "%"}}, "~V1(A1)");
    b.Identify('R', 1, {"M1"}, "R1(A1)", "V1(A1)");
    tests::fixtures::EnvFixture env = b.Take();
    repr::AvailConstr[base::coMode].InsertElem(1);
    repr::AvailConstr[base::coPredicate].InsertElem(1);
    // Attribute 1, used by the assumptions, the case and the otherwise part, is missing.
    EXPECT_FALSE(DefiniensAvailable(*env.definientia.front()));
    EXPECT_FALSE(ExpConstrDefAvailable(*env.identifications.front()));
    repr::AvailConstr[base::coAttribute].InsertElem(1);
    EXPECT_TRUE(DefiniensAvailable(*env.definientia.front()));
    EXPECT_TRUE(ExpConstrDefAvailable(*env.identifications.front()));
    // The defined predicate itself must be available too.
    repr::AvailConstr[base::coPredicate].DeleteElem(1);
    EXPECT_FALSE(DefiniensAvailable(*env.definientia.front()));
    EXPECT_FALSE(ExpConstrDefAvailable(*env.identifications.front()));
}

TEST_F(Availability, AStructureTypeBringsItsAggregateFieldsAndPrefixes) {
    ImportArticle("ARTA");
    ImpObj o;
    o.ArticleNames.Add("ARTA");
    CutOff("X", o);
    // Every constructor of ConstrTable lies within the cut-off point; add a structure
    // (prefix mode 2, aggregate 1, field 1) with its aggregate and selector.
    EnvBuilder b("s");
    b.Structure({}, {"M2"}, 1, {1});
    b.Selector({"G1"}, "V1 M1");
    b.Aggregate({"M1"}, "G1", 0, {1});
    Install(b);
    for (base::ConstructorsKind k : {base::coStructMode, base::coSelector, base::coAggregate})
        ImpTable[static_cast<size_t>(CutOffStart) + 1]->counts[k] = 1;
    InitNeededConstr();
    TypNeeds(*Typ("G1"));
    EXPECT_EQ(ItemKeys(NeededConstr[base::coStructMode]), (std::vector<int32_t>{1}));
    EXPECT_EQ(ItemKeys(NeededConstr[base::coAggregate]), (std::vector<int32_t>{1}));
    EXPECT_EQ(ItemKeys(NeededConstr[base::coSelector]), (std::vector<int32_t>{1}));
    EXPECT_EQ(ItemKeys(NeededConstr[base::coAttribute]), (std::vector<int32_t>{1}));
    EXPECT_EQ(ItemKeys(NeededConstr[base::coMode]), (std::vector<int32_t>{1, 2}));
    DisposeNeededConstr();
    CutOffEnd();
}

TEST_F(Availability, TheEnvironmentWriterNumbersByPositionAmongTheAvailable) {
    for (int32_t nr : {2, 5})
        repr::AvailConstr[base::coMode].InsertElem(nr);
    {
        repr::OutEnvFileObj out(Path("env.xml"));
        out.WriteType(*Typ("M5"));
        out.Done();
    }
    EXPECT_NE(tests::support::ReadFile(Path("env.xml")).find("nr=\"2\""), std::string::npos);
}

struct FatalCase {
    const char* name;
    int number;
    std::function<void()> action;
};

void PrintTo(const FatalCase& c, std::ostream* os) {
    *os << c.name;
}

class AvailabilityFatal : public import_test::ImportTest,
                          public ::testing::WithParamInterface<FatalCase> {};

TEST_P(AvailabilityFatal, TheTestFamilyRefusesForeignKinds) {
    import_test::ChildResult r = RunInChild(GetParam().action);
    EXPECT_EQ(r.exitCode, 99);
    EXPECT_EQ(r.errLines, "5 7 " + std::to_string(GetParam().number) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds,
    AvailabilityFatal,
    ::testing::Values(FatalCase{"FreeVariableTerm", 2208, [] { TrmAvailable(*Trm("X1")); }},
                      FatalCase{"PrivatePredicate",
                                2207,
                                [] {
                                    repr::LocPredFrmObj s(1, nullptr, Frm("%"));
                                    FrmAvailable(s);
                                }}),
    [](const ::testing::TestParamInfo<FatalCase>& p) { return std::string(p.param.name); });

}  // namespace
