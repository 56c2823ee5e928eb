// Constructor renumbering: every kind of node the walks rewrite or pass, the fatal kinds, a
// number beyond its map, and the order in which a definiens is walked.
#include "checker/import/renumber.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "checker/base/int_containers.h"
#include "checker/repr/factories.h"
#include "checker/repr/identify.h"
#include "checker/repr/library_writers.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/fixtures_gen/expr_text.h"
#include "tests/unit/checker_import/import_test_util.h"

namespace {

namespace base = checker::base;
namespace repr = checker::repr;
using checker::import::InitConstrRenumber;
using namespace checker::import;
using tests::fixtures::Frm;
using tests::fixtures::Trm;
using tests::fixtures::Typ;

// Maps: mode 0,2,3,3; structure mode 0,3; aggregate 0,9; attribute 0,4; the others only 0.
void SetTestMaps() {
    InitConstrRenumber();
    for (int32_t v : {2, 3, 3})
        repr::ConstrRenumber[base::coMode].Insert(v);
    repr::ConstrRenumber[base::coStructMode].Insert(3);
    repr::ConstrRenumber[base::coAggregate].Insert(9);
    repr::ConstrRenumber[base::coAttribute].Insert(4);
}

class Renumber : public import_test::ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        SetTestMaps();
    }
};

const repr::TrmObj& FirstArg(const repr::TypObj& t) {
    return *t.args->term;
}

TEST_F(Renumber, TypesByTheirOwnMaps) {
    auto mode = Typ("M1");
    RenumberTyp(*mode);
    EXPECT_EQ(mode->nr, 2);
    RenumberTyp(*mode);  // a second walk maps again
    EXPECT_EQ(mode->nr, 3);

    // Built directly: the factory turns a number 0 into the incorrect type.
    auto zero = std::make_unique<repr::TypObj>(
        'M', repr::NewEmptyAttrColl(), repr::NewEmptyAttrColl(), 0, nullptr);
    RenumberTyp(*zero);
    EXPECT_EQ(zero->nr, 0);

    // A structure type takes the structure-mode map, an aggregate term the aggregate map.
    auto structure = Typ("G1(G1(A1))");
    RenumberTyp(*structure);
    EXPECT_EQ(structure->nr, 3);
    const auto& aggr = static_cast<const repr::FuncTrmObj&>(FirstArg(*structure));
    EXPECT_EQ(aggr.kind, 'G');
    EXPECT_EQ(aggr.nr, 9);

    // Only the lower adjectives are renumbered.
    auto adjectives = Typ("V1 M1");
    RenumberTyp(*adjectives);
    EXPECT_EQ(adjectives->lower->AttrAt(0)->nr, 4);
    EXPECT_EQ(adjectives->upper->AttrAt(0)->nr, 1);
}

TEST_F(Renumber, TermsWithoutConstructorsPassUnchanged) {
    for (const char* text : {"A1", "B2", "N7", "it"}) {
        SCOPED_TRACE(text);
        auto t = Trm(text);
        auto before = Trm(text);
        RenumberTrm(*t);
        EXPECT_EQ(t->kind, before->kind);
        if (t->kind != repr::kTrmIt) {
            EXPECT_EQ(static_cast<repr::VarTrmObj&>(*t).nr,
                      static_cast<repr::VarTrmObj&>(*before).nr);
        }
    }
}

TEST_F(Renumber, FormulasAreWalkedIntoEveryPart) {
    // Qualification, universal, conjunction, negation, adjective formula, scheme predicate and
    // a Fraenkel term: every mode 1 becomes 2 and every attribute 1 becomes 4.
    auto f = Frm("&(all(M1;is(A1;M1)),~V1(A1),P1(Fr(M1|B1|V1(B1))),%)");
    RenumberFrm(*f);
    const auto& conj = static_cast<const repr::ConjFrmObj&>(*f);
    const auto& univ = static_cast<const repr::UnivFrmObj&>(*conj.At(0));
    EXPECT_EQ(univ.type->nr, 2);
    EXPECT_EQ(static_cast<const repr::QualFrmObj&>(*univ.scope).type->nr, 2);
    const auto& neg = static_cast<const repr::NegFrmObj&>(*conj.At(1));
    EXPECT_EQ(static_cast<const repr::PredFrmObj&>(*neg.arg).nr, 4);
    const auto& sch = static_cast<const repr::PredFrmObj&>(*conj.At(2));
    EXPECT_EQ(sch.nr, 1);  // a scheme predicate keeps its number
    const auto& fr = static_cast<const repr::FraenkelTrmObj&>(*sch.args->term);
    EXPECT_EQ(fr.TypAt(0)->nr, 2);
    EXPECT_EQ(static_cast<const repr::PredFrmObj&>(*fr.formula).nr, 4);
}

struct FatalCase {
    const char* name;
    int exitCode;
    int number;  // the recorded number: internal errors as themselves, run-time errors + 1000
    std::function<void()> walk;
};

void PrintTo(const FatalCase& c, std::ostream* os) {
    *os << c.name;
}

class RenumberFatal : public import_test::ImportTest,
                      public ::testing::WithParamInterface<FatalCase> {};

TEST_P(RenumberFatal, EndsTheRunAtThePosition) {
    const FatalCase& c = GetParam();
    import_test::ChildResult r = RunInChild([&c] {
        SetTestMaps();
        c.walk();
    });
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.errLines, "5 7 " + std::to_string(c.number) + "\n");
}

// A definiens of mode 1 by "means" whose walked parts, in the order assumptions, otherwise,
// first value, first guard, second value, are verum except an incorrect formula (1808) at
// `early` and a scheme predicate over a constant (1800) at `early` + 1: a walk in the right
// order meets the incorrect formula first.
void WalkDefiniensWithTraps(int early) {
    const char* slot[6] = {"%", "%", "%", "%", "%", "%"};
    slot[early] = "?";
    slot[early + 1] = "P1(C1)";
    tests::fixtures::EnvBuilder b("defs");
    b.Mode({}, "M1");
    b.Definiens('M', 1, {}, {}, slot[0], 'm', {{slot[2], slot[3]}, {slot[4], slot[5]}}, slot[1]);
    tests::fixtures::EnvFixture env = b.Take();
    RenumberDefiniens(*env.definientia.front());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds,
    RenumberFatal,
    ::testing::Values(
        // A constant cannot occur in an imported item.
        FatalCase{"ConstantTerm", 99, 1800, [] { RenumberTrm(*Trm("C1")); }},
        FatalCase{"ConstantInsideAType", 99, 1800, [] { RenumberTyp(*Typ("M1(C1)")); }},
        // A private predicate neither.
        FatalCase{"PrivatePredicate",
                  99,
                  1808,
                  [] {
                      repr::LocPredFrmObj s(1, nullptr, Frm("%"));
                      RenumberFrm(s);
                  }},
        // Mode 4 lies beyond the mode map (0 to 3): the container's index error.
        FatalCase{"NumberBeyondItsMap", 213, 1213, [] { RenumberTyp(*Typ("M4")); }},
        FatalCase{"AssumptionsBeforeOtherwise", 99, 1808, [] { WalkDefiniensWithTraps(0); }},
        FatalCase{"OtherwiseBeforeFirstValue", 99, 1808, [] { WalkDefiniensWithTraps(1); }},
        FatalCase{"FirstValueBeforeItsGuard", 99, 1808, [] { WalkDefiniensWithTraps(2); }},
        FatalCase{"FirstGuardBeforeSecondValue", 99, 1808, [] { WalkDefiniensWithTraps(3); }}),
    [](const ::testing::TestParamInfo<FatalCase>& p) { return std::string(p.param.name); });

TEST_F(Renumber, StructurePairsKeepTheirFirstMember) {
    base::IntRel pairs(2);
    pairs.InsertPair(7, 1);
    RenumberStructPairs(pairs);
    EXPECT_EQ(pairs.items[0].x, 7);
    EXPECT_EQ(pairs.items[0].y, 3);
}

}  // namespace
