// Whole disjuncts decided by the equalizer: an inference A1, ..., An ⊢ T is refuted by the
// disjunct of its premises and the negated thesis. Every correct step stands beside the same
// step made wrong, which must be left unrefuted (error 4).
#include "checker/checker/equalizer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "checker/base/requirements.h"
#include "checker/checker/equality_classes.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/factories.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/checker_repr/repr_fixture.h"

using namespace checker::checker;
namespace cb = checker::base;
namespace cr = checker::repr;
using repr_test::K;
using repr_test::Mode;
using repr_test::R;
using repr_test::V;

namespace {

// An environment after the checker's test environment: predicates, attributes, functors and
// modes carrying the requirements and properties the built-in reasoning looks for.
class DisjunctTest : public ::testing::Test {
public:
    // Equality is taken as predicate 1 before any other predicate is added, so the environment
    // must already hold it when the constructor starts. It gets reflexivity and symmetry here
    // because Pred, which sets properties for the rest, is not used for it.
    DisjunctTest() {
        cr::Constr(cb::coPredicate, kEq)->properties.Add(cb::syReflexivity);
        cr::Constr(cb::coPredicate, kEq)->properties.Add(cb::sySymmetry);
        SetArgs(cb::coPredicate, kEq);
        in = Pred(2, cb::rqBelongsTo);
        p1 = Pred(1);
        p2 = Pred(1);
        // Each of these three predicates carries exactly one property, while plain below carries
        // neither a property nor a requirement. A step that works for sym and fails for plain
        // therefore shows that the property did the work.
        sym = Pred(2, cb::rqNone, cb::sySymmetry);
        irr = Pred(2, cb::rqNone, cb::syIrreflexivity);
        anti = Pred(2, cb::rqNone, cb::syAntisymmetry);
        plain = Pred(2);
        le = Pred(2, cb::rqLessOrEqual);
        incl = Pred(2, cb::rqInclusion);
        empty = Attr(cb::rqEmpty);
        positive = Attr(cb::rqPositive);
        negative = Attr(cb::rqNegative);
        // An adjective without any requirement, for cases where the built-in meaning of an
        // adjective must play no part.
        v4 = Attr(cb::rqNone);
        f = Fun(1);
        emptySet = Fun(0, cb::rqEmptySet);
        add = Fun(2, cb::rqRealAdd, true);
        mult = Fun(2, cb::rqRealMult, true);
        succ = Fun(1, cb::rqSucc);
        uni = Fun(2, cb::rqUnion, true);
        sub = Fun(2, cb::rqSubtraction);
        power = Fun(1, cb::rqPowerSet);
        diff = Fun(2, cb::rqRealDiff);
        // Made without its requirement on purpose: the polynomial test first checks the behaviour
        // without it and only then enters the number in ReqValue.
        complex = Attr(cb::rqNone);
        // The mode declared by m4 further down has m2 as its parent, which gives the chain m4, m2,
        // mode 1 that the type widening cases climb.
        m2 = env.AddMode(Mode(1));
        element = env.AddMode(Mode(1), 1);
        // Modes have no helper like Pred or Fun, so the requirement number is entered by hand. The
        // mode takes one argument, the set whose elements it describes.
        cb::ReqValue[cb::rqElement] = element;
        m4 = env.AddMode(Mode(m2));
        // Comes after the requirement numbers above have been entered, so a new constructor with a
        // requirement belongs before this call.
        cb::BuildConstrReqTable();
        // All three constants have the same type, mode 1, and nothing else is known of them, so
        // whatever a case concludes about them must come from its own literals.
        for (int i = 0; i < 3; ++i)
            consts.push_back(env.AddInferredConst(V('C', i + 1), Mode(1)));
    }

    // The destructor body runs before the members are destroyed, so the classes are released while
    // env still exists.
    ~DisjunctTest() override { ReleaseClasses(); }

    static constexpr int32_t kEq = 1;

    // Names argument places 1 and 2 as the pair that a property such as symmetry or commutativity
    // relates. The helpers call it whatever the number of arguments, including for constructors
    // with fewer than two.
    static void SetArgs(cb::ConstructorsKind kind, int32_t nr) {
        cr::Constr(kind, nr)->properties.arg1 = 1;
        cr::Constr(kind, nr)->properties.arg2 = 2;
    }

    // The defaults rqNone and syErrProperties mean that nothing is to be entered, so Pred(2)
    // yields a predicate without built-in meaning. A second call with the same requirement would
    // replace the earlier number in ReqValue.
    int32_t Pred(int32_t nargs,
                 cb::Requirement req = cb::rqNone,
                 cb::PropertyKind prop = cb::syErrProperties) {
        const int32_t p = env.AddPred(nargs);
        if (prop != cb::syErrProperties)
            cr::Constr(cb::coPredicate, p)->properties.Add(prop);
        SetArgs(cb::coPredicate, p);
        if (req != cb::rqNone)
            cb::ReqValue[req] = p;
        return p;
    }

    // Adjective lists use the sign of this number: the number itself asserts the adjective and its
    // negative denies it, as in Attrs({-t.empty, t.v4}).
    int32_t Attr(cb::Requirement req) {
        const int32_t a = env.AddAttr();
        if (req != cb::rqNone)
            cb::ReqValue[req] = a;
        return a;
    }

    // Every functor has result type mode 1, so a term built from one brings no type information
    // beyond that of c1, c2 and c3.
    int32_t Fun(int32_t nargs, cb::Requirement req = cb::rqNone, bool commutative = false) {
        const int32_t k = env.AddFunctor(Mode(1), nargs);
        if (commutative)
            cr::Constr(cb::coFunctor, k)->properties.Add(cb::syCommutativity);
        SetArgs(cb::coFunctor, k);
        if (req != cb::rqNone)
            cb::ReqValue[req] = k;
        return k;
    }

    // Constant c1, c2 or c3.
    cr::OwnedTrm C(int i) const { return V('D', consts.at(static_cast<size_t>(i - 1))); }

    // The numeral n as the inferred constant with its value (one per number).
    cr::OwnedTrm N(int32_t n) {
        // A repeated number must give the same constant: in 2 + 2 both arguments are one inferred
        // constant, found in the map the second time.
        auto it = numerals.find(n);
        if (it == numerals.end()) {
            // The constant is registered first because its index d is needed to reach the entry
            // that receives the value. ConstHasValue marks the value as known, and without it the
            // numeral would be just another constant.
            const int32_t d = env.AddInferredConst(V('N', n), Mode(1));
            env.services.inferred[static_cast<size_t>(d)]->ConstHasValue = true;
            cb::IntToRComplex(n, env.services.inferred[static_cast<size_t>(d)]->ConstValue);
            it = numerals.emplace(n, d).first;
        }
        return V('D', it->second);
    }

    // An adjective applied to a term is a predicate formula of kind 'V' with that term as its only
    // argument. Denying it is left to the literal's sign.
    cr::OwnedFrm Adj(int32_t attr, cr::OwnedTrm s) {
        return cr::NewPredFrm('V', attr, repr_test::Args(std::move(s)));
    }

    cr::OwnedFrm Is(cr::OwnedTrm t, cr::OwnedTyp type) {
        return cr::NewQualFrm(std::move(t), std::move(type));
    }

    cr::OwnedFrm Eq(cr::OwnedTrm a, cr::OwnedTrm b) { return R(kEq, std::move(a), std::move(b)); }

    // The premises hold and the thesis is negated; the result of the equalizer.
    int DecideWith(std::vector<cr::OwnedFrm> premises,
                   cr::OwnedFrm thesis,
                   bool thesisPositive = false) {
        // The literals hold plain pointers into premises and thesis. Both are parameters taken by
        // value, so the formulas live until EqualizeDisjunct has returned.
        std::vector<DisjunctLiteral> lits;
        for (const auto& p : premises)
            lits.push_back({p.get(), true});
        // With the default false the thesis enters as denied, so a result of 0 means premises and
        // denied thesis contradict each other and the inference holds. Passing true lets the
        // formula itself hold, which tests the thesis "not formula".
        lits.push_back({thesis.get(), thesisPositive});
        return EqualizeDisjunct(lits);
    }

    // A literal of a disjunct that holds (Pos) or whose negation holds (Neg).
    struct Lit {
        // The literal owns its formula; DecideLits only borrows it.
        cr::OwnedFrm formula;
        bool positive;
    };

    static Lit Pos(cr::OwnedFrm f) { return {std::move(f), true}; }

    static Lit Neg(cr::OwnedFrm f) { return {std::move(f), false}; }

    template <class... L>
    int DecideLits(L&&... literals) {
        // The literals are usually temporaries of the calling expression. They live until that
        // whole expression ends, so the pointers collected here stay valid during the call below.
        // The fold keeps them in argument order.
        std::vector<DisjunctLiteral> lits;
        (lits.push_back({literals.formula.get(), literals.positive}), ...);
        return EqualizeDisjunct(lits);
    }

    int Decide(cr::OwnedFrm thesis) { return DecideWith({}, std::move(thesis)); }

    int Decide(cr::OwnedFrm a1, cr::OwnedFrm thesis) {
        // An initializer list would copy its elements, so the owned formulas are moved into the
        // vector one at a time.
        std::vector<cr::OwnedFrm> p;
        p.push_back(std::move(a1));
        return DecideWith(std::move(p), std::move(thesis));
    }

    // A1 ⊢ not x: x holds in the disjunct.
    int DecideNot(cr::OwnedFrm a1, cr::OwnedFrm x) {
        // The thesis is "not x" and its negation is x, hence the true passed as the sign. For c1
        // in c2 |- not c2 empty, the disjunct is c1 in c2 together with c2 empty.
        std::vector<cr::OwnedFrm> p;
        p.push_back(std::move(a1));
        return DecideWith(std::move(p), std::move(x), true);
    }

    int Decide(cr::OwnedFrm a1, cr::OwnedFrm a2, cr::OwnedFrm thesis) {
        std::vector<cr::OwnedFrm> p;
        p.push_back(std::move(a1));
        p.push_back(std::move(a2));
        return DecideWith(std::move(p), std::move(thesis));
    }

    // Declared before the lists below, which hold only indexes into its inferred constants and not
    // the constants themselves.
    repr_test::TestEnv env;
    std::vector<int32_t> consts;
    // From a number to the index of its inferred constant.
    std::map<int32_t, int32_t> numerals;
    int32_t in = 0, p1 = 0, p2 = 0, sym = 0, irr = 0, anti = 0, plain = 0, le = 0, incl = 0;
    int32_t empty = 0, positive = 0, negative = 0, v4 = 0;
    int32_t f = 0, emptySet = 0, add = 0, mult = 0, succ = 0, uni = 0, sub = 0, power = 0;
    int32_t diff = 0, complex = 0;
    int32_t m2 = 0, element = 0, m4 = 0;
};

// The fixture is handed to decide by reference, so the lambdas capture nothing and can reach only
// its public members; that is why DisjunctTest declares its helpers and numbers public. The name
// is printed when the result differs from expected.
struct Case {
    const char* name;
    std::function<int(DisjunctTest&)> decide;
    int expected;
};

class DisjunctCases : public DisjunctTest {
protected:
    // The cases of one test share a single environment and the same c1, c2 and c3. EXPECT_EQ lets
    // the remaining cases run after a failure.
    void Run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // Only the map is emptied; the constants made so far stay in env. The next case that
            // asks for N(2) therefore gets a new constant with the value 2.
            numerals.clear();
            EXPECT_EQ(c.decide(*this), c.expected) << c.name;
        }
    }
};

// The correct cases need equal terms to share a class. With c1 = c2 assumed, the denied c2 = c1
// asks one class to differ from itself, which is the contradiction. In the wrong cases c3, or the
// second predicate, is tied to nothing in the premises.
TEST_F(DisjunctCases, Equality) {
    Run({
        {"c1 = c2 |- c2 = c1",
         [](DisjunctTest& t) { return t.Decide(t.Eq(t.C(1), t.C(2)), t.Eq(t.C(2), t.C(1))); },
         0},
        {"c1 = c2, c2 = c3 |- c1 = c3",
         [](DisjunctTest& t) {
             return t.Decide(t.Eq(t.C(1), t.C(2)), t.Eq(t.C(2), t.C(3)), t.Eq(t.C(1), t.C(3)));
         },
         0},
        {"c1 = c2 |- f(c1) = f(c2)",
         [](DisjunctTest& t) {
             // No premise mentions f: the two applications become equal only because their
             // arguments do, so the joining of c1 and c2 must carry over to terms built on them.
             return t.Decide(t.Eq(t.C(1), t.C(2)), t.Eq(K(t.f, t.C(1)), K(t.f, t.C(2))));
         },
         0},
        {"c1 = c2, P(c1) |- P(c2)",
         [](DisjunctTest& t) {
             return t.Decide(t.Eq(t.C(1), t.C(2)), R(t.p1, t.C(1)), R(t.p1, t.C(2)));
         },
         0},
        {"c1 = c2 |- c1 = c3 (wrong)",
         [](DisjunctTest& t) { return t.Decide(t.Eq(t.C(1), t.C(2)), t.Eq(t.C(1), t.C(3))); },
         kNotRefutedError},
        {"c1 = c2, P(c1) |- Q(c2) (wrong)",
         [](DisjunctTest& t) {
             // Joining c1 and c2 makes P hold of both, but P and Q are different predicates, so
             // nothing denies that Q fails.
             return t.Decide(t.Eq(t.C(1), t.C(2)), R(t.p1, t.C(1)), R(t.p2, t.C(2)));
         },
         kNotRefutedError},
    });
}

TEST_F(DisjunctCases, TypesAndAdjectives) {
    Run({
        {"c1 is M4 |- c1 is M2",
         [](DisjunctTest& t) {
             // The parent of m4 is m2, so a term of type m4 also has type m2. The next case goes
             // down the chain, where nothing justifies the step.
             return t.Decide(t.Is(t.C(1), Mode(t.m4)), t.Is(t.C(1), Mode(t.m2)));
         },
         0},
        {"c1 is M2 |- c1 is M4 (wrong)",
         [](DisjunctTest& t) {
             return t.Decide(t.Is(t.C(1), Mode(t.m2)), t.Is(t.C(1), Mode(t.m4)));
         },
         kNotRefutedError},
        {"c1 is -empty v4 M1 |- c1 is v4 M1",
         [](DisjunctTest& t) {
             // Dropping an adjective weakens the type and is allowed. The reverse case adds
             // -empty, which v4 alone does not supply.
             return t.Decide(
                 t.Is(t.C(1), repr_test::ModeWith(1, repr_test::Attrs({-t.empty, t.v4}))),
                 t.Is(t.C(1), repr_test::ModeWith(1, repr_test::Attrs({t.v4}))));
         },
         0},
        {"c1 is v4 M1 |- c1 is -empty v4 M1 (wrong)",
         [](DisjunctTest& t) {
             return t.Decide(
                 t.Is(t.C(1), repr_test::ModeWith(1, repr_test::Attrs({t.v4}))),
                 t.Is(t.C(1), repr_test::ModeWith(1, repr_test::Attrs({-t.empty, t.v4}))));
         },
         kNotRefutedError},
    });
}

// A true equation is denied in the disjunct and so contradicts the computed value: 2 + 3 evaluates
// to 5, and 2 + 3 <> 5 fails. For "not 2 = 3" the equation itself is assumed and fails because one
// class would need two values. The denied 2 = 3 is simply true, so it refutes nothing.
TEST_F(DisjunctCases, Arithmetic) {
    Run({
        {"|- 2 + 3 = 5",
         [](DisjunctTest& t) { return t.Decide(t.Eq(K(t.add, t.N(2), t.N(3)), t.N(5))); },
         0},
        {"|- 2 + 2 = 5 (wrong)",
         [](DisjunctTest& t) { return t.Decide(t.Eq(K(t.add, t.N(2), t.N(2)), t.N(5))); },
         kNotRefutedError},
        {"|- 2 * 3 = 6",
         [](DisjunctTest& t) { return t.Decide(t.Eq(K(t.mult, t.N(2), t.N(3)), t.N(6))); },
         0},
        {"|- not 2 = 3",
         [](DisjunctTest& t) { return t.DecideWith({}, t.Eq(t.N(2), t.N(3)), true); },
         0},
        {"|- 2 = 3 (wrong)",
         [](DisjunctTest& t) { return t.Decide(t.Eq(t.N(2), t.N(3))); },
         kNotRefutedError},
        {"|- succ 2 = 3",
         [](DisjunctTest& t) { return t.Decide(t.Eq(K(t.succ, t.N(2)), t.N(3))); },
         0},
        {"|- c1 + 0 = c1",
         [](DisjunctTest& t) { return t.Decide(t.Eq(K(t.add, t.C(1), t.N(0)), t.C(1))); },
         0},
        {"|- c1 * 1 = c1",
         [](DisjunctTest& t) { return t.Decide(t.Eq(K(t.mult, t.C(1), t.N(1)), t.C(1))); },
         0},
        {"|- c1 * 0 = 0",
         [](DisjunctTest& t) { return t.Decide(t.Eq(K(t.mult, t.C(1), t.N(0)), t.N(0))); },
         0},
        {"|- c1 * 0 = c1 (wrong)",
         [](DisjunctTest& t) { return t.Decide(t.Eq(K(t.mult, t.C(1), t.N(0)), t.C(1))); },
         kNotRefutedError},
        {"|- c1 + c2 = c2 + c1",
         [](DisjunctTest& t) {
             // Neither argument has a value here, so the equality rests on the commutativity given
             // to add and not on computing a sum.
             return t.Decide(t.Eq(K(t.add, t.C(1), t.C(2)), K(t.add, t.C(2), t.C(1))));
         },
         0},
        {"|- {} u c1 = c1",
         [](DisjunctTest& t) { return t.Decide(t.Eq(K(t.uni, K(t.emptySet), t.C(1)), t.C(1))); },
         0},
        {"|- c1 \\ {} = c1",
         [](DisjunctTest& t) { return t.Decide(t.Eq(K(t.sub, t.C(1), K(t.emptySet)), t.C(1))); },
         0},
        {"|- {} \\ c1 = c1 (wrong)",
         [](DisjunctTest& t) { return t.Decide(t.Eq(K(t.sub, K(t.emptySet), t.C(1)), t.C(1))); },
         kNotRefutedError},
    });
}

TEST_F(DisjunctCases, OrderAndSigns) {
    Run({
        {"|- 2 <= 3", [](DisjunctTest& t) { return t.Decide(R(t.le, t.N(2), t.N(3))); }, 0},
        {"|- not 3 <= 2",
         [](DisjunctTest& t) { return t.DecideWith({}, R(t.le, t.N(3), t.N(2)), true); },
         0},
        {"|- 3 <= 2 (wrong)",
         [](DisjunctTest& t) { return t.Decide(R(t.le, t.N(3), t.N(2))); },
         kNotRefutedError},
        {"c1 positive, c1 <= c2 |- c2 positive",
         [](DisjunctTest& t) {
             // From 0 < c1 and c1 <= c2 follows 0 < c2, which contradicts the denied thesis.
             return t.Decide(
                 t.Adj(t.positive, t.C(1)), R(t.le, t.C(1), t.C(2)), t.Adj(t.positive, t.C(2)));
         },
         0},
        {"c1 positive, c2 <= c1 |- c2 positive (wrong)",
         [](DisjunctTest& t) {
             // The order is turned round: c1 = 5 and c2 = -1 satisfy both premises although c2 is
             // not positive.
             return t.Decide(
                 t.Adj(t.positive, t.C(1)), R(t.le, t.C(2), t.C(1)), t.Adj(t.positive, t.C(2)));
         },
         kNotRefutedError},
        {"c1 <= c2, c2 <= c3 |- c1 <= c3 (no transitivity is built in)",
         [](DisjunctTest& t) {
             // The step is true of numbers, yet the expected result is "not refuted". This case
             // fixes a limit of the built-in reasoning, so adding transitivity would change it.
             return t.Decide(
                 R(t.le, t.C(1), t.C(2)), R(t.le, t.C(2), t.C(3)), R(t.le, t.C(1), t.C(3)));
         },
         kNotRefutedError},
    });
}

// Polynomial reasoning needs the adjective of complex numbers; without it x - x stays unknown.
TEST_F(DisjunctCases, Polynomials) {
    // The list is stored first so that the check without the adjective can run before the
    // requirement is switched on for all of these cases.
    const std::vector<Case> cases = {
        {"|- c1 - c1 = 0",
         [](DisjunctTest& t) { return t.Decide(t.Eq(K(t.diff, t.C(1), t.C(1)), t.N(0))); },
         0},
        {"|- c1 - c2 = 0 (wrong)",
         [](DisjunctTest& t) { return t.Decide(t.Eq(K(t.diff, t.C(1), t.C(2)), t.N(0))); },
         kNotRefutedError},
        {"c1 + 1 = c2, c2 = 3 |- c1 = 2",
         [](DisjunctTest& t) {
             // The premises give c1 + 1 = 3, hence c1 = 2, which the denied thesis excludes. The
             // next case claims 3 instead and its disjunct stays consistent.
             return t.Decide(t.Eq(K(t.add, t.C(1), t.N(1)), t.C(2)),
                             t.Eq(t.C(2), t.N(3)),
                             t.Eq(t.C(1), t.N(2)));
         },
         0},
        {"c1 + 1 = c2, c2 = 3 |- c1 = 3 (wrong)",
         [](DisjunctTest& t) {
             return t.Decide(t.Eq(K(t.add, t.C(1), t.N(1)), t.C(2)),
                             t.Eq(t.C(2), t.N(3)),
                             t.Eq(t.C(1), t.N(3)));
         },
         kNotRefutedError},
        {"c1 + 1 = c2, c2 = 3 |- not c1 = 2 (wrong)",
         [](DisjunctTest& t) {
             // DecideNot takes only one premise, so the list is built by hand. The disjunct
             // assumes c1 = 2 along with c1 + 1 = c2 and c2 = 3, which all hold together.
             std::vector<cr::OwnedFrm> p;
             p.push_back(t.Eq(K(t.add, t.C(1), t.N(1)), t.C(2)));
             p.push_back(t.Eq(t.C(2), t.N(3)));
             return t.DecideWith(std::move(p), t.Eq(t.C(1), t.N(2)), true);
         },
         kNotRefutedError},
        {"c1 - c2 = 1, c1 = c2 |- not verum",
         [](DisjunctTest& t) {
             return t.Decide(
                 t.Eq(K(t.diff, t.C(1), t.C(2)), t.N(1)), t.Eq(t.C(1), t.C(2)), cr::NewVerumFrm());
         },
         0},
    };
    // The same statement as the first case of the list, with the opposite result, because
    // rqComplex has not been entered yet.
    EXPECT_EQ(Decide(Eq(K(diff, C(1), C(1)), N(0))), kNotRefutedError);
    // Entered after the constructor has built its requirement table, and the table is not built
    // again; the cases below expect the new number to count all the same.
    cb::ReqValue[cb::rqComplex] = complex;
    Run(cases);
}

// Two inferred constants standing for Fraenkel terms over c1 and c2 become equal with c1 = c2.
TEST_F(DisjunctTest, FraenkelTermsOfEqualArgumentsAreEqual) {
    // Builds a term over one bound variable of type mode 1 with the condition plain(x, ci), and
    // registers it as the definition of a new constant. Only that constant is returned, so a
    // decision has to look into the definition to see which ci it uses.
    auto fraenkel = [this](int i) {
        checker::base::MCollection types(1, 1);
        cr::AppendOwned(types, Mode(1));
        cr::OwnedTrm t =
            cr::NewFraenkelTrmFromTypes(V('B', 1), R(plain, V('B', 1), C(i)), std::move(types));
        return V('D', env.AddInferredConst(std::move(t), Mode(1)));
    };
    // The terms are made once and copied into each decision, since Decide takes ownership of its
    // formulas. The first and second differ only in c1 and c2, so assuming c1 = c2 makes them
    // equal; c3 stays separate.
    cr::OwnedTrm f1 = fraenkel(1);
    cr::OwnedTrm f2 = fraenkel(2);
    cr::OwnedTrm f3 = fraenkel(3);
    EXPECT_EQ(Decide(Eq(C(1), C(2)), Eq(cr::CopyTrm(*f1), cr::CopyTrm(*f2))), 0);
    EXPECT_EQ(Decide(Eq(C(1), C(2)), Eq(cr::CopyTrm(*f1), cr::CopyTrm(*f3))), kNotRefutedError);
}

TEST_F(DisjunctTest, KnownValuesAreComparedWithoutSignAdjectives) {
    // Setting the number to 0 withdraws the adjective positive, so the comparisons below must be
    // settled by the values 2 and 3 alone.
    cb::ReqValue[cb::rqPositive] = 0;
    EXPECT_EQ(Decide(R(le, N(2), N(3))), 0);
    EXPECT_EQ(DecideWith({}, R(le, N(3), N(2)), true), 0);
    EXPECT_EQ(Decide(R(le, N(3), N(2))), kNotRefutedError);
}

TEST_F(DisjunctCases, MembershipAndInclusion) {
    Run({
        {"c1 in c2 |- not c2 empty",
         [](DisjunctTest& t) {
             // A set with a member is not empty, so assuming that c2 is empty contradicts the
             // premise.
             return t.DecideNot(R(t.in, t.C(1), t.C(2)), t.Adj(t.empty, t.C(2)));
         },
         0},
        {"c1 in c2 |- not c1 empty (wrong)",
         [](DisjunctTest& t) {
             // The member itself may well be empty, as the empty set is a member of the set
             // holding only it.
             return t.DecideNot(R(t.in, t.C(1), t.C(2)), t.Adj(t.empty, t.C(1)));
         },
         kNotRefutedError},
        {"c1 in c2 |- c1 is Element of c2",
         [](DisjunctTest& t) {
             return t.Decide(R(t.in, t.C(1), t.C(2)),
                             t.Is(t.C(1), Mode(t.element, repr_test::Args(t.C(2)))));
         },
         0},
        {"c1 c= c2 |- c1 is Element of bool c2",
         [](DisjunctTest& t) {
             // The subsets of c2 are the elements of its power set, so inclusion becomes a type of
             // c1. The next case swaps the sides, which inclusion does not allow.
             return t.Decide(R(t.incl, t.C(1), t.C(2)),
                             t.Is(t.C(1), Mode(t.element, repr_test::Args(K(t.power, t.C(2))))));
         },
         0},
        {"c1 c= c2 |- c2 is Element of bool c1 (wrong)",
         [](DisjunctTest& t) {
             return t.Decide(R(t.incl, t.C(1), t.C(2)),
                             t.Is(t.C(2), Mode(t.element, repr_test::Args(K(t.power, t.C(1))))));
         },
         kNotRefutedError},
    });
}

// The inequalities the rules derive show through the emptiness they propagate: two empty
// classes cannot differ.
TEST_F(DisjunctCases, MembershipChainsAndInequalities) {
    Run({
        {"c1 in c2, c2 is Element of bool c3 |- c1 is Element of c3",
         [](DisjunctTest& t) {
             // The second premise makes c2 a subset of c3, so the member c1 of c2 lies in c3 too.
             return t.Decide(R(t.in, t.C(1), t.C(2)),
                             t.Is(t.C(2), Mode(t.element, repr_test::Args(K(t.power, t.C(3))))),
                             t.Is(t.C(1), Mode(t.element, repr_test::Args(t.C(3)))));
         },
         0},
        {"c1 in c2, c2 is Element of bool c3 |- c2 is Element of c3 (wrong)",
         [](DisjunctTest& t) {
             // Being a subset of c3 says nothing about c2 being an element of c3.
             return t.Decide(R(t.in, t.C(1), t.C(2)),
                             t.Is(t.C(2), Mode(t.element, repr_test::Args(K(t.power, t.C(3))))),
                             t.Is(t.C(2), Mode(t.element, repr_test::Args(t.C(3)))));
         },
         kNotRefutedError},
        {"c1 is Element of c2, not c2 empty |- c1 in c2",
         [](DisjunctTest& t) {
             // DecideLits is needed because a premise is itself negative, while the Decide
             // overloads assert every premise.
             return t.DecideLits(t.Pos(t.Is(t.C(1), Mode(t.element, repr_test::Args(t.C(2))))),
                                 t.Neg(t.Adj(t.empty, t.C(2))),
                                 t.Neg(R(t.in, t.C(1), t.C(2))));
         },
         0},
        {"c1 is Element of c2 |- c1 in c2 (wrong: c2 may be empty)",
         [](DisjunctTest& t) {
             // The type Element of c2 has a value even for an empty c2, so membership follows only
             // once c2 is known not to be empty.
             return t.Decide(t.Is(t.C(1), Mode(t.element, repr_test::Args(t.C(2)))),
                             R(t.in, t.C(1), t.C(2)));
         },
         kNotRefutedError},
        {"P(c1, c2), not P(c1, c3), c2 empty |- not c3 empty",
         [](DisjunctTest& t) {
             // P holds for (c1, c2) and fails for (c1, c3), so c2 and c3 must differ. Two empty
             // sets are equal, so assuming both empty gives the contradiction. The next case drops
             // the negative literal, and with it the reason to differ.
             return t.DecideLits(t.Pos(R(t.plain, t.C(1), t.C(2))),
                                 t.Neg(R(t.plain, t.C(1), t.C(3))),
                                 t.Pos(t.Adj(t.empty, t.C(2))),
                                 t.Pos(t.Adj(t.empty, t.C(3))));
         },
         0},
        {"P(c1, c2), c2 empty |- not c3 empty (wrong)",
         [](DisjunctTest& t) {
             return t.DecideLits(t.Pos(R(t.plain, t.C(1), t.C(2))),
                                 t.Pos(t.Adj(t.empty, t.C(2))),
                                 t.Pos(t.Adj(t.empty, t.C(3))));
         },
         kNotRefutedError},
        {"not f(c1) = f(c2), c1 empty |- not c2 empty",
         [](DisjunctTest& t) {
             // If c1 and c2 were equal, so would be their images under f. The denied equality of
             // the images therefore separates the arguments.
             return t.DecideLits(t.Neg(t.Eq(K(t.f, t.C(1)), K(t.f, t.C(2)))),
                                 t.Pos(t.Adj(t.empty, t.C(1))),
                                 t.Pos(t.Adj(t.empty, t.C(2))));
         },
         0},
        {"c1 v4, c2 not v4, c1 empty |- not c2 empty",
         [](DisjunctTest& t) {
             // One class cannot hold v4 and its negation, so the two constants differ. When both
             // have v4, as in the next case, they may be equal.
             return t.DecideLits(t.Pos(t.Adj(t.v4, t.C(1))),
                                 t.Neg(t.Adj(t.v4, t.C(2))),
                                 t.Pos(t.Adj(t.empty, t.C(1))),
                                 t.Pos(t.Adj(t.empty, t.C(2))));
         },
         0},
        {"c1 v4, c2 v4, c1 empty |- not c2 empty (wrong)",
         [](DisjunctTest& t) {
             return t.DecideLits(t.Pos(t.Adj(t.v4, t.C(1))),
                                 t.Pos(t.Adj(t.v4, t.C(2))),
                                 t.Pos(t.Adj(t.empty, t.C(1))),
                                 t.Pos(t.Adj(t.empty, t.C(2))));
         },
         kNotRefutedError},
    });
}

TEST_F(DisjunctCases, PredicateProperties) {
    Run({
        {"sym(c1, c2) |- sym(c2, c1)",
         [](DisjunctTest& t) {
             // The swapped atom follows from the symmetry property alone. The same step with plain
             // comes next and must fail.
             return t.Decide(R(t.sym, t.C(1), t.C(2)), R(t.sym, t.C(2), t.C(1)));
         },
         0},
        {"plain(c1, c2) |- plain(c2, c1) (wrong)",
         [](DisjunctTest& t) {
             return t.Decide(R(t.plain, t.C(1), t.C(2)), R(t.plain, t.C(2), t.C(1)));
         },
         kNotRefutedError},
        {"|- not irr(c1, c1)",
         [](DisjunctTest& t) { return t.DecideWith({}, R(t.irr, t.C(1), t.C(1)), true); },
         0},
        {"|- not irr(c1, c2) (wrong)",
         [](DisjunctTest& t) { return t.DecideWith({}, R(t.irr, t.C(1), t.C(2)), true); },
         kNotRefutedError},
        {"anti(c1, c2), anti(c2, c1) |- not verum",
         [](DisjunctTest& t) {
             return t.Decide(
                 R(t.anti, t.C(1), t.C(2)), R(t.anti, t.C(2), t.C(1)), cr::NewVerumFrm());
         },
         0},
        {"irr(c1, c2), c1 = c2 |- not verum",
         [](DisjunctTest& t) {
             return t.Decide(R(t.irr, t.C(1), t.C(2)), t.Eq(t.C(1), t.C(2)), cr::NewVerumFrm());
         },
         0},
        {"not P(c1), P(c2), c1 = c2 |- not verum: the negative atom meets the positive one",
         [](DisjunctTest& t) {
             // The asserted verum adds no information, so the contradiction has to come from P(c2)
             // meeting the denied P(c1) once c1 and c2 share a class.
             std::vector<cr::OwnedFrm> p;
             p.push_back(R(t.p1, t.C(2)));
             p.push_back(t.Eq(t.C(1), t.C(2)));
             p.push_back(cr::NewVerumFrm());
             return t.DecideWith(std::move(p), R(t.p1, t.C(1)), false);
         },
         0},
    });
}

TEST_F(DisjunctTest, TheBoundVariableDepthSurvivesEveryPath) {
    struct Path {
        const char* name;
        std::function<int()> decide;
        int expected;
    };

    const std::vector<Path> paths = {
        {"refuted", [this] { return Decide(Eq(C(1), C(2)), Eq(C(2), C(1))); }, 0},
        {"not refuted", [this] { return Decide(Eq(C(1), C(3))); }, kNotRefutedError},
        {"out of classes",
         [this] {
             // Each numeral has a different value and so needs a class of its own, which makes one
             // more than kMaxClasses. The overflow comes back as an error code like the other
             // results.
             std::vector<cr::OwnedFrm> p;
             for (int32_t i = 1; i <= kMaxClasses + 1; ++i)
                 p.push_back(R(p1, N(i)));
             return DecideWith(std::move(p), R(p2, N(1)));
         },
         kClassOverflowError},
    };
    for (const Path& path : paths) {
        // Set anew for each path, to a value other than 0, so that a path which resets the depth
        // instead of restoring it is caught.
        gBoundVarDepth = 3;
        EXPECT_EQ(path.decide(), path.expected) << path.name;
        EXPECT_EQ(gBoundVarDepth, 3) << path.name;
        // The classes must be gone after the overflow too, where the work stops halfway, or the
        // next decision would start with leftovers.
        EXPECT_EQ(gClassCount, 0) << path.name;
    }
    // The depth is global and outlives the fixture, so it is put back for the tests that follow.
    gBoundVarDepth = 0;
}

// The counterpart of the overflow path: exactly kMaxClasses numerals must fit. The thesis uses
// N(1) again, which returns the constant already made and asks for no further class.
TEST_F(DisjunctTest, ExactlyAllClassesIsNoOverflow) {
    std::vector<cr::OwnedFrm> p;
    for (int32_t i = 1; i <= kMaxClasses; ++i)
        p.push_back(R(p1, N(i)));
    EXPECT_EQ(DecideWith(std::move(p), R(p2, N(1))), kNotRefutedError);
}

// A qualification whose type carries adjectives is refuted only by a class that holds them.
TEST_F(DisjunctTest, ANegatedQualificationNeedsTheLowerAdjectives) {
    // The premise gives the mode but not v4, so c1 may be an M2 without that adjective and the
    // denied thesis can hold.
    EXPECT_EQ(Decide(Is(C(1), Mode(m2)), Is(C(1), repr_test::ModeWith(m2, repr_test::Attrs({v4})))),
              kNotRefutedError);
    EXPECT_EQ(Decide(Is(C(1), repr_test::ModeWith(m2, repr_test::Attrs({v4}))),
                     Is(C(1), repr_test::ModeWith(m2, repr_test::Attrs({v4})))),
              0);
    // not c1 is v4 M2 makes c1 differ from a class of that type (both empty: a contradiction),
    // not from a class of the bare M2.
    auto separated = [this](cr::OwnedTyp c2Type) {
        return DecideLits(Pos(Is(C(2), std::move(c2Type))),
                          Neg(Is(C(1), repr_test::ModeWith(m2, repr_test::Attrs({v4})))),
                          Pos(Adj(empty, C(1))),
                          Pos(Adj(empty, C(2))));
    };
    // Here c2 has the type that c1 is denied, so the two differ and cannot both be empty.
    EXPECT_EQ(separated(repr_test::ModeWith(m2, repr_test::Attrs({v4}))), 0);
    // Nothing says that c2 is v4, so c1 and c2 may be the same empty set.
    EXPECT_EQ(separated(Mode(m2)), kNotRefutedError);
}

}  // namespace

namespace {

// The evaluations a disjunct relies on go to the explanations writer, one PolyEval record each.
class ExplanationsTest : public DisjunctTest {
public:
    // The records written while deciding the literals: each the requirement name, the value
    // flag and the values in order.
    std::vector<std::string> Records(const std::function<void()>& decide) {
        // The directory object lives until the function returns, so the file is still there when
        // it is read below.
        tests::support::TempDir dir;
        const std::string path = dir.Path("t.bex");
        {
            // The inner block ends the writer's life before the file is read, so its destructor
            // has run by then. The global pointer is cleared first and never refers to a destroyed
            // writer.
            cb::ReqEvalWriter writer;
            writer.Init(path);
            cb::gReqEvalWriter = &writer;
            decide();
            cb::gReqEvalWriter = nullptr;
        }
        return Summaries(tests::support::ReadFile(path));
    }

    // Cuts the text at each start of a PolyEval element and turns every piece into one line, such
    // as "rqLessOrEqual false 3 2". Text without such an element gives an empty list.
    static std::vector<std::string> Summaries(const std::string& text) {
        std::vector<std::string> out;
        size_t at = text.find("<PolyEval");
        while (at != std::string::npos) {
            const size_t next = text.find("<PolyEval", at + 1);
            const std::string rec =
                text.substr(at, next == std::string::npos ? std::string::npos : next - at);
            std::string s = Attr(rec, "reqname=\"");
            // Only the opening tag is searched, up to its first '>', so a value attribute of a
            // nested element cannot be mistaken for the flag. A true result leaves no mark in the
            // line.
            if (rec.substr(0, rec.find('>')).find("value=\"false\"") != std::string::npos)
                s += " false";
            for (size_t v = rec.find("<RationalNr"); v != std::string::npos;
                 v = rec.find("<RationalNr", v + 1)) {
                // Limited to one tag, so a missing numerator is not filled from the next number.
                // Only numerators are kept, which is enough for the whole numbers used here.
                const std::string nr = rec.substr(v, rec.find('>', v) - v);
                s += " " + Attr(nr, "numerator=\"");
            }
            out.push_back(s);
            at = next;
        }
        return out;
    }

    // The key includes the equals sign and the opening quote, so the value starts right after it
    // and runs to the next quote. A missing attribute gives "?", which shows up in the comparison
    // instead of passing as empty. This name hides the fixture's Attr for adjectives.
    static std::string Attr(const std::string& rec, const std::string& key) {
        const size_t k = rec.find(key);
        if (k == std::string::npos)
            return "?";
        const size_t b = k + key.size();
        return rec.substr(b, rec.find('"', b) - b);
    }
};

using RecordList = std::vector<std::string>;

TEST_F(ExplanationsTest, AnOrderOfKnownValuesIsWrittenOnlyWhenItRefutes) {
    // The denied 2 <= 3 is refuted by the values, so that evaluation is recorded.
    EXPECT_EQ(Records([this] { EXPECT_EQ(Decide(R(le, N(2), N(3))), 0); }),
              (RecordList{"rqLessOrEqual 2 3"}));
    // Here 3 <= 2 is assumed and the evaluation finds it false, so the record carries the false
    // flag.
    EXPECT_EQ(Records([this] { EXPECT_EQ(DecideWith({}, R(le, N(3), N(2)), true), 0); }),
              (RecordList{"rqLessOrEqual false 3 2"}));
    // The denied 3 <= 2 agrees with the values. The comparison contributes to no refutation and
    // must leave no record.
    EXPECT_EQ(Records([this] { EXPECT_EQ(Decide(R(le, N(3), N(2))), kNotRefutedError); }),
              RecordList{});
}

TEST_F(ExplanationsTest, EverySuccessorEvaluationFollowsItsSum) {
    // The successor of 2 is recorded as the sum 2 + 1 = 3 followed by succ 2 = 3. The pair is
    // expected twice for this single decision, and both the order and the repetition are part of
    // the comparison.
    EXPECT_EQ(Records([this] { EXPECT_EQ(Decide(Eq(K(succ, N(2)), N(3))), 0); }),
              (RecordList{"rqRealAdd 2 1 3", "rqSucc 2 3", "rqRealAdd 2 1 3", "rqSucc 2 3"}));
}

}  // namespace
