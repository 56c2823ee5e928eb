// The orders of terms, formulas and adjectives.
#include "checker/repr/orders.h"

#include "checker/base/constructor_kinds.h"
#include "checker/base/errors.h"
#include "checker/repr/constr_table.h"

namespace checker::repr {

// Defines two families of three-way orders over terms, types and formulas, with results -1, 0 or
// 1. CompareTrm and CompareFrm look through local functors and predicates to their expansions and
// rank terms by size first; CompareAttrFull, CompareTypFull and CompareFrmFull go by structure
// without a size. Both recurse through shared templates that receive the order for the parts as a
// parameter, which keeps each family within itself. ExpandedCompare is global state that affects
// only the full family, and CompareTrmExpanded sets it for one call.
bool ExpandedCompare = false;

namespace {

int Cmp(int64_t x, int64_t y) {
    // Compares instead of subtracting, so no difference can overflow.
    return x < y ? -1 : (x > y ? 1 : 0);
}

int64_t TrmSize(const TrmObj& t);

int64_t ListSize(TrmList list) {
    // An empty list gives 0, so a functor without arguments has size 1.
    int64_t n = 0;
    for (; list != nullptr; list = list->next.get())
        n += TrmSize(*list->term);
    return n;
}

int64_t TypSize(const TypObj& t) {
    // Adjectives add nothing, so types that differ only in them have the same size.
    return (t.kind == 'G' || t.kind == 'M') ? 1 + ListSize(t.args.get()) : 1;
}

int64_t TrmSize(const TrmObj& t) {
    switch (t.kind) {
        case 'F':
        case 'G':
        case 'K':
        case 'U':
            // A functor applied to two variables has size 1 + 1 + 1 = 3.
            return 1 + ListSize(static_cast<const FuncTrmObj&>(t).args.get());
        case 'H':
            // A local functor counts as its expansion and adds nothing of its own. This agrees
            // with SkipLocFunc, so that a local functor and its expansion can compare as equal in
            // CompareTrm.
            return TrmSize(*static_cast<const LocFuncTrmObj&>(t).value);
        case kTrmQua: {
            const auto& q = static_cast<const QuaTrmObj&>(t);
            return TrmSize(*q.term) + TypSize(*q.type);
        }
        default:
            // Covers variables and also Fraenkel terms, whose contents do not count; these matter
            // only once size and kind are equal.
            return 1;
    }
}

// The type order inside CompareTrm and CompareFrm.
int CompareTypRaw(const TypObj& a, const TypObj& b) {
    if (int c = Cmp(KindCode(a.kind), KindCode(b.kind)))
        return c;
    if (int c = Cmp(a.nr, b.nr))
        return c;
    const MAttrCollection& la = *a.lower;
    const MAttrCollection& lb = *b.lower;
    // Equal counts are also what lets the loop index both collections by la.count.
    if (int c = Cmp(la.count, lb.count))
        return c;
    for (int32_t i = 0; i < la.count; ++i) {
        const AttrObj& x = *la.AttrAt(i);
        const AttrObj& y = *lb.AttrAt(i);
        int32_t nx = 0, ny = 0;
        TrmList ax = nullptr, ay = nullptr;
        // The adjusted number and arguments replace the attribute's own, so two attributes with
        // different nr can still match.
        AdjustAttr(x, nx, ax);
        AdjustAttr(y, ny, ay);
        if (int c = Cmp(nx, ny))
            return c;
        // The value is compared before the arguments here but after them in CompareTypFull. The
        // two orders can rank the same pair differently, so a collection sorted by one must not be
        // searched by the other.
        if (int c = Cmp(x.value, y.value))
            return c;
        if (int c = CompareTrmList(ax, ay))
            return c;
    }
    return CompareTrmList(a.args.get(), b.args.get());
}

// Term by term with the given term order; a list that is a prefix of the other comes first.
template <int (*TrmOrder)(const TrmObj&, const TrmObj&)>
int CompareListBy(TrmList a, TrmList b) {
    for (; a != nullptr && b != nullptr; a = a->next.get(), b = b->next.get()) {
        if (int c = TrmOrder(*a->term, *b->term))
            return c;
    }
    // At least one list has ended here. Lists of 2 and 3 terms that agree on the first two give
    // Cmp(0, 1) = -1; equal lengths give 0.
    return Cmp(a != nullptr, b != nullptr);
}

int CompareListFull(TrmList a, TrmList b) {
    return CompareListBy<CompareAttrFull>(a, b);
}

// A functor term or a predicate formula as it stands: its number, then its arguments.
template <int (*ListOrder)(TrmList, TrmList), class Node>
int CompareNrThenArgs(const Node& x, const Node& y) {
    if (int c = Cmp(x.nr, y.nr))
        return c;
    return ListOrder(x.args.get(), y.args.get());
}

// A node through its constructor's adjustment: the base number, then the adjusted arguments.
template <auto Adjust, class Node>
int CompareAdjusted(const Node& x, const Node& y) {
    // Nodes whose own nr differ compare as equal here when Adjust yields the same number and equal
    // arguments; CompareNrThenArgs would keep them apart.
    int32_t nx = 0, ny = 0;
    TrmList ax = nullptr, ay = nullptr;
    Adjust(x, nx, ax);
    Adjust(y, ny, ay);
    if (int c = Cmp(nx, ny))
        return c;
    return CompareListFull(ax, ay);
}

// A qualified term or a qualifying formula: the term, then the type.
template <int (*TrmOrder)(const TrmObj&, const TrmObj&),
          int (*TypOrder)(const TypObj&, const TypObj&),
          class Qual>
int CompareTermThenType(const Qual& x, const Qual& y) {
    if (int c = TrmOrder(*x.term, *y.term))
        return c;
    return TypOrder(*x.type, *y.type);
}

// A conjunction: the number of conjuncts, then the conjuncts in turn.
template <int (*FrmOrder)(const FrmObj&, const FrmObj&)>
int CompareConjuncts(const ConjFrmObj& x, const ConjFrmObj& y) {
    // Fewer conjuncts come first whatever they contain, and the loop below may then use one index
    // for both.
    if (int c = Cmp(x.Count(), y.Count()))
        return c;
    for (int32_t i = 0; i < x.Count(); ++i) {
        if (int c = FrmOrder(*x.At(i), *y.At(i)))
            return c;
    }
    return 0;
}

// A universal formula: the type of the bound variable, then the scope.
template <int (*TypOrder)(const TypObj&, const TypObj&),
          int (*FrmOrder)(const FrmObj&, const FrmObj&)>
int CompareTypeThenScope(const UnivFrmObj& x, const UnivFrmObj& y) {
    if (int c = TypOrder(*x.type, *y.type))
        return c;
    return FrmOrder(*x.scope, *y.scope);
}

// The types of a Fraenkel term's bound variables: their number, then the types in turn.
template <int (*TypOrder)(const TypObj&, const TypObj&)>
int CompareBoundTypes(const FraenkelTrmObj& x, const FraenkelTrmObj& y) {
    if (int c = Cmp(x.types.count, y.types.count))
        return c;
    for (int32_t i = 0; i < x.types.count; ++i) {
        if (int c = TypOrder(*x.TypAt(i), *y.TypAt(i)))
            return c;
    }
    return 0;
}

// Switches the expanded mode on for the duration of one comparison.
struct ExpandedMode {
    // Saves the earlier value instead of assuming false, so a comparison nested in an expanded one
    // does not switch the mode off. The destructor restores it on every way out of the scope.
    bool saved = ExpandedCompare;

    ExpandedMode() { ExpandedCompare = true; }

    ~ExpandedMode() { ExpandedCompare = saved; }

    // A copy would write its saved value back a second time, at the end of its own life.
    ExpandedMode(const ExpandedMode&) = delete;
    ExpandedMode& operator=(const ExpandedMode&) = delete;
};

}  // namespace

int CompareTrm(const TrmObj& a, const TrmObj& b) {
    // Only the outermost kinds are tested. A local functor whose expansion is kTrmInCor passes and
    // is compared by number and arguments below.
    if (a.kind == kTrmInCor || b.kind == kTrmInCor)
        base::InternalError(2341);
    // Size decides before kind: a functor applied to one variable has size 2 and so comes after
    // every variable, which has size 1.
    if (int c = Cmp(TrmSize(a), TrmSize(b)))
        return c;
    const TrmObj& x = SkipLocFunc(a);
    const TrmObj& y = SkipLocFunc(b);
    // From here on the case chosen by x.kind casts both nodes, so differing kinds have to return
    // first.
    if (int c = Cmp(KindCode(x.kind), KindCode(y.kind)))
        return c;
    switch (x.kind) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'N':
        case 'X':
        case 'Z':
            return Cmp(static_cast<const VarTrmObj&>(x).nr, static_cast<const VarTrmObj&>(y).nr);
        case 'F':
        case 'G':
        // Reached only for a local functor with an expansion of kind kTrmInCor, since SkipLocFunc
        // replaces the others.
        case 'H':
        case 'K':
        case 'U':
            return CompareNrThenArgs<CompareTrmList>(static_cast<const FuncTrmObj&>(x),
                                                     static_cast<const FuncTrmObj&>(y));
        case kTrmQua:
            return CompareTermThenType<CompareTrm, CompareTypRaw>(static_cast<const QuaTrmObj&>(x),
                                                                  static_cast<const QuaTrmObj&>(y));
        case kTrmFraenkel: {
            const auto& fx = static_cast<const FraenkelTrmObj&>(x);
            const auto& fy = static_cast<const FraenkelTrmObj&>(y);
            // The order is sample, formula, bound types; CompareAttrFull starts with the bound
            // types instead.
            if (int c = CompareTrm(*fx.sample, *fy.sample))
                return c;
            if (int c = CompareFrm(*fx.formula, *fy.formula))
                return c;
            return CompareBoundTypes<CompareTypRaw>(fx, fy);
        }
        case kTrmIt:
            return 0;
        default:
            base::InternalError(2341);
    }
}

int CompareTrmList(TrmList a, TrmList b) {
    return CompareListBy<CompareTrm>(a, b);
}

int CompareFrm(const FrmObj& a, const FrmObj& b) {
    // Formulas have no size step, so after the wrappers are removed the kind decides first.
    const FrmObj& x = SkipLocPred(a);
    const FrmObj& y = SkipLocPred(b);
    if (int c = Cmp(KindCode(x.kind), KindCode(y.kind)))
        return c;
    switch (x.kind) {
        case kFrmConj:
            return CompareConjuncts<CompareFrm>(static_cast<const ConjFrmObj&>(x),
                                                static_cast<const ConjFrmObj&>(y));
        case kFrmThesis:
        case kFrmVerum:
        case kFrmInCor:
            return 0;
        case 'P':
        case 'R':
        // Only a local predicate whose expansion is kFrmInCor gets here; it is ranked by its own
        // number and arguments.
        case 'S':
        case 'V':
            return CompareNrThenArgs<CompareTrmList>(static_cast<const PredFrmObj&>(x),
                                                     static_cast<const PredFrmObj&>(y));
        case kFrmQual:
            return CompareTermThenType<CompareTrm, CompareTypRaw>(
                static_cast<const QualFrmObj&>(x), static_cast<const QualFrmObj&>(y));
        case kFrmUniv:
            return CompareTypeThenScope<CompareTypRaw, CompareFrm>(
                static_cast<const UnivFrmObj&>(x), static_cast<const UnivFrmObj&>(y));
        case kFrmNeg:
            // The recursive call also removes local predicates directly under the negation, which
            // SkipLocPred leaves in place when no second negation follows them.
            return CompareFrm(*static_cast<const NegFrmObj&>(x).arg,
                              *static_cast<const NegFrmObj&>(y).arg);
        default:
            base::InternalError(2049);
    }
}

// The value field is not looked at, so attributes that differ only there give 0. A caller that
// needs the distinction has to test it separately, as CompareTypFull does.
int CompareAttr(const AttrObj& a, const AttrObj& b) {
    return CompareAdjusted<AdjustAttr>(a, b);
}

int CompareAttrFull(const TrmObj& a, const TrmObj& b) {
    // Outside the expanded mode a local functor stays as it is and differs in kind from its
    // expansion; in the mode the expansion takes its place.
    const TrmObj& x = ExpandedCompare ? SkipLocFunc(a) : a;
    const TrmObj& y = ExpandedCompare ? SkipLocFunc(b) : b;
    if (int c = Cmp(KindCode(x.kind), KindCode(y.kind)))
        return c;
    switch (x.kind) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'N':
        case 'X':
        case 'Z':
            return Cmp(static_cast<const VarTrmObj&>(x).nr, static_cast<const VarTrmObj&>(y).nr);
        case 'K':
            // In the expanded mode these functors are ranked by adjusted number and arguments;
            // otherwise control falls through to the plain nr and arguments.
            if (ExpandedCompare)
                return CompareAdjusted<AdjustFuncTrm>(static_cast<const FuncTrmObj&>(x),
                                                      static_cast<const FuncTrmObj&>(y));
            [[fallthrough]];
        case 'F':
        case 'G':
        case 'H':
        case 'U':
            return CompareNrThenArgs<CompareListFull>(static_cast<const FuncTrmObj&>(x),
                                                      static_cast<const FuncTrmObj&>(y));
        case kTrmQua:
            return CompareTermThenType<CompareAttrFull, CompareTypFull>(
                static_cast<const QuaTrmObj&>(x), static_cast<const QuaTrmObj&>(y));
        case kTrmFraenkel: {
            const auto& fx = static_cast<const FraenkelTrmObj&>(x);
            const auto& fy = static_cast<const FraenkelTrmObj&>(y);
            if (int c = CompareBoundTypes<CompareTypFull>(fx, fy))
                return c;
            if (int c = CompareAttrFull(*fx.sample, *fy.sample))
                return c;
            return CompareFrmFull(*fx.formula, *fy.formula);
        }
        case kTrmIt:
            return 0;
        default:
            base::InternalError(2351);
    }
}

int CompareTypFull(const TypObj& a, const TypObj& b) {
    if (int c = Cmp(KindCode(a.kind), KindCode(b.kind)))
        return c;
    if (int c = Cmp(a.nr, b.nr))
        return c;
    const MAttrCollection& la = *a.lower;
    const MAttrCollection& lb = *b.lower;
    if (int c = Cmp(la.count, lb.count))
        return c;
    for (int32_t i = 0; i < la.count; ++i) {
        // Attributes are adjusted in both modes; the mode only affects how their argument terms
        // are compared.
        if (int c = CompareAttr(*la.AttrAt(i), *lb.AttrAt(i)))
            return c;
        if (int c = Cmp(la.AttrAt(i)->value, lb.AttrAt(i)->value))
            return c;
    }
    return CompareListFull(a.args.get(), b.args.get());
}

int CompareFrmFull(const FrmObj& a, const FrmObj& b) {
    // Kinds are taken as they stand in both modes: a local predicate is not replaced by its
    // expansion, unlike in CompareFrm.
    if (int c = Cmp(KindCode(a.kind), KindCode(b.kind)))
        return c;
    switch (a.kind) {
        case kFrmConj:
            return CompareConjuncts<CompareFrmFull>(static_cast<const ConjFrmObj&>(a),
                                                    static_cast<const ConjFrmObj&>(b));
        case 'R':
        case 'V':
            if (ExpandedCompare) {
                const auto& pa = static_cast<const PredFrmObj&>(a);
                const auto& pb = static_cast<const PredFrmObj&>(b);
                // Both kinds share the node class but need different adjustments, and the equal
                // kinds make testing a alone enough.
                return a.kind == 'R' ? CompareAdjusted<AdjustPredFrm>(pa, pb)
                                     : CompareAdjusted<AdjustAttrFrm>(pa, pb);
            }
            [[fallthrough]];
        case 'P':
        case 'S':
            return CompareNrThenArgs<CompareListFull>(static_cast<const PredFrmObj&>(a),
                                                      static_cast<const PredFrmObj&>(b));
        case kFrmQual:
            return CompareTermThenType<CompareAttrFull, CompareTypFull>(
                static_cast<const QualFrmObj&>(a), static_cast<const QualFrmObj&>(b));
        case kFrmUniv:
            return CompareTypeThenScope<CompareTypFull, CompareFrmFull>(
                static_cast<const UnivFrmObj&>(a), static_cast<const UnivFrmObj&>(b));
        case kFrmNeg:
            return CompareFrmFull(*static_cast<const NegFrmObj&>(a).arg,
                                  *static_cast<const NegFrmObj&>(b).arg);
        case kFrmThesis:
        case kFrmVerum:
        case kFrmInCor:
            return 0;
        default:
            base::InternalError(2049);
    }
}

int CompareTrmExpanded(const TrmObj& a, const TrmObj& b) {
    // Lives until the function returns, so the mode holds for the whole recursion into arguments,
    // types and formulas.
    ExpandedMode mode;
    return CompareAttrFull(a, b);
}

const TrmObj& SkipLocFunc(const TrmObj& t) {
    const TrmObj* x = &t;
    // Follows a chain of local functors down to the first other term. The result refers into t or
    // is t itself, so it must not outlive t.
    while (x->kind == 'H') {
        const auto& h = static_cast<const LocFuncTrmObj&>(*x);
        // Stops at the local functor itself, so its number and arguments remain available for
        // comparison.
        if (h.value->kind == kTrmInCor)
            break;
        x = h.value.get();
    }
    return *x;
}

const FrmObj& SkipLocPred(const FrmObj& f) {
    const FrmObj* x = &f;
    // Each round removes outer local predicates and then, if possible, a pair of negations with
    // local predicates between them. For a negation over a local predicate that expands to the
    // negation of f, the next round goes on with f.
    for (;;) {
        while (x->kind == 'S') {
            const auto& s = static_cast<const LocPredFrmObj&>(*x);
            // Leaves only the inner loop; x is still a local predicate, so the test for a negation
            // below returns it.
            if (s.value->kind == kFrmInCor)
                break;
            x = s.value.get();
        }
        if (x->kind != kFrmNeg)
            return *x;
        const FrmObj* inner = static_cast<const NegFrmObj&>(*x).arg.get();
        // A negation directly over another negation is kept; the pair is dropped only when a local
        // predicate stands between them.
        if (inner->kind != 'S')
            return *x;
        while (inner->kind == 'S') {
            const auto& s = static_cast<const LocPredFrmObj&>(*inner);
            // An expansion of kind kFrmInCor gives up the whole attempt and returns the outer
            // negation unchanged.
            if (s.value->kind == kFrmInCor)
                return *x;
            inner = s.value.get();
        }
        // With a single negation there is nothing to cancel, so x is returned with the local
        // predicates still under it.
        if (inner->kind != kFrmNeg)
            return *x;
        x = static_cast<const NegFrmObj&>(*inner).arg.get();
    }
}

}  // namespace checker::repr
