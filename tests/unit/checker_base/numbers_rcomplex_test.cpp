// Rational and complex numbers: normal form of results, the sign of inverses, division by zero,
// the order and the integer tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <string>

#include "checker/base/rcomplex.h"
#include "checker/base/requirements.h"
#include "tests/unit/checker_base/numbers_test_util.h"

namespace checker::base {
namespace {

using testing::C;
using testing::Q;

using RationalOp = void (*)(const Rational&, const Rational&, Rational&);

// Each row carries its own operation as a function pointer, so one loop covers all four. The
// operands and results are decimal texts, and the comparison is on those texts: 1/2 + 1/2 has to
// come out as 1/1, and an equal value such as 2/2 would fail.
TEST(NumbersRational, Arithmetic) {
    struct Case {
        const char* name;
        RationalOp op;
        Rational x, y, expected;
    };

    const Case cases[] = {
        {"add reduces", RationalAdd, Q("1", "2"), Q("1", "3"), Q("5", "6")},
        {"sub to zero is 0/1", RationalSub, Q("1", "2"), Q("1", "2"), Q("0", "1")},
        {"add reduces to integer", RationalAdd, Q("1", "2"), Q("1", "2"), Q("1", "1")},
        {"mul reduces", RationalMul, Q("2", "3"), Q("3", "4"), Q("1", "2")},
        {"mul by zero", RationalMul, Q("-2", "3"), Q("0", "1"), Q("0", "1")},
        {"mul signs", RationalMul, Q("-2", "3"), Q("-3", "5"), Q("2", "5")},
        {"div", RationalDiv, Q("1", "2"), Q("-3", "4"), Q("-2", "3")},
        // Beyond 18 digits the decimal-string path takes over; the result is the same form.
        {"long add",
         RationalAdd,
         Q("123456789012345678901234567890", "7"),
         Q("1", "14"),
         Q("246913578024691357802469135781", "14")},
        {"long mul reduces",
         RationalMul,
         Q("100000000000000000000", "3"),
         Q("3", "1000000000000000000000"),
         Q("1", "10")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new result object for each row, so a row cannot pass on the value left by the row
        // before it.
        Rational r;
        c.op(c.x, c.y, r);
        EXPECT_EQ(r, c.expected);
    }
}

TEST(NumbersRational, InverseAndDivisionByZero) {
    Rational r;
    RationalInv(Q("-2", "3"), r);
    EXPECT_EQ(r, Q("-3", "2"));  // the sign moves to the numerator
    RationalInv(Q("5", "1"), r);
    EXPECT_EQ(r, Q("1", "5"));
    RationalInv(Q("0", "1"), r);
    EXPECT_TRUE(RationalIsUndefined(r));
    // The result starts as a defined value, so a division that returned without touching its
    // output would fail the next check.
    r = ROne;
    RationalDiv(Q("1", "2"), Q("0", "1"), r);
    EXPECT_TRUE(RationalIsUndefined(r));
    RationalNeg(Q("0", "1"), r);
    EXPECT_EQ(r, Q("0", "1"));  // never "-0"
    RationalNeg(Q("-3", "7"), r);
    EXPECT_EQ(r, Q("3", "7"));
}

TEST(NumbersRational, Order) {
    EXPECT_TRUE(RationalLE(Q("1", "3"), Q("1", "2")));
    // Order goes by value: the cross products 1*4 and 2*2 are equal, so the strict test is false
    // here and the one below, which admits equality, is true.
    EXPECT_FALSE(RationalLess(Q("1", "2"), Q("2", "4")));
    EXPECT_TRUE(RationalLE(Q("1", "2"), Q("2", "4")));
    EXPECT_TRUE(RationalLess(Q("-1", "2"), Q("-1", "3")));
    EXPECT_TRUE(RationalEq(Q("1", "2"), Q("1", "2")));
    // Equality means equal values only when both operands are reduced, unlike the order tests
    // above, which accept 2/4 as it stands.
    EXPECT_FALSE(RationalEq(Q("1", "2"), Q("2", "4")));  // texts, not values
}

TEST(NumbersRComplex, Predicates) {
    // A negative whole number is refused by this predicate. IsIntRComplex below is the one that
    // accepts negatives, since it compares with a given machine integer.
    EXPECT_FALSE(IsIntegerRComplex(C(Q("-3", "1"))));
    EXPECT_TRUE(IsIntegerRComplex(CZero));
    EXPECT_FALSE(IsIntegerRComplex(C(Q("5", "2"))));
    EXPECT_FALSE(IsIntegerRComplex(CImUnit));
    EXPECT_FALSE(IsIntegerRComplex(RComplex{}));
    EXPECT_TRUE(IsIntRComplex(CMinusOne, -1));
    // The real part of i is 0, so this fails only because the imaginary part is looked at too.
    EXPECT_FALSE(IsIntRComplex(CImUnit, 0));
    RComplex n;
    IntToRComplex(-42, n);
    EXPECT_EQ(n, C(Q("-42", "1")));
    EXPECT_TRUE(IsIntRComplex(n, -42));
    EXPECT_FALSE(RComplexLE(CImUnit, COne));  // not real
    EXPECT_FALSE(RComplexLess(COne, CImUnit));
    EXPECT_TRUE(RComplexLE(CMinusOne, CZero));
    EXPECT_TRUE(RComplexLess(CMinusOne, CZero));
    EXPECT_TRUE(RComplexEq(COne, C(Q("1", "1"))));
}

// This order does not follow the numeric value: 1/2 sorts before 1/3 although it is larger. It
// cannot stand in for RComplexLess.
TEST(NumbersRComplex, CompareOrdersPartByPart) {
    // Equal numerators: the denominators decide, "2" before "3".
    EXPECT_LT(CompareRComplex(C(Q("1", "2")), C(Q("1", "3"))), 0);
    // A plain character comparison would put "10" before "9"; numerators have to compare as
    // numbers.
    EXPECT_GT(CompareRComplex(C(Q("10", "1")), C(Q("9", "1"))), 0);
    EXPECT_EQ(CompareRComplex(CImUnit, CImUnit), 0);
    // The real parts are both zero, so the imaginary parts 0 and 1 decide.
    EXPECT_LT(CompareRComplex(CZero, CImUnit), 0);
}

/// A reduced fraction with a positive denominator from machine integers (den != 0).
Rational Reduced(int64_t num, int64_t den) {
    // A negative den does occur: the quotient checks below pass ad * bn, which has the sign of bn.
    // For 3 and -6 the pair becomes -3 and 6, then -1/2.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // std::gcd is never negative, so the division keeps the sign of num. For num 0 it returns den,
    // which turns 0/5 into 0/1.
    int64_t g = std::gcd(num, den);
    return Q(std::to_string(num / g).c_str(), std::to_string(den / g).c_str());
}

TEST(NumbersRational, RandomAgainstMachineFractions) {
    // Operands up to 10^6 keep every cross product in 64 bits; the results must be the reduced
    // fractions, whichever path the operation takes inside.
    std::mt19937_64 rng(11);
    // The cast comes before the subtraction because rng() is unsigned and would wrap below zero.
    // The range is -1000000 to 1000000.
    auto value = [&] { return static_cast<int64_t>(rng() % 2000001) - 1000000; };
    auto positive = [&] { return static_cast<int64_t>(rng() % 1000000) + 1; };
    for (int i = 0; i < 5000; ++i) {
        // The declarators are initialized from left to right, so with the fixed seed the same
        // operands come back in every run.
        int64_t an = value(), ad = positive(), bn = value(), bd = positive();
        Rational x = Reduced(an, ad);
        Rational y = Reduced(bn, bd);
        SCOPED_TRACE(x.numerator + "/" + x.denominator + " " + y.numerator + "/" + y.denominator);
        Rational r;
        RationalAdd(x, y, r);
        ASSERT_EQ(r, Reduced(an * bd + ad * bn, ad * bd));
        RationalSub(x, y, r);
        ASSERT_EQ(r, Reduced(an * bd - ad * bn, ad * bd));
        RationalMul(x, y, r);
        ASSERT_EQ(r, Reduced(an * bn, ad * bd));
        // Both denominators are positive, so cross-multiplying keeps the direction of the
        // comparison.
        ASSERT_EQ(RationalLE(x, y), an * bd <= bn * ad);
        RComplex c;
        RComplexMul(RComplex{x, RZero}, RComplex{y, RZero}, c);
        ASSERT_EQ(c, (RComplex{Reduced(an * bn, ad * bd), RZero}));
        // A zero bn would make the expected denominator ad * bn zero, which Reduced does not
        // accept.
        if (bn != 0) {
            RationalDiv(x, y, r);
            ASSERT_EQ(r, Reduced(an * bd, ad * bn));
            RComplexDiv(RComplex{x, RZero}, RComplex{y, RZero}, c);
            ASSERT_EQ(c, (RComplex{Reduced(an * bd, ad * bn), RZero}));
        }
    }
}

// The complex operations consult ReqValue and may write a record, so the table is reset on both
// sides of each test and no requirement number carries over.
class NumbersRComplexOps : public ::testing::Test {
protected:
    void SetUp() override { InitReqInfo(); }

    void TearDown() override { InitReqInfo(); }
};

TEST_F(NumbersRComplexOps, Arithmetic) {
    RComplex r;
    RComplexDiv(COne, CImUnit, r);
    EXPECT_EQ(r, C(Q("0", "1"), Q("-1", "1")));  // 1 / i = -i
    RComplexInv(C(Q("1", "1"), Q("1", "1")), r);
    EXPECT_EQ(r, C(Q("1", "2"), Q("-1", "2")));  // 1 / (1 + i)
    RComplexMul(CImUnit, CImUnit, r);
    EXPECT_EQ(r, CMinusOne);
    RComplexMul(CMinusOne, C(Q("2", "3"), Q("-1", "1")), r);
    EXPECT_EQ(r, C(Q("-2", "3"), Q("1", "1")));
    RComplexSub(C(Q("1", "2")), C(Q("1", "3")), r);
    EXPECT_EQ(r, C(Q("1", "6")));
    RComplexAdd(CImUnit, CMinusOne, r);
    EXPECT_EQ(r, C(Q("-1", "1"), Q("1", "1")));
    Rational n;
    RComplexNormSquare(C(Q("3", "1"), Q("4", "1")), n);
    EXPECT_EQ(n, Q("25", "1"));
}

// A product that stored its real part before computing the imaginary one would fail here: in 1 * i
// the real part becomes 0, and reading that 0 back would give 0 instead of i.
TEST_F(NumbersRComplexOps, ResultMayBeAnOperand) {
    RComplex x = C(Q("1", "2"));
    RComplexAdd(x, x, x);
    EXPECT_EQ(x, COne);
    RComplexMul(x, CImUnit, x);
    EXPECT_EQ(x, CImUnit);
    RComplexDiv(x, x, x);
    EXPECT_EQ(x, COne);
}

TEST_F(NumbersRComplexOps, DivisionByZeroIsUndefined) {
    // Starting from one shows that the undefined value is really written to the result.
    RComplex r = COne;
    RComplexDiv(C(Q("7", "1")), CZero, r);
    EXPECT_TRUE(RComplexIsUndefined(r));
    EXPECT_EQ(r.re.numerator, "");
    EXPECT_EQ(r.im.denominator, "");
    r = COne;
    RComplexInv(CZero, r);
    EXPECT_TRUE(RComplexIsUndefined(r));
}

}  // namespace
}  // namespace checker::base
