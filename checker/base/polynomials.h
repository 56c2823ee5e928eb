// Polynomials in numbered variables with RComplex coefficients: the monomials, their orders,
// the arithmetic, substitution, the solving of linear systems and a Groebner-basis completion.
// Every coefficient operation goes through RComplex, so it leaves its evaluation record.
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/base/rcomplex.h"
#include "checker/base/sorted_lists.h"

namespace checker::base {

/// A coefficient times a power product. The exponents map variable numbers (from 1) to
/// exponents, ascending by variable; a variable with exponent 0 is not stored. A monomial
/// without variables is a constant.
class MonomialObj : public MObject {
public:
    RComplex coefficient;
    NatFunc exponents;

    /// Init: the constant monomial c (exponents with capacity 0 and growth step 4).
    explicit MonomialObj(const RComplex& c);
    /// InitVar: c * v^1.
    MonomialObj(const RComplex& c, int32_t v);
    /// A deep copy.
    MonomialObj(const MonomialObj& other) = default;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<MonomialObj>(*this);
    }

    /// No variables.
    bool IsConstant() const { return exponents.count == 0; }

    /// Exactly one variable (with any exponent).
    bool HasOneVariable() const { return exponents.count == 1; }

    /// v when the monomial is 1 * v^1, else 0.
    int32_t AsVariable() const;
    /// The exponent of v, 0 when v does not occur.
    int32_t ExponentOf(int32_t v) const;
    /// The sum of the exponents.
    int32_t Degree() const;
};

/// Pure lexicographic order, larger first: variable 1 weighs most, a higher exponent comes
/// first, a monomial that runs out of variables comes after the other, the constant is last.
/// Coefficients are not looked at. -1, 0 or 1.
int CompareMonomials(const MonomialObj& a, const MonomialObj& b);
/// CompareMonomials on two MonomialObj items: the compare function of every polynomial.
int MonomialOrder(MObject* a, MObject* b);
/// Higher total degree first, then CompareMonomials.
int CompareMonomialsDegLex(const MonomialObj& a, const MonomialObj& b);
/// Higher total degree first, then from the last variable backwards: the larger variable
/// first, then the lower exponent first; then the shorter monomial first.
int CompareMonomialsDegRevLex(const MonomialObj& a, const MonomialObj& b);
/// Total degree (ascending), then NatFunc::CompareWith of the exponents.
int CompareMonomialsDegree(const MonomialObj& a, const MonomialObj& b);

/// A polynomial: its monomials, owned and kept sorted by MonomialOrder, no two with the same
/// exponents, none with coefficient zero, except that the zero polynomial is one constant
/// monomial with coefficient zero. Only a polynomial under construction is empty.
class PolynomialObj : public MSortedCollection {
public:
    /// Init: empty, growth step 4.
    PolynomialObj();
    /// InitConst: the constant c (also for c = 0, the zero polynomial).
    explicit PolynomialObj(const RComplex& c);
    /// InitVar: c * v^1 (the zero polynomial for c = 0).
    PolynomialObj(const RComplex& c, int32_t v);
    /// A deep copy.
    PolynomialObj(const PolynomialObj& other);
    /// Takes over other's monomials; other is left empty.
    PolynomialObj(PolynomialObj&& other) noexcept;
    ~PolynomialObj() override;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<PolynomialObj>(*this);
    }

    /// Takes over the monomial m (a MonomialObj). Equal exponents present: the coefficients are
    /// added (RComplexAdd), a zero sum removes that monomial (or leaves the zero polynomial when
    /// it was the only one), and m is freed. Otherwise a zero m is freed unless the polynomial
    /// is empty (then it becomes the zero polynomial), and a non-zero m replaces the zero
    /// polynomial's monomial or takes its place in order.
    void Insert(std::unique_ptr<MObject>&& m) override;

    /// Insert: a polynomial always takes the monomial over and merges it.
    void InsertOrFree(std::unique_ptr<MObject>&& m) override { Insert(std::move(m)); }

    /// The monomial at position i (0 is the leading one).
    MonomialObj* MonomialAt(int32_t i) const { return static_cast<MonomialObj*>(At(i)); }

    /// A polynomial left empty by its construction becomes the zero polynomial.
    void ZeroWhenEmpty();
    /// Exactly one monomial, without variables.
    bool IsConstant() const;
    /// The zero polynomial.
    bool IsZero() const;
    /// Constant and CompareRComplex with c is 0.
    bool IsConstValue(const RComplex& c) const;
    /// c := the coefficient when the first monomial is constant; c untouched otherwise.
    void GetConstant(RComplex& c) const;
    /// v when the polynomial is one monomial k * v^1 (any k), else 0.
    int32_t LinearVariable() const;
    /// v when the polynomial is one monomial 1 * v^1, else 0.
    int32_t AsVariable() const;
    /// Some monomial contains v.
    bool HasVariable(int32_t v) const;
};

/// No monomial of p contains a variable of the set.
bool PolynomialAvoidsVariables(const PolynomialObj& p, const NatSet& vars);

/// q empty gives 1; else p empty gives -1; else monomial by monomial the first non-zero
/// MonomialOrder, then CompareRComplex of the coefficients, decides; when one runs out, the
/// order of the monomial counts. 0 exactly for equal polynomials.
int ComparePolynomials(const PolynomialObj& p, const PolynomialObj& q);
/// ComparePolynomials on two PolynomialObj items, for sorted collections of polynomials.
int ComparePolynomialsProc(MObject* p, MObject* q);
/// The monomial count, then monomial by monomial CompareMonomialsDegree and CompareRComplex of
/// the coefficients.
int ComparePolynomialsBySize(const PolynomialObj& p, const PolynomialObj& q);
/// ComparePolynomialsBySize on two PolynomialObj items.
int ComparePolynomialsBySizeProc(MObject* p, MObject* q);

/// The same order under its other name.
inline int ComparePolynomialsDegree(const PolynomialObj& p, const PolynomialObj& q) {
    return ComparePolynomialsBySize(p, q);
}

// The operations below that return a polynomial return a new one to the caller; their operands
// are not changed.

/// p + q and p - q (q's monomials negated with RComplexNeg, RComplexSub at equal exponents).
std::unique_ptr<PolynomialObj> PolynomialSum(const PolynomialObj& p, const PolynomialObj& q);
std::unique_ptr<PolynomialObj> PolynomialDifference(const PolynomialObj& p, const PolynomialObj& q);
/// p * q; the zero polynomial when either is zero.
std::unique_ptr<PolynomialObj> PolynomialProduct(const PolynomialObj& p, const PolynomialObj& q);
/// c * p: the constant c when c = 0, a copy of p when c = 1.
std::unique_ptr<PolynomialObj> PolynomialScale(const RComplex& c, const PolynomialObj& p);
/// m * p: zero when m's coefficient or p is zero, PolynomialScale when m is constant.
std::unique_ptr<PolynomialObj> MonomialTimesPolynomial(const MonomialObj& m,
                                                       const PolynomialObj& p);
/// p^n: the constant 1 for n = 0, else p multiplied by p n - 1 times.
std::unique_ptr<PolynomialObj> PolynomialPower(const PolynomialObj& p, int32_t n);
/// a / b as a new monomial when every variable of b occurs in a with at least
/// its exponent and b's coefficient is not 0; else null.
std::unique_ptr<MonomialObj> MonomialQuotient(const MonomialObj& a, const MonomialObj& b);

/// Replaces v in p by q, in place.
void SubstituteVariable(PolynomialObj& p, int32_t v, const PolynomialObj& q);

/// Solves the system of linear polynomials L (PolynomialObj items, owned by L): every
/// polynomial is made monic, equal leading variables are eliminated and the solved equations
/// are back-substituted, so that on return L holds one polynomial per leading variable in
/// ComparePolynomials order. A difference that is a non-zero constant sets contradiction and
/// ends the operation (L then holds the polynomials of that moment, for the caller to dispose
/// of). contradiction is never reset.
void SolveLinearPolynomials(MCollection& L, bool& contradiction);
/// Takes over p (not constant) and reduces it by the members of L, in order, whose leading
/// variable equals p's current one; a constant result is returned at once.
std::unique_ptr<PolynomialObj> ReduceByLinear(std::unique_ptr<PolynomialObj> p,
                                              const MCollection& L);

/// Set by GroebnerBasisLimited when it gave up.
extern bool GroebnerGaveUp;

/// The S-polynomial of p and q; the zero polynomial when either is zero.
std::unique_ptr<PolynomialObj> SPolynomial(const PolynomialObj& p, const PolynomialObj& q);
/// The remainder of p modulo the polynomials of G (zero members are skipped). Internal
/// assertion 4235 when a dividing leading monomial gives no quotient.
std::unique_ptr<PolynomialObj> PolynomialNormalForm(const PolynomialObj& p, const MList& G);
/// p with its leading monomials reduced by G until no leading monomial of G divides.
std::unique_ptr<PolynomialObj> ReduceLeadingMonomial(const PolynomialObj& p, const MList& G);
/// Replaces members of G by their normal form modulo the others until nothing changes.
void InterreducePolynomials(MCollection& G);
/// Completes G (PolynomialObj items, owned by G) to a Groebner basis.
void GroebnerBasis(MCollection& G);
/// GroebnerBasis with at most 20 pending S-polynomials: sets GroebnerGaveUp and stops when 20
/// are pending. Gives the number left pending.
int32_t GroebnerBasisLimited(MCollection& G);
/// The S-polynomial of every pair reduces to zero modulo G.
bool IsGroebnerBasis(const MList& G);
/// Numbers the variables of G from 1 into order (old number -> new number): first, ascending,
/// the variables that occur as a monomial v^1 alone and never in a monomial of two or more
/// variables, then all others in order of first occurrence. count := the number of variables.
void BuildVariableOrder(const MList& G, int32_t& count, NatFunc& order);
/// Rebuilds every polynomial of G with its variables renumbered by order (a variable order
/// lacks keeps its number).
void RenumberVariables(MCollection& G, const NatFunc& order);

}  // namespace checker::base
