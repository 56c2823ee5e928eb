// The equality classes of hand-built disjuncts: collecting terms into classes, joining terms to
// classes, types with their widenings, renumbering, unions with their values and adjectives,
// the built-in evaluation and the congruence closure. Each test states a correct conclusion
// beside the same conclusion made wrong.
#include "checker/checker/equality_classes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "checker/base/requirements.h"
#include "checker/checker/class_arithmetic.h"
#include "checker/checker/class_equality.h"
#include "checker/checker/class_export.h"
#include "checker/checker/congruence.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/factories.h"
#include "tests/unit/checker_repr/repr_fixture.h"

using namespace checker::checker;
namespace cb = checker::base;
namespace cr = checker::repr;
using repr_test::Args;
using repr_test::K;
using repr_test::Mode;
using repr_test::V;

namespace {

// Fixture around the global class tables (gClasses, gContradiction and the rest): each test builds
// its own terms between a start and a release of those tables. Constants are numbered from 0 in
// the order they are made, so D(0) in a test is its first constant and D(1) its second.
class ClassesTest : public ::testing::Test {
protected:
    // The member env is built before this body runs and destroyed after the destructor's body, so
    // the classes start and end while the environment exists.
    ClassesTest() { StartClasses(); }

    ~ClassesTest() override { ReleaseClasses(); }

    // An inferred constant ('D' term number) of the root mode, with a known value when given.
    int32_t Const(const int32_t* value = nullptr) {
        // The counter gives each constant a different 'C' variable as its definition, so two
        // constants without values have nothing in common but their mode.
        const int32_t n = env.AddInferredConst(V('C', ++m_consts), Mode(1));
        if (value != nullptr) {
            env.services.inferred[static_cast<size_t>(n)]->ConstHasValue = true;
            cb::IntToRComplex(*value, env.services.inferred[static_cast<size_t>(n)]->ConstValue);
        }
        return n;
    }

    // The pointer to the parameter is good for the length of the call, which is enough: Const
    // converts the number at once and does not keep the address.
    int32_t Number(int32_t v) { return Const(&v); }

    // A functor of the root mode with the requirement and properties given.
    int32_t Functor(int32_t nargs,
                    cb::Requirement req = cb::rqNone,
                    std::vector<cb::PropertyKind> props = {},
                    int32_t arg1 = 1,
                    int32_t arg2 = 2) {
        const int32_t f = env.AddFunctor(Mode(1), nargs);
        cr::ConstrObj* c = cr::Constr(cb::coFunctor, f);
        for (auto p : props)
            c->properties.Add(p);
        // For an involutive or projective functor arg1 is the number of the argument the property
        // speaks of: 1 for f(f(x)), 2 for g(b, g(b, a)). Those tests pass 0 for arg2.
        c->properties.arg1 = arg1;
        c->properties.arg2 = arg2;
        // The requirement entry is set first and the table rebuilt after it, so that the new
        // functor is already known as the built-in one when the first term over it is collected.
        if (req != cb::rqNone) {
            cb::ReqValue[req] = f;
            cb::BuildConstrReqTable();
        }
        return f;
    }

    // Collects the term and gives its current class (0 when it got none).
    static int32_t ClassOf(cr::OwnedTrm t) {
        // CollectTerm may replace the owned term by a class term, so the class number is read from
        // what t holds afterwards. The term dies with the call; the returned number stays usable.
        CollectTerm(t);
        return ClassNrOf(*t) == 0 ? 0 : CurrentClass(ClassNrOf(*t));
    }

    static cr::OwnedTrm D(int32_t n) { return V('D', n); }

    static bool Known(int32_t c, int32_t v) {
        // A merged class passes its value on to the survivor, so the lookup goes through
        // CurrentClass and the test may ask with either of the two old numbers.
        const ClassRec& r = gClasses[static_cast<size_t>(CurrentClass(c))];
        return r.value.known && cb::IsIntRComplex(r.value.value, v);
    }

    repr_test::TestEnv env;

private:
    int32_t m_consts = 0;
};

// After the first f(a) the class count is saved. The second f(a) turns into an 'E' term with the
// same number and leaves the count alone, which shows that it was found and not entered again.
TEST_F(ClassesTest, EqualGroundTermsShareOneClassAndTheSecondBecomesTheClassTerm) {
    const int32_t f = Functor(1);
    const int32_t a = Const();
    const int32_t b = Const();
    const int32_t fa = ClassOf(K(f, D(a)));
    const int32_t count = gClassCount;
    cr::OwnedTrm again = K(f, D(a));
    CollectTerm(again);
    EXPECT_EQ(again->kind, 'E');
    EXPECT_EQ(ClassNrOf(*again), fa);
    EXPECT_EQ(gClassCount, count);
    // f(b) is a different term.
    EXPECT_NE(ClassOf(K(f, D(b))), fa);
}

TEST_F(ClassesTest, ARedefinitionWithSuperfluousArgumentsMeetsTheTermItRedefines) {
    const int32_t f = Functor(1);
    // g redefines f with two arguments, the first of them superfluous, so g(x, a) is compared as
    // f(a). The difference between a and b lies in the argument that counts and keeps g(x, b)
    // apart.
    const int32_t g = env.AddFunctor(Mode(1), 2, f, 1);
    const int32_t x = Const();
    const int32_t a = Const();
    const int32_t b = Const();
    EXPECT_EQ(ClassOf(K(g, D(x), D(a))), ClassOf(K(f, D(a))));
    EXPECT_NE(ClassOf(K(g, D(x), D(b))), ClassOf(K(f, D(a))));
}

TEST_F(ClassesTest, ATermOverABoundVariableGetsNoClassAndStaysAsItIs) {
    const int32_t f = Functor(2);
    const int32_t a = Const();
    cr::OwnedTrm t = K(f, D(a), V('B', 1));
    CollectTerm(t);
    // This must be an ASSERT: the cast below is valid only while t is still a functor term.
    ASSERT_EQ(t->kind, 'K');
    EXPECT_EQ(ClassNrOf(*t), 0);
    // Its ground argument did get a class.
    EXPECT_EQ(static_cast<cr::FuncTrmObj&>(*t).args->term->kind, 'E');
}

// Collecting f(a, b) already covers f(b, a), so the second term finds the class and the count does
// not grow. The functor g, which lacks the property, shows that the swap depends on it.
TEST_F(ClassesTest, ACommutativeTermPutsItsSwappedFormIntoItsClass) {
    const int32_t f = Functor(2, cb::rqNone, {cb::syCommutativity});
    const int32_t g = Functor(2);
    const int32_t a = Const();
    const int32_t b = Const();
    const int32_t fab = ClassOf(K(f, D(a), D(b)));
    const int32_t count = gClassCount;
    EXPECT_EQ(ClassOf(K(f, D(b), D(a))), fab);
    EXPECT_EQ(gClassCount, count);
    EXPECT_NE(ClassOf(K(g, D(b), D(a))), ClassOf(K(g, D(a), D(b))));
}

TEST_F(ClassesTest, TheEmptySetAndTheImaginaryUnitHaveKnownValues) {
    const int32_t empty = Functor(0, cb::rqEmptySet);
    const int32_t unit = Functor(0, cb::rqImaginaryUnit);
    const int32_t e = ClassOf(K(empty));
    ASSERT_GT(e, 0);
    EXPECT_TRUE(Known(e, 0));
    int32_t c = ClassOf(D(Const()));
    // The value arrives with the joined term: the constant's class has none before, and holds the
    // imaginary unit once the functor term is in it.
    AddTermToClass(K(unit), c);
    const ClassRec& r = gClasses[static_cast<size_t>(CurrentClass(c))];
    ASSERT_TRUE(r.value.known);
    EXPECT_TRUE(cb::RComplexEq(r.value.value, cb::CImUnit));
}

TEST_F(ClassesTest, ANumeralJoinsAClassOfItsValueAndContradictsAnother) {
    int32_t two = ClassOf(D(Number(2)));
    // A separate copy is passed so that it can be compared with two afterwards: a numeral that
    // agrees with the class value leaves the class number as it was.
    int32_t c = two;
    AddTermToClass(V('N', 2), c);
    EXPECT_EQ(c, two);
    EXPECT_FALSE(gContradiction);
    int32_t other = ClassOf(D(Number(3)));
    // The class has the value 3 and the numeral says 4. The flag was checked just before, so the
    // contradiction can come only from this second pair.
    AddTermToClass(V('N', 4), other);
    EXPECT_TRUE(gContradiction);
}

TEST_F(ClassesTest, ATypeBringsItsWholeWideningChainAndAPresentTypeOnlyItsAdjectives) {
    const int32_t m2 = env.AddMode(Mode(1));
    const int32_t m3 = env.AddMode(Mode(m2));
    const int32_t attr = env.AddAttr();
    const int32_t c = ClassOf(D(Const()));
    AddTypeToClass(Mode(m3), c);
    std::vector<int32_t> modes;
    for (const auto& t : gClasses[static_cast<size_t>(c)].types)
        modes.push_back(t->nr);
    // The 1 comes from the constant's own type. Adding m3 then appends m3 and its widening m2; the
    // chain ends in mode 1, which is already there and is not entered twice.
    EXPECT_EQ(modes, (std::vector<int32_t>{1, m3, m2}));
    // Mode m2 is already held, so the type list stays at three entries, but the attribute that
    // comes with it must still reach the adjectives of the class.
    cr::OwnedTyp again = repr_test::ModeWith(m2, repr_test::Attrs({attr}));
    AddTypeToClass(std::move(again), c);
    EXPECT_EQ(gClasses[static_cast<size_t>(c)].types.size(), 3U);
    EXPECT_NE(gClasses[static_cast<size_t>(c)].adjectives->FindAttr(attr, nullptr), nullptr);
    // The negation of a held adjective is a contradiction.
    AddTypeToClass(repr_test::ModeWith(m3, repr_test::Attrs({-attr})), c);
    EXPECT_TRUE(gContradiction);
}

TEST_F(ClassesTest, AStructureTypeBringsItsPrefixes) {
    const int32_t s1 = env.AddStruct();
    const int32_t s2 = env.AddStruct();
    const int32_t s3 = env.AddStruct();
    cr::AppendOwned(cr::StructConstr(s2)->prefixes, Mode(s1, nullptr, 'G'));
    // s3 names s2 alone as its prefix and s2 names s1, so s1 can reach the class only through s2:
    // the prefixes are followed to the end and not just one step.
    cr::AppendOwned(cr::StructConstr(s3)->prefixes, Mode(s2, nullptr, 'G'));
    const int32_t c = ClassOf(D(Const()));
    AddTypeToClass(Mode(s3, nullptr, 'G'), c);
    std::vector<int32_t> structs;
    for (const auto& t : gClasses[static_cast<size_t>(c)].types) {
        // The class also holds the ordinary mode of its constant, which is left out here.
        if (t->kind == 'G')
            structs.push_back(t->nr);
    }
    EXPECT_EQ(structs, (std::vector<int32_t>{s3, s2, s1}));
}

TEST_F(ClassesTest, AUnionKeepsTheSmallerClassAndLaterUnionsFollowIt) {
    std::vector<int32_t> c;
    for (int i = 0; i < 7; ++i)
        c.push_back(ClassOf(D(Const())));
    UnionClasses(c[6], c[2]);
    EXPECT_EQ(CurrentClass(c[6]), c[2]);
    EXPECT_FALSE(gClasses[static_cast<size_t>(c[6])].alive);
    // c[6] is no longer alive, so the union has to act on its survivor c[2]. That one goes under
    // the smaller c[0], and c[6] now leads to c[0] by way of c[2].
    UnionClasses(c[6], c[0]);
    EXPECT_EQ(CurrentClass(c[6]), c[0]);
    EXPECT_EQ(CurrentClass(c[2]), c[0]);
    EXPECT_EQ(CurrentClass(c[1]), c[1]);
    RenumberClasses();
    // Compact numbers without gaps; a merged class names its survivor's.
    std::vector<int32_t> compact;
    for (int32_t k : c)
        compact.push_back(cr::VarNrOf(*gClasses[static_cast<size_t>(k)].classTerm));
    // The survivors c[0], c[1], c[3], c[4] and c[5] get 1 to 5 in order; c[2] and c[6] show the 1
    // of c[0]. Seven classes less two unions leave the five counted below.
    EXPECT_EQ(compact, (std::vector<int32_t>{1, 2, 1, 3, 4, 5, 1}));
    EXPECT_EQ(gClassTermCount, 5);
}

TEST_F(ClassesTest, AUnionOfKnownValuesKeepsAnEqualValueAndRefusesADifferentOne) {
    const int32_t a = ClassOf(D(Number(2)));
    const int32_t b = ClassOf(D(Number(2)));
    const int32_t c = ClassOf(D(Number(3)));
    UnionClasses(a, b);
    EXPECT_FALSE(gContradiction);
    EXPECT_TRUE(Known(b, 2));
    // The values 2 and 3 cannot both hold, so the union is refused: the contradiction is noted, c
    // stays alive and keeps a class of its own.
    UnionClasses(b, c);
    EXPECT_TRUE(gContradiction);
    EXPECT_TRUE(gClasses[static_cast<size_t>(c)].alive);
    EXPECT_NE(CurrentClass(c), CurrentClass(a));
}

TEST_F(ClassesTest, AUnionMeetsAdjectivesWithTheirNegations) {
    const int32_t attr = env.AddAttr();
    const int32_t a = ClassOf(D(Const()));
    const int32_t b = ClassOf(D(Const()));
    const int32_t c = ClassOf(D(Const()));
    // The second argument of InsertAttr is the sign: 1 states the adjective, 0 its negation. So a
    // and b agree, while c contradicts both.
    gClasses[static_cast<size_t>(a)].adjectives->InsertAttr(attr, 1, nullptr);
    gClasses[static_cast<size_t>(b)].adjectives->InsertAttr(attr, 1, nullptr);
    gClasses[static_cast<size_t>(c)].adjectives->InsertAttr(attr, 0, nullptr);
    UnionClasses(a, b);
    EXPECT_FALSE(gContradiction);
    // By now a and b are one class, and the clash with c is found on the adjectives kept for that
    // class.
    UnionClasses(a, c);
    EXPECT_TRUE(gContradiction);
}

TEST_F(ClassesTest, SuccessorAppliesToNaturalNumbersOnly) {
    struct Case {
        cb::RComplex value;
        bool applies;
        int32_t result;
    };

    cb::RComplex zero = cb::CZero;
    cb::RComplex seven;
    cb::IntToRComplex(7, seven);
    cb::RComplex minusTwo;
    cb::IntToRComplex(-2, minusTwo);
    cb::RComplex half;
    // One half is made as the inverse of 2, written as a real and an imaginary part, each a
    // numerator and a denominator: 2/1 and 0/1.
    cb::RComplexInv(cb::RComplex{{"2", "1"}, {"0", "1"}}, half);
    // Zero and seven have successors 1 and 8. A negative integer, a fraction and an imaginary
    // number are no natural numbers, so the result must stay unknown.
    const std::vector<Case> cases = {{zero, true, 1},
                                     {seven, true, 8},
                                     {minusTwo, false, 0},
                                     {half, false, 0},
                                     {cb::CImUnit, false, 0}};
    for (const Case& k : cases) {
        // A fresh record for each case, so that a known result of the case before cannot pass for
        // this one.
        ValRec r;
        ValSucc(ValRec{true, k.value}, r);
        EXPECT_EQ(r.known, k.applies);
        if (k.applies) {
            EXPECT_TRUE(cb::IsIntRComplex(r.value, k.result));
        }
    }
    // An unknown argument gives an unknown result, and zero has no inverse even though its value
    // is known.
    ValRec r;
    ValSucc(ValRec{}, r);
    EXPECT_FALSE(r.known);
    ValInv(ValRec{true, cb::CZero}, r);
    EXPECT_FALSE(r.known);
}

// The class of 5 is there to be met: without arithmetic 2 + 3 gets no value and stays apart, and
// in the full mode it gets the value 5 and merges with that class.
TEST_F(ClassesTest, ArithmeticIsEvaluatedOnlyInTheFullMode) {
    const int32_t add = Functor(2, cb::rqRealAdd);
    const int32_t five = ClassOf(D(Number(5)));
    const int32_t sum = ClassOf(K(add, D(Number(2)), D(Number(3))));
    EvaluateAndClose(false);
    EXPECT_FALSE(gClasses[static_cast<size_t>(CurrentClass(sum))].value.known);
    EXPECT_NE(CurrentClass(sum), CurrentClass(five));
    EvaluateAndClose(true);
    EXPECT_FALSE(gContradiction);
    EXPECT_EQ(CurrentClass(sum), CurrentClass(five));
    EXPECT_TRUE(Known(sum, 5));
}

TEST_F(ClassesTest, AWrongSumIsAContradiction) {
    const int32_t add = Functor(2, cb::rqRealAdd);
    int32_t sum = ClassOf(K(add, D(Number(2)), D(Number(2))));
    // A sum is not computed when it is collected, so 2 + 2 takes the numeral 5 without complaint.
    // The clash with 4 shows up in the full evaluation.
    AddTermToClass(V('N', 5), sum);
    EXPECT_FALSE(gContradiction);
    EvaluateAndClose(true);
    EXPECT_TRUE(gContradiction);
}

TEST_F(ClassesTest, NeutralAndAbsorbingArgumentsMergeWithoutValues) {
    const int32_t mult = Functor(2, cb::rqRealMult);
    const int32_t div = Functor(2, cb::rqRealDiv);
    const int32_t add = Functor(2, cb::rqRealAdd);
    // x is D(0) and has no value, so the merges below, 0 * x = 0, x / 1 = x and 0 + x = x, cannot
    // come from computing both sides. The sum x + x has no neutral argument and must stay apart.
    const int32_t x = ClassOf(D(Const()));
    const int32_t n0 = Number(0);
    const int32_t zero = ClassOf(D(n0));
    const int32_t zeroTimesX = ClassOf(K(mult, D(n0), D(0)));
    const int32_t xByOne = ClassOf(K(div, D(0), D(Number(1))));
    const int32_t zeroPlusX = ClassOf(K(add, D(n0), D(0)));
    const int32_t xPlusX = ClassOf(K(add, D(0), D(0)));
    EvaluateAndClose(true);
    EXPECT_FALSE(gContradiction);
    EXPECT_EQ(CurrentClass(zeroTimesX), CurrentClass(zero));
    EXPECT_EQ(CurrentClass(xByOne), CurrentClass(x));
    EXPECT_EQ(CurrentClass(zeroPlusX), CurrentClass(x));
    EXPECT_NE(CurrentClass(xPlusX), CurrentClass(x));
}

TEST_F(ClassesTest, TheSuccessorOfANaturalNumberIsEvaluated) {
    const int32_t succ = Functor(1, cb::rqSucc);
    const int32_t three = ClassOf(D(Number(3)));
    const int32_t s = ClassOf(K(succ, D(Number(2))));
    const int32_t sNeg = ClassOf(K(succ, D(Number(-2))));
    // The successor is evaluated even with the flag off, unlike the sum of reals: succ(2) meets
    // the class of 3. For -2 nothing is computed, because it is not a natural number.
    EvaluateAndClose(false);
    EXPECT_EQ(CurrentClass(s), CurrentClass(three));
    EXPECT_FALSE(gClasses[static_cast<size_t>(CurrentClass(sNeg))].value.known);
}

TEST_F(ClassesTest, TheEmptySetIsNeutralForUnionAndSubtraction) {
    const int32_t empty = Functor(0, cb::rqEmptySet);
    const int32_t uni = Functor(2, cb::rqUnion, {cb::syCommutativity});
    const int32_t sub = Functor(2, cb::rqSubtraction);
    const int32_t b = ClassOf(D(Const()));
    const int32_t c = ClassOf(D(Const()));
    // The empty set stands once as the first and once as the second argument of the union, so both
    // places are tried; for subtraction it is the second, the set taken away.
    const int32_t emptyUnionB = ClassOf(K(uni, K(empty), D(0)));
    const int32_t cUnionEmpty = ClassOf(K(uni, D(1), K(empty)));
    const int32_t bMinusEmpty = ClassOf(K(sub, D(0), K(empty)));
    const int32_t bUnionC = ClassOf(K(uni, D(0), D(1)));
    EvaluateAndClose(false);
    EXPECT_EQ(CurrentClass(emptyUnionB), CurrentClass(b));
    EXPECT_EQ(CurrentClass(cUnionEmpty), CurrentClass(c));
    EXPECT_EQ(CurrentClass(bMinusEmpty), CurrentClass(b));
    EXPECT_NE(CurrentClass(bUnionC), CurrentClass(b));
    EXPECT_NE(CurrentClass(bUnionC), CurrentClass(c));
}

TEST_F(ClassesTest, CongruenceMergesTermsWhoseArgumentsWereMerged) {
    const int32_t f = Functor(1);
    const int32_t a = ClassOf(D(Const()));
    const int32_t b = ClassOf(D(Const()));
    const int32_t c = ClassOf(D(Const()));
    const int32_t fa = ClassOf(K(f, D(0)));
    const int32_t fb = ClassOf(K(f, D(1)));
    const int32_t fc = ClassOf(K(f, D(2)));
    // f(f(a)) and f(f(b)) become congruent only once f(a) and f(b) have merged, so the closure
    // must go on from its own results and not stop after one pass over the terms.
    const int32_t ffa = ClassOf(K(f, K(f, D(0))));
    const int32_t ffb = ClassOf(K(f, K(f, D(1))));
    UnionClasses(a, b);
    EvaluateAndClose(true);
    EXPECT_EQ(CurrentClass(fa), CurrentClass(fb));
    EXPECT_EQ(CurrentClass(ffa), CurrentClass(ffb));
    EXPECT_NE(CurrentClass(fc), CurrentClass(fa));
    EXPECT_NE(CurrentClass(c), CurrentClass(a));
}

TEST_F(ClassesTest, InvolutiveAndProjectiveFunctors) {
    // An involution gives inv(inv(a)) = a, a projection only proj(proj(a)) = proj(a). So proj(a)
    // must not fall together with a, and a functor without properties merges nothing.
    const int32_t inv = Functor(1, cb::rqNone, {cb::syInvolutiveness}, 1, 0);
    const int32_t proj = Functor(1, cb::rqNone, {cb::syProjectivity}, 1, 0);
    const int32_t plain = Functor(1);
    const int32_t a = ClassOf(D(Const()));
    const int32_t invInvA = ClassOf(K(inv, K(inv, D(0))));
    const int32_t projA = ClassOf(K(proj, D(0)));
    const int32_t projProjA = ClassOf(K(proj, K(proj, D(0))));
    const int32_t plainPlainA = ClassOf(K(plain, K(plain, D(0))));
    EvaluateAndClose(false);
    EXPECT_EQ(CurrentClass(invInvA), CurrentClass(a));
    EXPECT_EQ(CurrentClass(projProjA), CurrentClass(projA));
    EXPECT_NE(CurrentClass(projA), CurrentClass(a));
    EXPECT_NE(CurrentClass(plainPlainA), CurrentClass(a));
}

// For a functor of two arguments the other argument must agree: g(b, g(b, a)) = a for an
// involutive g on its second argument, but g(c, g(b, a)) is a new term; likewise h(b, h(b, a))
// = h(b, a) for a projective h, and h(c, h(b, a)) stays apart.
TEST_F(ClassesTest, InvolutionAndProjectionOfTwoArgumentsKeepTheOtherArgument) {
    const int32_t inv = Functor(2, cb::rqNone, {cb::syInvolutiveness}, 2, 0);
    const int32_t proj = Functor(2, cb::rqNone, {cb::syProjectivity}, 2, 0);
    const int32_t a = Const();
    const int32_t b = Const();
    const int32_t c = Const();
    const int32_t classA = ClassOf(D(a));
    ClassOf(D(b));
    ClassOf(D(c));
    const int32_t invBB = ClassOf(K(inv, D(b), K(inv, D(b), D(a))));
    const int32_t invCB = ClassOf(K(inv, D(c), K(inv, D(b), D(a))));
    const int32_t projB = ClassOf(K(proj, D(b), D(a)));
    const int32_t projBB = ClassOf(K(proj, D(b), K(proj, D(b), D(a))));
    const int32_t projCB = ClassOf(K(proj, D(c), K(proj, D(b), D(a))));
    // The second round starts from the classes the first has left, so it also checks that the full
    // mode neither undoes the merges nor adds a wrong one.
    for (bool full : {false, true}) {
        EvaluateAndClose(full);
        EXPECT_FALSE(gContradiction);
        EXPECT_EQ(CurrentClass(invBB), CurrentClass(classA));
        EXPECT_NE(CurrentClass(invCB), CurrentClass(classA));
        EXPECT_EQ(CurrentClass(projBB), CurrentClass(projB));
        EXPECT_NE(CurrentClass(projCB), CurrentClass(projB));
    }
}

TEST_F(ClassesTest, IdempotenceMergesTheTermWithItsRepeatedArgument) {
    const int32_t meet = Functor(2, cb::rqNone, {cb::syIdempotence});
    const int32_t a = ClassOf(D(Const()));
    // The second constant is needed just for D(1): meet(a, b) has two different arguments, and the
    // property says nothing about it.
    ClassOf(D(Const()));
    const int32_t aa = ClassOf(K(meet, D(0), D(0)));
    const int32_t ab = ClassOf(K(meet, D(0), D(1)));
    EvaluateAndClose(false);
    EXPECT_EQ(CurrentClass(aa), CurrentClass(a));
    EXPECT_NE(CurrentClass(ab), CurrentClass(a));
}

TEST_F(ClassesTest, AnEmptyClassMakesTheClassesUnequalToItNonEmpty) {
    const int32_t empty = env.AddAttr();
    cb::ReqValue[cb::rqEmpty] = empty;
    const int32_t a = ClassOf(D(Const()));
    const int32_t b = ClassOf(D(Const()));
    const int32_t c = ClassOf(D(Const()));
    gClasses[static_cast<size_t>(a)].adjectives->InsertAttr(empty, 1, nullptr);
    AddInequality(gClasses[static_cast<size_t>(a)].classTerm,
                  gClasses[static_cast<size_t>(b)].classTerm);
    // The same inequality with its sides swapped must be recognised, so that one negative atom is
    // recorded and not two.
    AddInequality(gClasses[static_cast<size_t>(b)].classTerm,
                  gClasses[static_cast<size_t>(a)].classTerm);
    EXPECT_EQ(gNegativeAtoms.size(), 1U);
    const cr::AttrObj* nb = gClasses[static_cast<size_t>(b)].adjectives->FindAttr(empty, nullptr);
    ASSERT_NE(nb, nullptr);
    // The value 0 is the negated adjective: b differs from the empty a, so b is non-empty. The
    // class c took part in no inequality and gets nothing.
    EXPECT_EQ(nb->value, 0);
    EXPECT_EQ(gClasses[static_cast<size_t>(c)].adjectives->FindAttr(empty, nullptr), nullptr);
    // An empty class unequal to another empty class is a contradiction.
    gClasses[static_cast<size_t>(c)].adjectives->InsertAttr(empty, 1, nullptr);
    AddInequality(gClasses[static_cast<size_t>(a)].classTerm,
                  gClasses[static_cast<size_t>(c)].classTerm);
    EXPECT_TRUE(gContradiction);
}

TEST_F(ClassesTest, DifferInOneArgumentFindsTheOnlyDifference) {
    const int32_t f = Functor(3);
    std::vector<int32_t> c;
    for (int i = 0; i < 4; ++i)
        c.push_back(ClassOf(D(Const())));
    const int32_t fabc = ClassOf(K(f, D(0), D(1), D(2)));
    const int32_t fabd = ClassOf(K(f, D(0), D(1), D(3)));
    const int32_t fdbd = ClassOf(K(f, D(3), D(1), D(3)));
    // Each of these classes was made by one functor term, so the front of its term list is that
    // term. Its arguments are class terms by now, which is why ClassNrOf can be read from them.
    auto argsOf = [](int32_t k) {
        return static_cast<cr::FuncTrmObj*>(gClasses[static_cast<size_t>(k)].terms.front())
            ->args.get();
    };
    cr::TrmObj* x = nullptr;
    cr::TrmObj* y = nullptr;
    // f(a, b, c) and f(a, b, d) differ in the third place alone, and x and y are set to c and d.
    // Against f(d, b, d) the first place differs as well, so the answer is no.
    ASSERT_TRUE(DifferInOneArgument(argsOf(fabc), argsOf(fabd), x, y));
    EXPECT_EQ(ClassNrOf(*x), c[2]);
    EXPECT_EQ(ClassNrOf(*y), c[3]);
    EXPECT_FALSE(DifferInOneArgument(argsOf(fabc), argsOf(fdbd), x, y));
}

TEST_F(ClassesTest, OutOfClassesNoTermIsHalfEntered) {
    const int32_t f = Functor(1);
    // Each constant takes exactly one class, so the loop fills the table to its last place. A full
    // table is not yet an overflow; the next new class is.
    for (int32_t i = 0; i < kMaxClasses; ++i)
        ASSERT_GT(ClassOf(D(Const())), 0);
    EXPECT_FALSE(gClassOverflow);
    // f(c1) needs a class of its own, and there is none left.
    cr::OwnedTrm t = K(f, D(0));
    CollectTerm(t);
    EXPECT_TRUE(gClassOverflow);
    EXPECT_TRUE(SearchStopped());
    // The refused term remains a functor term with class number 0 and the count does not pass the
    // limit, so no term points to a class that does not exist.
    EXPECT_EQ(t->kind, 'K');
    EXPECT_EQ(ClassNrOf(*t), 0);
    EXPECT_EQ(gClassCount, kMaxClasses);
}

}  // namespace

namespace {

TEST_F(ClassesTest, AbstractAdjectivesOfTwoStructuresContradict) {
    const int32_t s1 = env.AddStruct();
    const int32_t s2 = env.AddStruct();
    // Makes an abstract attribute of structure s: the structure is the type the attribute belongs
    // to, and the property marks it as abstract.
    auto abstractAttr = [this](int32_t s) {
        const int32_t a = env.AddAttr();
        cr::ConstrTyp(cb::coAttribute, a)->type = Mode(s, nullptr, 'G');
        cr::Constr(cb::coAttribute, a)->properties.Add(cb::syAbstractness);
        return a;
    };
    const int32_t a1 = abstractAttr(s1);
    const int32_t a1b = abstractAttr(s1);
    const int32_t a2 = abstractAttr(s2);
    const int32_t c = ClassOf(D(Const()));
    gClasses[static_cast<size_t>(c)].adjectives->InsertAttr(a1, 1, nullptr);
    // Two different attributes of the same structure may stand together. The contradiction needs a
    // second structure, which a2 brings in below.
    gClasses[static_cast<size_t>(c)].adjectives->InsertAttr(a1b, 1, nullptr);
    ApplyAbstractness();
    EXPECT_FALSE(gContradiction);
    gClasses[static_cast<size_t>(c)].adjectives->InsertAttr(a2, 1, nullptr);
    ApplyAbstractness();
    EXPECT_TRUE(gContradiction);
}

TEST_F(ClassesTest, AnEmptyClassIsPairedWithTheEmptySet) {
    const int32_t empty = env.AddAttr();
    cb::ReqValue[cb::rqEmpty] = empty;
    const int32_t emptySet = Functor(0, cb::rqEmptySet);
    const int32_t a = ClassOf(D(Const()));
    const int32_t b = ClassOf(D(Const()));
    gClasses[static_cast<size_t>(a)].adjectives->InsertAttr(empty, 1, nullptr);
    gClasses[static_cast<size_t>(b)].adjectives->InsertAttr(empty, 0, nullptr);
    cb::IntRel pairs;
    // The empty set has not been collected yet, so the call itself must enter it. The ClassOf
    // below finds that same class again, since equal ground terms share one.
    EqualEmptyClasses(pairs);
    const int32_t e = ClassOf(K(emptySet));
    // Only a is stated to be empty. The non-empty b makes no pair, and neither does the class of
    // the empty set with itself.
    ASSERT_EQ(pairs.count, 1);
    EXPECT_EQ(pairs.items[0].x, a);
    EXPECT_EQ(pairs.items[0].y, e);
}

}  // namespace

namespace {

TEST_F(ClassesTest, TheExportedTablesHoldTheLiveClassesByCompactNumber) {
    const int32_t f = Functor(1);
    const int32_t a = ClassOf(D(Const()));
    const int32_t b = ClassOf(D(Number(4)));
    ClassOf(K(f, D(0)));
    const int32_t fb = ClassOf(K(f, D(1)));
    UnionClasses(a, fb);
    // The tables are indexed by compact number, so the union comes before the renumbering and the
    // renumbering before the export. Four classes less one union leave three.
    RenumberClasses();
    ExportClasses();
    // a and f(b) are class 1, b is 2, f(a) is 3.
    EXPECT_EQ(gClassTermCount, 3);
    EXPECT_EQ(gConstClasses.at(0), 1);
    EXPECT_EQ(gConstClasses.at(1), 2);
    EXPECT_TRUE(gClassValues[2].known);
    EXPECT_FALSE(gClassValues[1].known);
    ASSERT_EQ(gFuncTable[1].size(), 1U);
    ASSERT_EQ(gFuncTable[3].size(), 1U);
    EXPECT_TRUE(gFuncTable[2].empty());
    // The exported f(b) has its argument as a class term that already carries the compact number,
    // here 2 for b.
    EXPECT_EQ(static_cast<cr::FuncTrmObj&>(*gFuncTable[1][0]).args->term->kind, 'E');
    EXPECT_EQ(cr::VarNrOf(*static_cast<cr::FuncTrmObj&>(*gFuncTable[1][0]).args->term), 2);
    EXPECT_EQ(cr::VarNrOf(*gClassTrms[3]), 3);
    EXPECT_EQ(ClassNrOf(*gClassTrms[3]), 3);
    // The table points to the adjectives held by the class and does not copy them. It is therefore
    // valid only as long as the classes are, and is released before the fixture releases them.
    EXPECT_EQ(gClassAttrs[2], gClasses[static_cast<size_t>(b)].adjectives.get());
    EXPECT_FALSE(gClassTypes[3].empty());
    ReleaseExportedClasses();
}

}  // namespace

namespace {

// Polynomial reasoning, in an environment that names the adjective of complex numbers.
class PolynomialsTest : public ClassesTest {
protected:
    // The base constructor has already started the classes. No constant is made here, so D(0) is
    // still the first constant of each test.
    PolynomialsTest() {
        add = Functor(2, cb::rqRealAdd);
        mult = Functor(2, cb::rqRealMult);
        diff = Functor(2, cb::rqRealDiff);
        complex = env.AddAttr();
        cb::ReqValue[cb::rqComplex] = complex;
    }

    // Gives null unless the class has exactly one polynomial. The pointer is borrowed from the
    // class and must not be kept past a change of its polynomials.
    static const cb::PolynomialObj* OnlyPolynomial(int32_t c) {
        const auto& p = gClasses[static_cast<size_t>(CurrentClass(c))].polynomials;
        return p.size() == 1 ? p.front().get() : nullptr;
    }

    int32_t add = 0, mult = 0, diff = 0, complex = 0;
};

TEST_F(PolynomialsTest, ASumOfKnownValuesBecomesItsValue) {
    const int32_t sum = ClassOf(K(add, D(Number(2)), D(Number(3))));
    const int32_t other = ClassOf(D(Const()));
    // Marking comes before building: polynomials are built for the classes marked as complex, and
    // the sum and its arguments get the mark here.
    MarkArithmeticClassesComplex();
    BuildAllPolynomials();
    EXPECT_FALSE(gContradiction);
    const cb::PolynomialObj* p = OnlyPolynomial(sum);
    ASSERT_NE(p, nullptr);
    cb::RComplex five;
    cb::IntToRComplex(5, five);
    EXPECT_TRUE(p->IsConstValue(five));
    // The value 5 goes back into the class too, although EvaluateAndClose was never called.
    EXPECT_TRUE(Known(sum, 5));
    // A class outside the arithmetic gets no equation.
    EXPECT_TRUE(gClasses[static_cast<size_t>(other)].polynomials.empty());
}

TEST_F(PolynomialsTest, WithoutTheComplexAdjectiveNothingIsBuilt) {
    // Takes back what the constructor has set. With no attribute to mark with, the sum gets
    // neither an adjective nor a polynomial.
    cb::ReqValue[cb::rqComplex] = 0;
    const int32_t sum = ClassOf(K(add, D(Number(2)), D(Number(3))));
    MarkArithmeticClassesComplex();
    BuildAllPolynomials();
    EXPECT_TRUE(gClasses[static_cast<size_t>(sum)].polynomials.empty());
    EXPECT_EQ(gClasses[static_cast<size_t>(sum)].adjectives->count, 0);
}

TEST_F(PolynomialsTest, ClassesWithTheSameProductAreMerged) {
    const int32_t a = ClassOf(D(Const()));
    const int32_t b = ClassOf(D(Const()));
    const int32_t ab = ClassOf(K(mult, D(0), D(1)));
    // The functor mult has no commutativity here, so collecting leaves a * b and b * a in two
    // classes. They meet because their polynomials are the same, while a * a has a different one.
    const int32_t ba = ClassOf(K(mult, D(1), D(0)));
    const int32_t aa = ClassOf(K(mult, D(0), D(0)));
    MarkArithmeticClassesComplex();
    BuildAllPolynomials();
    UnionEqualPolynomials();
    EXPECT_FALSE(gContradiction);
    EXPECT_EQ(CurrentClass(ab), CurrentClass(ba));
    EXPECT_NE(CurrentClass(aa), CurrentClass(ab));
    EXPECT_NE(CurrentClass(a), CurrentClass(b));
}

TEST_F(PolynomialsTest, APendingEqualityWithAConstantDifferenceIsAContradiction) {
    // x = y + 1 with x = y pending.
    const int32_t y = ClassOf(D(Const()));
    const int32_t x = ClassOf(K(add, D(0), D(Number(1))));
    MarkArithmeticClassesComplex();
    BuildAllPolynomials();
    cb::IntRel pending;
    // The pair is a claimed equality that has not been merged. Since x - y is the constant 1, the
    // claim x = y would mean 1 = 0.
    AddClassPair(pending, x, y);
    DeriveLinearEqualities(pending);
    EXPECT_TRUE(gContradiction);
}

TEST_F(PolynomialsTest, LinearEqualitiesFollowFromThePendingOnes) {
    // a - b pending equal to 0 makes a and b equal; c stays apart.
    const int32_t a = ClassOf(D(Const()));
    const int32_t b = ClassOf(D(Const()));
    const int32_t c = ClassOf(D(Const()));
    const int32_t d = ClassOf(K(diff, D(0), D(1)));
    const int32_t zero = ClassOf(D(Number(0)));
    // The sum c + c brings c into the arithmetic, so that c staying apart from a and b says
    // something; a class outside it would have no equation at all.
    ClassOf(K(add, D(2), D(2)));
    MarkArithmeticClassesComplex();
    BuildAllPolynomials();
    cb::IntRel pending;
    AddClassPair(pending, d, zero);
    // Derived equalities are added to the same list that holds the given ones: from d = 0 and d =
    // a - b follows the pair of a and b, which the loop below looks for.
    DeriveLinearEqualities(pending);
    EXPECT_FALSE(gContradiction);
    bool ab = false;
    bool ac = false;
    for (int32_t i = 0; i < pending.count; ++i) {
        const cb::IntPair p = pending.items[i];
        ab = ab || (p.x == a && p.y == b);
        ac = ac || (p.x == a && p.y == c) || (p.x == b && p.y == c);
    }
    EXPECT_TRUE(ab);
    EXPECT_FALSE(ac);
}

}  // namespace
