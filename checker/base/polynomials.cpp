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
    return -CompareInt(na, nb);
}

int MonomialOrder(MObject* a, MObject* b) {
    return CompareMonomials(*static_cast<MonomialObj*>(a), *static_cast<MonomialObj*>(b));
}

int CompareMonomialsDegLex(const MonomialObj& a, const MonomialObj& b) {
    if (int c = CompareInt(b.Degree(), a.Degree()))
        return c;
    return CompareMonomials(a, b);
}

int CompareMonomialsDegRevLex(const MonomialObj& a, const MonomialObj& b) {
    if (int c = CompareInt(b.Degree(), a.Degree()))
        return c;
    int32_t i = a.exponents.count - 1;
    int32_t j = b.exponents.count - 1;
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
    if (int c = CompareInt(a.Degree(), b.Degree()))
        return c;
    return a.exponents.CompareWith(b.exponents);
}

// ---- polynomials ----

PolynomialObj::PolynomialObj() : MSortedCollection(0, 4, MonomialOrder) {}

PolynomialObj::PolynomialObj(const RComplex& c) : PolynomialObj() {
    Insert(new MonomialObj(c));
}

PolynomialObj::PolynomialObj(const RComplex& c, int32_t v) : PolynomialObj() {
    Insert(new MonomialObj(c, v));
}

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

void PolynomialObj::Insert(MObject* item) {
    auto* m = static_cast<MonomialObj*>(item);
    int32_t pos;
    if (FindMonomial(*this, *m, pos)) {
        MonomialObj* k = MonomialAt(pos);
        RComplex s;
        RComplexAdd(k->coefficient, m->coefficient, s);
        if (!IsZeroCoef(s)) {
            k->coefficient = std::move(s);
        } else if (count > 1) {
            AtFree(pos);
        } else {
            k->exponents.DeleteAll();
            k->coefficient = CZero;
        }
        delete m;
        return;
    }
    if (IsZeroCoef(m->coefficient)) {
        if (count > 0) {
            delete m;
            return;
        }
        // A zero monomial entering an empty polynomial makes it the zero polynomial, whose one
        // monomial is the constant 0.
        m->exponents.DeleteAll();
        m->coefficient = CZero;
        AtInsert(0, m);
        return;
    }
    if (IsZero()) {
        AtFree(0);
        pos = 0;
    }
    AtInsert(pos, m);
}

bool PolynomialObj::IsConstant() const {
    return count == 1 && MonomialAt(0)->IsConstant();
}

bool PolynomialObj::IsZero() const {
    return IsConstant() && IsZeroCoef(MonomialAt(0)->coefficient);
}

bool PolynomialObj::IsConstValue(const RComplex& c) const {
    return IsConstant() && CompareRComplex(MonomialAt(0)->coefficient, c) == 0;
}

void PolynomialObj::GetConstant(RComplex& c) const {
    if (count > 0 && MonomialAt(0)->IsConstant())
        c = MonomialAt(0)->coefficient;
}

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
void AppendInOrder(PolynomialObj& r, MonomialObj* m) {
    if (IsZeroCoef(m->coefficient)) {
        delete m;
        return;
    }
    r.AtInsert(r.count, m);
}

void EnsureNotEmpty(PolynomialObj& r) {
    if (r.count == 0)
        r.AtInsert(0, new MonomialObj(CZero));
}

/// The merge of p and q's sorted monomials: p + q, or p - q when subtract.
PolynomialObj* Merge(const PolynomialObj& p, const PolynomialObj& q, bool subtract) {
    auto* r = new PolynomialObj();
    r->SetLimit(p.count + q.count);
    auto copyOfQ = [&](const MonomialObj& b) {
        auto* m = new MonomialObj(b);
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
            AppendInOrder(*r, new MonomialObj(a));
            ++i;
        } else if (c > 0) {
            AppendInOrder(*r, copyOfQ(b));
            ++j;
        } else {
            RComplex s;
            if (subtract) {
                RComplexSub(a.coefficient, b.coefficient, s);
            } else {
                RComplexAdd(a.coefficient, b.coefficient, s);
            }
            if (!IsZeroCoef(s)) {
                auto* m = new MonomialObj(a);
                m->coefficient = std::move(s);
                r->AtInsert(r->count, m);
            }
            ++i;
            ++j;
        }
    }
    for (; i < p.count; ++i)
        AppendInOrder(*r, new MonomialObj(*p.MonomialAt(i)));
    for (; j < q.count; ++j)
        AppendInOrder(*r, copyOfQ(*q.MonomialAt(j)));
    EnsureNotEmpty(*r);
    return r;
}

}  // namespace

PolynomialObj* PolynomialSum(const PolynomialObj& p, const PolynomialObj& q) {
    return Merge(p, q, false);
}

PolynomialObj* PolynomialDifference(const PolynomialObj& p, const PolynomialObj& q) {
    return Merge(p, q, true);
}

PolynomialObj* PolynomialProduct(const PolynomialObj& p, const PolynomialObj& q) {
    if (p.IsZero() || q.IsZero())
        return new PolynomialObj(CZero);
    auto* r = new PolynomialObj();
    for (int32_t i = 0; i < p.count; ++i) {
        const MonomialObj& a = *p.MonomialAt(i);
        for (int32_t j = 0; j < q.count; ++j) {
            const MonomialObj& b = *q.MonomialAt(j);
            auto* m = new MonomialObj(a);
            RComplexMul(a.coefficient, b.coefficient, m->coefficient);
            m->exponents.AddValues(b.exponents);
            r->Insert(m);
        }
    }
    EnsureNotEmpty(*r);
    return r;
}

PolynomialObj* PolynomialScale(const RComplex& c, const PolynomialObj& p) {
    if (IsZeroCoef(c))
        return new PolynomialObj(c);
    auto* r = new PolynomialObj(p);
    if (IsOneCoef(c))
        return r;
    for (int32_t i = 0; i < r->count; ++i) {
        RComplex& k = r->MonomialAt(i)->coefficient;
        RComplexMul(c, k, k);
    }
    return r;
}

PolynomialObj* MonomialTimesPolynomial(const MonomialObj& m, const PolynomialObj& p) {
    if (IsZeroCoef(m.coefficient) || p.IsZero())
        return new PolynomialObj(CZero);
    if (m.IsConstant())
        return PolynomialScale(m.coefficient, p);
    auto* r = new PolynomialObj(p);
    for (int32_t i = 0; i < r->count; ++i) {
        MonomialObj& k = *r->MonomialAt(i);
        RComplexMul(k.coefficient, m.coefficient, k.coefficient);
        k.exponents.AddValues(m.exponents);
    }
    return r;
}

PolynomialObj* PolynomialPower(const PolynomialObj& p, int32_t n) {
    if (n <= 0)
        return new PolynomialObj(COne);
    auto* r = new PolynomialObj(p);
    for (int32_t i = 1; i < n; ++i) {
        PolynomialObj* t = PolynomialProduct(*r, p);
        delete r;
        r = t;
    }
    return r;
}

MonomialObj* MonomialQuotient(const MonomialObj& a, const MonomialObj& b) {
    if (!a.exponents.Majorizes(b.exponents) || IsZeroCoef(b.coefficient))
        return nullptr;
    auto* q = new MonomialObj(CZero);
    RComplexDiv(a.coefficient, b.coefficient, q->coefficient);
    for (int32_t i = 0; i < a.exponents.count; ++i) {
        const IntPair& e = a.exponents.items[i];
        int32_t d = e.y - b.ExponentOf(e.x);
        InternalAssert(kNegativeExponent, d >= 0);
        if (d > 0)
            q->exponents.Insert(IntPair{e.x, d});
    }
    return q;
}

void SubstituteVariable(PolynomialObj& p, int32_t v, const PolynomialObj& q) {
    if (&p == &q) {
        PolynomialObj copy(q);
        SubstituteVariable(p, v, copy);
        return;
    }
    std::vector<MonomialObj*> work(static_cast<size_t>(p.count));
    for (int32_t i = 0; i < p.count; ++i)
        work[static_cast<size_t>(i)] = p.MonomialAt(i);
    p.DeleteAll();
    const bool qZero = q.IsZero();
    for (MonomialObj* m : work) {
        if (!m->exponents.HasElem(v)) {
            p.Insert(m);
            continue;
        }
        if (!qZero) {
            int32_t e = m->exponents.Value(v);
            m->exponents.DeleteElem(v);
            PolynomialObj* power = PolynomialPower(q, e);
            PolynomialObj* t = MonomialTimesPolynomial(*m, *power);
            delete power;
            for (int32_t i = 0; i < t->count; ++i)
                p.Insert(t->items[i]);
            t->DeleteAll();
            delete t;
        }
        delete m;
    }
    EnsureNotEmpty(p);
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
void MakeMonic(PolynomialObj*& p) {
    const RComplex& lc = p->MonomialAt(0)->coefficient;
    if (IsOneCoef(lc) || IsZeroCoef(lc))
        return;
    RComplex inv;
    RComplexInv(lc, inv);
    PolynomialObj* s = PolynomialScale(inv, *p);
    delete p;
    p = s;
}

/// Inserts p after every polynomial of the ComparePolynomials-sorted list that is not above it.
void InsertSorted(MCollection& list, PolynomialObj* p) {
    int32_t lo = 0;
    int32_t hi = list.count;
    while (lo < hi) {
        int32_t mid = lo + (hi - lo) / 2;
        if (ComparePolynomials(*PolyAt(list, mid), *p) <= 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    list.AtInsert(lo, p);
}

/// Moves every item of from to the end of to, in order.
void MoveItems(MCollection& from, MCollection& to) {
    for (int32_t i = 0; i < from.count; ++i)
        to.AtInsert(to.count, from.items[i]);
    from.DeleteAll();
}

}  // namespace

void SolveLinearPolynomials(MCollection& L, bool& contradiction) {
    // 1. Monic polynomials, kept in ComparePolynomials order.
    std::vector<PolynomialObj*> monic(static_cast<size_t>(L.count));
    for (int32_t i = 0; i < L.count; ++i) {
        PolynomialObj* p = PolyAt(L, i);
        MakeMonic(p);
        monic[static_cast<size_t>(i)] = p;
        L.items[i] = p;
    }
    if (L.count <= 1)
        return;
    L.DeleteAll();
    for (PolynomialObj* p : monic)
        InsertSorted(L, p);

    // 2. Elimination: the first polynomial of each leading variable goes into R, the others
    // are replaced by their difference with it.
    MCollection R(L.count, 4);
    while (L.count > 0) {
        PolynomialObj* p = PolyAt(L, 0);
        L.AtDelete(0);
        int32_t v = LeadingVariable(*p);
        while (L.count > 0 && LeadingVariable(*PolyAt(L, 0)) == v &&
               SameLeadingMonomial(*p, *PolyAt(L, 0))) {
            PolynomialObj* it = PolyAt(L, 0);
            L.AtDelete(0);
            PolynomialObj* d = PolynomialDifference(*p, *it);
            delete it;
            if (d->IsConstant()) {
                bool zero = d->IsZero();
                delete d;
                if (zero)
                    continue;
                contradiction = true;
                InsertSorted(L, p);
                MoveItems(R, L);
                return;
            }
            MakeMonic(d);
            InsertSorted(L, d);
        }
        InsertSorted(R, p);
    }

    // 3. Back substitution.
    for (int32_t k = 1; k < R.count; ++k) {
        const PolynomialObj& rk = *PolyAt(R, k);
        int32_t v = LeadingVariable(rk);
        for (int32_t j = 0; j < k; ++j) {
            PolynomialObj* rj = PolyAt(R, j);
            const MonomialObj* m = nullptr;
            for (int32_t i = 0; i < rj->count; ++i) {
                const MonomialObj* c = rj->MonomialAt(i);
                if (c->IsConstant() || c->exponents.items[0].x >= v) {
                    m = c;
                    break;
                }
            }
            if (m == nullptr || m->IsConstant() || m->exponents.items[0].x != v)
                continue;
            PolynomialObj* n;
            if (IsOneCoef(m->coefficient)) {
                n = PolynomialDifference(*rj, rk);
            } else {
                PolynomialObj* s = PolynomialScale(m->coefficient, rk);
                n = PolynomialDifference(*rj, *s);
                delete s;
            }
            R.AtPut(j, n);
            delete rj;
        }
    }

    // 4. L takes over R's contents.
    MoveItems(R, L);
}

PolynomialObj* ReduceByLinear(PolynomialObj* p, const MCollection& L) {
    for (int32_t i = 0; i < L.count; ++i) {
        if (p->IsConstant())
            return p;
        const PolynomialObj& q = *PolyAt(L, i);
        if (LeadingVariable(q) != LeadingVariable(*p))
            continue;
        const RComplex& lc = p->MonomialAt(0)->coefficient;
        PolynomialObj* n;
        if (IsOneCoef(lc)) {
            n = PolynomialDifference(*p, q);
        } else {
            PolynomialObj* s = PolynomialScale(lc, q);
            n = PolynomialDifference(*p, *s);
            delete s;
        }
        delete p;
        p = n;
    }
    return p;
}

}  // namespace checker::base
