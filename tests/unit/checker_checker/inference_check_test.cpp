// The prechecker and the entry of the inference check on formulas built in code over the "chk"
// environment: splitting, the normal form with its constants, the disjunctive forms over the
// literal list, the refinement of denied qualifying formulas, and whole inferences, each
// correct inference beside the same one made wrong. Until the equalizer decides disjuncts,
// an inference is accepted exactly when its disjunctive form is empty, so the differential
// test compares it with truth tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "checker/base/exit_report.h"
#include "checker/base/requirements.h"
#include "checker/checker/definitional_expansion.h"
#include "checker/repr/checker_services.h"
#include "checker/checker/fixed_vars.h"
#include "checker/checker/inference_check.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/prechecker.h"
#include "checker/checker/services.h"
#include "checker/repr/copy.h"
#include "checker/repr/environment.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/ground_terms.h"
#include "checker/repr/premise_list.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/fixtures_gen/expr_text.h"
#include "tests/unit/checker_checker/inference_env.h"

using namespace checker::checker;
namespace cb = checker::base;
namespace cr = checker::repr;
using tests::fixtures::Frm;
using tests::fixtures::Trm;
using tests::fixtures::Typ;

namespace {

class Inference : public ::testing::Test {
protected:
    virtual const char* EnvName() const { return "chk"; }
    virtual tests::fixtures::EnvFixture MakeEnv() const {
        return tests::fixtures::NamedEnvFixture(EnvName());
    }

    void SetUp() override {
        checker_test::InstallInferenceEnv(MakeEnv());
        gInferenceErrors = std::make_unique<cb::NatSet>(0, 4);
    }

    void TearDown() override { checker_test::ReleaseInferenceEnv(); }

    /// Constants 1 to n of type M1, as the fixed variables of a block.
    static void Constants(int32_t n) {
        for (int32_t k = 1; k <= n; ++k)
            gFixedVars->Enter(k, Typ("M1"));
    }

    /// The errors of the inference "premises ⊢ thesis" with constBase constants in scope; the
    /// per-inference state is checked to be back where it was.
    static std::vector<int32_t> Check(const std::vector<cr::OwnedFrm>& premises,
                                      const cr::FrmObj& thesis,
                                      int32_t constBase) {
        gInferenceErrors = std::make_unique<cb::NatSet>(0, 4);
        std::vector<cr::OwnedFrm> owned;
        owned.push_back(cr::NewNegFrm(cr::CopyFrm(thesis)));
        for (const cr::OwnedFrm& p : premises)
            owned.push_back(cr::CopyFrm(*p));
        const cr::FrmObj* array[cr::kMaxPremises + 1] = {};
        for (size_t i = 0; i < owned.size(); ++i)
            array[i + 1] = owned[i].get();
        const int32_t inferred = InferredConstCount();
        CheckInference(array, static_cast<int32_t>(owned.size()), constBase);
        EXPECT_EQ(InferredConstCount(), inferred);
        EXPECT_EQ(cr::BoundLevel, 0);
        for (int32_t k = constBase + 1; k <= kMaxFixedVars; ++k) {
            if (gFixedVars->At(k).Typ) {
                ADD_FAILURE() << "constant " << k << " keeps a type";
                break;
            }
        }
        for (size_t i = 0; i < premises.size(); ++i)
            EXPECT_TRUE(cr::EqFrm(*owned[i + 1], *premises[i])) << "premise " << i + 1 << " changed";
        std::vector<int32_t> errors;
        for (int32_t i = 0; i < gInferenceErrors->count; ++i)
            errors.push_back(gInferenceErrors->items[i].x);
        return errors;
    }

    static std::vector<int32_t> Check(std::initializer_list<const char*> premises,
                                      const char* thesis,
                                      int32_t constBase = 1) {
        std::vector<cr::OwnedFrm> p;
        for (const char* t : premises)
            p.push_back(Frm(t));
        return Check(p, *Frm(thesis), constBase);
    }
};

using Errors = std::vector<int32_t>;

// Disjunction and implication through negation and conjunction.
std::string Or(const std::string& a, const std::string& b) {
    return "~&(~" + a + ",~" + b + ")";
}
std::string Implies(const std::string& a, const std::string& b) {
    return "~&(" + a + ",~" + b + ")";
}

TEST_F(Inference, PropositionalConsequencesAcceptedTheRestRefused) {
    Constants(1);
    const std::string p = "R3(C1)";
    const std::string q = "R4(C1)";
    struct Case {
        std::vector<std::string> premises;
        std::string thesis;
        Errors errors;
    };
    const Case cases[] = {
        {{}, Or(p, "~" + p), {}},
        {{}, "~~%", {}},
        {{"&(" + p + "," + q + ")"}, "&(" + q + "," + p + ")", {}},
        {{p, Implies(p, q)}, q, {}},
        {{"~&(" + p + "," + q + ")"}, Or("~" + p, "~" + q), {}},
        {{p}, p, {}},
        {{"all(M1;&(R3(B1)," + q + "))"}, q, {}},
        // The same steps made wrong.
        {{}, Implies(p, q), {4}},
        {{Or(p, q)}, p, {4}},
        {{p}, q, {4}},
        {{p, Implies(p, q)}, "R5(C1)", {4}},
        {{"&(" + p + "," + q + ")"}, "&(" + q + ",R5(C1))", {4}},
        {{"all(M1;&(R3(B1)," + q + "))"}, "R5(C1)", {4}},
        // Nothing to refute.
        {{}, "~%", {1}},
    };
    for (const Case& c : cases) {
        std::vector<cr::OwnedFrm> premises;
        for (const std::string& t : c.premises)
            premises.push_back(Frm(t));
        EXPECT_EQ(Check(premises, *Frm(c.thesis), 1), c.errors) << c.thesis;
    }
}

TEST_F(Inference, PrivatePredicatesAndFunctorsStandForTheirValues) {
    Constants(1);
    auto priv = [](const char* value) {
        return cr::NewLocPredFrm(1, cr::NewTrmList(Trm("C1"), nullptr), Frm(value));
    };
    auto privFunc = [] {
        cr::OwnedTrmList args = cr::NewTrmList(Trm("K1(C1)"), cr::NewTrmList(Trm("C1"), nullptr));
        return cr::NewPredFrm(
            'R', 3, cr::NewTrmList(cr::NewLocFuncTrm(1, std::move(args), Trm("K1(C1)")), nullptr));
    };
    std::vector<cr::OwnedFrm> one;
    one.push_back(priv("R3(C1)"));
    EXPECT_EQ(Check(one, *Frm("R3(C1)"), 1), Errors{});
    EXPECT_EQ(Check(one, *Frm("R4(C1)"), 1), Errors{4});
    std::vector<cr::OwnedFrm> plain;
    plain.push_back(Frm("R3(C1)"));
    EXPECT_EQ(Check(plain, *priv("R3(C1)"), 1), Errors{});
    EXPECT_EQ(Check(plain, *priv("R4(C1)"), 1), Errors{4});

    std::vector<cr::OwnedFrm> withFunc;
    withFunc.push_back(privFunc());
    EXPECT_EQ(Check(withFunc, *Frm("R3(K1(C1))"), 1), Errors{});
    EXPECT_EQ(Check(withFunc, *Frm("R3(K2)"), 1), Errors{4});
    std::vector<cr::OwnedFrm> withTerm;
    withTerm.push_back(Frm("R3(K1(C1))"));
    EXPECT_EQ(Check(withTerm, *privFunc(), 1), Errors{});
}

TEST_F(Inference, TheConstantTableHolds650) {
    const char* thesis = "all(M1;all(M1;R9(B1,B2)))";
    Constants(649);
    EXPECT_EQ(Check({}, thesis, 649), Errors{11});
    gFixedVars->DisposeRange(649, 649);
    EXPECT_EQ(Check({}, thesis, 648), Errors{4});
    // The constants the inference made are released: the next inference starts from its base.
    EXPECT_EQ(Check({}, thesis, 648), Errors{4});
}

TEST_F(Inference, TooManyDisjunctsAreError9) {
    Constants(13);
    for (int32_t n : {12, 13}) {
        std::string conj = "&(";
        for (int32_t i = 1; i <= n; ++i) {
            const std::string c = "C" + std::to_string(i);
            conj += (i > 1 ? "," : "") + Or("R3(" + c + ")", "R4(" + c + ")");
        }
        conj += ")";
        EXPECT_EQ(Check({conj.c_str()}, "R5(C1)", 13), n == 12 ? Errors{4} : Errors{9}) << n;
    }
}

// Random formulas over six atoms: a thesis is accepted exactly when it is a tautology, and a
// premise proves an atom exactly when it implies it.
struct RandomFormula {
    std::string text;
    std::function<bool(unsigned)> eval;
};

RandomFormula Generate(std::mt19937& rng, int depth) {
    static const char* const kAtoms[] = {"R3(C1)", "R4(C1)", "R5(C1)", "R3(C2)", "R4(C2)", "R5(C2)"};
    const int pick = depth == 0 ? 0 : static_cast<int>(rng() % 5);
    if (pick == 0) {
        const unsigned a = rng() % 6;
        return {kAtoms[a], [a](unsigned v) { return ((v >> a) & 1u) != 0; }};
    }
    RandomFormula l = Generate(rng, depth - 1);
    if (pick == 1)
        return {"~" + l.text, [e = l.eval](unsigned v) { return !e(v); }};
    RandomFormula r = Generate(rng, depth - 1);
    auto le = l.eval;
    auto re = r.eval;
    switch (pick) {
        case 2:
            return {"&(" + l.text + "," + r.text + ")", [le, re](unsigned v) { return le(v) && re(v); }};
        case 3:
            return {Or(l.text, r.text), [le, re](unsigned v) { return le(v) || re(v); }};
        default:
            return {Implies(l.text, r.text), [le, re](unsigned v) { return !le(v) || re(v); }};
    }
}

TEST_F(Inference, AcceptsExactlyThePropositionalTautologies) {
    Constants(2);
    std::mt19937 rng(26);
    int tautologies = 0;
    for (int i = 0; i < 2000; ++i) {
        RandomFormula f = Generate(rng, 1 + i % 4);
        const unsigned atom = static_cast<unsigned>(i % 6);
        bool tautology = true;
        bool implies = true;
        for (unsigned v = 0; v < 64; ++v) {
            tautology = tautology && f.eval(v);
            implies = implies && (!f.eval(v) || ((v >> atom) & 1u) != 0);
        }
        tautologies += tautology ? 1 : 0;
        EXPECT_EQ(Check({}, f.text.c_str(), 2).empty(), tautology) << f.text;
        static const char* const kAtoms[] = {"R3(C1)", "R4(C1)", "R5(C1)", "R3(C2)", "R4(C2)", "R5(C2)"};
        const Errors e = Check({f.text.c_str()}, kAtoms[atom], 2);
        EXPECT_EQ(e.empty(), implies) << f.text << " ⊢ " << kAtoms[atom];
    }
    // The generator does produce both kinds.
    EXPECT_GT(tautologies, 20);
    EXPECT_LT(tautologies, 1900);
}

TEST_F(Inference, SplittingPushesUniversalsInward) {
    Constants(1);
    struct Case {
        const char* formula;
        const char* split;
    };
    const Case cases[] = {
        {"all(M1;&(R3(B1),R4(C1)))", "&(all(M1;R3(B1)),R4(C1))"},
        // The conjunct without x loses a level: its own variable B2 becomes B1.
        {"all(M1;&(R3(B1),all(M1;R9(B2,B2))))", "&(all(M1;R3(B1)),all(M1;R9(B1,B1)))"},
        // The inner split gives two universals; the second, without x, leaves x's quantifier.
        {"all(M1;all(M1;&(R9(B1,B2),R3(B2))))", "&(all(M1;all(M1;R9(B1,B2))),all(M1;R3(B1)))"},
        {"~&(R3(C1),~~R4(C1))", "~&(R3(C1),R4(C1))"},
        {"all(M1;R9(B1,C1))", "all(M1;R9(B1,C1))"},
    };
    for (const Case& c : cases) {
        cr::OwnedFrm f = Frm(c.formula);
        cr::OwnedFrm before = cr::CopyFrm(*f);
        cr::OwnedFrm s = SplitConjuncts(*f);
        EXPECT_TRUE(cr::EqFrm(*s, *Frm(c.split))) << c.formula;
        EXPECT_TRUE(cr::EqFrm(*f, *before)) << c.formula;
        EXPECT_EQ(cr::BoundLevel, 0);
    }
    // A private predicate without a formula stays one literal; one with a formula is split.
    cr::OwnedFrm empty = cr::NewLocPredFrm(1, cr::NewTrmList(Trm("C1"), nullptr), cr::NewInCorFrm());
    EXPECT_EQ(SplitConjuncts(*empty)->kind, 'S');
    cr::OwnedFrm full =
        cr::NewLocPredFrm(1, cr::NewTrmList(Trm("C1"), nullptr), Frm("&(R3(C1),R4(C1))"));
    EXPECT_TRUE(cr::EqFrm(*SplitConjuncts(*full), *Frm("&(R3(C1),R4(C1))")));
}

TEST_F(Inference, NormalFormTurnsDeniedUniversalsIntoConstants) {
    Constants(5);
    InstallConstHandlers();
    gConstNbr = 5;
    gConstBase = 5;
    cr::OwnedFrm f = Frm("all(M1;all(M1;R9(B1,B2)))");
    NormalizeFormula(f);
    EXPECT_TRUE(cr::EqFrm(*f, *Frm("R9(C6,C7)")));
    EXPECT_EQ(gConstNbr, 7);
    ASSERT_TRUE(gFixedVars->At(7).Typ);
    EXPECT_EQ(gFixedVars->At(7).Typ->nr, 1);
    // Asserted, the universal formula stays whole; a double negation goes.
    cr::OwnedFrm g = Frm("all(M1;R3(B1))");
    NormalizeNegation(g);
    EXPECT_EQ(g->kind, cr::kFrmUniv);
    // NewNegFrm collapses a double negation already: build one by hand.
    cr::OwnedFrm dbl = std::make_unique<cr::NegFrmObj>(std::make_unique<cr::NegFrmObj>(Frm("R3(C1)")));
    NormalizeNegation(dbl);
    EXPECT_TRUE(cr::EqFrm(*dbl, *Frm("R3(C1)")));
    // not (A and (B and C)) gives one negation over the flat conjunction.
    cb::MCollection inner(2, 0);
    inner.Insert(std::unique_ptr<cb::MObject>(Frm("R4(C1)").release()));
    inner.Insert(std::unique_ptr<cb::MObject>(Frm("R5(C1)").release()));
    cb::MCollection outer(2, 0);
    outer.Insert(std::unique_ptr<cb::MObject>(Frm("R3(C1)").release()));
    outer.Insert(std::unique_ptr<cb::MObject>(new cr::ConjFrmObj(std::move(inner))));
    cr::OwnedFrm nested = std::make_unique<cr::NegFrmObj>(std::make_unique<cr::ConjFrmObj>(std::move(outer)));
    NormalizeNegation(nested);
    ASSERT_EQ(nested->kind, cr::kFrmNeg);
    const cr::FrmObj& arg = *static_cast<cr::NegFrmObj&>(*nested).arg;
    ASSERT_EQ(arg.kind, cr::kFrmConj);
    EXPECT_EQ(static_cast<const cr::ConjFrmObj&>(arg).Count(), 3);
    gFixedVars->DisposeRange(6, 7);
    cr::BoundLevel = 0;
}

std::vector<std::vector<std::pair<int32_t, int32_t>>> Disjuncts(const InstCollection& c) {
    std::vector<std::vector<std::pair<int32_t, int32_t>>> out;
    for (int32_t i = 0; i < c.Count(); ++i) {
        out.emplace_back();
        for (int32_t k = 0; k < c.At(i).count; ++k)
            out.back().emplace_back(c.At(i).items[k].x, c.At(i).items[k].y);
    }
    return out;
}

TEST_F(Inference, DisjunctiveFormsOverTheLiteralList) {
    Constants(1);
    LiteralList list;
    gCurLiteralList = &list;
    gBoundVarProc = nullptr;
    using D = std::vector<std::vector<std::pair<int32_t, int32_t>>>;
    EXPECT_TRUE(DisjunctiveForm(*Frm("&(R3(C1),~R3(C1))")).IsEmpty());
    EXPECT_TRUE(DisjunctiveForm(*Frm("%")).IsTop());
    EXPECT_TRUE(NegatedDisjunctiveForm(*Frm("%")).IsEmpty());
    // R3(C1) got index 0 above; R4(C1) is new.
    EXPECT_EQ(Disjuncts(DisjunctiveForm(*Frm("~&(R3(C1),R4(C1))"))), (D{{{0, 0}}, {{1, 0}}}));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(Disjuncts(DisjunctiveForm(*Frm("&(R4(C1),~&(R3(C1),~R5(C1)))"))),
              (D{{{0, 0}, {1, 1}}, {{1, 1}, {2, 1}}}));
    // An equal literal keeps its index and the owned argument goes.
    EXPECT_EQ(LiteralIndex(Frm("R4(C1)")), 1);
    EXPECT_EQ(FindLiteral(*Frm("R9(C1,C1)"), list), -1);
    RegisterLiterals(*Frm("&(R3(C1),~R9(C1,C1))"));
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(FindLiteral(*Frm("R9(C1,C1)"), list), 3);
}

TEST_F(Inference, DeniedQualifyingFormulaSplitsIntoItsAlternatives) {
    Constants(1);
    LiteralList list;
    gCurLiteralList = &list;
    list.push_back(Frm("is(C1;V1 V2 M1)"));  // 0
    list.push_back(Frm("R3(C1)"));           // 1
    list.push_back(Frm("R4(C1)"));           // 2
    InstCollection form;
    form.SetLimit(2, 4);
    cb::NatFunc d(2, 4);
    d.Assign(0, 0);
    d.Assign(1, 1);
    form.Append(std::make_shared<cb::NatFunc>(d));
    cb::NatFunc other(2, 4);
    other.Assign(2, 1);
    form.Append(std::make_shared<cb::NatFunc>(other));
    ExpandQualifyingLiterals(form);
    // The untouched disjunct first, then the three alternatives, each with R3(C1).
    ASSERT_EQ(form.Count(), 4);
    EXPECT_EQ(Disjuncts(form)[0], (std::vector<std::pair<int32_t, int32_t>>{{2, 1}}));
    const int32_t radix = FindLiteral(*Frm("is(C1;M1)"), list);
    const int32_t notV1 = FindLiteral(*Frm("is(C1;-V1 M1)"), list);
    const int32_t notV2 = FindLiteral(*Frm("is(C1;-V2 M1)"), list);
    ASSERT_GE(radix, 3);
    ASSERT_GE(notV1, 3);
    ASSERT_GE(notV2, 3);
    using P = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(Disjuncts(form)[1], (P{{1, 1}, {notV1, 1}}));
    EXPECT_EQ(Disjuncts(form)[2], (P{{1, 1}, {notV2, 1}}));
    EXPECT_EQ(Disjuncts(form)[3], (P{{1, 1}, {radix, 0}}));
}

TEST_F(Inference, PremisesNormalisingToOneLiteralShareItsIndex) {
    Constants(1);
    // Both premises are R3(C1) (one through a double negation and a split): the form is
    // {R3 -> 1, R4 -> 0} with two literals only, so the premise and the negated thesis meet.
    EXPECT_EQ(Check({"R3(C1)", "&(~~R3(C1),%)"}, "R3(C1)"), Errors{});
    EXPECT_EQ(Check({"R3(C1)", "&(~~R3(C1),%)"}, "R4(C1)"), Errors{4});
}

TEST_F(Inference, UsedInferredConstantsFollowTheirTerms) {
    Constants(1);
    cr::OwnedFrm f = Frm("R3(K1(K2))");
    const int32_t first = InferredConstCount();
    cr::InferConstInFormula(*f);
    gLiteralList.clear();
    gLiteralList.push_back(std::move(f));
    CollectInferredConstants();
    ASSERT_TRUE(gUsedInferredConstants);
    // K2 and K1(K2) are two inferred constants; only the outer one is in the literal.
    std::vector<int32_t> used;
    for (int32_t i = 0; i < gUsedInferredConstants->count; ++i)
        used.push_back(gUsedInferredConstants->items[i].x);
    EXPECT_EQ(used, (std::vector<int32_t>{first, first + 1}));
    gLiteralList.clear();
    gLiteralList.push_back(Frm("R4(C1)"));
    CollectInferredConstants();
    EXPECT_EQ(gUsedInferredConstants->count, 0);
    gLiteralList.clear();
    gUsedInferredConstants.reset();
}

// R2 means R1(x, x); K1 means R1(it, x); R1 has no definiens.
class DefinitionInference : public Inference {
protected:
    tests::fixtures::EnvFixture MakeEnv() const override {
        tests::fixtures::EnvBuilder b("expansion");
        b.Mode({}, "M1");
        b.Predicate({"M1", "M1"});
        b.Predicate({"M1"});
        b.Functor({"M1"}, "M1");
        b.Definiens('R', 2, {"M1"}, {1}, "", 'm', {}, "R1(A1,A1)");
        b.Definiens('K', 1, {"M1", "M1"}, {1, 2}, "", 'm', {}, "R1(A2,A1)");
        return b.Take();
    }
};

TEST_F(DefinitionInference, LiteralsExpandToTheirDefinientia) {
    Constants(1);
    cb::MCollection out(0, 4);
    CollectLiteralExpansions(*Frm("R2(C1)"), out);
    ASSERT_EQ(out.count, 1);
    EXPECT_TRUE(cr::EqFrm(*static_cast<cr::FrmObj*>(out.items[0]), *Frm("R1(C1,C1)")));
    CollectLiteralExpansions(*Frm("R1(C1,C1)"), out);
    EXPECT_EQ(out.count, 0);

    // The functor's "it" is the inferred constant itself.
    cr::OwnedTrm d = Trm("K1(C1)");
    cr::InferConstInTerm(d);
    ASSERT_EQ(d->kind, 'D');
    ExpandInferredConstFunctor(*d, out);
    ASSERT_EQ(out.count, 1);
    // The functor's argument as the constant's term holds it (C1 may be a constant of its own).
    const auto& value = static_cast<const cr::FuncTrmObj&>(cr::InferredConstTerm(*d));
    cr::OwnedFrm expected = cr::NewPredFrm(
        'R', 1, cr::NewTrmList(cr::CopyTrm(*d), cr::NewTrmList(cr::CopyTrm(*value.args->term), nullptr)));
    EXPECT_TRUE(cr::EqFrm(*static_cast<cr::FrmObj*>(out.items[0]), *expected));
    out.FreeAll();

    // A disjunct denying R2(C1) is conjoined with the denied definiens; at level 3 it stays.
    using P = std::vector<std::pair<int32_t, int32_t>>;
    for (int32_t level : {0, 3}) {
        LiteralList list;
        gCurLiteralList = &list;
        list.push_back(Frm("R2(C1)"));
        InstCollection form;
        form.SetLimit(1, 4);
        cb::NatFunc f(2, 4);
        f.Assign(0, 0);
        form.Append(std::make_shared<cb::NatFunc>(f));
        ExpandDisjunctsByDefinitions(level, 0, form);
        ASSERT_EQ(form.Count(), 1) << level;
        if (level == 0) {
            EXPECT_EQ(FindLiteral(*Frm("R1(C1,C1)"), list), 1);
            EXPECT_EQ(Disjuncts(form)[0], (P{{0, 0}, {1, 0}}));
        } else {
            EXPECT_EQ(Disjuncts(form)[0], (P{{0, 0}}));
        }
    }
    cr::BoundLevel = 0;
}

class StructInference : public Inference {
protected:
    const char* EnvName() const override { return "struct"; }
};

TEST_F(StructInference, DeniedStructureTypeAlsoDeniesTheFieldTypes) {
    // C1 is of the structure G1 (field U1 of type M1), C2 of M1, which does not widen to G1.
    gFixedVars->Enter(1, Typ("G1"));
    gFixedVars->Enter(2, Typ("M1"));
    using P = std::vector<std::pair<int32_t, int32_t>>;
    for (int32_t c : {1, 2}) {
        LiteralList list;
        gCurLiteralList = &list;
        const std::string text = "is(C" + std::to_string(c) + ";G1)";
        list.push_back(Frm(text));
        InstCollection form;
        form.SetLimit(1, 4);
        cb::NatFunc d(2, 4);
        d.Assign(0, 0);
        form.Append(std::make_shared<cb::NatFunc>(d));
        ExpandQualifyingLiterals(form);
        ASSERT_EQ(form.Count(), 1) << c;
        // The radix literal is the same formula, so it keeps index 0.
        if (c == 1) {
            const int32_t field = FindLiteral(*Frm("is(U1(C1);M1)"), list);
            ASSERT_GE(field, 1);
            EXPECT_EQ(Disjuncts(form)[0], (P{{0, 0}, {field, 0}}));
        } else {
            EXPECT_EQ(Disjuncts(form)[0], (P{{0, 0}}));
            EXPECT_EQ(list.size(), 1u);
        }
    }
    gFixedVars->DisposeRange(1, 2);
}

}  // namespace
