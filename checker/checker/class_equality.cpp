/*
 * Decides by recursion whether two terms, argument lists, types or formulas are the same once
 * equal classes are identified. A non-zero class number on the left term settles a comparison at
 * once; otherwise the walk goes down through kind, constructor and arguments. Terms, types and
 * formulas call each other, since a Fraenkel term contains types and a formula. The classes are
 * only read, so a result holds until the next union.
 */
#include "checker/checker/class_equality.h"

#include "checker/base/errors.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/equality.h"
#include "checker/repr/orders.h"
#include "checker/repr/trm_list.h"

namespace checker::checker {

namespace cr = ::checker::repr;

namespace {

// Equal base numbers and base argument lists after the adjustment of both sides.
template <class T>
bool EqualAdjusted(const T& a, const T& b, void (*adjust)(const T&, int32_t&, cr::TrmList&)) {
    // TrmList is a bare pointer, so la and lb own nothing. The lists are walked only when the base
    // numbers agree.
    int32_t na = 0;
    int32_t nb = 0;
    cr::TrmList la = nullptr;
    cr::TrmList lb = nullptr;
    adjust(a, na, la);
    adjust(b, nb, lb);
    return na == nb && EqualTermListByClass(la, lb);
}

}  // namespace

bool EqualTermsByClass(const cr::TrmObj& a, const cr::TrmObj& b) {
    // Only the number of a decides which way to go: with a in class 4, b matches just when its
    // number is 4 too, whatever the two kinds are. With 0 on a the structure is compared, and the
    // number of b is not looked at.
    if (ClassNrOf(a) != 0)
        return ClassNrOf(b) == ClassNrOf(a);
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
        case cr::kTrmInCor:
            return true;
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'N':
            return cr::VarNrOf(a) == cr::VarNrOf(b);
        case 'F':
        case 'G':
        case 'H':
        case 'U': {
            const auto& fa = static_cast<const cr::FuncTrmObj&>(a);
            const auto& fb = static_cast<const cr::FuncTrmObj&>(b);
            return fa.nr == fb.nr && EqualTermListByClass(fa.args.get(), fb.args.get());
        }
        // Functor terms go through the adjustment, so two different numbers still match when they
        // lead to the same base number with equal base arguments; the kinds above need the same
        // number as written.
        case 'K':
            return EqualAdjusted(static_cast<const cr::FuncTrmObj&>(a),
                                 static_cast<const cr::FuncTrmObj&>(b),
                                 cr::AdjustFuncTrm);
        case cr::kTrmFraenkel:
            return EqualFraenkelParts(a, b);
        default:
            base::InternalError(2022);
    }
}

bool EqualFraenkelParts(const cr::TrmObj& a, const cr::TrmObj& b) {
    const auto& fa = static_cast<const cr::FraenkelTrmObj&>(a);
    const auto& fb = static_cast<const cr::FraenkelTrmObj&>(b);
    if (fa.types.count != fb.types.count)
        return false;
    for (int32_t i = 0; i < fa.types.count; ++i) {
        if (!EqualTypesByClass(*fa.TypAt(i), *fb.TypAt(i)))
            return false;
    }
    return EqualTermsByClass(*fa.sample, *fb.sample) &&
           EqualFormulasByClass(*fa.formula, *fb.formula);
}

bool EqualTermListByClass(cr::TrmList a, cr::TrmList b) {
    while (a != nullptr && b != nullptr) {
        if (!EqualTermsByClass(*a->term, *b->term))
            return false;
        a = a->next.get();
        b = b->next.get();
    }
    return a == nullptr && b == nullptr;
}

bool EqualTermListButLast(cr::TrmList a, cr::TrmList b) {
    // Stops when either list is at its last cell, which is not compared. (x, y, z) and (x, y, w)
    // compare x and y and give true; (x) and (x, y) give false. An empty list and a list of one
    // element give true, since neither has anything before a last element.
    while (a != nullptr && b != nullptr && a->next != nullptr && b->next != nullptr) {
        if (!EqualTermsByClass(*a->term, *b->term))
            return false;
        a = a->next.get();
        b = b->next.get();
    }
    const bool aLast = a == nullptr || a->next == nullptr;
    const bool bLast = b == nullptr || b->next == nullptr;
    return aLast && bLast;
}

bool EqualAttrsByClass(const cr::AttrObj& b, const cr::AttrObj& a) {
    return a.value == b.value && EqualAdjusted(a, b, cr::AdjustAttr);
}

bool EqualTypesByClass(const cr::TypObj& a, const cr::TypObj& b) {
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
        case 'M':
            return cr::EqAttrColls(a, b, EqualAttrsByClass) && EqualAdjusted(a, b, cr::AdjustTyp);
        case 'G':
            return a.nr == b.nr && cr::EqAttrColls(a, b, EqualAttrsByClass) &&
                   EqualTermListByClass(a.args.get(), b.args.get());
        default:
            base::InternalError(2020);
    }
}

namespace {

// A symmetric predicate formula's arguments with its property arguments exchanged, compared
// with the other formula's base arguments.
bool EqualSwapped(const cr::PredFrmObj& sym, cr::TrmList otherBase) {
    // arg1 and arg2 are positions in the full argument list of sym, so the exchange is done before
    // the reduction to base arguments. With positions 1 and 2, R(x, y) is compared as R(y, x). The
    // swapped list stays in a local until the comparison is over, since its adjusted form is only
    // a bare pointer.
    const cr::ConstrObj* c = cr::Constr(base::coPredicate, sym.nr);
    if (!c->properties.Has(base::sySymmetry))
        return false;
    cr::OwnedTrmList swapped =
        cr::SwapTrmListArgs(c->properties.arg1, c->properties.arg2, sym.args.get());
    return EqualTermListByClass(cr::AdjustTrmOfKind('R', sym.nr, swapped.get()), otherBase);
}

}  // namespace

bool EqualFormulasByClass(const cr::FrmObj& a, const cr::FrmObj& b) {
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
        case cr::kFrmConj: {
            const auto& ca = static_cast<const cr::ConjFrmObj&>(a);
            const auto& cb = static_cast<const cr::ConjFrmObj&>(b);
            if (ca.Count() != cb.Count())
                return false;
            for (int32_t i = 0; i < ca.Count(); ++i) {
                if (!EqualFormulasByClass(*ca.At(i), *cb.At(i)))
                    return false;
            }
            return true;
        }
        case 'P':
        case 'S': {
            const auto& pa = static_cast<const cr::PredFrmObj&>(a);
            const auto& pb = static_cast<const cr::PredFrmObj&>(b);
            return pa.nr == pb.nr && EqualTermListByClass(pa.args.get(), pb.args.get());
        }
        case 'R': {
            const auto& pa = static_cast<const cr::PredFrmObj&>(a);
            const auto& pb = static_cast<const cr::PredFrmObj&>(b);
            int32_t na = 0;
            int32_t nb = 0;
            cr::TrmList la = nullptr;
            cr::TrmList lb = nullptr;
            cr::AdjustPredFrm(pa, na, la);
            cr::AdjustPredFrm(pb, nb, lb);
            if (na != nb)
                return false;
            if (EqualTermListByClass(la, lb))
                return true;
            // Reached with equal base numbers but unequal lists. The symmetry property is looked
            // up under each formula's own number, so when pa's predicate lacks it, pb's is tried,
            // which can be another predicate with the same base.
            if (cr::Constr(base::coPredicate, pa.nr)->properties.Has(base::sySymmetry))
                return EqualSwapped(pa, lb);
            return EqualSwapped(pb, la);
        }
        case cr::kFrmThesis:
        case cr::kFrmVerum:
        case cr::kFrmInCor:
            return true;
        case 'V':
            return EqualAdjusted(static_cast<const cr::PredFrmObj&>(a),
                                 static_cast<const cr::PredFrmObj&>(b),
                                 cr::AdjustAttrFrm);
        case cr::kFrmQual: {
            const auto& qa = static_cast<const cr::QualFrmObj&>(a);
            const auto& qb = static_cast<const cr::QualFrmObj&>(b);
            return EqualTermsByClass(*qa.term, *qb.term) && EqualTypesByClass(*qa.type, *qb.type);
        }
        case cr::kFrmUniv: {
            const auto& ua = static_cast<const cr::UnivFrmObj&>(a);
            // No variable is renamed: inside the scopes a variable without a class number matches
            // by kind and number.
            const auto& ub = static_cast<const cr::UnivFrmObj&>(b);
            return EqualTypesByClass(*ua.type, *ub.type) &&
                   EqualFormulasByClass(*ua.scope, *ub.scope);
        }
        case cr::kFrmNeg:
            return EqualFormulasByClass(*static_cast<const cr::NegFrmObj&>(a).arg,
                                        *static_cast<const cr::NegFrmObj&>(b).arg);
        default:
            base::InternalError(2021);
    }
}

bool AttrCollsClash(const cr::MAttrCollection& a, const cr::MAttrCollection& b) {
    // A merge walk: both collections must be ordered by CompareAttr, and that order must ignore
    // the value, or opposite adjectives would not meet. For {p, q} against {non q}, p is passed
    // over as smaller, then q meets non q and the values differ.
    int32_t i = 0;
    int32_t j = 0;
    while (i < a.count && j < b.count) {
        const int order = cr::CompareAttr(*a.AttrAt(i), *b.AttrAt(j));
        if (order < 0) {
            ++i;
        } else if (order > 0) {
            ++j;
        } else {
            if (a.AttrAt(i)->value != b.AttrAt(j)->value)
                return true;
            ++i;
            ++j;
        }
    }
    return false;
}

}  // namespace checker::checker
