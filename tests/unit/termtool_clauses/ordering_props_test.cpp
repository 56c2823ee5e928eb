// Properties of the orderings on random terms under a random total precedence: the four path
// ordering forms agree, with and without bindings; the orderings are irreflexive, antisymmetric
// and transitive and total on ground terms; KBOGreater is KBOCompare's "greater"; and
// backtracking the precedence restores the matrix exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "termtool/clauses/kbo.h"
#include "termtool/clauses/lpo.h"
#include "termtool/lib/subst.h"
#include "tests/unit/termtool_clauses/ordering_test_util.h"

namespace ordering_test {
namespace {

class RandomTerms {
public:
    explicit RandomTerms(unsigned seed) : m_rng(seed) {}

    /// A term up to `depth` over f/2, g/1, h/2, a, b, c and (unless `ground`) X, Y, Z.
    std::string Term(int depth, bool ground, const char* vars = "XYZ") {
        // At depth 1 only picks 0 to 3 are possible, all of them leaves, which ends the recursion.
        // Term(2, ...) can thus give g(a) but not g(g(a)).
        int pick = Pick(depth > 1 ? 7 : 4);
        switch (pick) {
            case 0:
                // With `ground` set or no variables allowed, pick 0 falls back to c, so c is then
                // twice as likely as a or b.
                if (!ground && vars[0] != '\0') {
                    return std::string(
                        1, vars[Pick(static_cast<int>(std::char_traits<char>::length(vars)))]);
                }
                return "c";
            case 1:
                return "a";
            case 2:
                return "b";
            case 3:
                return "c";
            case 4:
                return "g(" + Term(depth - 1, ground, vars) + ")";
            case 5:
                return "h(" + Term(depth - 1, ground, vars) + "," + Term(depth - 1, ground, vars) +
                       ")";
            default:
                return "f(" + Term(depth - 1, ground, vars) + "," + Term(depth - 1, ground, vars) +
                       ")";
        }
    }

    // The bounds are inclusive, so the result lies in 0 to n - 1 and n must be at least 1. The
    // standard leaves the distribution's algorithm open, so one seed may give other terms with
    // another standard library.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    std::mt19937& rng() { return m_rng; }

private:
    std::mt19937 m_rng;
};

/// A world with the symbols read first and a random total precedence on them.
class PropertyWorld : public World {
public:
    PropertyWorld(int kind, RandomTerms& gen) {
        // These three terms bring in all six symbols, with the arities that RandomTerms uses,
        // before the OCB is made. A symbol first seen later would have no place in the matrix.
        T("f(a,b)");
        T("g(c)");
        T("h(a,a)");
        std::vector<std::string> names = {"f", "g", "h", "a", "b", "c"};
        // The shuffle draws from the generator that later makes the terms, so one seed fixes both
        // the precedence and the terms.
        std::shuffle(names.begin(), names.end(), gen.rng());
        // The names are joined into one chain such as "g > a > f > c > h > b"; its closure relates
        // all pairs, which makes the precedence total. No weights are passed, so under KBO the
        // symbols keep the default weight.
        std::string precedence = names[0];
        for (std::size_t i = 1; i < names.size(); ++i) {
            precedence += " > " + names[i];
        }
        MakeOCB(kind, precedence.c_str());
    }
};

TEST(OrderingPropertyTest, PathOrderingFormsAgree) {
    RandomTerms gen(8137);
    PropertyWorld w(kOrderLPO, gen);
    OCB* ocb = w.ocb();
    Subst* subst = SubstAlloc();
    int greater = 0;
    for (int round = 0; round < 10000; ++round) {
        TermCell* s = w.T(gen.Term(4, false));
        TermCell* t = w.T(gen.Term(4, false));
        // Even rounds compare the plain terms with 0; odd rounds, which may bind X and Y, pass -1
        // for both terms.
        long d = 0;
        if (round % 2 == 1) {
            // Acyclic bindings: X over Y and Z, Y over Z, Z free.
            if (gen.Pick(2) == 0) {
                // The allowed variables shrink from step to step. A cycle such as X bound to g(Y)
                // and Y to g(X) would stand for no finite term, and a comparison following it
                // might not end.
                SubstAddBinding(subst, w.Var("X"), w.T(gen.Term(3, false, "YZ")));
            }
            if (gen.Pick(2) == 0) {
                SubstAddBinding(subst, w.Var("Y"), w.T(gen.Term(3, false, "Z")));
            }
            d = -1;
        }
        // This result is the reference for the other forms: the comparing ones must return the
        // same value, the "greater" ones must be true exactly when it is kCompareGreater.
        CompareResult r = LPOCompare(ocb, s, t, d, d);
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_EQ(LPOCompareCopy(ocb, s, t, d, d), r);
        ASSERT_EQ(LPO4Compare(ocb, s, t, d, d), r);
        ASSERT_EQ(LPO4CompareCopy(ocb, s, t, d, d), r);
        ASSERT_EQ(LPOGreater(ocb, s, t, d, d), r == kCompareGreater);
        ASSERT_EQ(LPO4GreaterCopy(ocb, s, t, d, d), r == kCompareGreater);
        greater += r == kCompareGreater ? 1 : 0;
        // The variable cells belong to the bank and are shared by later terms, so the bindings
        // must be gone before the next round binds X or Y again.
        SubstBacktrack(subst);
    }
    // Without this bound, the test could pass on forms that agree only because they hardly ever
    // find a greater term.
    EXPECT_GT(greater, 1000);
    SubstFree(subst);
}

void CheckOrderProperties(int kind, unsigned seed) {
    RandomTerms gen(seed);
    PropertyWorld w(kind, gen);
    OCB* ocb = w.ocb();
    int transitive_chains = 0;
    for (int round = 0; round < 10000; ++round) {
        bool ground = round % 2 == 0;
        TermCell* s = w.T(gen.Term(4, ground));
        TermCell* t = w.T(gen.Term(4, ground));
        TermCell* u = w.T(gen.Term(4, ground));
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_EQ(TOCompare(ocb, s, s, 0, 0), kCompareEqual);
        CompareResult st = TOCompare(ocb, s, t, 0, 0);
        CompareResult ts = TOCompare(ocb, t, s, 0, 0);
        ASSERT_EQ(st == kCompareGreater, ts == kCompareLess);
        // Comparing pointers is enough because the bank shares its terms: equal terms are the same
        // cell. Distinct terms may not compare equal, since the precedence is strict.
        ASSERT_EQ(st == kCompareEqual, s == t);
        if (ground) {
            // Totality is checked on ground terms only, as two different variables such as X and Y
            // are uncomparable.
            ASSERT_NE(st, kCompareUncomparable);
        }
        ASSERT_EQ(TOGreater(ocb, s, t, 0, 0), st == kCompareGreater);
        if (st == kCompareGreater && TOCompare(ocb, t, u, 0, 0) == kCompareGreater) {
            ++transitive_chains;
            ASSERT_EQ(TOCompare(ocb, s, u, 0, 0), kCompareGreater);
        }
    }
    // Transitivity is tested only when s > t and t > u both turn up, so this makes sure that
    // enough such chains occurred.
    EXPECT_GT(transitive_chains, 500);
}

TEST(OrderingPropertyTest, LPOIsAnOrderTotalOnGroundTerms) {
    // A failed ASSERT leaves only the helper, so the second kind is still checked when the first
    // one fails.
    CheckOrderProperties(kOrderLPO, 1);
    CheckOrderProperties(kOrderLPO4Copy, 2);
}

TEST(OrderingPropertyTest, KBOIsAnOrderTotalOnGroundTerms) {
    CheckOrderProperties(kOrderKBO, 3);
}

TEST(OrderingPropertyTest, BacktrackRestoresRandomPrecedences) {
    RandomTerms gen(6136);
    World w;
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (const char* n : names) {
        w.T(n);
    }
    OCB* ocb = w.MakeOCB(kOrderLPO);
    long n = ocb->sig_size * ocb->sig_size;
    for (int round = 0; round < 200; ++round) {
        std::vector<int> before(ocb->precedence, ocb->precedence + n);
        long depth = OCBPrecedenceDepth(ocb);
        for (int k = 0; k < 4; ++k) {
            // The two symbols may coincide or contradict earlier relations, so some additions are
            // refused. The result is ignored because backtracking must restore the matrix after
            // refused additions too.
            long f = w.Code(names[gen.Pick(8)]);
            long g = w.Code(names[gen.Pick(8)]);
            OCBPrecedenceAddTuple(ocb, f, g, gen.Pick(2) == 0 ? kCompareGreater : kCompareEqual);
        }
        OCBPrecedenceBacktrack(ocb, depth);
        ASSERT_EQ(std::vector<int>(ocb->precedence, ocb->precedence + n), before);
        // Keep one relation now and then, so that later rounds start from a filled matrix.
        if (round % 10 == 0) {
            // This happens in 20 of the 200 rounds. The next round reads its depth afterwards, so
            // its backtracking keeps the relation, if it was accepted.
            OCBPrecedenceAddTuple(
                ocb, w.Code(names[gen.Pick(8)]), w.Code(names[gen.Pick(8)]), kCompareGreater);
        }
    }
}

}  // namespace
}  // namespace ordering_test
