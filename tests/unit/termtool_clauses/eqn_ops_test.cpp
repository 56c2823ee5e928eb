// Literal operations: orientation and comparison under an ordering, copies, canonical sides,
// the truth and definition tests, equality, matching and unification in either side order,
// weights, and the total sorting order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "termtool/clauses/eqn.h"
#include "termtool/lib/subst.h"
#include "tests/support/file_text.h"
#include "tests/unit/termtool_clauses/ordering_test_util.h"

namespace ordering_test {
namespace {

// Checks the literal operations on small literals read from text, largely through tables of cases
// with expected results. Each test has its own World, whose bank shares equal terms, so the sides
// of a literal can be checked by comparing pointers. Lit and Keep put literals on one list that
// tear-down frees, which lets a test create them inside an assertion. Orientation flags are
// computed with an ordering in some tests and set by hand in others. Bindings live in the shared
// variable cells and must be undone before a later step reads them.
class EqnOpsTest : public ::testing::Test {
protected:
    // Google Test runs this before the members are destroyed, so the bank inside w still exists
    // while the literals are freed.
    void TearDown() override {
        for (Eqn* e : m_eqns) {
            EqnFree(e);
        }
    }

    /// One TSTP clause literal of the world's bank (freed at tear-down).
    Eqn* Lit(const std::string& text, World& world) {
        Scanner* in = CreateScanner(StreamTypeUserString, text.c_str(), true, nullptr);
        ScannerSetFormat(in, TSTPFormat);
        Eqn* e = EqnParse(in, world.bank());
        EXPECT_TRUE(TestInpTok(in, TokEnd)) << text;
        DestroyScanner(in);
        return Keep(e);
    }

    // Takes ownership. A literal may be listed only once, and one that a test frees itself must
    // first leave m_eqns, or tear-down frees it again.
    Eqn* Keep(Eqn* e) {
        m_eqns.push_back(e);
        return e;
    }

    std::string Print(const Eqn* e) {
        tests::support::CapturedFile out;
        EqnTSTPPrint(out.file(), e, true);
        return out.take();
    }

    World w;
    std::vector<Eqn*> m_eqns;
};

// EqnOrientationKnown alone means the sides were compared and neither is greater, as for a=a or
// X=Y; both bits mean that the left side is the greater one.
constexpr uint32_t kOrientBits = EqnOriented | EqnOrientationKnown;

TEST_F(EqnOpsTest, OrientDecidesOnce) {
    // The results are dropped: these reads enter f, a and p into the signature before the ordering
    // is made.
    Lit("f(a)=a", w);
    Lit("p(X)", w);
    OCB* ocb = w.MakeOCB(kOrderKBO);
    // Built by hand with $true on the left, to force an exchange. EqnOrient returns whether it
    // exchanged the sides, so the second call gives false.
    Eqn* tp = Keep(EqnAlloc(w.bank()->true_term, w.T("p(X)"), w.bank(), true));
    EXPECT_TRUE(EqnOrient(ocb, tp));
    EXPECT_EQ(tp->lterm, w.T("p(X)"));
    EXPECT_EQ(tp->rterm, w.bank()->true_term);
    EXPECT_EQ(tp->properties & kOrientBits, kOrientBits);
    EXPECT_FALSE(EqnOrient(ocb, tp));
    EXPECT_EQ(tp->lterm, w.T("p(X)"));

    struct Case {
        const char* text;
        bool swapped;
        uint32_t bits;
        const char* printed;
    } cases[] = {
        {"f(a)=a", false, kOrientBits, "f(a)=a"},
        {"a=f(a)", true, kOrientBits, "f(a)=a"},
        {"X=Y", false, EqnOrientationKnown, "X1=X2"},
        {"a=a", false, EqnOrientationKnown, "a=a"},
        {"p(X)", false, kOrientBits, "p(X1)"},
        {"f(X)=f(Y)", false, EqnOrientationKnown, "f(X1)=f(X2)"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Eqn* e = Lit(c.text, w);
        EXPECT_EQ(EqnOrient(ocb, e), c.swapped);
        EXPECT_EQ(e->properties & kOrientBits, c.bits);
        EXPECT_EQ(Print(e), c.printed);
    }
}

TEST_F(EqnOpsTest, CopiesKeepOrientationOnlyWhenOriented) {
    Eqn* oriented = Lit("f(X)=a", w);
    Eqn* open = Lit("f(X)=f(Y)", w);
    Eqn* atom = Lit("~p(X)", w);
    OCB* ocb = w.MakeOCB(kOrderKBO);
    EqnOrient(ocb, oriented);
    EqnOrient(ocb, open);
    TermBank* other = TBAlloc(0, w.sig());  // a second bank over the same signature
    Subst* subst = SubstAlloc();
    // X stays bound while the copies are made, so f(X)=a is copied as f(a)=a. A greater side stays
    // greater under a substitution, so that copy can keep its orientation.
    SubstAddBinding(subst, w.Var("X"), w.T("a"));

    Eqn* c1 = Keep(EqnCopy(oriented, other));
    EXPECT_EQ(c1->properties & kOrientBits, kOrientBits);
    EXPECT_EQ(c1->bank, other);
    EXPECT_EQ(Print(c1), "f(a)=a");     // bindings followed
    EXPECT_NE(c1->lterm, w.T("f(a)"));  // a cell of the other bank
    // "Neither side is greater" need not survive a substitution: X=Y is undecided, but with X
    // bound to f(Y) the left side is greater. The copy therefore starts with both bits clear.
    Eqn* c2 = Keep(EqnCopy(open, other));
    EXPECT_EQ(c2->properties & kOrientBits, 0u);
    Eqn* c3 = Keep(EqnCopy(atom, other));
    EXPECT_TRUE(EqnIsNegative(c3));
    EXPECT_FALSE(EqnIsEquational(c3));
    EXPECT_EQ(c3->rterm, other->true_term);
    EXPECT_TRUE(TermCellQueryProp(c3->lterm, TermPredicatePos));
    SubstBacktrack(subst);
    SubstFree(subst);
    // These copies use terms of the second bank, so they must be freed before TBFree(other);
    // tear-down would come too late.
    for (Eqn* c : {c1, c2, c3}) {
        m_eqns.erase(std::find(m_eqns.begin(), m_eqns.end(), c));
        EqnFree(c);
    }
    TBFree(other);

    Eqn* r = Keep(EqnCopyRepl(oriented, w.bank(), w.T("a"), w.T("b")));
    EXPECT_EQ(Print(r), "f(X1)=b");
    EXPECT_EQ(r->properties & kOrientBits, 0u);
}

TEST_F(EqnOpsTest, CanonizeAndNormalise) {
    Eqn* e = Lit("a=f(a)", w);
    EqnCanonize(e);
    EXPECT_EQ(Print(e), "f(a)=a");
    Eqn* tie = Lit("a=b", w);  // equal weights: the later symbol code goes left
    EqnCanonize(tie);
    EXPECT_EQ(Print(tie), "b=a");

    Eqn* vars = Lit("g(Z,Y)=Z", w);
    VarBank* fresh = VarBankAlloc();
    Subst* subst = SubstAlloc();
    // Z is met first and becomes fresh variable -1, then Y is bound. The second Z already has its
    // binding, hence a depth of two, not three.
    EXPECT_EQ(SubstNormEqn(vars, subst, fresh), 0);
    EXPECT_EQ(PStackDepth(subst), 2);
    EXPECT_EQ(w.Var("Z")->binding, VarBankFCodeFind(fresh, -1));
    // The bindings point from w's variables into the fresh bank, so they are undone before that
    // bank is freed.
    SubstBacktrack(subst);
    SubstFree(subst);
    VarBankFree(fresh);
}

TEST_F(EqnOpsTest, TruthAndDefinitionTests) {
    struct Case {
        const char* text;
        bool is_true;
        bool is_false;
        // 0 for no definition, else the side that defines: 1 left, 2 right. That side needs
        // distinct variables as arguments and must contain the variables of the other: g(X)=k(X,Y)
        // gives 2 because Y is missing from g(X).
        int definition;
    } cases[] = {
        {"a=a", true, false, 0},
        {"a!=a", false, true, 0},
        {"\"x\"=\"y\"", false, true, 0},  // distinct objects
        {"\"x\"!=\"y\"", true, false, 0},
        {"a=b", false, false, 0},  // plain constants are not distinct
        {"k(X,Y)=g(X)", false, false, 1},
        {"g(X)=k(X,Y)", false, false, 2},
        {"k(X,X)=a", false, false, 0},       // repeated variable, constant right side
        {"k(X,X)=g(X)", false, false, 2},    // the right side defines
        {"k(X,Y)=k(Y,X)", false, false, 0},  // the symbol occurs on the other side
        {"k(X,Y)!=g(X)", false, false, 0},   // negative
        {"k(X,Y)=g(Z)", false, false, 0},    // Z does not occur on the left
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Eqn* e = Lit(c.text, w);
        EXPECT_EQ(EqnIsTrue(e), c.is_true);
        EXPECT_EQ(EqnIsFalse(e), c.is_false);
        EXPECT_EQ(EqnIsDefinition(e, 1), c.definition);
    }
    Eqn* e = Lit("k(X,Y)=g(Z)", w);
    EXPECT_TRUE(EqnHasUnboundVars(e, 1));
    EXPECT_TRUE(EqnHasUnboundVars(e, 0));
    EXPECT_FALSE(EqnHasUnboundVars(Lit("k(X,Y)=g(X)", w), 1));
    EXPECT_EQ(EqnIsDefinition(Lit("g(X)=a", w), 2), 0);  // below the minimal arity
    EXPECT_TRUE(EqnIsACTrivial(Lit("k(a,b)=k(a,b)", w)));
    EXPECT_FALSE(EqnIsACTrivial(Lit("k(a,b)=k(b,a)", w)));
    // Changes the signature, not a literal, so it must follow the check that k(a,b)=k(b,a) is not
    // yet trivial.
    SigSetFuncProp(w.sig(), w.Code("k"), SymCommutative);
    EXPECT_TRUE(EqnIsACTrivial(Lit("k(a,b)=k(b,a)", w)));
}

TEST_F(EqnOpsTest, SubsumptionAndUnificationInBothSideOrders) {
    Eqn* gx = Lit("g(X)=b", w);
    Eqn* bga = Lit("b=g(a)", w);
    Subst* subst = SubstAlloc();
    // The directed form pairs left with left, and g(X) cannot match b. EqnSubsume also tries the
    // exchanged order, where g(X) meets g(a) and b meets b.
    EXPECT_FALSE(EqnSubsumeDirected(gx, bga, subst, TermCellsIdentical));
    EXPECT_TRUE(EqnSubsume(gx, bga, subst, TermCellsIdentical));
    EXPECT_EQ(w.Var("X")->binding, w.T("a"));  // the bindings of a success stay
    EXPECT_EQ(gx->lterm, w.T("g(X)"));         // the sides are back in place
    SubstBacktrack(subst);

    // An oriented literal does not subsume an unoriented one: no matching is tried.
    gx->properties |= kOrientBits;
    Eqn* ga = Lit("g(a)=b", w);
    EXPECT_FALSE(EqnSubsume(gx, ga, subst, TermCellsIdentical));
    // With both literals flagged, matching is tried and succeeds. EqnSubsumeP only reports the
    // answer and takes its bindings back, so X is free afterwards.
    ga->properties |= kOrientBits;
    EXPECT_TRUE(EqnSubsumeP(gx, ga, TermCellsIdentical));
    EXPECT_EQ(w.Var("X")->binding, nullptr);
    // Oriented: no exchanged attempt.
    bga->properties |= kOrientBits;
    EXPECT_FALSE(EqnSubsume(gx, bga, subst, TermCellsIdentical));
    EXPECT_EQ(PStackDepth(subst), 0);

    EXPECT_FALSE(LiteralSubsumeP(Lit("g(X)!=b", w), Lit("g(a)=b", w), TermCellsIdentical));
    EXPECT_TRUE(LiteralSubsumeP(Lit("g(X)!=b", w), Lit("b!=g(a)", w), TermCellsIdentical));

    Eqn* u1 = Lit("g(X)=a", w);
    Eqn* u2 = Lit("a=g(b)", w);
    EXPECT_FALSE(EqnUnifyDirected(u1, u2, subst));
    EXPECT_TRUE(EqnUnify(u1, u2, subst));
    EXPECT_EQ(w.Var("X")->binding, w.T("b"));
    EXPECT_EQ(u2->lterm, w.T("a"));
    SubstBacktrack(subst);
    EXPECT_TRUE(EqnUnifyP(u1, u2));
    EXPECT_EQ(w.Var("X")->binding, nullptr);

    EXPECT_TRUE(EqnEqual(Lit("a=g(b)", w), Lit("g(b)=a", w), TermCellsIdentical));
    EXPECT_FALSE(EqnEqualDirected(Lit("a=g(b)", w), Lit("g(b)=a", w), TermCellsIdentical));
    Eqn* o1 = Lit("a=g(b)", w);
    Eqn* o2 = Lit("g(b)=a", w);
    // Once both are flagged as oriented, the exchanged order is not tried: a is compared with
    // g(b), and the pair that was equal above no longer is.
    o1->properties |= kOrientBits;
    o2->properties |= kOrientBits;
    EXPECT_FALSE(EqnEqual(o1, o2, TermCellsIdentical));
    SubstFree(subst);
}

// With variable weight 1 and symbol weight 2, f(X) weighs 3 and a weighs 2. The factor 3 applies
// to both sides while unoriented, (3+2)*3 = 15, but only to the left once oriented, 3*3+2 = 11.
// The corrected weight adds one more symbol weight for an equation.
TEST_F(EqnOpsTest, Weights) {
    Eqn* e = Lit("f(X)=a", w);
    EXPECT_EQ(EqnWeight(e, 3, 1, 2), 15);
    EXPECT_EQ(EqnMaxWeight(e, 1, 2), 3);
    EXPECT_EQ(EqnCorrectedWeight(e, 3, 1, 2), 9 + 2 + 6);
    EXPECT_EQ(EqnMaxTermPositions(e), 2);
    EXPECT_EQ(EqnInferencePositions(e), 1);
    e->properties |= kOrientBits;
    EXPECT_EQ(EqnWeight(e, 3, 1, 2), 11);
    EXPECT_EQ(EqnMaxTermPositions(e), 3);
    EXPECT_EQ(EqnInferencePositions(e), 2);
    // Maximal and positive literals get their multipliers.
    e->properties |= EqnMaximal;
    // The last flag selects the plain weight, 11, or the corrected one, 13. The factors 2 for
    // maximal and 5 for positive then give 110 and 130.
    EXPECT_EQ(LiteralWeight(e, 3, 2, 5, 1, 2, true), 11 * 2 * 5);
    EXPECT_EQ(LiteralWeight(e, 3, 2, 5, 1, 2, false), (9 + 2 + 2) * 2 * 5);

    Eqn* atom = Lit("~p(X,X)", w);
    // The corrected weight does not count the $true side of an atom.
    EXPECT_EQ(EqnCorrectedWeight(atom, 1, 1, 2), 4);
    EXPECT_EQ(EqnWeight(atom, 1, 1, 2), 6);
    // p and $true count 2 each, and the two occurrences of X cost 5 and 1 together. In the next
    // check neither factor 7 applies, since the literal is negative and not maximal.
    EXPECT_EQ(EqnNonLinearWeight(atom, 1, 5, 1, 2), 2 + 5 + 1 + 2);
    EXPECT_EQ(LiteralNonLinearWeight(atom, 1, 7, 7, 5, 1, 2, false), 4);
    EXPECT_EQ(EqnSymTypeWeight(atom, 1, 1, 10, 100, 1000), 1000 + 2 + 1000);
    long fweights[64] = {};
    fweights[w.Code("p")] = 9;
    EXPECT_EQ(EqnFunWeight(atom, 1, 1, 64, fweights, 4), 9 + 2);     // $true has entry 0
    // With a table limit of 2 the default 4 replaces p's entry 9, while $true is still looked up
    // and adds 0.
    EXPECT_EQ(EqnFunWeight(atom, 1, 1, 2, fweights, 4), 4 + 2 + 0);  // p beyond the table
}

TEST_F(EqnOpsTest, LiteralComparisonUnderAnOrdering) {
    // Enters f, a and b into the signature before the precedence names them.
    Lit("f(a)=b", w);
    OCB* ocb = w.MakeOCB(kOrderLPO, "f > a > b");

    struct Case {
        const char* a;
        const char* b;
        // The sign matters only when the sides do not decide: f(a)=b is above a!=b because f(a)
        // exceeds both a and b.
        CompareResult literal;
        CompareResult equation;  // as equations, signs ignored
    } cases[] = {
        {"f(a)=b", "a=b", kCompareGreater, kCompareGreater},
        {"a=b", "f(a)=b", kCompareLess, kCompareLess},
        {"a=b", "b=a", kCompareEqual, kCompareEqual},
        {"a!=b", "a=b", kCompareGreater, kCompareEqual},  // a negative literal is greater
        {"a=b", "a!=b", kCompareLess, kCompareEqual},
        {"f(a)=b", "a!=b", kCompareGreater, kCompareGreater},
        {"a=b", "f(a)!=b", kCompareLess, kCompareLess},
        {"X=a", "Y=a", kCompareUncomparable, kCompareUncomparable},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " : " + c.b);
        Eqn* x = Lit(c.a, w);
        Eqn* y = Lit(c.b, w);
        EXPECT_EQ(LiteralCompare(ocb, x, y), c.literal);
        EXPECT_EQ(LiteralGreater(ocb, x, y), c.literal == kCompareGreater);
        EXPECT_EQ(EqnCompare(ocb, x, y), c.equation);
    }
    Eqn* oriented = Lit("f(a)=b", w);
    EqnOrient(ocb, oriented);
    EXPECT_EQ(LiteralCompare(ocb, oriented, Lit("f(a)!=a", w)), kCompareLess);
}

TEST_F(EqnOpsTest, SortOrdersAreTotal) {
    std::mt19937 rng(8111);
    const char* sides[] = {"a", "b", "f(a)", "f(b)", "g(a,b)", "X", "p", "q(a)"};
    std::vector<Eqn*> lits;
    // At most 64 different texts can arise: 5 left sides, 6 right sides and 2 signs, plus two
    // atoms with or without "~". So 200 draws must contain duplicates, which exercise the zero
    // result.
    for (int i = 0; i < 200; ++i) {
        std::string l = sides[rng() % 5];
        std::string r = sides[rng() % 6];
        std::string text =
            rng() % 4 == 0 ? std::string(sides[6 + rng() % 2]) : l + (rng() % 2 ? "=" : "!=") + r;
        if (text.find('=') == std::string::npos && rng() % 2) {
            text = "~" + text;
        }
        lits.push_back(Lit(text, w));
    }
    // States which pairs must compare as 0: equal sign and the same two cells in either order, so
    // a=b and b=a count as one literal.
    auto same = [](const Eqn* x, const Eqn* y) {
        return EqnIsPositive(x) == EqnIsPositive(y) &&
               ((x->lterm == y->lterm && x->rterm == y->rterm) ||
                (x->lterm == y->rterm && x->rterm == y->lterm));
    };
    for (Eqn* x : lits) {
        for (Eqn* y : lits) {
            // Checks antisymmetry, zero exactly for the same literal, and transitivity over
            // triples. EqnCanonCompare takes addresses of literal pointers and is checked for
            // antisymmetry only.
            int xy = LiteralCompareFun(x, y);
            ASSERT_EQ(xy, -LiteralCompareFun(y, x));
            ASSERT_EQ(xy == 0, same(x, y));
            ASSERT_EQ(EqnCanonCompare(&x, &y), -EqnCanonCompare(&y, &x));
            for (Eqn* z : lits) {
                if (xy < 0 && LiteralCompareFun(y, z) < 0) {
                    ASSERT_LT(LiteralCompareFun(x, z), 0);
                }
            }
        }
    }
    EXPECT_EQ(LiteralCompareFun(Lit("p", w), Lit("p", w)), 0);
    EXPECT_EQ(LiteralCompareFun(Lit("a=b", w), Lit("b=a", w)), 0);
    EXPECT_NE(LiteralCompareFun(Lit("a=b", w), Lit("a!=b", w)), 0);
    // The sign ranks the opposite way in LiteralCompare, where a!=b is greater than a=b.
    EXPECT_GT(LiteralCompareFun(Lit("a=b", w), Lit("a!=b", w)), 0);  // positive is greater
}

TEST_F(EqnOpsTest, StructuralComparisons) {
    Eqn* pos = Lit("f(a)=b", w);
    Eqn* neg = Lit("f(a)!=b", w);
    Eqn* atom = Lit("p(a)", w);
    EXPECT_LT(EqnStructWeightCompare(pos, neg), 0);   // positive first
    EXPECT_LT(EqnStructWeightCompare(pos, atom), 0);  // equational first
    EXPECT_LT(EqnStructWeightCompare(Lit("a=b", w), pos), 0);
    // Equal weights tie although a and b have changed places; the Lex variant goes on to tell the
    // terms apart.
    EXPECT_EQ(EqnStructWeightCompare(Lit("f(a)=b", w), Lit("f(b)=a", w)), 0);
    EXPECT_LT(EqnStructWeightLexCompare(Lit("f(a)=b", w), Lit("f(b)=a", w)), 0);
    // Negative sorts before positive and an atom before an equation; differing terms alone, as in
    // f(a)=b and a=b, still give 0.
    EXPECT_LT(EqnSubsumeQOrderCompare(neg, pos), 0);
    EXPECT_GT(EqnSubsumeQOrderCompare(pos, atom), 0);
    EXPECT_EQ(EqnSubsumeQOrderCompare(pos, Lit("a=b", w)), 0);
    EXPECT_EQ(EqnSubsumeQOrderCompare(atom, Lit("p(b)", w)), 0);
}

}  // namespace
}  // namespace ordering_test
