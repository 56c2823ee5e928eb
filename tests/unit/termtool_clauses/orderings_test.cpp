// The path orderings and the Knuth-Bendix ordering: the documented cases with their exact
// results, bindings, the depth limit, large weights and very deep terms.
#include <gtest/gtest.h>

#include <string>

#include "termtool/clauses/kbo.h"
#include "termtool/clauses/lpo.h"
#include "termtool/lib/subst.h"
#include "tests/unit/termtool_clauses/ordering_test_util.h"

namespace ordering_test {
namespace {

struct PairCase {
    const char* s;
    const char* t;
    CompareResult expected;
};

TEST(KBOTest, DocumentedCases) {
    // Each row has a signature of its own: f and g have different arities in different rows.
    PairCase cases[] = {
        {"f(X)", "X", kCompareGreater},              // X occurs in f(X)
        {"X", "f(X)", kCompareLess},                 //
        {"f(X,Y)", "g(X)", kCompareGreater},         // heavier, no variable more often on the right
        {"f(X)", "g(Y,Y)", kCompareUncomparable},    // lighter, but X only on the left
        {"f(X,a)", "f(a,X)", kCompareUncomparable},  // first argument pair X : a decides
        {"f(X)", "f(Y)", kCompareUncomparable},
        {"f(a,b)", "f(a,b)", kCompareEqual},
        {"X", "Y", kCompareUncomparable},
        {"f(a)", "a", kCompareGreater},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " : " + c.t);
        World w;
        TermCell* s = w.T(c.s);
        TermCell* t = w.T(c.t);
        OCB* ocb = w.MakeOCB(kOrderKBO);
        EXPECT_EQ(KBOCompare(ocb, s, t, 0, 0), c.expected);
        EXPECT_EQ(TOCompare(ocb, s, t, 0, 0), c.expected);
        EXPECT_EQ(KBOGreater(ocb, s, t, 0, 0), c.expected == kCompareGreater);
    }
    World w;
    TermCell* s = w.T("f(X)");
    TermCell* t = w.T("f(Y)");
    EXPECT_EQ(kbogtrnew(w.MakeOCB(kOrderKBO), s, t, 0, 0), kCompareUncomparable);
}

TEST(KBOTest, PrecedenceWeightsAndLateSymbols) {
    World w;
    TermCell* fa = w.T("f(a)");
    TermCell* gb = w.T("g(b)");
    OCB* ocb = w.MakeNumberOCB(kOrderKBO);
    ocb->prec_weights[w.Code("f")] = 1;
    ocb->prec_weights[w.Code("g")] = 1;
    ocb->prec_weights[w.Code("a")] = 3;
    ocb->prec_weights[w.Code("b")] = 2;
    // f and g are equal by numbers: the arguments decide.
    EXPECT_EQ(KBOCompare(ocb, fa, gb, 0, 0), kCompareGreater);
    EXPECT_EQ(KBOCompare(ocb, gb, fa, 0, 0), kCompareLess);

    World v;
    TermCell* a = v.T("a");
    v.T("b");
    OCB* kbo = v.MakeOCB(kOrderKBO, "", "a:5, b:3");
    TermCell* hb = v.T("h(b)");  // h is created after the OCB and weighs 1
    EXPECT_EQ(KBOCompare(kbo, hb, a, 0, 0), kCompareLess);
    EXPECT_EQ(gettermweight(kbo, hb, 0), 4);
}

TEST(KBOTest, LargeWeightsDoNotWrap) {
    World w;
    TermCell* ffa = w.T("f(f(a))");
    TermCell* fa = w.T("f(a)");
    OCB* ocb = w.MakeOCB(kOrderKBO, "", "f:2000000000");
    EXPECT_EQ(gettermweight(ocb, ffa, 0), 4000000001L);
    EXPECT_EQ(KBOCompare(ocb, ffa, fa, 0, 0), kCompareGreater);
    EXPECT_EQ(KBOCompare(ocb, fa, ffa, 0, 0), kCompareLess);
    EXPECT_TRUE(KBOGreater(ocb, ffa, fa, 0, 0));
}

TEST(KBOTest, BindingsAreFollowedAsAsked) {
    World w;
    TermCell* fx = w.T("f(X)");
    TermCell* ga = w.T("g(a,a)");
    OCB* ocb = w.MakeOCB(kOrderKBO);
    Subst* subst = SubstAlloc();
    SubstAddBinding(subst, w.Var("X"), w.T("g(a,a)"));
    EXPECT_EQ(KBOCompare(ocb, fx, ga, 1, 0), kCompareGreater);  // f(g(a,a)) : g(a,a)
    EXPECT_EQ(KBOCompare(ocb, fx, ga, 0, 0), kCompareUncomparable);
    SubstBacktrack(subst);
    SubstFree(subst);
}

TEST(LPOTest, DocumentedCases) {
    PairCase cases[] = {
        {"f(X)", "X", kCompareGreater},
        {"X", "f(X)", kCompareLess},
        {"f(X)", "f(Y)", kCompareUncomparable},
        {"g(X)", "f(Y)", kCompareUncomparable},  // f and g uncomparable in the precedence
        {"f(a)", "f(b)", kCompareGreater},       // a > b
        {"f(b)", "f(a)", kCompareLess},
        {"f(a)", "f(a)", kCompareEqual},
        {"a", "f(b)", kCompareUncomparable},
        {"f(f(a))", "f(b)", kCompareGreater},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " : " + c.t);
        World w;
        TermCell* s = w.T(c.s);
        TermCell* t = w.T(c.t);
        w.T("a");
        w.T("b");
        OCB* ocb = w.MakeOCB(kOrderLPO, "a > b");
        EXPECT_EQ(LPOCompare(ocb, s, t, 0, 0), c.expected);
        EXPECT_EQ(LPOCompareCopy(ocb, s, t, 0, 0), c.expected);
        EXPECT_EQ(LPO4Compare(ocb, s, t, 0, 0), c.expected);
        EXPECT_EQ(LPO4CompareCopy(ocb, s, t, 0, 0), c.expected);
        bool greater = c.expected == kCompareGreater;
        EXPECT_EQ(LPOGreater(ocb, s, t, 0, 0), greater);
        EXPECT_EQ(LPO4Greater(ocb, s, t, 0, 0), greater);
        EXPECT_EQ(LPOGreaterCopy(ocb, s, t, 0, 0), greater);
        EXPECT_EQ(LPO4GreaterCopy(ocb, s, t, 0, 0), greater);
    }
}

TEST(LPOTest, BoundVariablesCountOnlyWhenFollowed) {
    World w;
    TermCell* fx = w.T("f(X)");
    TermCell* fb = w.T("f(b)");
    w.T("a");
    OCB* ocb = w.MakeOCB(kOrderLPO, "a > b");
    Subst* subst = SubstAlloc();
    SubstAddBinding(subst, w.Var("X"), w.T("a"));
    using Compare = CompareResult (*)(OCB*, TermCell*, TermCell*, long, long);

    struct Form {
        const char* name;
        Compare compare;
    } forms[] = {{"LPO", LPOCompare},
                 {"LPOCopy", LPOCompareCopy},
                 {"LPO4", LPO4Compare},
                 {"LPO4Copy", LPO4CompareCopy}};

    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.compare(ocb, fx, fb, 1, 0), kCompareGreater);
        EXPECT_EQ(f.compare(ocb, fx, fb, -1, 0), kCompareGreater);
        EXPECT_EQ(f.compare(ocb, fx, fb, 0, 0), kCompareUncomparable);
        EXPECT_EQ(f.compare(ocb, fb, fx, 0, 1), kCompareLess);
    }
    SubstBacktrack(subst);
    SubstFree(subst);
}

TEST(LPOTest, DepthLimit) {
    World w;
    TermCell* a = w.T("a");
    TermCell* b = w.T("b");
    w.T("f(a)");
    OCB* ocb = w.MakeOCB(kOrderLPO, "a > b");
    long saved = LPORecursionDepthLimit;
    EXPECT_EQ(LPOCompare(ocb, w.Chain("f", 1200, a), w.Chain("f", 1200, b), 0, 0),
              kCompareUncomparable);
    TermCell* s12 = w.Chain("f", 12, a);
    TermCell* t12 = w.Chain("f", 12, b);
    LPORecursionDepthLimit = 10;
    EXPECT_EQ(LPOCompare(ocb, s12, t12, 0, 0), kCompareUncomparable);
    EXPECT_FALSE(LPO4Greater(ocb, s12, t12, 0, 0));
    EXPECT_TRUE(LPO4GreaterCopy(ocb, s12, t12, 0, 0));  // the copy form has no limit
    LPORecursionDepthLimit = 30;
    EXPECT_EQ(LPOCompare(ocb, s12, t12, 0, 0), kCompareGreater);
    EXPECT_EQ(LPO4Compare(ocb, s12, t12, 0, 0), kCompareGreater);
    LPORecursionDepthLimit = saved;
    // The chain of 1200 is within the limit of the copy form, which has none.
    EXPECT_EQ(LPO4CompareCopy(ocb, w.Chain("f", 1200, a), w.Chain("f", 1200, b), 0, 0),
              kCompareGreater);
}

TEST(DeepTermTest, MillionCellChains) {
    World w;
    TermCell* a = w.T("a");
    TermCell* b = w.T("b");
    w.T("f(a)");
    TermCell* deep = w.Chain("f", 1000000, a);
    OCB* lpo = w.MakeOCB(kOrderLPO, "a > b");
    EXPECT_EQ(LPO4CompareCopy(lpo, deep, b, -1, -1), kCompareGreater);
    EXPECT_EQ(LPO4CompareCopy(lpo, b, deep, 0, 0), kCompareLess);
    EXPECT_EQ(LPOCompare(lpo, deep, b, 0, 0), kCompareUncomparable);  // cut by the limit

    World v;
    TermCell* va = v.T("a");
    TermCell* vb = v.T("b");
    v.T("f(a)");
    TermCell* vdeep = v.Chain("f", 1000000, va);
    OCB* kbo = v.MakeOCB(kOrderKBO, "a > b");
    EXPECT_EQ(KBOCompare(kbo, vdeep, vb, -1, -1), kCompareGreater);
    EXPECT_EQ(KBOCompare(kbo, vb, vdeep, 0, 0), kCompareLess);
    EXPECT_TRUE(KBOGreater(kbo, vdeep, vb, 0, 0));
    // Equal weights all the way down: the argument steps nest as deep as the chains (whose
    // weights are recomputed at every level, so the chains are shorter here).
    TermCell* s = v.Chain("f", 5000, va);
    TermCell* t = v.Chain("f", 5000, vb);
    EXPECT_EQ(KBOCompare(kbo, s, t, 0, 0), kCompareGreater);
    EXPECT_EQ(kbogtrnew(kbo, t, s, 0, 0), kCompareUncomparable);
}

}  // namespace
}  // namespace ordering_test
