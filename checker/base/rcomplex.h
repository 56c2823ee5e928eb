// The checker's exact numbers: Rational, a fraction of two decimal-string integers, and RComplex,
// a complex number with rational parts. The four operations and the negation of RComplex report
// every evaluation through EvaluationHook, which the requirement writer installs to write its
// evaluation records; the numbers themselves know no output.
#pragma once

#include <cstdint>
#include <string>

namespace checker::base {

/// A fraction. Invariant of every result of arithmetic: the denominator is positive, and after
/// addition, subtraction and multiplication the two have no common divisor above 1 (zero is 0/1).
/// Both texts empty is the undefined value, the result of a division by zero; a
/// default-constructed Rational is undefined.
struct Rational {
    std::string numerator;
    std::string denominator;

    friend bool operator==(const Rational&, const Rational&) = default;
};

/// A complex number: real part, then imaginary part. A real number has imaginary numerator "0".
/// Both parts undefined is the undefined value; a default-constructed RComplex is undefined.
struct RComplex {
    Rational re;
    Rational im;

    friend bool operator==(const RComplex&, const RComplex&) = default;
};

/// The RComplex operations whose evaluations are reported.
enum class EvaluatedOp : uint8_t { Add, Sub, Neg, Mul, Div };

/// Receives one evaluation: the operation, its operands (b null for Neg) and its result.
using EvaluationHookProc = void (*)(EvaluatedOp op,
                                    const RComplex& a,
                                    const RComplex* b,
                                    const RComplex& result);

/// Where the operations report their evaluations; empty (nothing reported) until the
/// requirement writer's module initialisation installs its record writer.
extern EvaluationHookProc EvaluationHook;

/// 0/1 and 1/1.
extern const Rational RZero;
extern const Rational ROne;
/// 0, 1, -1 and the imaginary unit i.
extern const RComplex CZero;
extern const RComplex COne;
extern const RComplex CMinusOne;
extern const RComplex CImUnit;

/// True for the undefined value (both texts empty).
bool RationalIsUndefined(const Rational& r);
/// True when either part is undefined.
bool RComplexIsUndefined(const RComplex& c);

/// Divides numerator and denominator by their greatest common divisor.
void RationalNormalize(Rational& r);
/// x + y and x - y, normalised.
void RationalAdd(const Rational& x, const Rational& y, Rational& r);
void RationalSub(const Rational& x, const Rational& y, Rational& r);
/// -x (no normalisation needed).
void RationalNeg(const Rational& x, Rational& r);
/// x * y, normalised.
void RationalMul(const Rational& x, const Rational& y, Rational& r);
/// 1 / x with the sign on the numerator; the undefined value for x = 0 (and for undefined x).
void RationalInv(const Rational& x, Rational& r);
/// x * (1 / y); the undefined value when y is zero or either operand is undefined.
void RationalDiv(const Rational& x, const Rational& y, Rational& r);
/// Equal texts (relies on the normal form).
bool RationalEq(const Rational& x, const Rational& y);
/// x <= y and x < y, by cross multiplication.
bool RationalLE(const Rational& x, const Rational& y);
bool RationalLess(const Rational& x, const Rational& y);

/// True when c is a natural number: imaginary numerator "0", real denominator "1", real
/// numerator >= 0.
bool IsIntegerRComplex(const RComplex& c);
/// True when c equals the machine integer n.
bool IsIntRComplex(const RComplex& c, int32_t n);
/// Both parts equal.
bool RComplexEq(const RComplex& a, const RComplex& b);
/// a <= b and a < b; false unless both are real.
bool RComplexLE(const RComplex& a, const RComplex& b);
bool RComplexLess(const RComplex& a, const RComplex& b);
/// The integer n as a number.
void IntToRComplex(int32_t n, RComplex& r);

/// r := a + b and a - b, part-wise; records rqRealAdd (rqRealDiff) with a, b and r.
/// In every RComplex operation r may be one of the operands.
void RComplexAdd(const RComplex& a, const RComplex& b, RComplex& r);
void RComplexSub(const RComplex& a, const RComplex& b, RComplex& r);
/// r := -a; records rqRealNeg with a and r.
void RComplexNeg(const RComplex& a, RComplex& r);
/// r := a * b; a product with -1 is RComplexNeg of the other factor (an rqRealNeg record),
/// any other records rqRealMult with a, b and r.
void RComplexMul(const RComplex& a, const RComplex& b, RComplex& r);
/// r := a / c, recorded as rqRealDiv; for c = 0 (or an undefined operand) r is the undefined
/// value and nothing is recorded.
void RComplexDiv(const RComplex& a, const RComplex& c, RComplex& r);
/// r := 1 / c, which is RComplexDiv(COne, c, r) and records as it does.
void RComplexInv(const RComplex& c, RComplex& r);
/// c.re * c.re + c.im * c.im.
void RComplexNormSquare(const RComplex& c, Rational& r);
/// Three-way order: real numerators, real denominators, imaginary numerators, imaginary
/// denominators (each by CompareIntStr); the first difference decides.
int CompareRComplex(const RComplex& a, const RComplex& b);

}  // namespace checker::base
