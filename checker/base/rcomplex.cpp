// Rational and complex arithmetic. Fractions whose four texts fit in 18 digits are added,
// subtracted and multiplied in 128-bit words and reduced there; the results are the same
// normal-form texts the decimal-string operations give, which handle every other case.
#include "checker/base/rcomplex.h"

#include "checker/base/decimal_ints.h"

namespace checker::base {

// Computes exact fraction and complex arithmetic on decimal texts. Rational sums and products try
// 64-bit operands with 128-bit intermediates first and fall back to the string operations, and the
// complex operations are built from these rational steps. Undefined operands pass through as empty
// texts instead of raising an error. Each complex operation finishes its result in a local, hands
// operands and result to the hook, and only then assigns, because the destination may be one of
// the operands. The rational steps inside do not report, so one complex operation gives at most
// one evaluation.
EvaluationHookProc EvaluationHook = nullptr;

// Constant initialisation makes these usable from the dynamic initialisers of other translation
// units, whatever their order.
constinit const Rational RZero{"0", "1"};
constinit const Rational ROne{"1", "1"};
constinit const RComplex CZero{{"0", "1"}, {"0", "1"}};
constinit const RComplex COne{{"1", "1"}, {"0", "1"}};
constinit const RComplex CMinusOne{{"-1", "1"}, {"0", "1"}};
constinit const RComplex CImUnit{{"0", "1"}, {"1", "1"}};

namespace {

__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;

/// The value of a text of at most 18 characters (so |v| < 10^18); false for longer or empty
/// texts and for texts that are not integers.
bool SmallValue(const std::string& s, int64_t& v) {
    // The limit counts the sign too, so a negative text has at most 17 digits. Anything accepted
    // stays below 10^18, which keeps the accumulation below from overflowing int64_t.
    if (s.empty() || s.size() > 18)
        return false;
    size_t i = 0;
    bool neg = false;
    if (s[0] == '-') {
        neg = true;
        i = 1;
        if (s.size() == 1)
            return false;
    }
    int64_t m = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c < '0' || c > '9')
            return false;
        m = m * 10 + (c - '0');
    }
    v = neg ? -m : m;
    return true;
}

std::string I128Text(i128 v) {
    char buf[48];
    int n = 0;
    bool neg = v < 0;
    // Negating after the cast to unsigned is defined even for the smallest i128, whose magnitude
    // has no signed counterpart.
    u128 m = neg ? -static_cast<u128>(v) : static_cast<u128>(v);
    // Digits come out lowest first and are reversed when copied to the string. The do-while lets
    // zero still produce one digit.
    do {
        buf[n++] = static_cast<char>('0' + static_cast<int>(m % 10));
        m /= 10;
    } while (m != 0);
    std::string s;
    s.reserve(static_cast<size_t>(n) + (neg ? 1 : 0));
    if (neg)
        s.push_back('-');
    while (n > 0)
        s.push_back(buf[--n]);
    return s;
}

// Euclid's algorithm, which gives the other argument when one is 0 and gives 0 for two zeros. The
// size test is repeated on every round, so the loop changes to the cheaper 64-bit division as soon
// as both values fit.
u128 Gcd128(u128 a, u128 b) {
    while (b != 0) {
        if (a <= UINT64_MAX && b <= UINT64_MAX) {
            uint64_t x = static_cast<uint64_t>(a);
            uint64_t y = static_cast<uint64_t>(b);
            while (y != 0) {
                uint64_t t = x % y;
                x = y;
                y = t;
            }
            return x;
        }
        u128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

u128 Abs128(i128 v) {
    return v < 0 ? -static_cast<u128>(v) : static_cast<u128>(v);
}

/// num/den reduced by their gcd, as RationalNormalize does it; 0/0 becomes 1/1 as 0 div 0 is 1.
void SetReduced(i128 num, i128 den, Rational& r) {
    u128 g = Gcd128(Abs128(num), Abs128(den));
    if (g == 0) {
        r = ROne;
        return;
    }
    if (g != 1) {
        // The divisor is cast back to signed because mixing i128 with u128 would turn a negative
        // numerator into a huge positive one. A zero numerator has the denominator as gcd, so 0/24
        // becomes 0/1.
        num /= static_cast<i128>(g);
        den /= static_cast<i128>(g);
    }
    r.numerator = I128Text(num);
    r.denominator = I128Text(den);
}

struct SmallFractions {
    int64_t xn, xd, yn, yd;
};

// The fields of s are all set only when this returns true; after false some may be uninitialised.
bool BothSmall(const Rational& x, const Rational& y, SmallFractions& s) {
    return SmallValue(x.numerator, s.xn) && SmallValue(x.denominator, s.xd) &&
           SmallValue(y.numerator, s.yn) && SmallValue(y.denominator, s.yd);
}

void SetUndefined(Rational& r) {
    r.numerator.clear();
    r.denominator.clear();
}

/// (x.num * y.den + sign * x.den * y.num) / (x.den * y.den), normalised.
void AddSigned(const Rational& x, const Rational& y, bool subtract, Rational& r) {
    if (RationalIsUndefined(x) || RationalIsUndefined(y)) {
        SetUndefined(r);
        return;
    }
    SmallFractions s;
    if (BothSmall(x, y, s)) {
        // Each product stays below 10^36 and their sum below 2*10^36, well inside the i128 range
        // of about 1.7*10^38. For 1/6 + 1/4 this gives a = 4, b = 6 and denominator 24, which
        // reduces from 10/24 to 5/12.
        i128 a = static_cast<i128>(s.xn) * s.yd;
        i128 b = static_cast<i128>(s.xd) * s.yn;
        SetReduced(subtract ? a - b : a + b, static_cast<i128>(s.xd) * s.yd, r);
        return;
    }
    std::string a = IntMul(x.numerator, y.denominator);
    std::string b = IntMul(x.denominator, y.numerator);
    // Built in a local because r may be x or y, whose texts are still being read.
    Rational t{subtract ? IntSub(a, b) : IntAdd(a, b), IntMul(x.denominator, y.denominator)};
    RationalNormalize(t);
    r = std::move(t);
}

/// The imaginary part is zero. Real operands take the short paths of the operations below, whose
/// results are the same normal-form texts the complex formulas give.
bool IsReal(const RComplex& c) {
    // An undefined imaginary part has an empty numerator, so it does not count as real and takes
    // the general formulas, which carry the undefined value on.
    return c.im.numerator == "0";
}

}  // namespace

bool RationalIsUndefined(const Rational& r) {
    return r.numerator.empty() && r.denominator.empty();
}

bool RComplexIsUndefined(const RComplex& c) {
    return RationalIsUndefined(c.re) || RationalIsUndefined(c.im);
}

void RationalNormalize(Rational& r) {
    std::string g = IntGCD(r.numerator, r.denominator);
    r.numerator = IntDiv(r.numerator, g);
    r.denominator = IntDiv(r.denominator, g);
}

void RationalAdd(const Rational& x, const Rational& y, Rational& r) {
    AddSigned(x, y, false, r);
}

void RationalSub(const Rational& x, const Rational& y, Rational& r) {
    AddSigned(x, y, true, r);
}

void RationalNeg(const Rational& x, Rational& r) {
    if (RationalIsUndefined(x)) {
        SetUndefined(r);
        return;
    }
    Rational t{IntMul("-1", x.numerator), x.denominator};
    r = std::move(t);
}

void RationalMul(const Rational& x, const Rational& y, Rational& r) {
    if (RationalIsUndefined(x) || RationalIsUndefined(y)) {
        SetUndefined(r);
        return;
    }
    SmallFractions s;
    if (BothSmall(x, y, s)) {
        SetReduced(static_cast<i128>(s.xn) * s.yn, static_cast<i128>(s.xd) * s.yd, r);
        return;
    }
    Rational t{IntMul(x.numerator, y.numerator), IntMul(x.denominator, y.denominator)};
    RationalNormalize(t);
    r = std::move(t);
}

void RationalInv(const Rational& x, Rational& r) {
    if (RationalIsUndefined(x) || x.numerator == "0") {
        SetUndefined(r);
        return;
    }
    Rational t;
    // The sign moves to the new numerator so the denominator stays positive: -2/3 becomes -3/2.
    // Swapping the texts adds no common divisor, so no reduction is needed.
    t.numerator = IntLess(x.numerator, "0") ? IntMul(x.denominator, "-1") : x.denominator;
    t.denominator = AbsIntStr(x.numerator);
    r = std::move(t);
}

void RationalDiv(const Rational& x, const Rational& y, Rational& r) {
    Rational inv;
    RationalInv(y, inv);
    if (RationalIsUndefined(inv) || RationalIsUndefined(x)) {
        SetUndefined(r);
        return;
    }
    RationalMul(x, inv, r);
}

bool RationalEq(const Rational& x, const Rational& y) {
    // Unreduced fractions compare as different, for example 1/2 and 2/4; two undefined values
    // compare equal.
    return x.numerator == y.numerator && x.denominator == y.denominator;
}

bool RationalLE(const Rational& x, const Rational& y) {
    // Valid only for positive denominators, since a negative one would reverse the comparison. For
    // -1/2 and 1/3 it compares -3 with 2.
    return IntLessOrEqual(IntMul(x.numerator, y.denominator), IntMul(x.denominator, y.numerator));
}

bool RationalLess(const Rational& x, const Rational& y) {
    return IntLess(IntMul(x.numerator, y.denominator), IntMul(x.denominator, y.numerator));
}

bool IsIntegerRComplex(const RComplex& c) {
    return c.im.numerator == "0" && c.re.denominator == "1" && !c.re.numerator.empty() &&
           c.re.numerator[0] != '-';
}

bool IsIntRComplex(const RComplex& c, int32_t n) {
    return c.im.numerator == "0" && c.re.denominator == "1" && c.re.numerator == std::to_string(n);
}

bool RComplexEq(const RComplex& a, const RComplex& b) {
    return RationalEq(a.re, b.re) && RationalEq(a.im, b.im);
}

bool RComplexLE(const RComplex& a, const RComplex& b) {
    // Undefined values fail this test too. A false result therefore does not imply that b is less
    // than a.
    if (a.im.numerator != "0" || b.im.numerator != "0")
        return false;
    return RationalLE(a.re, b.re);
}

bool RComplexLess(const RComplex& a, const RComplex& b) {
    if (a.im.numerator != "0" || b.im.numerator != "0")
        return false;
    return RationalLess(a.re, b.re);
}

void IntToRComplex(int32_t n, RComplex& r) {
    // Copying one supplies the denominator and the zero imaginary part, leaving only the real
    // numerator to replace.
    r = COne;
    r.re.numerator = std::to_string(n);
}

namespace {

/// Passes one evaluation to the hook, when one is installed.
void Report(EvaluatedOp op, const RComplex& a, const RComplex* b, const RComplex& result) {
    if (EvaluationHook != nullptr)
        EvaluationHook(op, a, b, result);
}

/// r := a + b, or a - b when subtract, part by part (two reals give a real), recorded under the
/// requirement of the operation.
void AddSignedComplex(const RComplex& a, const RComplex& b, bool subtract, RComplex& r) {
    RComplex t;
    AddSigned(a.re, b.re, subtract, t.re);
    if (IsReal(a) && IsReal(b)) {
        t.im = RZero;
    } else {
        AddSigned(a.im, b.im, subtract, t.im);
    }
    // Must precede the assignment: if r is a or b, the hook would otherwise see the result in
    // place of the operand.
    Report(subtract ? EvaluatedOp::Sub : EvaluatedOp::Add, a, &b, t);
    r = std::move(t);
}

}  // namespace

void RComplexAdd(const RComplex& a, const RComplex& b, RComplex& r) {
    AddSignedComplex(a, b, false, r);
}

void RComplexSub(const RComplex& a, const RComplex& b, RComplex& r) {
    AddSignedComplex(a, b, true, r);
}

void RComplexNeg(const RComplex& a, RComplex& r) {
    RComplex t;
    RationalNeg(a.re, t.re);
    RationalNeg(a.im, t.im);
    Report(EvaluatedOp::Neg, a, nullptr, t);
    r = std::move(t);
}

void RComplexMul(const RComplex& a, const RComplex& b, RComplex& r) {
    // When both factors are -1 this first test applies, and the product is the negation of b,
    // giving 1.
    if (IsIntRComplex(a, -1)) {
        RComplexNeg(b, r);
        return;
    }
    if (IsIntRComplex(b, -1)) {
        RComplexNeg(a, r);
        return;
    }
    RComplex t;
    if (IsReal(a) && IsReal(b)) {
        RationalMul(a.re, b.re, t.re);
        t.im = RZero;
    } else {
        // Real part ac - bd, imaginary part ad + bc. For (1+2i)(3+4i) the real part is 3 - 8 = -5
        // and the imaginary part 4 + 6 = 10.
        Rational p, q;
        RationalMul(a.re, b.re, p);
        RationalMul(a.im, b.im, q);
        RationalSub(p, q, t.re);
        RationalMul(a.re, b.im, p);
        RationalMul(a.im, b.re, q);
        RationalAdd(p, q, t.im);
    }
    Report(EvaluatedOp::Mul, a, &b, t);
    r = std::move(t);
}

void RComplexDiv(const RComplex& a, const RComplex& c, RComplex& r) {
    if (IsReal(a) && IsReal(c) && !RationalIsUndefined(a.re) && !RationalIsUndefined(c.re)) {
        if (c.re.numerator == "0") {
            r = RComplex{};
            return;
        }
        RComplex t;
        RationalDiv(a.re, c.re, t.re);
        t.im = RZero;
        Report(EvaluatedOp::Div, a, &c, t);
        r = std::move(t);
        return;
    }
    // Stays undefined when an operand is undefined, so the single test below covers that case
    // together with a zero divisor.
    Rational d;
    if (!RComplexIsUndefined(a) && !RComplexIsUndefined(c))
        RComplexNormSquare(c, d);
    if (RationalIsUndefined(d) || d.numerator == "0") {
        r = RComplex{};
        return;
    }
    // Multiplies by the conjugate of c and divides by its squared norm d. For (1+2i)/(3+4i), d =
    // 25, the sums are 3 + 8 = 11 and 6 - 4 = 2, and the result is 11/25 + 2/25 i.
    RComplex t;
    Rational p, q, s;
    RationalMul(a.re, c.re, p);
    RationalMul(a.im, c.im, q);
    RationalAdd(p, q, s);
    RationalDiv(s, d, t.re);
    RationalMul(a.im, c.re, p);
    RationalMul(a.re, c.im, q);
    RationalSub(p, q, s);
    RationalDiv(s, d, t.im);
    Report(EvaluatedOp::Div, a, &c, t);
    r = std::move(t);
}

void RComplexInv(const RComplex& c, RComplex& r) {
    RComplexDiv(COne, c, r);
}

void RComplexNormSquare(const RComplex& c, Rational& r) {
    Rational p, q;
    RationalMul(c.re, c.re, p);
    RationalMul(c.im, c.im, q);
    RationalAdd(p, q, r);
}

// An order for sorting and lookup, not by magnitude: 1/1 against 2/3 is decided by the numerators
// 1 and 2, although 2/3 is the smaller value.
int CompareRComplex(const RComplex& a, const RComplex& b) {
    if (int c = CompareIntStr(a.re.numerator, b.re.numerator))
        return c;
    if (int c = CompareIntStr(a.re.denominator, b.re.denominator))
        return c;
    if (int c = CompareIntStr(a.im.numerator, b.im.numerator))
        return c;
    return CompareIntStr(a.im.denominator, b.im.denominator);
}

}  // namespace checker::base
