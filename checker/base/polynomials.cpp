// Monomials and polynomials, their orders and arithmetic, substitution and the solving of
// linear systems. Sums and differences are merges of the two sorted monomial sequences, so they
// append in order; every other construction inserts through PolynomialObj::Insert, which keeps
// the invariant that only the zero polynomial holds a zero monomial.
#include "checker/base/polynomials.h"

#include <vector>

#include "checker/base/compare.h"
#include "checker/base/errors.h"

namespace checker::base {

namespace {

/// Internal assertion: a negative exponent in a monomial quotient.
constexpr int kNegativeExponent = 4328;

// Compares the numerators with the text "0" and ignores the denominators, so it relies on every
// zero being written with exactly that numerator.
bool IsZeroCoef(const RComplex& c) {
    return c.re.numerator == "0" && c.im.numerator == "0";
}

bool IsOneCoef(const RComplex& c) {
    return RComplexEq(c, COne);
}

}  // namespace

// ---- monomials ----

MonomialObj::MonomialObj(const RComplex& c) : coefficient(c), exponents(0, 4) {}

MonomialObj::MonomialObj(const RComplex& c, int32_t v) : coefficient(c), exponents(0, 4) {
    exponents.Insert(IntPair{v, 1});
}

// The coefficient counts here: 1 * x3 gives 3, while 2 * x3 and x3^2 give 0. Since variables are
// numbered from 1, 0 is free to mean "not a plain variable".
int32_t MonomialObj::AsVariable() const {
    if (exponents.count == 1 && exponents.items[0].y == 1 && IsOneCoef(coefficient)) {
        return exponents.items[0].x;
    }
    return 0;
}

int32_t MonomialObj::ExponentOf(int32_t v) const {
    int32_t pos;
    return exponents.Search(v, pos) ? exponents.items[pos].y : 0;
}

int32_t MonomialObj::Degree() const {
    int32_t d = 0;
    for (int32_t i = 0; i < exponents.count; ++i)
        d += exponents.items[i].y;
    return d;
}

// Walks the two ascending exponent lists in step, and the first difference decides. So x1^2 comes
// before x1*x2 (exponent 2 against 1 at variable 1), and x1 comes before x2^5, because the total
// degree plays no part.
int CompareMonomials(const MonomialObj& a, const MonomialObj& b) {
    const IntPair* ea = a.exponents.items;
    const IntPair* eb = b.exponents.items;
    int32_t na = a.exponents.count;
    int32_t nb = b.exponents.count;
    for (int32_t i = 0; i < na; ++i) {
        if (i >= nb)
            return -1;
        if (ea[i].x != eb[i].x)
            return ea[i].x < eb[i].x ? -1 : 1;
        if (ea[i].y != eb[i].y)
            return ea[i].y > eb[i].y ? -1 : 1;
    }
    // Reached when all of a's pairs match the start of b. The sign is turned so that a shorter a
    // comes later: for x1 against x1*x2 the counts 1 and 2 compare as -1, which gives 1.
    return -CompareInt(na, nb);
}

int MonomialOrder(MObject* a, MObject* b) {
    return CompareMonomials(*static_cast<MonomialObj*>(a), *static_cast<MonomialObj*>(b));
}

int CompareMonomialsDegLex(const MonomialObj& a, const MonomialObj& b) {
    // The operands are swapped to put the higher degree first: x2^3 comes before x1 here, although
    // CompareMonomials puts x1 first.
    if (int c = CompareInt(b.Degree(), a.Degree()))
        return c;
    return CompareMonomials(a, b);
}

int CompareMonomialsDegRevLex(const MonomialObj& a, const MonomialObj& b) {
    if (int c = CompareInt(b.Degree(), a.Degree()))
        return c;
    int32_t i = a.exponents.count - 1;
    int32_t j = b.exponents.count - 1;
    // Both indexes start at the highest variable of each monomial. For x1*x3 against x2^2, both of
    // degree 2, the last variables are 3 and 2, so x1*x3 comes first.
    for (; i >= 0 && j >= 0; --i, --j) {
        const IntPair& x = a.exponents.items[i];
        const IntPair& y = b.exponents.items[j];
        if (x.x != y.x)
            return x.x > y.x ? -1 : 1;
        if (x.y != y.y)
            return x.y < y.y ? -1 : 1;
    }
    return CompareInt(a.exponents.count, b.exponents.count);
}

int CompareMonomialsDegree(const MonomialObj& a, const MonomialObj& b) {
    // Not swapped, unlike in the two orders above: the lower degree comes first.
    if (int c = CompareInt(a.Degree(), b.Degree()))
        return c;
    return a.exponents.CompareWith(b.exponents);
}

// ---- polynomials ----

PolynomialObj::PolynomialObj() : MSortedCollection(0, 4, MonomialOrder) {}

// Goes through Insert so that c = 0 takes the path that builds the zero polynomial.
PolynomialObj::PolynomialObj(const RComplex& c) : PolynomialObj() {
    Insert(std::make_unique<MonomialObj>(c));
}

// With c = 0 the monomial 0 * v reaches Insert, which strips v and leaves the constant 0.
PolynomialObj::PolynomialObj(const RComplex& c, int32_t v) : PolynomialObj() {
    Insert(std::make_unique<MonomialObj>(c, v));
}

// Appends the copies directly instead of using Insert: the source is already sorted and merged, so
// no search or coefficient addition is needed. An empty source gives an empty copy, not the zero
// polynomial.
PolynomialObj::PolynomialObj(const PolynomialObj& other) : PolynomialObj() {
    SetLimit(other.count);
    for (int32_t i = 0; i < other.count; ++i)
        AtInsert(count, other.MonomialAt(i)->CopyObject());
}

PolynomialObj::PolynomialObj(PolynomialObj&& other) noexcept
    : MSortedCollection(std::move(other)) {}

PolynomialObj::~PolynomialObj() = default;

namespace {

/// Bisection by CompareMonomials, as the sorted collection searches: whether a monomial with
/// m's exponents is present, and pos := its position or the insertion point.
bool FindMonomial(const PolynomialObj& p, const MonomialObj& m, int32_t& pos) {
    return Bisect(p.count, false, pos, [&](int32_t i) {
        return CompareMonomials(*static_cast<MonomialObj*>(p.items[i]), m);
    });
}

}  // namespace

// Looks for a monomial with equal exponents first, and merges or places the new one by the
// outcome. The parameter is a reference, so the caller's pointer is emptied by the resets and
// moves in here, not by the call itself.
void PolynomialObj::Insert(std::unique_ptr<MObject>&& item) {
    auto* m = static_cast<MonomialObj*>(item.get());
    int32_t pos;
    if (FindMonomial(*this, *m, pos)) {
        MonomialObj* k = MonomialAt(pos);
        RComplex s;
        // The sum goes into a local first, because a zero sum must not be stored beside other
        // monomials. Adding -3x to 3x + 2 removes the x monomial and leaves 2.
        RComplexAdd(k->coefficient, m->coefficient, s);
        if (!IsZeroCoef(s)) {
            k->coefficient = std::move(s);
        } else if (count > 1) {
            AtFree(pos);
        } else {
            // The last monomial cancelled out. It is turned into the constant 0 in place, so the
            // polynomial does not become empty: 3x plus -3x leaves 0.
            k->exponents.DeleteAll();
            k->coefficient = CZero;
        }
        item.reset();
        return;
    }
    if (IsZeroCoef(m->coefficient)) {
        if (count > 0) {
            item.reset();
            return;
        }
        // A zero monomial entering an empty polynomial makes it the zero polynomial, whose one
        // monomial is the constant 0.
        m->exponents.DeleteAll();
        m->coefficient = CZero;
        AtInsert(0, std::move(item));
        return;
    }
    // A non-zero monomial must not stand beside the constant 0. Putting 5x into the zero
    // polynomial frees the 0 and stores 5x at position 0. A non-zero constant does not get this
    // far, since it matches the 0 above and is added to it.
    if (IsZero()) {
        AtFree(0);
        pos = 0;
    }
    AtInsert(pos, std::move(item));
}

void PolynomialObj::ZeroWhenEmpty() {
    if (count == 0)
        AtInsert(0, std::make_unique<MonomialObj>(CZero));
}

bool PolynomialObj::IsConstant() const {
    return count == 1 && MonomialAt(0)->IsConstant();
}

// False for a polynomial still empty under construction, which is why builders call ZeroWhenEmpty
// before they hand out a result.
bool PolynomialObj::IsZero() const {
    return IsConstant() && IsZeroCoef(MonomialAt(0)->coefficient);
}

bool PolynomialObj::IsConstValue(const RComplex& c) const {
    return IsConstant() && CompareRComplex(MonomialAt(0)->coefficient, c) == 0;
}

// Constants sort last, so a constant first monomial means that the whole polynomial is constant.
// For x + 3 the first monomial is x, and c keeps its value.
void PolynomialObj::GetConstant(RComplex& c) const {
    if (count > 0 && MonomialAt(0)->IsConstant())
        c = MonomialAt(0)->coefficient;
}

// Unlike AsVariable it ignores the coefficient: 5 * x3 gives 3, while x3^2 and x3 + 1 give 0.
int32_t PolynomialObj::LinearVariable() const {
    if (count != 1)
        return 0;
    const NatFunc& e = MonomialAt(0)->exponents;
    return e.count == 1 && e.items[0].y == 1 ? e.items[0].x : 0;
}

int32_t PolynomialObj::AsVariable() const {
    return count == 1 ? MonomialAt(0)->AsVariable() : 0;
}

bool PolynomialObj::HasVariable(int32_t v) const {
    for (int32_t i = 0; i < count; ++i) {
        if (MonomialAt(i)->exponents.HasElem(v))
            return true;
    }
    return false;
}

// Stops at the first variable found in the set. A constant polynomial has no variables and so
// gives true.
bool PolynomialAvoidsVariables(const PolynomialObj& p, const NatSet& vars) {
    for (int32_t i = 0; i < p.count; ++i) {
        const NatFunc& e = p.MonomialAt(i)->exponents;
        for (int32_t k = 0; k < e.count; ++k) {
            if (vars.HasElem(e.items[k].x))
                return false;
        }
    }
    return true;
}

int ComparePolynomials(const PolynomialObj& p, const PolynomialObj& q) {
    if (q.count == 0)
        return 1;
    if (p.count == 0)
        return -1;
    // Only the common length is compared pairwise, and a polynomial that is a prefix of the other
    // comes first: x1 before x1 + 3. A coefficient decides before any later monomial is looked at.
    int32_t n = p.count < q.count ? p.count : q.count;
    for (int32_t i = 0; i < n; ++i) {
        const MonomialObj& a = *p.MonomialAt(i);
        const MonomialObj& b = *q.MonomialAt(i);
        if (int c = CompareMonomials(a, b))
            return c;
        if (int c = CompareRComplex(a.coefficient, b.coefficient))
            return c;
    }
    return CompareInt(p.count, q.count);
}

int ComparePolynomialsProc(MObject* p, MObject* q) {
    return ComparePolynomials(*static_cast<PolynomialObj*>(p), *static_cast<PolynomialObj*>(q));
}

int ComparePolynomialsBySize(const PolynomialObj& p, const PolynomialObj& q) {
    if (int c = CompareInt(p.count, q.count))
        return c;
    // The counts are equal from here on, so p's count is a valid bound for q as well.
    for (int32_t i = 0; i < p.count; ++i) {
        const MonomialObj& a = *p.MonomialAt(i);
        const MonomialObj& b = *q.MonomialAt(i);
        if (int c = CompareMonomialsDegree(a, b))
            return c;
        if (int c = CompareRComplex(a.coefficient, b.coefficient))
            return c;
    }
    return 0;
}

int ComparePolynomialsBySizeProc(MObject* p, MObject* q) {
    return ComparePolynomialsBySize(*static_cast<PolynomialObj*>(p),
                                    *static_cast<PolynomialObj*>(q));
}

// ---- arithmetic ----

namespace {

/// Appends a monomial that comes after every monomial of r; a zero one is dropped, as Insert
/// would drop it once r holds a non-zero monomial.
void AppendInOrder(PolynomialObj& r, std::unique_ptr<MonomialObj> m) {
    if (IsZeroCoef(m->coefficient))
        return;
    // Appends without a search, so the caller must deliver the monomials in ascending
    // MonomialOrder.
    r.AtInsert(r.count, std::move(m));
}

/// The merge of p and q's sorted monomials: p + q, or p - q when subtract.
std::unique_ptr<PolynomialObj> Merge(const PolynomialObj& p,
                                     const PolynomialObj& q,
                                     bool subtract) {
    auto r = std::make_unique<PolynomialObj>();
    // Room for the case where nothing merges or cancels, the largest result possible.
    r->SetLimit(p.count + q.count);
    auto copyOfQ = [&](const MonomialObj& b) {
        // The copy brings the exponents; for a difference its coefficient is then overwritten with
        // the negated one.
        auto m = std::make_unique<MonomialObj>(b);
        if (subtract)
            RComplexNeg(b.coefficient, m->coefficient);
        return m;
    };
    int32_t i = 0;
    int32_t j = 0;
    while (i < p.count && j < q.count) {
        const MonomialObj& a = *p.MonomialAt(i);
        const MonomialObj& b = *q.MonomialAt(j);
        int c = CompareMonomials(a, b);
        if (c < 0) {
            AppendInOrder(*r, std::make_unique<MonomialObj>(a));
            ++i;
        } else if (c > 0) {
            AppendInOrder(*r, copyOfQ(b));
            ++j;
        } else {
            // Equal exponents give one monomial or none. In (2x + 1) - (2x + 3) the x monomials
            // cancel and are skipped, then the constants give -2.
            RComplex s;
            if (subtract) {
                RComplexSub(a.coefficient, b.coefficient, s);
            } else {
                RComplexAdd(a.coefficient, b.coefficient, s);
            }
            if (!IsZeroCoef(s)) {
                auto m = std::make_unique<MonomialObj>(a);
                m->coefficient = std::move(s);
                r->AtInsert(r->count, std::move(m));
            }
            ++i;
            ++j;
        }
    }
    // At most one of the two remaining loops has work, because the merge loop ended when p or q
    // ran out.
    for (; i < p.count; ++i)
        AppendInOrder(*r, std::make_unique<MonomialObj>(*p.MonomialAt(i)));
    for (; j < q.count; ++j)
        AppendInOrder(*r, copyOfQ(*q.MonomialAt(j)));
    // Needed when everything cancelled, as in p - p, or when both operands are zero and their
    // monomials were dropped.
    r->ZeroWhenEmpty();
    return r;
}

}  // namespace

std::unique_ptr<PolynomialObj> PolynomialSum(const PolynomialObj& p, const PolynomialObj& q) {
    return Merge(p, q, false);
}

std::unique_ptr<PolynomialObj> PolynomialDifference(const PolynomialObj& p,
                                                    const PolynomialObj& q) {
    return Merge(p, q, true);
}

// Multiplies every pair of monomials and lets Insert merge them, since the products do not arrive
// in order. For (x + 1) * (x - 1) they are x^2, -x, x and -1; the third cancels the second, which
// leaves x^2 - 1.
std::unique_ptr<PolynomialObj> PolynomialProduct(const PolynomialObj& p, const PolynomialObj& q) {
    if (p.IsZero() || q.IsZero())
        return std::make_unique<PolynomialObj>(CZero);
    auto r = std::make_unique<PolynomialObj>();
    for (int32_t i = 0; i < p.count; ++i) {
        const MonomialObj& a = *p.MonomialAt(i);
        for (int32_t j = 0; j < q.count; ++j) {
            const MonomialObj& b = *q.MonomialAt(j);
            auto m = std::make_unique<MonomialObj>(a);
            RComplexMul(a.coefficient, b.coefficient, m->coefficient);
            m->exponents.AddValues(b.exponents);
            r->Insert(std::move(m));
        }
    }
    r->ZeroWhenEmpty();
    return r;
}

// Works on a copy, so c may refer to a coefficient inside p. Scaling by a non-zero c changes
// neither the exponents nor their order, so Insert is not needed.
std::unique_ptr<PolynomialObj> PolynomialScale(const RComplex& c, const PolynomialObj& p) {
    if (IsZeroCoef(c))
        return std::make_unique<PolynomialObj>(c);
    auto r = std::make_unique<PolynomialObj>(p);
    if (IsOneCoef(c))
        return r;
    for (int32_t i = 0; i < r->count; ++i) {
        RComplex& k = r->MonomialAt(i)->coefficient;
        // k is both operand and result, so RComplexMul has to accept a result that is also one of
        // its inputs.
        RComplexMul(c, k, k);
    }
    return r;
}

std::unique_ptr<PolynomialObj> MonomialTimesPolynomial(const MonomialObj& m,
                                                       const PolynomialObj& p) {
    if (IsZeroCoef(m.coefficient) || p.IsZero())
        return std::make_unique<PolynomialObj>(CZero);
    if (m.IsConstant())
        return PolynomialScale(m.coefficient, p);
    auto r = std::make_unique<PolynomialObj>(p);
    for (int32_t i = 0; i < r->count; ++i) {
        MonomialObj& k = *r->MonomialAt(i);
        RComplexMul(k.coefficient, m.coefficient, k.coefficient);
        // Adding the same exponents to every monomial keeps their lexicographic order and keeps
        // them distinct, so the copy stays sorted without new insertions.
        k.exponents.AddValues(m.exponents);
    }
    return r;
}

// A negative n is treated like 0 and gives 1, and so does the zero polynomial to the power 0.
std::unique_ptr<PolynomialObj> PolynomialPower(const PolynomialObj& p, int32_t n) {
    if (n <= 0)
        return std::make_unique<PolynomialObj>(COne);
    auto r = std::make_unique<PolynomialObj>(p);
    for (int32_t i = 1; i < n; ++i)
        r = PolynomialProduct(*r, p);
    return r;
}

std::unique_ptr<MonomialObj> MonomialQuotient(const MonomialObj& a, const MonomialObj& b) {
    // Majorizes must hold before the subtraction below, or an exponent could become negative. The
    // coefficient test keeps RComplexDiv from dividing by zero.
    if (!a.exponents.Majorizes(b.exponents) || IsZeroCoef(b.coefficient))
        return nullptr;
    auto q = std::make_unique<MonomialObj>(CZero);
    RComplexDiv(a.coefficient, b.coefficient, q->coefficient);
    for (int32_t i = 0; i < a.exponents.count; ++i) {
        const IntPair& e = a.exponents.items[i];
        // A variable whose exponents cancel is left out, as a stored exponent may not be 0: 6 *
        // x1^3 * x2 divided by 2 * x1^3 gives 3 * x2.
        int32_t d = e.y - b.ExponentOf(e.x);
        InternalAssert(kNegativeExponent, d >= 0);
        if (d > 0)
            q->exponents.Insert(IntPair{e.x, d});
    }
    return q;
}

namespace {

/// p - c * q; for c = 1 the product is not formed.
std::unique_ptr<PolynomialObj> SubtractMultiple(const PolynomialObj& p,
                                                const RComplex& c,
                                                const PolynomialObj& q) {
    if (IsOneCoef(c))
        return PolynomialDifference(p, q);
    return PolynomialDifference(p, *PolynomialScale(c, q));
}

/// Inserts every monomial of from into to, which merges them; from is left empty.
void MoveMonomials(PolynomialObj& from, PolynomialObj& to) {
    // Each pointer is handed to Insert, which stores or frees the monomial. The DeleteAll
    // afterwards has to drop the stale pointers without freeing them, and from and to must be
    // different polynomials.
    for (int32_t i = 0; i < from.count; ++i)
        to.Insert(std::unique_ptr<MObject>(from.items[i]));
    from.DeleteAll();
}

}  // namespace

// Takes p apart and rebuilds it through Insert, so that expansions merge with the monomials that
// stay. With v replaced by y + 1, 3 * v^2 * y becomes 3y * (y^2 + 2y + 1), that is 3y^3 + 6y^2 +
// 3y.
void SubstituteVariable(PolynomialObj& p, int32_t v, const PolynomialObj& q) {
    // p is emptied before q is read, so substituting a polynomial into itself needs a copy of q.
    if (&p == &q) {
        PolynomialObj copy(q);
        SubstituteVariable(p, v, copy);
        return;
    }
    // The monomials leave p, which takes back those without v and the expansions of the others.
    std::vector<std::unique_ptr<MonomialObj>> work(static_cast<size_t>(p.count));
    for (int32_t i = 0; i < p.count; ++i)
        work[static_cast<size_t>(i)].reset(p.MonomialAt(i));
    // The monomials now belong to work; p must forget them before it is filled again, or they
    // would have two owners.
    p.DeleteAll();
    const bool qZero = q.IsZero();
    for (std::unique_ptr<MonomialObj>& m : work) {
        if (!m->exponents.HasElem(v)) {
            p.Insert(std::move(m));
            continue;
        }
        // With q zero, each monomial that contains v vanishes, and no power is built.
        if (!qZero) {
            // The exponent is read before v is deleted; what stays in m is the factor for the
            // expanded power.
            int32_t e = m->exponents.Value(v);
            m->exponents.DeleteElem(v);
            std::unique_ptr<PolynomialObj> t = MonomialTimesPolynomial(*m, *PolynomialPower(q, e));
            MoveMonomials(*t, p);
        }
        m.reset();
    }
    // p is empty here when q is zero and v occurred in all its monomials.
    p.ZeroWhenEmpty();
}

// ---- linear systems ----

namespace {

PolynomialObj* PolyAt(const MList& list, int32_t i) {
    return static_cast<PolynomialObj*>(list.At(i));
}

/// The first variable of the first monomial; 0 for a constant leading monomial.
int32_t LeadingVariable(const PolynomialObj& p) {
    if (p.count == 0)
        return 0;
    const NatFunc& e = p.MonomialAt(0)->exponents;
    return e.count > 0 ? e.items[0].x : 0;
}

/// Whether the leading monomials of p and q have the same exponents.
bool SameLeadingMonomial(const PolynomialObj& p, const PolynomialObj& q) {
    return p.count > 0 && q.count > 0 && CompareMonomials(*p.MonomialAt(0), *q.MonomialAt(0)) == 0;
}

/// Replaces p by its product with the inverse of its leading coefficient, unless that is 1
/// (or 0, which has no inverse).
void MakeMonic(std::unique_ptr<PolynomialObj>& p) {
    // Needs a polynomial with at least one monomial. lc refers into p, so the inverse is computed
    // before p is replaced and lc is not used afterwards.
    const RComplex& lc = p->MonomialAt(0)->coefficient;
    if (IsOneCoef(lc) || IsZeroCoef(lc))
        return;
    RComplex inv;
    RComplexInv(lc, inv);
    p = PolynomialScale(inv, *p);
}

/// Takes p over and inserts it after every polynomial of the ComparePolynomials-sorted list
/// that is not above it.
void InsertSorted(MCollection& list, std::unique_ptr<PolynomialObj> p) {
    int32_t lo = 0;
    int32_t hi = list.count;
    while (lo < hi) {
        int32_t mid = lo + (hi - lo) / 2;
        // The "<= 0" sends equal polynomials to the right half, so a new one lands behind its
        // equals.
        if (ComparePolynomials(*PolyAt(list, mid), *p) <= 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    list.AtInsert(lo, std::move(p));
}

/// Moves every item of from to the end of to, in order.
void MoveItems(MCollection& from, MCollection& to) {
    for (int32_t i = 0; i < from.count; ++i)
        to.AtInsert(to.count, std::unique_ptr<MObject>(from.items[i]));
    from.DeleteAll();
}

/// Takes the item at position i out of the list, to the caller.
std::unique_ptr<PolynomialObj> TakePoly(MCollection& list, int32_t i) {
    // Ownership passes to p before the slot is removed, so AtDelete must take out the entry
    // without freeing the item.
    std::unique_ptr<PolynomialObj> p(PolyAt(list, i));
    list.AtDelete(i);
    return p;
}

}  // namespace

// Gaussian elimination on sorted lists. From 2x + 2y - 6 and x - y - 1, step 1 gives x + y - 3 and
// x - y - 1. Their difference, made monic, is y - 1 whichever comes first, and back substitution
// leaves x - 2 and y - 1.
void SolveLinearPolynomials(MCollection& L, bool& contradiction) {
    // 1. Monic polynomials, kept in ComparePolynomials order.
    for (int32_t i = 0; i < L.count; ++i) {
        // MakeMonic may free the polynomial and build another, so p owns it meanwhile and the slot
        // is rewritten with the pointer that results.
        std::unique_ptr<PolynomialObj> p(PolyAt(L, i));
        MakeMonic(p);
        L.items[i] = p.release();
    }
    if (L.count <= 1)
        return;
    // Scaling changed coefficients, which the order depends on, so the polynomials are taken out
    // and inserted again one by one.
    std::vector<std::unique_ptr<PolynomialObj>> monic(static_cast<size_t>(L.count));
    for (int32_t i = 0; i < L.count; ++i)
        monic[static_cast<size_t>(i)].reset(PolyAt(L, i));
    L.DeleteAll();
    for (std::unique_ptr<PolynomialObj>& p : monic)
        InsertSorted(L, std::move(p));

    // 2. Elimination: the first polynomial of each leading variable goes into R, the others
    // are replaced by their difference with it.
    MCollection R(L.count, 4);
    while (L.count > 0) {
        // The list is sorted, so polynomials that share this leading monomial stand directly
        // behind it at the front.
        std::unique_ptr<PolynomialObj> p = TakePoly(L, 0);
        int32_t v = LeadingVariable(*p);
        while (L.count > 0 && LeadingVariable(*PolyAt(L, 0)) == v &&
               SameLeadingMonomial(*p, *PolyAt(L, 0))) {
            // The leading monomials are both monic and cancel, so the difference leads with a
            // later monomial. Each round thus removes one polynomial with p's leading monomial
            // from L, and the loop ends.
            std::unique_ptr<PolynomialObj> d = PolynomialDifference(*p, *TakePoly(L, 0));
            if (d->IsConstant()) {
                // A zero difference means a duplicate equation, which is dropped.
                if (d->IsZero())
                    continue;
                // Two equations disagree by a constant: x - 1 and x - 2 differ by 1. Before the
                // return p and R's members go back to L so that it owns them all; R's are appended
                // at the end, so L need not be sorted then.
                contradiction = true;
                InsertSorted(L, std::move(p));
                MoveItems(R, L);
                return;
            }
            MakeMonic(d);
            InsertSorted(L, std::move(d));
        }
        InsertSorted(R, std::move(p));
    }

    // 3. Back substitution.
    for (int32_t k = 1; k < R.count; ++k) {
        // Clears rk's leading variable from every earlier row. The subtraction brings in only
        // variables after v, which later values of k clear in turn.
        const PolynomialObj& rk = *PolyAt(R, k);
        int32_t v = LeadingVariable(rk);
        for (int32_t j = 0; j < k; ++j) {
            PolynomialObj* rj = PolyAt(R, j);
            const MonomialObj* m = nullptr;
            for (int32_t i = 0; i < rj->count; ++i) {
                const MonomialObj* c = rj->MonomialAt(i);
                // The constant test must come first, since a constant has no exponent pair to
                // read. As the monomials are sorted, the search can stop at the first variable not
                // below v.
                if (c->IsConstant() || c->exponents.items[0].x >= v) {
                    m = c;
                    break;
                }
            }
            if (m == nullptr || m->IsConstant() || m->exponents.items[0].x != v)
                continue;
            // Keeps the old row alive until the end of this block, because m and its coefficient
            // point into it while the new row is computed. With x + 2y + 3z and rk = y - z, the
            // factor is 2 and the new row is x + 5z.
            std::unique_ptr<PolynomialObj> old(rj);  // replaced by its reduction
            R.AtPut(j, SubtractMultiple(*rj, m->coefficient, rk).release());
        }
    }

    // 4. L takes over R's contents.
    MoveItems(R, L);
}

// One pass suffices when L is ordered by leading variable, as SolveLinearPolynomials leaves it
// without a contradiction, since each step moves p's leading variable to a later one. If no member
// leads with p's leading variable, p stays as it is, even if its later variables could be
// replaced.
std::unique_ptr<PolynomialObj> ReduceByLinear(std::unique_ptr<PolynomialObj> p,
                                              const MCollection& L) {
    for (int32_t i = 0; i < L.count; ++i) {
        if (p->IsConstant())
            return p;
        const PolynomialObj& q = *PolyAt(L, i);
        if (LeadingVariable(q) != LeadingVariable(*p))
            continue;
        // Cancels p's leading monomial only because q is monic: 3x + y with q = x - 2 becomes y +
        // 6. The old p is freed after the new one is built, so passing its coefficient by
        // reference is valid.
        p = SubtractMultiple(*p, p->MonomialAt(0)->coefficient, q);
    }
    return p;
}

}  // namespace checker::base
