/*
 * Describes complex-valued equivalence classes by polynomials over class variables and uses them
 * to find equalities and contradictions between classes. Classes are first marked complex from the
 * arithmetic terms they hold, and BuildAllPolynomials relies on those marks when it turns member
 * terms into polynomials. The solving functions then unite classes that share a polynomial or can
 * be substituted for one another, while DeriveLinearEqualities treats power products as unknowns
 * of a linear system and adds the equal pairs it finds to the pending list. The state is shared
 * through gClasses, and the uniting loops stop once gContradiction is set. Since a union can
 * retire a class number, numbers kept in pair lists go through CurrentClass before their records
 * are read.
 */
#include "checker/checker/class_arithmetic.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "checker/base/errors.h"
#include "checker/base/requirements.h"
#include "checker/checker/class_equality.h"
#include "checker/checker/class_polynomials.h"
#include "checker/checker/congruence.h"
#include "checker/checker/equality_classes.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/trm_list.h"

namespace checker::checker {

namespace cb = ::checker::base;
namespace cr = ::checker::repr;

namespace {

using Poly = std::unique_ptr<cb::PolynomialObj>;

ClassRec& Rec(int32_t k) {
    return gClasses[static_cast<size_t>(k)];
}

cb::Requirement RequirementOf(const cr::TrmObj& t) {
    // The lookup goes by the base number, so a redefined addition is still treated as addition.
    // Terms other than 'K' have no requirement.
    return t.kind == 'K' ? cb::ConstrReqTable[cr::ConstrNrOfTrm(t)] : cb::rqNone;
}

int32_t ArgClass(const cr::TrmObj& t, int32_t pos) {
    const cr::TrmObj* a = cr::TrmAt(static_cast<const cr::FuncTrmObj&>(t).args.get(), pos);
    // Zero stands for a missing argument and is no class number, as classes are numbered from 1.
    // For a negation, position 2 gives 0, and the caller must not use it.
    return a == nullptr ? 0 : CurrentClass(ClassNrOf(*a));
}

Poly Constant(const cb::RComplex& c) {
    return std::make_unique<cb::PolynomialObj>(c);
}

bool HasPolys(int32_t k) {
    return Rec(k).alive && !Rec(k).polynomials.empty();
}

bool KnownWithOne(int32_t k) {
    // The class's single polynomial can then be put in place of another class's variable.
    return Rec(k).value.known && Rec(k).polynomials.size() == 1;
}

bool SharePolynomial(int32_t a, int32_t b) {
    for (const auto& p : Rec(a).polynomials) {
        for (const auto& q : Rec(b).polynomials) {
            // One match is enough: lists {2x, x+1} and {x+1} share a polynomial although their
            // first entries differ.
            if (cb::ComparePolynomials(*p, *q) == 0)
                return true;
        }
    }
    return false;
}

bool HoldsPair(const cb::IntRel& rel, int32_t a, int32_t b) {
    for (int32_t i = 0; i < rel.count; ++i) {
        const cb::IntPair& p = rel.items[i];
        // The order within a pair does not matter: (3,5) is found when asked for (5,3).
        if ((p.x == a && p.y == b) || (p.x == b && p.y == a))
            return true;
    }
    return false;
}

void PolynomialsOfMember(int32_t c, const cr::TrmObj& t, NotedClasses& noted) {
    ClassRec& r = Rec(c);
    const bool complex = IsComplexClass(c);
    switch (t.kind) {
        case 'D':
            if (r.value.known) {
                InsertPolynomial(r, Constant(r.value.value));
                // A class is noted when a member gives it a value or an expression in other
                // classes, not when it only gets its own variable. The noted set is what
                // PropagateSolvedClasses starts from.
                noted.insert(c);
            } else if (complex && r.polynomials.empty()) {
                // The variable is only a fallback here, used when no earlier member has given the
                // class a polynomial.
                InsertPolynomial(r, ClassVariable(c));
            }
            return;
        case 'E':
        case 'F':
        case 'G':
        case 'H':
        case 'U':
        case cr::kTrmFraenkel:
            // The term has no arithmetic structure to use, so the class stands for itself.
            // BuildAllPolynomials removes this variable again if another member gives something
            // better.
            if (complex)
                InsertPolynomial(r, ClassVariable(c));
            return;
        case 'K':
            break;
        case 'N':
            // A numeral member carries its class's value.
            if (r.value.known) {
                InsertPolynomial(r, Constant(r.value.value));
                noted.insert(c);
            }
            return;
        default:
            cb::InternalError(2625);
    }
    // Only 'K' terms get this far. Both positions are fetched before the arity is known, so `b`
    // may be 0 and is used only by the binary operations.
    const int32_t a = ArgClass(t, 1);
    const int32_t b = ArgClass(t, 2);
    switch (RequirementOf(t)) {
        case cb::rqRealAdd:
            // The sum is formed from the variables of the argument classes, not from their
            // polynomials. If the arguments are in classes 2 and 3, the result is x2 + x3, and
            // known values are put in later by propagation.
            InsertPolynomial(r, cb::PolynomialSum(*ClassVariable(a), *ClassVariable(b)));
            noted.insert(c);
            return;
        case cb::rqRealMult:
            InsertPolynomial(r, cb::PolynomialProduct(*ClassVariable(a), *ClassVariable(b)));
            noted.insert(c);
            return;
        case cb::rqRealDiff:
            InsertPolynomial(r, cb::PolynomialDifference(*ClassVariable(a), *ClassVariable(b)));
            noted.insert(c);
            return;
        case cb::rqRealNeg:
            InsertPolynomial(r, std::make_unique<cb::PolynomialObj>(cb::CMinusOne, a));
            noted.insert(c);
            return;
        case cb::rqRealInv:
            // An inverse is not a polynomial in its argument, so the class keeps its own variable.
            InsertPolynomial(r, ClassVariable(c));
            return;
        case cb::rqRealDiv: {
            ValRec inv;
            // Division is linear only when the divisor's inverse is known. With a divisor of value
            // 4 the class gets 1/4 times the variable of `a`; otherwise the quotient is an unknown
            // of its own.
            ValInv(Rec(b).value, inv);
            if (inv.known) {
                InsertPolynomial(r, cb::PolynomialScale(inv.value, *ClassVariable(a)));
                noted.insert(c);
            } else {
                InsertPolynomial(r, ClassVariable(c));
            }
            return;
        }
        case cb::rqImaginaryUnit:
            // The class of the imaginary unit must have received its value before the polynomials
            // are built.
            if (!r.value.known)
                cb::InternalError(3292);
            InsertPolynomial(r, Constant(cb::CImUnit));
            noted.insert(c);
            return;
        default:
            if (r.value.known) {
                InsertPolynomial(r, Constant(r.value.value));
                noted.insert(c);
            } else if (complex) {
                InsertPolynomial(r, ClassVariable(c));
            }
            return;
    }
}

// The monomial with the coefficient 1: the power product the linearisation names.
bool SamePowerProduct(const cb::MonomialObj& a, const cb::MonomialObj& b) {
    return cb::CompareMonomials(a, b) == 0;
}

// p with every non-constant power product replaced by its variable y(i) (i from 1 in the order
// of `products`); null when a power product is not listed and `extend` is false.
Poly Linearize(const cb::PolynomialObj& p, std::vector<cb::MonomialObj>& products, bool extend) {
    auto result = std::make_unique<cb::PolynomialObj>();
    for (int32_t i = 0; i < p.count; ++i) {
        const cb::MonomialObj& m = *p.MonomialAt(i);
        if (m.IsConstant()) {
            result->Insert(std::make_unique<cb::MonomialObj>(m));
            continue;
        }
        // With an empty `products`, the terms 2xy, 3x and -4 taken in that order become 2y(1),
        // 3y(2) and -4. A later polynomial containing xy reuses y(1), which is what lets the
        // linear equations be combined.
        size_t k = 0;
        while (k < products.size() && !SamePowerProduct(products[k], m))
            ++k;
        if (k == products.size()) {
            if (!extend)
                return nullptr;
            products.push_back(m);
        }
        result->Insert(
            std::make_unique<cb::MonomialObj>(m.coefficient, static_cast<int32_t>(k) + 1));
    }
    result->ZeroWhenEmpty();
    return result;
}

}  // namespace

bool IsComplexClass(int32_t c) {
    return HasRequiredAdjective(c, cb::rqComplex);
}

void MarkComplex(int32_t c) {
    // Callers must pass a current class number; a retired one is an internal error.
    if (!Rec(c).alive)
        cb::InternalError(7321);
    if (IsComplexClass(c))
        return;
    cr::MAttrCollection& adj = *Rec(c).adjectives;
    adj.InsertAttr(cb::ReqValue[cb::rqComplex], 1, nullptr);
    // The new adjective may clash with those the class already has, and then the premises
    // contradict each other.
    if (!adj.consistent)
        gContradiction = true;
}

void MarkArithmeticClassesComplex() {
    if (cb::ReqValue[cb::rqComplex] <= 0)
        return;
    for (int32_t c = 1; c <= gClassCount && !gContradiction; ++c) {
        if (!Rec(c).alive)
            continue;
        for (size_t i = 0; i < Rec(c).terms.size() && !gContradiction; ++i) {
            const cr::TrmObj& t = *Rec(c).terms[i];
            if (t.kind == 'D') {
                // A 'D' term alone does not show that its class is a number; a known value does.
                if (Rec(c).value.known)
                    MarkComplex(c);
                continue;
            }
            switch (RequirementOf(t)) {
                case cb::rqRealAdd:
                case cb::rqRealMult:
                case cb::rqRealDiff:
                case cb::rqRealDiv:
                    // An arithmetic operation makes its arguments complex as well as its result,
                    // so the polynomials can use variables for all of them.
                    MarkComplex(ArgClass(t, 1));
                    MarkComplex(ArgClass(t, 2));
                    MarkComplex(c);
                    break;
                case cb::rqRealNeg:
                case cb::rqRealInv:
                    MarkComplex(ArgClass(t, 1));
                    MarkComplex(c);
                    break;
                case cb::rqImaginaryUnit:
                    MarkComplex(c);
                    break;
                default:
                    break;
            }
        }
    }
}

void UnionPendingNonComplex(cb::IntRel& e1) {
    const int32_t before = e1.count;
    for (int32_t i = 0; i < e1.count && !gContradiction;) {
        const int32_t x = CurrentClass(e1.items[i].x);
        const int32_t y = CurrentClass(e1.items[i].y);
        // One complex side is enough to make both complex, and the pair then waits for the
        // polynomial steps. Pairs with no complex side gain nothing from polynomials and are
        // united at once.
        if (IsComplexClass(x) || IsComplexClass(y)) {
            MarkComplex(x);
            MarkComplex(y);
            ++i;
        } else {
            UnionClasses(x, y);
            // Deleting moves the next pair into position `i`, so the index advances only when a
            // pair is kept.
            e1.AtDelete(i);
        }
    }
    // A smaller count means that classes were united, so the consequences of those unions have to
    // be worked out.
    if (!gContradiction && e1.count != before)
        EvaluateAndClose(false);
}

void BuildAllPolynomials() {
    if (cb::ReqValue[cb::rqComplex] <= 0)
        return;
    NotedClasses noted;
    for (int32_t c = 1; c <= gClassCount; ++c) {
        ClassRec& r = Rec(c);
        if (!r.alive)
            continue;
        for (size_t i = 0; i < r.terms.size(); ++i)
            PolynomialsOfMember(c, *r.terms[i], noted);
        // The class's own variable says nothing once there is another polynomial: class 5 with
        // {x5, x2+x3} keeps only x2+x3. If x5 is the only entry it stays, so the class is not left
        // without a polynomial.
        if (r.polynomials.size() > 1) {
            for (size_t i = 0; i < r.polynomials.size(); ++i) {
                if (r.polynomials[i]->AsVariable() == c) {
                    r.polynomials.erase(r.polynomials.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            }
        }
    }
    PropagateSolvedClasses(noted);
}

void UnionInferredEqualities(cb::IntRel& e2) {
    NotedClasses noted;
    while (e2.count > 0 && !gContradiction) {
        const int32_t x = e2.items[0].x;
        const int32_t y = e2.items[0].y;
        if (HasPolys(CurrentClass(x)) && HasPolys(CurrentClass(y))) {
            // A copy is taken because the substitution rewrites polynomials held by the classes,
            // possibly including this one.
            const cb::PolynomialObj first(*Rec(CurrentClass(y)).polynomials.front());
            SubstituteClassVariable(x, first, noted);
        }
        if (!gContradiction)
            UnionClasses(x, y);
        e2.AtDelete(0);
    }
    if (!gContradiction)
        PropagateSolvedClasses(noted);
    // The list is emptied even after a contradiction, so no pair is handled twice.
    e2.DeleteAll();
}

void UnionEqualPolynomials() {
    for (int32_t i = 1; i <= gClassCount && !gContradiction; ++i) {
        if (!HasPolys(i))
            continue;
        const int32_t last = gClassCount;
        for (int32_t j = i + 1; j <= last && !gContradiction; ++j) {
            // Both classes are tested again on each step, since a union just made may have retired
            // either of them.
            if (HasPolys(i) && HasPolys(j) && SharePolynomial(i, j))
                UnionClasses(i, j);
        }
    }
}

void SolvePendingByPolynomials(cb::IntRel& e1) {
    NotedClasses noted;
    // Each substitution can turn further polynomials into constants or bare variables, so the
    // whole round repeats while classes are still noted.
    do {
        for (int32_t c = 1; c <= gClassCount && !gContradiction; ++c) {
            if (!HasPolys(c))
                continue;
            const int32_t d = Rec(c).polynomials.front()->AsVariable();
            // A first polynomial that is just the variable of another class means the two classes
            // are equal. The other class must still be represented by its own variable, or the
            // substitution would ignore what is known about it.
            if (d <= 0 || d == c || !HasPolys(d) || Rec(d).polynomials.front()->AsVariable() != d)
                continue;
            // The variable with the lower number survives: for c = 8 and d = 3, x8 is replaced by
            // x3.
            if (d < c)
                SubstituteClassVariable(c, *ClassVariable(d), noted);
            else
                SubstituteClassVariable(d, *ClassVariable(c), noted);
            if (!gContradiction)
                UnionClasses(c, d);
        }
        if (gContradiction)
            return;
        PropagateSolvedClasses(noted);
        for (int32_t i = 0; i < e1.count && !gContradiction;) {
            const int32_t x = e1.items[i].x;
            const int32_t y = e1.items[i].y;
            const int32_t cx = CurrentClass(x);
            const int32_t cy = CurrentClass(y);
            if (!HasPolys(cx) || !HasPolys(cy)) {
                ++i;
                continue;
            }
            if (SharePolynomial(cx, cy)) {
                UnionClasses(x, y);
                e1.AtDelete(i);
                // The union may have made an earlier pair solvable, so the scan starts again.
                i = 0;
                continue;
            }
            const int32_t lx = Rec(cx).polynomials.front()->LinearVariable();
            const int32_t ly = Rec(cy).polynomials.front()->LinearVariable();
            bool united = false;
            if (cx == lx) {
                if (cy == ly) {
                    UnionClasses(x, y);
                    united = true;
                } else if (KnownWithOne(cy)) {
                    const cb::PolynomialObj p(*Rec(cy).polynomials.front());
                    SubstituteClassVariable(x, p, noted);
                    if (!gContradiction)
                        UnionClasses(x, y);
                    united = true;
                }
            } else if (KnownWithOne(cx)) {
                // Both sides of the pair are taken through their current classes.
                if (cy != ly) {
                    // The two sides shared no polynomial above, so a constant here differs from
                    // the value of `cx`. A pair demanding 3 = 5 is a contradiction.
                    if (Rec(cy).polynomials.front()->IsConstant())
                        gContradiction = true;
                } else {
                    const cb::PolynomialObj p(*Rec(cx).polynomials.front());
                    SubstituteClassVariable(cy, p, noted);
                    if (!gContradiction)
                        UnionClasses(x, y);
                    united = true;
                }
            }
            if (united)
                e1.AtDelete(i);
            else
                ++i;
        }
    } while (!noted.empty() && !gContradiction);
}

void DeriveLinearEqualities(cb::IntRel& e1) {
    std::vector<Poly> differences;
    for (int32_t i = 0; i < e1.count; ++i) {
        const int32_t x = CurrentClass(e1.items[i].x);
        const int32_t y = CurrentClass(e1.items[i].y);
        if (!HasPolys(x) || !HasPolys(y))
            continue;
        Poly d = cb::PolynomialDifference(*Rec(x).polynomials.front(), *Rec(y).polynomials.front());
        // A pair says that its difference is zero. Sides x+2 and x+5 leave -3, which is
        // impossible, while a difference of 0 holds already and adds no equation.
        if (d->IsConstant()) {
            if (!d->IsZero()) {
                gContradiction = true;
                return;
            }
            continue;
        }
        differences.push_back(std::move(d));
    }
    if (differences.empty())
        return;
    // The unknowns are numbered in the order they are met, so sorting first makes the numbering
    // independent of the order of the pairs.
    std::stable_sort(differences.begin(), differences.end(), [](const Poly& a, const Poly& b) {
        return cb::ComparePolynomials(*a, *b) < 0;
    });
    std::vector<cb::MonomialObj> products;
    std::vector<Poly> linear;
    for (const auto& d : differences)
        linear.push_back(Linearize(*d, products, true));
    std::stable_sort(linear.begin(), linear.end(), [](const Poly& a, const Poly& b) {
        return cb::ComparePolynomials(*a, *b) < 0;
    });
    cb::MCollection system(static_cast<int32_t>(linear.size()), 4);
    for (auto& l : linear)
        system.Insert(std::unique_ptr<cb::MObject>(l.release()));
    cb::SolveLinearPolynomials(system, gContradiction);
    if (gContradiction)
        return;
    for (int32_t i = 1; i <= gClassCount; ++i) {
        if (!HasPolys(i))
            continue;
        for (int32_t j = i + 1; j <= gClassCount; ++j) {
            // Pairs already pending are not added a second time.
            if (!HasPolys(j) || HoldsPair(e1, i, j))
                continue;
            bool equal = false;
            for (size_t a = 0; a < Rec(i).polynomials.size() && !equal; ++a) {
                for (size_t b = 0; b < Rec(j).polynomials.size() && !equal; ++b) {
                    Poly d =
                        cb::PolynomialDifference(*Rec(i).polynomials[a], *Rec(j).polynomials[b]);
                    Poly l = Linearize(*d, products, false);
                    // A power product absent from the system cannot be eliminated by it, so this
                    // difference cannot be shown to be zero.
                    if (l == nullptr)
                        continue;
                    // Given the equation x1 + x2 - 3 = 0, classes with polynomials x1 + x2 and 3
                    // have a difference that reduces to zero. Their pair is only recorded in `e1`;
                    // no classes are united here.
                    if (!l->IsConstant())
                        l = cb::ReduceByLinear(std::move(l), system);
                    equal = l->IsZero();
                }
            }
            if (equal)
                AddClassPair(e1, i, j);
        }
    }
}

}  // namespace checker::checker
