// The Groebner-basis machinery over the lexicographic monomial order: S-polynomials, normal
// forms, interreduction, Buchberger's completion (plain and with a cap on pending work), and the
// renumbering of variables that a caller may apply first.
#include <vector>

#include "checker/base/errors.h"
#include "checker/base/polynomials.h"

namespace checker::base {

// Computes Groebner bases in place on a list of polynomials that owns its members. Everything
// rests on one step: FindDivisor picks the first member whose leading monomial divides a given
// one, and ReduceLead subtracts the multiple that cancels it. Normal forms, interreduction and
// both completions repeat that step. The completions interreduce first, then add nonzero
// remainders of S-polynomials until none is pending or, in the limited variant, too many are. The
// flag below is shared state: GroebnerBasisLimited clears it on entry and sets it when it stops
// early, so it describes the latest limited run.
bool GroebnerGaveUp = false;

namespace {

/// Internal assertion: a leading monomial that divides gave no quotient.
constexpr int kNoQuotient = 4235;

/// The most S-polynomials GroebnerBasisLimited lets wait.
constexpr size_t kPendingLimit = 20;

PolynomialObj* PolyAt(const MList& list, int32_t i) {
    return static_cast<PolynomialObj*>(list.At(i));
}

/// Zero, or still without monomials.
bool IsNull(const PolynomialObj& p) {
    return p.count == 0 || p.IsZero();
}

const MonomialObj& Lead(const PolynomialObj& p) {
    return *p.MonomialAt(0);
}

/// The leading monomials share no variable: their lcm is their product.
bool LeadsCoprime(const PolynomialObj& p, const PolynomialObj& q) {
    // The maximum of two exponents equals their sum exactly when one of them is 0. For x^2 and y
    // both give x^2*y, so the leads are coprime; for x^2*y and y the maximum gives x^2*y but the
    // sum x^2*y^2.
    NatFunc lcm = NatFunc::InitMaxUnion(Lead(p).exponents, Lead(q).exponents);
    NatFunc product(Lead(p).exponents);
    product.AddValues(Lead(q).exponents);
    return lcm.CompareWith(product) == 0;
}

/// A view of the divisors: the polynomials of a list, one of them possibly left out.
struct Divisors {
    MObject* const* items;
    int32_t count;
    // An index to pass over; -1 matches no index, so nothing is left out. The view borrows the
    // list's array and must not be used after the list has changed.
    int32_t skip = -1;
};

Divisors AllOf(const MList& G) {
    return Divisors{G.items, G.count};
}

/// The first divisor whose leading monomial divides m, or null.
const PolynomialObj* FindDivisor(const MonomialObj& m, const Divisors& G) {
    for (int32_t i = 0; i < G.count; ++i) {
        if (i == G.skip)
            continue;
        const auto* g = static_cast<const PolynomialObj*>(G.items[i]);
        // A null member has no leading monomial to divide by, so lists may keep zeros in place.
        if (IsNull(*g))
            continue;
        if (m.exponents.Majorizes(Lead(*g).exponents))
            return g;
    }
    return nullptr;
}

/// a / b, which the caller knows to exist (internal assertion 4235 otherwise).
std::unique_ptr<MonomialObj> Quotient(const MonomialObj& a, const MonomialObj& b) {
    std::unique_ptr<MonomialObj> q = MonomialQuotient(a, b);
    InternalAssert(kNoQuotient, q != nullptr);
    return q;
}

/// cur - (lead(cur) / lead(g)) * g, which cancels cur's leading monomial.
std::unique_ptr<PolynomialObj> ReduceLead(const PolynomialObj& cur, const PolynomialObj& g) {
    std::unique_ptr<MonomialObj> quot = Quotient(Lead(cur), Lead(g));
    return PolynomialDifference(cur, *MonomialTimesPolynomial(*quot, g));
}

// Full division: the leading monomial is either cancelled by a divisor or moved to the remainder,
// so the lead of cur keeps falling in the monomial order and the loop ends. With x before y, x^2 +
// y modulo x - 1 becomes x + y, then y + 1, and neither monomial left is divisible, so the result
// is y + 1.
std::unique_ptr<PolynomialObj> NormalForm(const PolynomialObj& p, const Divisors& G) {
    auto cur = std::make_unique<PolynomialObj>(p);
    auto rem = std::make_unique<PolynomialObj>();
    while (!IsNull(*cur)) {
        if (const PolynomialObj* g = FindDivisor(Lead(*cur), G)) {
            cur = ReduceLead(*cur, *g);
            continue;
        }
        // The monomial changes owner here: m takes it, AtDelete drops its slot in cur, and rem
        // receives it.
        std::unique_ptr<MObject> m(cur->items[0]);
        cur->AtDelete(0);
        rem->Insert(std::move(m));
    }
    rem->ZeroWhenEmpty();
    return rem;
}

/// The normal form of the S-polynomial of p and q modulo G.
std::unique_ptr<PolynomialObj> ReducedSPolynomial(const PolynomialObj& p,
                                                  const PolynomialObj& q,
                                                  const MList& G) {
    return PolynomialNormalForm(*SPolynomial(p, q), G);
}

}  // namespace

// Scales both polynomials so that their leads become the lcm with coefficient one, then subtracts,
// which cancels the leads. For 2x^2 + y and xy - 1 the lcm is x^2*y and the quotients are y/2 and
// x; the result is x + y^2/2.
std::unique_ptr<PolynomialObj> SPolynomial(const PolynomialObj& p, const PolynomialObj& q) {
    if (IsNull(p) || IsNull(q))
        return std::make_unique<PolynomialObj>(CZero);
    MonomialObj l(COne);
    NatFunc lcm = NatFunc::InitMaxUnion(Lead(p).exponents, Lead(q).exponents);
    l.exponents.AddValues(lcm);
    // Both quotients are taken before either product: the arithmetic records its evaluations
    // in this order.
    std::unique_ptr<MonomialObj> a = MonomialQuotient(l, Lead(p));
    std::unique_ptr<MonomialObj> b = MonomialQuotient(l, Lead(q));
    InternalAssert(kNoQuotient, a != nullptr && b != nullptr);
    std::unique_ptr<PolynomialObj> pa = MonomialTimesPolynomial(*a, p);
    std::unique_ptr<PolynomialObj> qb = MonomialTimesPolynomial(*b, q);
    return PolynomialDifference(*pa, *qb);
}

std::unique_ptr<PolynomialObj> PolynomialNormalForm(const PolynomialObj& p, const MList& G) {
    return NormalForm(p, AllOf(G));
}

// Unlike the full normal form, this stops at the first leading monomial without a divisor and
// leaves the tail unreduced: x^2 + y modulo y stays as it is, where PolynomialNormalForm gives
// x^2.
std::unique_ptr<PolynomialObj> ReduceLeadingMonomial(const PolynomialObj& p, const MList& G) {
    auto cur = std::make_unique<PolynomialObj>(p);
    while (!IsNull(*cur)) {
        const PolynomialObj* g = FindDivisor(Lead(*cur), AllOf(G));
        if (g == nullptr)
            break;
        cur = ReduceLead(*cur, *g);
    }
    cur->ZeroWhenEmpty();
    return cur;
}

// Replaces members by their normal form modulo the others until a whole pass changes nothing. A
// member reduced to zero keeps its slot: of two equal polynomials the first becomes zero, is then
// ignored as a divisor, and the second survives.
void InterreducePolynomials(MCollection& G) {
    bool changed = true;
    while (changed) {
        changed = false;
        for (int32_t i = 0; i < G.count; ++i) {
            Divisors others = AllOf(G);
            others.skip = i;
            PolynomialObj* old = PolyAt(G, i);
            std::unique_ptr<PolynomialObj> nf = NormalForm(*old, others);
            if (ComparePolynomials(*nf, *old) != 0) {
                // The old polynomial is freed at the end of this block, after AtPut has
                // overwritten its slot.
                std::unique_ptr<PolynomialObj> replaced(old);
                G.AtPut(i, nf.release());
                changed = true;
                // The scan restarts at the first member, because the new polynomial may reduce
                // members already passed.
                break;
            }
        }
    }
}

// Pairs are kept as indices into G, which works because members are appended here but never
// removed or moved after the interreduction. The result is not interreduced again.
void GroebnerBasis(MCollection& G) {
    InterreducePolynomials(G);
    IntRel pairs(0);
    for (int32_t i = 0; i < G.count; ++i) {
        for (int32_t j = i + 1; j < G.count; ++j)
            pairs.InsertPair(i, j);
    }
    while (pairs.count > 0) {
        IntPair pr = pairs.items[0];
        pairs.AtDelete(0);
        const PolynomialObj& gi = *PolyAt(G, pr.x);
        const PolynomialObj& gj = *PolyAt(G, pr.y);
        // With coprime leads the S-polynomial reduces to zero by the two polynomials themselves,
        // so the costly reduction can be skipped.
        if (IsNull(gi) || IsNull(gj) || LeadsCoprime(gi, gj))
            continue;
        std::unique_ptr<PolynomialObj> nf = ReducedSPolynomial(gi, gj, G);
        if (IsNull(*nf))
            continue;
        // The remainder will get index n, so it is paired with members 0 to n - 1: with three
        // members, the new one gets index 3 and the pairs (0,3), (1,3) and (2,3).
        int32_t n = G.count;
        for (int32_t i = 0; i < n; ++i)
            pairs.InsertPair(i, n);
        G.AtInsert(n, std::move(nf));
    }
}

int32_t GroebnerBasisLimited(MCollection& G) {
    GroebnerGaveUp = false;
    InterreducePolynomials(G);
    // Holds finished S-polynomials instead of index pairs, since members leave G below and indices
    // would shift. Entries before next are already taken; those from next on are pending.
    std::vector<std::unique_ptr<PolynomialObj>> work;
    auto addPairsWith = [&](const PolynomialObj& p, int32_t upTo) {
        for (int32_t i = 0; i < upTo; ++i) {
            const PolynomialObj& g = *PolyAt(G, i);
            if (&g == &p || IsNull(g) || IsNull(p) || LeadsCoprime(g, p))
                continue;
            work.push_back(SPolynomial(g, p));
        }
    };
    for (int32_t j = 1; j < G.count; ++j)
        addPairsWith(*PolyAt(G, j), j);
    size_t next = 0;
    while (next < work.size()) {
        // Checked before an entry is taken: 19 pending entries let the loop go on, 20 stop it.
        if (work.size() - next >= kPendingLimit) {
            GroebnerGaveUp = true;
            break;
        }
        std::unique_ptr<PolynomialObj> s = std::move(work[next++]);
        std::unique_ptr<PolynomialObj> nf = PolynomialNormalForm(*s, G);
        s.reset();
        if (IsNull(*nf))
            continue;
        // Members that the new polynomial reduces go back to the work list.
        MObject* single[1] = {nf.get()};
        // Runs backwards so that AtDelete does not shift members still to be visited.
        for (int32_t i = G.count - 1; i >= 0; --i) {
            PolynomialObj* g = PolyAt(G, i);
            bool reduced = ComparePolynomials(*NormalForm(*g, Divisors{single, 1}), *g) != 0;
            if (reduced) {
                G.AtDelete(i);
                // Ownership passes from G to the work list.
                work.emplace_back(g);
            }
        }
        // The new polynomial is not in G yet, so it is paired with the remaining members and not
        // with itself.
        addPairsWith(*nf, G.count);
        G.AtInsert(G.count, std::move(nf));
    }
    // What is still pending stays in G, which so keeps generating the same ideal.
    int32_t left = static_cast<int32_t>(work.size() - next);
    for (size_t i = next; i < work.size(); ++i)
        G.AtInsert(G.count, std::move(work[i]));
    return left;
}

// Buchberger's criterion: G is a basis exactly when its S-polynomials all reduce to zero modulo G.
// Lists with fewer than two members pass at once.
bool IsGroebnerBasis(const MList& G) {
    for (int32_t i = 0; i < G.count; ++i) {
        for (int32_t j = i + 1; j < G.count; ++j) {
            if (!IsNull(*ReducedSPolynomial(*PolyAt(G, i), *PolyAt(G, j), G)))
                return false;
        }
    }
    return true;
}

// Numbers the variables from 1: first those that occur somewhere as a plain linear monomial and
// never beside another variable, then the rest by first appearance. For x2*x3 + x7, variable 7
// gets 1, 2 gets 2, 3 gets 3, and count is 3.
void BuildVariableOrder(const MList& G, int32_t& count, NatFunc& order) {
    NatSet alone(0, 4);
    NatSet shared(0, 4);
    NatSet seen(0, 4);
    IntSequence firstSeen(0);
    for (int32_t i = 0; i < G.count; ++i) {
        const PolynomialObj& p = *PolyAt(G, i);
        for (int32_t k = 0; k < p.count; ++k) {
            const NatFunc& e = p.MonomialAt(k)->exponents;
            if (e.count == 1 && e.items[0].y == 1)
                alone.InsertElem(e.items[0].x);
            for (int32_t v = 0; v < e.count; ++v) {
                int32_t x = e.items[v].x;
                if (e.count >= 2)
                    shared.InsertElem(x);
                if (!seen.HasElem(x)) {
                    seen.InsertElem(x);
                    firstSeen.Insert(x);
                }
            }
        }
    }
    order.DeleteAll();
    int32_t n = 0;
    for (int32_t i = 0; i < alone.count; ++i) {
        int32_t x = alone.items[i].x;
        if (!shared.HasElem(x))
            order.Assign(x, ++n);
    }
    for (int32_t i = 0; i < firstSeen.count; ++i) {
        int32_t x = firstSeen.items[i];
        if (!order.HasElem(x))
            order.Assign(x, ++n);
    }
    count = n;
}

// A variable missing from order keeps its number, so order must not give that number to another
// variable. An order built from the same G covers every variable in it.
void RenumberVariables(MCollection& G, const NatFunc& order) {
    for (int32_t i = 0; i < G.count; ++i) {
        std::unique_ptr<PolynomialObj> p(PolyAt(G, i));  // replaced by its renumbering
        auto n = std::make_unique<PolynomialObj>();
        for (int32_t k = 0; k < p->count; ++k) {
            const MonomialObj& m = *p->MonomialAt(k);
            auto r = std::make_unique<MonomialObj>(m.coefficient);
            for (int32_t v = 0; v < m.exponents.count; ++v) {
                int32_t x = m.exponents.items[v].x;
                int32_t nx = order.HasElem(x) ? order.Value(x) : x;
                r->exponents.Insert(IntPair{nx, m.exponents.items[v].y});
            }
            // Inserted anew instead of copied in sequence, because the renumbering can change how
            // the monomials compare.
            n->Insert(std::move(r));
        }
        n->ZeroWhenEmpty();
        G.AtPut(i, n.release());
    }
}

}  // namespace checker::base
