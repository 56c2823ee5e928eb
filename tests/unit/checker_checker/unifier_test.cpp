// The unifier over hand-built class tables: which literal instance sets constrain the product of
// a disjunct, the product against a plain product, the lifetime of the cached instance sets,
// and the class of a term that is not in the tables.
#include "checker/checker/unifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "checker/checker/class_export.h"
#include "checker/checker/equality_classes.h"
#include "checker/checker/inst_collection.h"
#include "checker/repr/copy.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/walks.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/fixtures_gen/expr_text.h"
#include "tests/unit/checker_checker/inference_env.h"

using namespace checker::checker;
namespace cb = checker::base;
namespace cr = checker::repr;
using tests::fixtures::Attrs;
using tests::fixtures::Frm;
using tests::fixtures::Typ;

namespace {

// A substitution as "key:value" pairs in key order, blank-separated.
std::string AsSubstText(const cb::NatFunc& f) {
    std::string s;
    for (int32_t i = 0; i < f.count; ++i)
        s += (i > 0 ? " " : "") + std::to_string(f.items[i].x) + ":" + std::to_string(f.items[i].y);
    return s;
}

// Texts of the tests below write the class term of class k as Ck: the walk puts the table's
// class terms (which no handle frees) in their place.
void ConstToClassTerm(cr::OwnedTrm& slot) {
    if (slot->kind == 'C')
        slot = cr::CopyTrm(*gClassTrms[static_cast<size_t>(cr::VarNrOf(*slot))]);
}

cr::OwnedTrm ClassTrm(const char* text) {
    cr::OwnedTrm t = tests::fixtures::Trm(text);
    cr::WithinTrm(t, ConstToClassTerm);
    return t;
}

cr::OwnedFrm ClassFrm(const char* text) {
    cr::OwnedFrm f = Frm(text);
    cr::WithinFrm(*f, ConstToClassTerm);
    return f;
}

// Classes 1..n as ExportClasses leaves them: each of type M1 without adjectives and without a
// value unless a test gives one.
class ClassTables : public ::testing::Test {
protected:
    void SetUp() override {
        checker_test::InstallInferenceEnv(tests::fixtures::NamedEnvFixture("chk"));
    }

    void TearDown() override {
        gPositiveAtoms.clear();
        gNegativeAtoms.clear();
        ReleaseExportedClasses();
        gClassTermCount = 0;
        // Argument-less adjectives are shared with the environment's table: go first.
        m_attrs.clear();
        checker_test::ReleaseInferenceEnv();
    }

    void Build(int32_t n) {
        gClassTermCount = n;
        const auto size = static_cast<size_t>(n) + 1;
        for (ClassTermTable* t : {&gFuncTable,
                                  &gSchemeFuncTable,
                                  &gPrivFuncTable,
                                  &gAggrTable,
                                  &gSelectorTable,
                                  &gFraenkelTable}) {
            t->clear();
            t->resize(size);
        }
        gClassValues.assign(size, ValRec{});
        gClassTypes.clear();
        gClassTypes.resize(size);
        m_attrs.clear();
        gClassAttrs.assign(size, nullptr);
        while (gClassTrms.size() < size)
            gClassTrms.emplace_back(cr::NewVarTrm('E', 0).release());
        for (int32_t k = 1; k <= n; ++k) {
            static_cast<cr::VarTrmObj&>(*gClassTrms[static_cast<size_t>(k)]).nr = k;
            gClassTrms[static_cast<size_t>(k)]->link = reinterpret_cast<void*>(intptr_t{k});
            gClassTypes[static_cast<size_t>(k)].push_back(Typ("M1"));
            m_attrs.push_back(Attrs(""));
            gClassAttrs[static_cast<size_t>(k)] = m_attrs.back().get();
        }
    }

    static void SetValue(int32_t k, int32_t value) {
        gClassValues[static_cast<size_t>(k)].known = true;
        cb::IntToRComplex(value, gClassValues[static_cast<size_t>(k)].value);
    }

    void SetAttrs(int32_t k, const char* text) {
        m_attrs.push_back(Attrs(text));
        gClassAttrs[static_cast<size_t>(k)] = m_attrs.back().get();
    }

    // The atom R<nr>(E(k)).
    static cr::OwnedFrm Atom(int32_t nr, int32_t k) {
        return cr::NewPredFrm(
            'R', nr, cr::NewTrmList(cr::CopyTrm(*gClassTrms[static_cast<size_t>(k)]), nullptr));
    }

    std::vector<cr::OwnedAttrColl> m_attrs;
};

TEST_F(ClassTables, AnEmptyLiteralSetSkipsItsDisjunctAndATopOneDoesNotConstrain) {
    Build(2);
    // for x holds R3(x) & R4(x): its negation has the disjuncts not R3(x) and not R4(x).
    const cr::OwnedFrm both = Frm("all(M1;&(R3(B1),R4(B1)))");
    // No negative atom: each disjunct has an empty literal set, which no other literal may
    // turn into an instance.
    EXPECT_FALSE(UnifyUniversal(*both));
    // not R4(E2): the second disjunct holds at x = class 2, though the first stays empty.
    gNegativeAtoms.push_back(Atom(4, 2));
    EXPECT_TRUE(UnifyUniversal(*both));
    gNegativeAtoms.clear();

    // for x holds not (V1 of class 1 & R3(x)): the adjective literal is ground and holds
    // (top), so the instance comes from R3 alone.
    SetAttrs(1, "V1");
    cr::OwnedFrm v1 = cr::NewPredFrm('V', 1, cr::NewTrmList(cr::CopyTrm(*gClassTrms[1]), nullptr));
    cr::OwnedFrm body = cr::NewNegFrm(cr::ConjoinFrm(std::move(v1), Frm("R3(B1)")));
    const cr::OwnedFrm premise = cr::NewUnivFrm(Typ("M1"), std::move(body));
    EXPECT_FALSE(UnifyUniversal(*premise)) << "no R3 atom yet";
    gPositiveAtoms.push_back(Atom(3, 2));
    EXPECT_TRUE(UnifyUniversal(*premise));
    // Without V1 in class 1 the ground literal is empty and nothing refutes the premise.
    SetAttrs(1, "");
    EXPECT_FALSE(UnifyUniversal(*premise));
}

TEST_F(ClassTables, TheVariablesTypeAndLowerAdjectivesSelectTheClasses) {
    Build(2);
    gNegativeAtoms.push_back(Atom(3, 1));
    gNegativeAtoms.push_back(Atom(3, 2));
    const cr::OwnedFrm premise = Frm("all(V4 M2;R3(B1))");
    EXPECT_FALSE(UnifyUniversal(*premise)) << "no class is M2";
    gClassTypes[2].push_back(Typ("M2"));
    EXPECT_FALSE(UnifyUniversal(*premise)) << "class 2 lacks V4";
    SetAttrs(1, "V4");
    EXPECT_FALSE(UnifyUniversal(*premise)) << "class 1 has V4 but is not M2";
    SetAttrs(2, "V4");
    EXPECT_TRUE(UnifyUniversal(*premise));
}

TEST_F(ClassTables, NotLessOrEqualPairsTheKnownValuesAndExplainsThem) {
    Build(3);
    SetValue(1, 2);
    SetValue(2, 1);
    // Class 3 has no value and takes no part.
    const cr::OwnedFrm le = Frm("R10(X1,X2)");
    gFreeVarTypes.push_back(Typ("M1"));
    gFreeVarTypes.push_back(Typ("M1"));
    InstCollection r = NegativeLiteralInstances(*le);
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(r.At(0).Value(0), 1) << "a is the class of 2";
    EXPECT_EQ(r.At(0).Value(1), 2) << "b is the class of 1";
    r = InstCollection();
    gInstanceCache.clear();
    gRetiredInstances.clear();
    gFreeVarTypes.clear();
}

TEST_F(ClassTables, TermClassNrFindsTheFirstClassOfAValueOrOfAFunctorTerm) {
    Build(4);
    SetValue(2, 7);
    SetValue(3, 5);
    SetValue(4, 5);
    EXPECT_EQ(TermClassNr(*tests::fixtures::Trm("N5")), 3);
    EXPECT_EQ(TermClassNr(*tests::fixtures::Trm("N7")), 2);
    EXPECT_EQ(TermClassNr(*tests::fixtures::Trm("N6")), 0);
    // K1(E3) is a member of class 1, so K1 of any term of class 3 is in class 1.
    gFuncTable[1].push_back(
        cr::NewFuncTrm(1, cr::NewTrmList(cr::CopyTrm(*gClassTrms[3]), nullptr)));
    EXPECT_EQ(TermClassNr(*tests::fixtures::Trm("K1(N5)")), 1);
    EXPECT_EQ(TermClassNr(*tests::fixtures::Trm("K1(N7)")), 0);
    gConstClasses[4] = 2;
    EXPECT_EQ(TermClassNr(*tests::fixtures::Trm("D4")), 2);
    EXPECT_EQ(TermClassNr(*tests::fixtures::Trm("D5")), 0);
}

TEST_F(ClassTables, AFraenkelTermHasAClassOnlyWhenItIsClosedWhereItStands) {
    Build(2);
    gFraenkelTable[2].push_back(tests::fixtures::Trm("Fr(M1|B1|R3(B1))"));
    EXPECT_EQ(TermClassNr(*tests::fixtures::Trm("Fr(M1|B1|R3(B1))")), 2);
    // Under one binder, the class's term has its variable at level 2; level 1 is the binder's.
    gBoundVarDepth = 1;
    EXPECT_EQ(TermClassNr(*tests::fixtures::Trm("Fr(M1|B2|R3(B2))")), 2);
    EXPECT_EQ(TermClassNr(*tests::fixtures::Trm("Fr(M1|B1|R3(B1))")), 0)
        << "the set of the outer variable alone";
    EXPECT_EQ(TermClassNr(*tests::fixtures::Trm("Fr(M1|B2|R3(B1))")), 0);
    // A pattern Fraenkel term inside the quantifier unifies with no class on the outer variable.
    EXPECT_TRUE(UnifyTerms(*tests::fixtures::Trm("X1"), *tests::fixtures::Trm("Fr(M1|B1|R3(B1))"))
                    .IsEmpty());
    gBoundVarDepth = 0;
}

// What a pattern term without free variables unifies with: top or empty, never a guess for a
// term that has no class.
TEST_F(ClassTables, GroundPatternTermsUnifyByClass) {
    Build(2);
    SetValue(1, 5);
    gConstClasses[3] = 2;
    gFuncTable[1].push_back(
        cr::NewFuncTrm(1, cr::NewTrmList(cr::CopyTrm(*gClassTrms[2]), nullptr)));

    struct Case {
        const char* name;
        const char* s;
        const char* q;
        bool top;
    };

    const Case cases[] = {
        {"a numeral and its class", "N5", "C1", true},
        {"a numeral and another class", "N5", "C2", false},
        // Both have no class: two terms the classes know nothing of are not known equal.
        {"a numeral without a class and a bound variable", "N6", "B1", false},
        {"a constant without a class and a numeral without one", "D4", "N6", false},
        {"an inferred constant and its class", "D3", "C2", true},
        {"a class term and a bound variable", "C1", "B1", false},
        {"a bound variable and itself", "B1", "B1", true},
        {"a functor and a class holding it", "K1(D3)", "C1", true},
        {"a functor of a bound variable and a class", "K1(B1)", "C1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InstCollection r = UnifyTerms(*ClassTrm(c.s), *ClassTrm(c.q));
        EXPECT_EQ(r.IsTop(), c.top);
        EXPECT_EQ(r.IsEmpty(), !c.top);
    }
}

TEST_F(ClassTables, SwappedPredInstancesReadTheAtomsWithThePropertyArgumentsExchanged) {
    Build(3);
    gFreeVarTypes.push_back(Typ("M1"));
    std::vector<cr::OwnedFrm> atoms;
    atoms.push_back(ClassFrm("R8(C1,C2)"));
    atoms.push_back(ClassFrm("R9(C2,C3)"));
    atoms.push_back(ClassFrm("R8(C3,C3)"));
    // R8(X1, C1) swapped is R8(C1, X1): the first atom at X1 = class 2; R8(C3,C3) does not
    // match, whatever X1 is, and R9 is another predicate.
    InstCollection r;
    SwappedPredInstances(r, *ClassFrm("R8(X1,C1)"), atoms);
    ASSERT_FALSE(r.IsTop());
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(AsSubstText(r.At(0)), "0:2");
    // The unswapped reading is not added: R8(X1, C2) swapped is R8(C2, X1), in no atom.
    InstCollection none;
    SwappedPredInstances(none, *ClassFrm("R8(X1,C2)"), atoms);
    EXPECT_TRUE(none.IsEmpty());
    r = InstCollection();
    gInstanceCache.clear();
    gFreeVarTypes.clear();
}

TEST_F(ClassTables, ReplaceByClassTermsReplacesWhatHasAClassAndWalksTheRest) {
    Build(3);
    SetValue(1, 5);
    gConstClasses[2] = 2;
    gFuncTable[3].push_back(
        cr::NewFuncTrm(1, cr::NewTrmList(cr::CopyTrm(*gClassTrms[2]), nullptr)));
    gFraenkelTable[1].push_back(tests::fixtures::Trm("Fr(M1|B1|R3(B1))"));

    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };

    const Case cases[] = {
        {"a term of a class", "K1(D2)", "C3"},
        {"the argument of a term without a class", "K1(N5)", "K1(C1)"},
        {"nested arguments", "K3(K1(D2),K1(B1))", "K3(C3,K1(B1))"},
        {"a closed Fraenkel term", "Fr(M1|B1|R3(B1))", "C1"},
        {"inside a Fraenkel term the own variable stays",
         "Fr(M1|K3(B1,D2)|R4(N5))",
         "Fr(M1|K3(B1,C2)|R4(C1))"},
        // Under the binder, Fr(M1|B1|R3(B1)) is the set of the outer variable alone.
        {"a Fraenkel term of the outer variable keeps its place",
         "Fr(M1|Fr(M1|B1|R3(B1))|R4(B1))",
         "Fr(M1|Fr(M1|B1|R3(B1))|R4(B1))"},
        {"loci and class terms stay", "K3(A1,C2)", "K3(A1,C2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cr::OwnedTrm t = ClassTrm(c.before);
        ReplaceByClassTerms(t);
        EXPECT_TRUE(cr::EqTrm(*t, *ClassTrm(c.after)));
    }
    // Formulas and types: the terms of a universal formula's type and scope, adjectives too.
    cr::OwnedFrm f = ClassFrm("all(V1(K1(D2)) M3(N5);&(R3(K1(D2)),is(B1;M3(D2))))");
    ReplaceByClassTermsInFrm(*f);
    EXPECT_TRUE(cr::EqFrm(*f, *ClassFrm("all(V1(C3) M3(C1);&(R3(C3),is(B1;M3(C2))))")));
    EXPECT_EQ(gBoundVarDepth, 0);
}

TEST_F(ClassTables, CachedInstanceSetsAreSharedAndFreedWithTheCall) {
    Build(2);
    gFreeVarTypes.push_back(Typ("M1"));
    InstCollection first = InstancesOfVarInClass(2, 1);
    ASSERT_EQ(first.Count(), 1);
    EXPECT_EQ(first.At(0).Value(0), 2);
    EXPECT_EQ(first.Status(), TLatStatus::Generator);
    InstCollection again = InstancesOfVarInClass(2, 1);
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(again.ItemAt(0).get(), first.ItemAt(0).get()) << "the second use shares the first";
    std::weak_ptr<cb::NatFunc> item = first.ItemAt(0);
    first = InstCollection();
    again = InstCollection();
    EXPECT_FALSE(item.expired()) << "the cache holds it";
    gInstanceCache.clear();
    EXPECT_TRUE(item.expired());
    gFreeVarTypes.clear();

    // A whole call leaves nothing cached, and no literal list current.
    gNegativeAtoms.push_back(Atom(3, 1));
    EXPECT_TRUE(UnifyUniversal(*Frm("all(M1;R3(B1))")));
    EXPECT_TRUE(gInstanceCache.empty());
    EXPECT_TRUE(gRetiredInstances.empty());
    EXPECT_TRUE(gFreeVarTypes.empty());
    EXPECT_EQ(gCurLiteralList, nullptr);
}

TEST_F(ClassTables, SetsOfVariablesBeyondTheChainAreRetiredAndFreedOnce) {
    Build(2);
    gFreeVarTypes.push_back(Typ("M1"));
    gFreeVarTypes.push_back(Typ("M1"));
    std::weak_ptr<cb::NatFunc> item;
    {
        InstCollection second = InstancesOfVarInClass(1, 2);
        ASSERT_EQ(second.Count(), 1);
        item = second.ItemAt(0);
    }
    InstancesOfVarInClass(2, 1);
    // Variable 2 is gone from the chain: after a negative literal its set leaves the cache,
    // and the retired set keeps its function alive until the call ends.
    gFreeVarTypes.pop_back();
    NegativeLiteralInstances(*Frm("R3(X1)"));
    EXPECT_EQ(gInstanceCache.size(), 1U);
    EXPECT_EQ(gInstanceCache.count(InstanceKey(2, 1)), 1U);
    ASSERT_EQ(gRetiredInstances.size(), 1U);
    EXPECT_EQ(gRetiredInstances[0]->key, InstanceKey(1, 2));
    EXPECT_FALSE(item.expired());
    gInstanceCache.clear();
    gRetiredInstances.clear();
    EXPECT_TRUE(item.expired());
    gFreeVarTypes.clear();
}

// A substitution as its sorted (key, value) pairs.
using Subst = std::vector<std::pair<int32_t, int32_t>>;

Subst AsSubst(const cb::NatFunc& f) {
    Subst s;
    for (int32_t i = 0; i < f.count; ++i)
        s.emplace_back(f.items[i].x, f.items[i].y);
    return s;
}

bool Includes(const Subst& big, const Subst& small) {
    return std::includes(big.begin(), big.end(), small.begin(), small.end());
}

std::set<Subst> Minimal(const std::set<Subst>& all) {
    std::set<Subst> minimal;
    for (const Subst& a : all) {
        bool absorbed = false;
        for (const Subst& b : all)
            absorbed = absorbed || (b != a && Includes(a, b));
        if (!absorbed)
            minimal.insert(a);
    }
    return minimal;
}

// The consistent joins of one function from each set.
std::set<Subst> AllJoins(const std::vector<std::vector<Subst>>& sets) {
    std::set<Subst> all = {Subst{}};
    for (const auto& set : sets) {
        std::set<Subst> next;
        for (const Subst& a : all) {
            for (const Subst& b : set) {
                std::map<int32_t, int32_t> m(a.begin(), a.end());
                bool ok = true;
                for (const auto& [k, v] : b) {
                    auto [it, fresh] = m.emplace(k, v);
                    ok = ok && (fresh || it->second == v);
                }
                if (ok)
                    next.insert(Subst(m.begin(), m.end()));
            }
        }
        all = std::move(next);
    }
    return all;
}

TEST(ProductOfInstances, AgreesWithAPlainProductOnRandomSets) {
    std::mt19937 rng(28);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const int setCount = 1 + static_cast<int>(rng() % 4);
        std::vector<std::vector<Subst>> sets;
        ULCollection u;
        for (int s = 0; s < setCount; ++s) {
            // One set in three has a single substitution, the joining shortcut.
            const int size = rng() % 3 == 0 ? 1 : 1 + static_cast<int>(rng() % 5);
            InstCollection c;
            c.SetLimit(4, 4);
            std::vector<Subst> plain;
            for (int i = 0; i < size; ++i) {
                auto f = std::make_unique<cb::NatFunc>(2, 2);
                for (int32_t key = 0; key < 3; ++key) {
                    if (rng() % 2 == 0)
                        f->Assign(key, 1 + static_cast<int32_t>(rng() % 2));
                }
                plain.push_back(AsSubst(*f));
                c.InsertAbsorbing(std::move(f));
            }
            sets.push_back(std::move(plain));
            u.Insert(std::make_unique<InstCollection>(std::move(c)));
        }
        InstCollection r = ProductOfInstances(std::move(u));
        std::set<Subst> got;
        if (r.IsTop())
            got.insert(Subst{});
        for (int32_t i = 0; !r.IsTop() && i < r.Count(); ++i)
            got.insert(AsSubst(r.At(i)));
        // The joins of a one-substitution set are not absorbed, so the product may keep a
        // substitution that includes another: the same disjunction, every member a real join.
        const std::set<Subst> joins = AllJoins(sets);
        EXPECT_EQ(Minimal(got), Minimal(joins));
        for (const Subst& g : got)
            EXPECT_EQ(joins.count(g), 1U);
    }
    EXPECT_TRUE(ProductOfInstances(ULCollection()).IsTop());
}

}  // namespace
