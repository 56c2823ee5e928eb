// The equalities of terms, types, adjectives and formulas.
#include "checker/repr/equality.h"

#include <vector>

#include "checker/base/constructor_kinds.h"
#include "checker/base/errors.h"
#include "checker/base/requirements.h"
#include "checker/repr/checker_services.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/orders.h"

namespace checker::repr {

namespace {

// Term by term with the given equality; lists of different lengths are never equal.
template <bool (*TrmEq)(const TrmObj&, const TrmObj&)>
bool EqListBy(TrmList a, TrmList b) {
    // Stops at the end of the shorter list. Lists (t1, t2) and (t1, t2, t3) pass both rounds, and
    // the final test then finds b not exhausted and answers false. Two empty lists are equal.
    for (; a != nullptr && b != nullptr; a = a->next.get(), b = b->next.get()) {
        if (!TrmEq(*a->term, *b->term))
            return false;
    }
    return a == nullptr && b == nullptr;
}

// Wraps the template for StrictEqTrm, so that arguments stay strict at every depth of functor
// terms.
bool StrictEqTrmList(TrmList a, TrmList b) {
    return EqListBy<StrictEqTrm>(a, b);
}

// Two nodes through their constructor's adjustment: the same base number and equal adjusted
// arguments.
template <auto Adjust, class Node>
bool EqAdjusted(const Node& x, const Node& y) {
    // The adjusted numbers and lists are compared in place of the nodes' own fields, so a
    // redefinition can equal its original. The arguments go through EqTrmList, not the strict
    // form.
    int32_t nx = 0, ny = 0;
    TrmList ax = nullptr, ay = nullptr;
    Adjust(x, nx, ax);
    Adjust(y, ny, ay);
    return nx == ny && EqTrmList(ax, ay);
}

// Only the sample depends on strictSample; the bound variables' types and the formula are compared
// by EqTyp and EqFrm in both cases. The identifiers take no part. The count test comes first
// because the loop indexes both type lists with the same i.
bool EqFraenkel(const FraenkelTrmObj& x, const FraenkelTrmObj& y, bool strictSample) {
    if (x.types.count != y.types.count)
        return false;
    for (int32_t i = 0; i < x.types.count; ++i) {
        if (!EqTyp(*x.TypAt(i), *y.TypAt(i)))
            return false;
    }
    const bool samples =
        strictSample ? StrictEqTrm(*x.sample, *y.sample) : EqTrm(*x.sample, *y.sample);
    return samples && EqFrm(*x.formula, *y.formula);
}

// The conjuncts of a conjunction flattened one level, each through SkipLocPred.
std::vector<const FrmObj*> FlattenOnce(const ConjFrmObj& c) {
    // The result borrows its pointers from c, so it must not outlive c. For p & (q & (r & s)) it
    // holds three entries: p, q and the conjunction r & s, which stays whole.
    std::vector<const FrmObj*> out;
    for (int32_t i = 0; i < c.Count(); ++i) {
        const FrmObj& f = SkipLocPred(*c.At(i));
        if (f.kind == kFrmConj) {
            const auto& inner = static_cast<const ConjFrmObj&>(f);
            for (int32_t k = 0; k < inner.Count(); ++k)
                out.push_back(inner.At(k));
        } else {
            out.push_back(&f);
        }
    }
    return out;
}

}  // namespace

// Private functors are peeled off both sides before the kinds are looked at, so such a term equals
// its value.
bool EqTrm(const TrmObj& a, const TrmObj& b) {
    const TrmObj& x = SkipLocFunc(a);
    const TrmObj& y = SkipLocFunc(b);
    // An inferred constant may still equal a term of another kind: it is replaced by its term and
    // the comparison starts again. A constant standing for numeral 3 thus equals the numeral 3 in
    // the second round.
    if (x.kind != y.kind) {
        if (x.kind == 'D')
            return EqTrm(InferredConstTerm(x), y);
        if (y.kind == 'D')
            return EqTrm(x, InferredConstTerm(y));
        return false;
    }
    switch (x.kind) {
        case 'A':
        case 'B':
        case 'C':
        case 'E':
        case 'N':
        case 'X':
        case 'Z':
            return VarNrOf(x) == VarNrOf(y);
        case 'D':
            // Equal numbers settle it without walking the terms. Constants with different numbers
            // are still equal when the terms they stand for are.
            return VarNrOf(x) == VarNrOf(y) || EqTrm(InferredConstTerm(x), InferredConstTerm(y));
        case kTrmInCor:
        case kTrmIt:
            return true;
        case 'F':
        case 'G':
        case 'H':
        case 'U': {
            const auto& fx = static_cast<const FuncTrmObj&>(x);
            const auto& fy = static_cast<const FuncTrmObj&>(y);
            // These kinds compare their own numbers with no adjustment; among the functor-like
            // terms only 'K' goes through AdjustFuncTrm.
            return fx.nr == fy.nr && EqTrmList(fx.args.get(), fy.args.get());
        }
        case 'K':
            return EqAdjusted<AdjustFuncTrm>(static_cast<const FuncTrmObj&>(x),
                                             static_cast<const FuncTrmObj&>(y));
        case kTrmFraenkel:
            return EqFraenkel(static_cast<const FraenkelTrmObj&>(x),
                              static_cast<const FraenkelTrmObj&>(y),
                              false);
        default:
            // Reached only when both kinds agree, because a pair of different kinds has been
            // answered above.
            base::InternalError(2050);
    }
}

bool EqTrmList(TrmList a, TrmList b) {
    return EqListBy<EqTrm>(a, b);
}

// Private functors are still peeled off, but inferred constants are not replaced by their terms
// and redefinitions are not followed.
bool StrictEqTrm(const TrmObj& a, const TrmObj& b) {
    const TrmObj& x = SkipLocFunc(a);
    const TrmObj& y = SkipLocFunc(b);
    if (x.kind != y.kind)
        return false;
    switch (x.kind) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'N':
        case 'X':
        case 'Z':
            // Includes 'D': two inferred constants with different numbers differ here even if
            // EqTrm finds their terms equal.
            return VarNrOf(x) == VarNrOf(y);
        case kTrmInCor:
        case kTrmIt:
            return true;
        case 'F':
        case 'G':
        case 'H':
        case 'K':
        case 'U': {
            const auto& fx = static_cast<const FuncTrmObj&>(x);
            const auto& fy = static_cast<const FuncTrmObj&>(y);
            return fx.nr == fy.nr && StrictEqTrmList(fx.args.get(), fy.args.get());
        }
        case kTrmFraenkel:
            return EqFraenkel(
                static_cast<const FraenkelTrmObj&>(x), static_cast<const FraenkelTrmObj&>(y), true);
        default:
            base::InternalError(2050);
    }
}

// The value must agree too, so an adjective and its negated form are never equal, whatever their
// arguments.
bool EqAttr(const AttrObj& a, const AttrObj& b) {
    int32_t na = 0, nb = 0;
    TrmList aa = nullptr, ab = nullptr;
    AdjustAttr(a, na, aa);
    AdjustAttr(b, nb, ab);
    return na == nb && a.value == b.value && EqTrmList(aa, ab);
}

bool StrictEqAttr(const AttrObj& a, const AttrObj& b) {
    return a.nr == b.nr && a.value == b.value && StrictEqTrmList(a.args.get(), b.args.get());
}

bool SameBaseAndValue(const AttrObj& a, const AttrObj& b) {
    return OriginalAttrNr(a) == OriginalAttrNr(b) && a.value == b.value;
}

// Each side's lower adjectives are looked up among the other's upper ones, so types written
// differently can still agree. With a lower {1}, b lower {2} and both upper {1, 2}, the result is
// true; if b's upper were only {2}, a's 1 would be missing and the result false.
bool EqAttrColls(const TypObj& a, const TypObj& b, AttrTest test) {
    return a.lower->IsSubsetOf(*b.upper, test) && b.lower->IsSubsetOf(*a.upper, test);
}

// Structure types ('G') are compared by their own number, while modes ('M') go through AdjustTyp
// so that redefined modes can match. Two incorrect types ('?') are equal.
bool EqTyp(const TypObj& a, const TypObj& b) {
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
        case '?':
            return true;
        case 'G':
            return EqAttrColls(a, b, EqAttr) && a.nr == b.nr &&
                   EqTrmList(a.args.get(), b.args.get());
        case 'M':
            return EqAttrColls(a, b, EqAttr) && EqAdjusted<AdjustTyp>(a, b);
        default:
            base::InternalError(2048);
    }
}

// Strict in the number, also for modes, and in the adjectives. The type's own arguments are still
// compared by EqTrmList, so an inferred constant among them can match its term.
bool StrictEqTyp(const TypObj& a, const TypObj& b) {
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
        case '?':
            return true;
        case 'G':
        case 'M':
            return a.nr == b.nr && EqAttrColls(a, b, StrictEqAttr) &&
                   EqTrmList(a.args.get(), b.args.get());
        default:
            base::InternalError(2004);
    }
}

bool EqRadixTyp(const TypObj& a, const TypObj& b) {
    // Only a's kind is checked, and before the comparison, so the order of the arguments matters:
    // a '?' as a stops the program, while a '?' as b against a mode just gives false.
    if (a.kind != 'G' && a.kind != 'M')
        base::InternalError(2051);
    if (a.kind != b.kind)
        return false;
    if (a.kind == 'G')
        return a.nr == b.nr && EqTrmList(a.args.get(), b.args.get());
    return EqAdjusted<AdjustTyp>(a, b);
}

// One-way, unlike EqAttrColls: a may have more adjectives than b asks for.
bool AttrsIncluded(const TypObj& a, const TypObj& b, AttrTest test) {
    return b.lower->count == 0 || b.lower->IsSubsetOf(*a.upper, test);
}

bool EqFrm(const FrmObj& a, const FrmObj& b) {
    const FrmObj& x = SkipLocPred(a);
    const FrmObj& y = SkipLocPred(b);
    if (x.kind != y.kind)
        return false;
    switch (x.kind) {
        case kFrmConj: {
            const auto& cx = static_cast<const ConjFrmObj&>(x);
            const auto& cy = static_cast<const ConjFrmObj&>(y);
            // With equal counts the conjuncts are compared place by place and that answer is
            // final. Their order matters, so p & q does not match q & p unless p and q are equal.
            if (cx.Count() == cy.Count()) {
                for (int32_t i = 0; i < cx.Count(); ++i) {
                    if (!EqFrm(*cx.At(i), *cy.At(i)))
                        return false;
                }
                return true;
            }
            // Different counts may come from nesting alone: (p & q) & r has two conjuncts and p &
            // q & r has three, but both flatten to p, q, r. Flattened lists of different sizes
            // cannot match.
            std::vector<const FrmObj*> fx = FlattenOnce(cx);
            std::vector<const FrmObj*> fy = FlattenOnce(cy);
            if (fx.size() != fy.size())
                return false;
            for (size_t i = 0; i < fx.size(); ++i) {
                if (!EqFrm(*fx[i], *fy[i]))
                    return false;
            }
            return true;
        }
        case kFrmThesis:
        case kFrmVerum:
        case kFrmInCor:
            return true;
        case 'P':
        case 'S': {
            const auto& px = static_cast<const PredFrmObj&>(x);
            const auto& py = static_cast<const PredFrmObj&>(y);
            return px.nr == py.nr && EqTrmList(px.args.get(), py.args.get());
        }
        case 'V':
            return EqAdjusted<AdjustAttrFrm>(static_cast<const PredFrmObj&>(x),
                                             static_cast<const PredFrmObj&>(y));
        case 'R': {
            int32_t nx = 0, ny = 0;
            TrmList ax = nullptr, ay = nullptr;
            AdjustPredFrm(static_cast<const PredFrmObj&>(x), nx, ax);
            AdjustPredFrm(static_cast<const PredFrmObj&>(y), ny, ay);
            if (nx != ny)
                return false;
            // Equality is symmetric, so its sides may match crosswise: for c1 = c2 against c2 = c1
            // the straight test fails and the crossed one succeeds. The guard ensures that both
            // adjusted lists have two arguments before they are dereferenced; otherwise the lists
            // are compared in order.
            if (nx == base::ReqValue[base::rqEqualsTo] && ax && ax->next && ay && ay->next) {
                const TrmObj& x1 = *ax->term;
                const TrmObj& x2 = *ax->next->term;
                const TrmObj& y1 = *ay->term;
                const TrmObj& y2 = *ay->next->term;
                return (EqTrm(x1, y1) && EqTrm(x2, y2)) || (EqTrm(x1, y2) && EqTrm(x2, y1));
            }
            return EqTrmList(ax, ay);
        }
        case kFrmQual: {
            const auto& qx = static_cast<const QualFrmObj&>(x);
            const auto& qy = static_cast<const QualFrmObj&>(y);
            return EqTrm(*qx.term, *qy.term) && EqTyp(*qx.type, *qy.type);
        }
        case kFrmUniv: {
            const auto& ux = static_cast<const UnivFrmObj&>(x);
            const auto& uy = static_cast<const UnivFrmObj&>(y);
            // The variable identifier given to NewUnivFrmWithVar is not compared, so formulas
            // differing only in it are equal.
            return EqTyp(*ux.type, *uy.type) && EqFrm(*ux.scope, *uy.scope);
        }
        case kFrmNeg:
            return EqFrm(*static_cast<const NegFrmObj&>(x).arg,
                         *static_cast<const NegFrmObj&>(y).arg);
        default:
            base::InternalError(2049);
    }
}

}  // namespace checker::repr
