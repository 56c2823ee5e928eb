// Definitions and identifications (the definiens formula, equality expansions and their
// match) and the constructor counting walks.
#include <gtest/gtest.h>

#include <string>

#include "checker/base/requirements.h"
#include "checker/repr/constr_counter.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/correl.h"
#include "checker/repr/environment.h"
#include "checker/repr/factories.h"
#include "checker/repr/identify.h"
#include "checker/repr/loci_table.h"
#include "tests/fixtures_gen/expr_text.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/checker_repr/xml_test_util.h"

namespace repr_test {
namespace {

using namespace checker::repr;
namespace base = checker::base;
using tests::fixtures::Frm;
using tests::fixtures::Trm;
using tests::fixtures::Typ;

/// A definiens of (kind, nr) on two loci (the second the "it" locus of a functor).
std::unique_ptr<DefiniensObj> MakeDefiniens(
    char kind, const char* assumptions, char defKind, int cases, bool otherwise) {
    DefiniensRec rec;
    rec.loci.Insert(Typ("M1"));
    rec.loci.Insert(Typ("M1"));
    rec.essentials.Insert(1);
    rec.essentials.Insert(2);
    if (*assumptions)
        rec.assumptions = Frm(assumptions);
    base::MCollection parts(0, 4);
    for (int i = 0; i < cases; ++i) {
        std::unique_ptr<base::MObject> value;
        if (defKind == 'e')
            value.reset(Trm("A1").release());
        else
            value = Frm("R1(A1,A2)");
        parts.Insert(std::make_unique<PartDefObj>(std::move(value), Frm("V1(A1)")));
    }
    std::unique_ptr<base::MObject> other;
    if (otherwise) {
        if (defKind == 'e')
            other.reset(Trm("K2(A1)").release());
        else
            other = Frm("R2(A1,A2)");
    }
    rec.body = std::make_unique<DefObj>(defKind, std::move(parts), std::move(other));
    return std::make_unique<DefiniensObj>(kind, 3, std::move(rec));
}

class DefinitionsTest : public XmlTest {};

TEST_F(DefinitionsTest, EqualsExpansionOnlyForPlainFunctorEquals) {
    struct Case {
        const char* name;
        char kind;
        const char* assumptions;
        char defKind;
        int cases;
        bool otherwise;
        bool expected;
    };

    const Case cases[] = {
        {"functor by equals", 'K', "", 'e', 0, true, true},
        // Verum assumptions are as good as none.
        {"verum assumptions", 'K', "%", 'e', 0, true, true},
        {"real assumptions", 'K', "V1(A1)", 'e', 0, true, false},
        {"by cases", 'K', "", 'e', 1, true, false},
        {"without otherwise part", 'K', "", 'e', 1, false, false},
        {"by means", 'K', "", 'm', 0, true, false},
        {"not a functor", 'R', "", 'e', 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = MakeDefiniens(c.kind, c.assumptions, c.defKind, c.cases, c.otherwise);
        std::unique_ptr<EqualsDefObj> e = d->EqualsExpansion();
        EXPECT_EQ(e != nullptr, c.expected);
        if (!e)
            continue;
        // The "it" locus is dropped from the loci types, the essentials and the linked term.
        EXPECT_EQ(e->kind, 'K');
        EXPECT_EQ(e->nr, 3);
        EXPECT_EQ(e->lociTypes.count, 1);
        ASSERT_EQ(e->essentials.count, 1);
        EXPECT_EQ(e->essentials.Value(0), 1);
        std::string linked = Written([&](OutVRFFileObj& w) {
            w.WriteTerm(static_cast<const TrmObj&>(*e->linked));
            w.WriteTerm(e->ExpansionTrm());
        });
        EXPECT_EQ(linked,
                  "<Func kind=\"K\" nr=\"3\">\n<LambdaVar nr=\"1\"/>\n</Func>\n"
                  "<Func kind=\"K\" nr=\"2\">\n<LambdaVar nr=\"1\"/>\n</Func>\n");
    }
}

TEST_F(DefinitionsTest, EqualsExpansionMatchesItsHeadOnly) {
    auto d = MakeDefiniens('K', "", 'e', 0, true);
    std::unique_ptr<EqualsDefObj> e = d->EqualsExpansion();
    ASSERT_NE(e, nullptr);
    OwnedTrm own = Trm("K3(N4)");
    OwnedTrm other = Trm("K2(N4)");
    EXPECT_TRUE(MatchEqualsDef('K', 3, static_cast<FuncTrmObj&>(*own).args.get(), *e));
    ASSERT_NE(LociSubstitution[1], nullptr);
    EXPECT_EQ(LociSubstitution[1]->kind, 'N');
    DisposeLociTable();
    EXPECT_FALSE(MatchEqualsDef('K', 2, static_cast<FuncTrmObj&>(*other).args.get(), *e));
    EXPECT_FALSE(MatchEqualsDef('R', 3, static_cast<FuncTrmObj&>(*own).args.get(), *e));
    // Without essentials every term with the head matches, whatever its arguments.
    e->essentials.Clear();
    EXPECT_TRUE(MatchEqualsDef('K', 3, nullptr, *e));
    DisposeLociTable();
}

TEST_F(DefinitionsTest, DefiniensFormulaByCases) {
    // Two cases and an otherwise part: (g1 & p1 or g2 & p2) or (not g1 & not g2 & o), the
    // disjunctions built from negated conjunctions behind the false formula.
    struct Case {
        const char* name;
        int cases;
        bool otherwise;
        bool negate;
        const char* assumptions;
        bool withAssumptions;
        const char* expected;
    };

    const Case cases[] = {
        {"plain",
         0,
         true,
         false,
         "",
         false,
         "<Pred kind=\"R\" nr=\"2\">\n<Num nr=\"5\"/>\n"
         "<Num nr=\"6\"/>\n</Pred>\n"},
        {"negated",
         0,
         true,
         true,
         "",
         false,
         "<Not>\n<Pred kind=\"R\" nr=\"2\">\n<Num nr=\"5\"/>\n"
         "<Num nr=\"6\"/>\n</Pred>\n</Not>\n"},
        {"assumptions conjoined",
         0,
         true,
         false,
         "V2(A1)",
         true,
         "<And>\n<Pred kind=\"V\" nr=\"2\">\n<Num nr=\"5\"/>\n</Pred>\n<Pred kind=\"R\" nr=\"2\">\n"
         "<Num nr=\"5\"/>\n<Num nr=\"6\"/>\n</Pred>\n</And>\n"},
        {"assumptions implied",
         0,
         true,
         false,
         "V2(A1)",
         false,
         "<Not>\n<And>\n<Pred kind=\"V\" nr=\"2\">\n<Num nr=\"5\"/>\n</Pred>\n"
         "<Not>\n<Pred kind=\"R\" nr=\"2\">\n<Num nr=\"5\"/>\n<Num nr=\"6\"/>\n</Pred>\n"
         "</Not>\n</And>\n</Not>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = MakeDefiniens('R', c.assumptions, 'm', c.cases, c.otherwise);
        OwnedTrmList args = AppendTrm(AppendTrm(nullptr, Trm("N5")), Trm("N6"));
        OwnedFrm f = d->BuildDefiniensFrm(std::move(args), c.negate, c.withAssumptions);
        EXPECT_EQ(Written([&](OutVRFFileObj& w) { w.WriteFormula(*f); }), c.expected);
    }
    // No body: the incorrect formula, and the arguments are still disposed of.
    DefiniensRec rec;
    DefiniensObj bodiless('R', 1, std::move(rec));
    OwnedFrm f = bodiless.BuildDefiniensFrm(AppendTrm(nullptr, Trm("N1")), false, false);
    EXPECT_EQ(f->kind, '?');
}

TEST_F(DefinitionsTest, CaseDefinitionWithoutOtherwiseIsADisjunctionBehindFalse) {
    auto d = MakeDefiniens('R', "", 'm', 2, false);
    OwnedFrm f =
        d->BuildDefiniensFrm(AppendTrm(AppendTrm(nullptr, Trm("N5")), Trm("N6")), false, false);
    // not (not (false-or-case1) & not case2): the outer node of the last disjunction.
    ASSERT_EQ(f->kind, kFrmNeg);
    EXPECT_EQ(f->pid, -8);
}

TEST_F(DefinitionsTest, ConstructorCountsOfStruct) {
    // Counted by hand from the struct fixture: the root mode 13 times, the structure modes 3
    // and 2 times, the selectors 2 and 1 times (the aggregates' fields).
    tests::support::TempDir dir("qovcount");
    ReleaseEnvironment();
    LoadEnvFixture(dir.Dir(), "struct");
    ConstrCounterObj counter;
    for (int k = 0; k < 7; ++k) {
        const base::MCollection& coll = *ConstrTable[k];
        for (int32_t nr = 1; nr < coll.count; ++nr)
            counter.CountConstructor(*static_cast<const ConstrObj*>(coll.At(nr)));
    }
    EXPECT_EQ(counter.Total(), 21);
    EXPECT_EQ(counter.KindValue(base::coMode, 1), 13);
    EXPECT_EQ(counter.KindValue(base::coStructMode, 1), 3);
    EXPECT_EQ(counter.KindValue(base::coStructMode, 2), 2);
    EXPECT_EQ(counter.KindValue(base::coSelector, 1), 2);
    EXPECT_EQ(counter.KindValue(base::coSelector, 2), 1);
    EXPECT_EQ(counter.KindValue(base::coAggregate, 1), 0);
    ConstrCounterObj sum;
    sum.AddCounts(counter);
    sum.AddCounts(counter);
    EXPECT_EQ(sum.Total(), 42);
    sum.Clear();
    EXPECT_EQ(sum.Total(), 0);
}

TEST_F(DefinitionsTest, FormulaCountsFollowRedefinitionsAndValues) {
    // A formula walk counts predicates, attributes, functors, modes of qualifying types and
    // adjectives; scheme predicates and variables count nothing.
    OwnedFrm f = Frm("&(R2(K1(A1),N3),~V1(K1(A1)),P1(B1),all(V2 M1;is(B1;M2)))");
    ConstrCounterObj counter;
    counter.CountFrm(*f);
    EXPECT_EQ(counter.KindValue(base::coPredicate, 2), 1);
    EXPECT_EQ(counter.KindValue(base::coFunctor, 1), 2);
    EXPECT_EQ(counter.KindValue(base::coAttribute, 1), 1);
    // V2 sits in the lower and in the upper adjectives of the type.
    EXPECT_EQ(counter.KindValue(base::coAttribute, 2), 2);
    EXPECT_EQ(counter.KindValue(base::coMode, 1), 1);
    EXPECT_EQ(counter.KindValue(base::coMode, 2), 1);
    EXPECT_EQ(counter.Total(), 8);
}

}  // namespace
}  // namespace repr_test
