// The orders of terms, formulas and adjectives.
#include "checker/repr/orders.h"

#include "checker/base/constructor_kinds.h"
#include "checker/base/errors.h"
#include "checker/repr/constr_table.h"

namespace checker::repr {

bool ExpandedCompare = false;

namespace {

int Cmp(int64_t x, int64_t y) {
    return x < y ? -1 : (x > y ? 1 : 0);
}

int64_t TrmSize(const TrmObj& t);

int64_t ListSize(TrmList list) {
    int64_t n = 0;
    for (; list != nullptr; list = list->next.get())
        n += TrmSize(*list->term);
    return n;
}

int64_t TypSize(const TypObj& t) {
    return (t.kind == 'G' || t.kind == 'M') ? 1 + ListSize(t.args.get()) : 1;
}

int64_t TrmSize(const TrmObj& t) {
    switch (t.kind) {
        case 'F':
        case 'G':
        case 'K':
        case 'U':
            return 1 + ListSize(static_cast<const FuncTrmObj&>(t).args.get());
        case 'H':
            return TrmSize(*static_cast<const LocFuncTrmObj&>(t).value);
        case kTrmQua: {
            const auto& q = static_cast<const QuaTrmObj&>(t);
            return TrmSize(*q.term) + TypSize(*q.type);
        }
        default:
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
    if (int c = Cmp(la.count, lb.count))
        return c;
    for (int32_t i = 0; i < la.count; ++i) {
        const AttrObj& x = *la.AttrAt(i);
        const AttrObj& y = *lb.AttrAt(i);
        int32_t nx = 0, ny = 0;
        TrmList ax = nullptr, ay = nullptr;
        AdjustAttr(x, nx, ax);
        AdjustAttr(y, ny, ay);
        if (int c = Cmp(nx, ny))
            return c;
        if (int c = Cmp(x.value, y.value))
            return c;
        if (int c = CompareTrmList(ax, ay))
            return c;
    }
    return CompareTrmList(a.args.get(), b.args.get());
}

int CompareListFull(TrmList a, TrmList b) {
    for (; a != nullptr && b != nullptr; a = a->next.get(), b = b->next.get()) {
        if (int c = CompareAttrFull(*a->term, *b->term))
            return c;
    }
    return Cmp(a != nullptr, b != nullptr);
}

// Switches the expanded mode on for the duration of one comparison.
struct ExpandedMode {
    bool saved = ExpandedCompare;

    ExpandedMode() { ExpandedCompare = true; }

    ~ExpandedMode() { ExpandedCompare = saved; }

    ExpandedMode(const ExpandedMode&) = delete;
    ExpandedMode& operator=(const ExpandedMode&) = delete;
};

}  // namespace

int CompareTrm(const TrmObj& a, const TrmObj& b) {
    if (a.kind == kTrmInCor || b.kind == kTrmInCor)
        base::InternalError(2341);
    if (int c = Cmp(TrmSize(a), TrmSize(b)))
        return c;
    const TrmObj& x = SkipLocFunc(a);
    const TrmObj& y = SkipLocFunc(b);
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
        case 'H':
        case 'K':
        case 'U': {
            const auto& fx = static_cast<const FuncTrmObj&>(x);
            const auto& fy = static_cast<const FuncTrmObj&>(y);
            if (int c = Cmp(fx.nr, fy.nr))
                return c;
            return CompareTrmList(fx.args.get(), fy.args.get());
        }
        case kTrmQua: {
            const auto& qx = static_cast<const QuaTrmObj&>(x);
            const auto& qy = static_cast<const QuaTrmObj&>(y);
            if (int c = CompareTrm(*qx.term, *qy.term))
                return c;
            return CompareTypRaw(*qx.type, *qy.type);
        }
        case kTrmFraenkel: {
            const auto& fx = static_cast<const FraenkelTrmObj&>(x);
            const auto& fy = static_cast<const FraenkelTrmObj&>(y);
            if (int c = CompareTrm(*fx.sample, *fy.sample))
                return c;
            if (int c = CompareFrm(*fx.formula, *fy.formula))
                return c;
            if (int c = Cmp(fx.types.count, fy.types.count))
                return c;
            for (int32_t i = 0; i < fx.types.count; ++i) {
                if (int c = CompareTypRaw(*fx.TypAt(i), *fy.TypAt(i)))
                    return c;
            }
            return 0;
        }
        case kTrmIt:
            return 0;
        default:
            base::InternalError(2341);
    }
}

int CompareTrmList(TrmList a, TrmList b) {
    for (; a != nullptr && b != nullptr; a = a->next.get(), b = b->next.get()) {
        if (int c = CompareTrm(*a->term, *b->term))
            return c;
    }
    return Cmp(a != nullptr, b != nullptr);
}

int CompareFrm(const FrmObj& a, const FrmObj& b) {
    const FrmObj& x = SkipLocPred(a);
    const FrmObj& y = SkipLocPred(b);
    if (int c = Cmp(KindCode(x.kind), KindCode(y.kind)))
        return c;
    switch (x.kind) {
        case kFrmConj: {
            const auto& cx = static_cast<const ConjFrmObj&>(x);
            const auto& cy = static_cast<const ConjFrmObj&>(y);
            if (int c = Cmp(cx.Count(), cy.Count()))
                return c;
            for (int32_t i = 0; i < cx.Count(); ++i) {
                if (int c = CompareFrm(*cx.At(i), *cy.At(i)))
                    return c;
            }
            return 0;
        }
        case kFrmThesis:
        case kFrmVerum:
        case kFrmInCor:
            return 0;
        case 'P':
        case 'R':
        case 'S':
        case 'V': {
            const auto& px = static_cast<const PredFrmObj&>(x);
            const auto& py = static_cast<const PredFrmObj&>(y);
            if (int c = Cmp(px.nr, py.nr))
                return c;
            return CompareTrmList(px.args.get(), py.args.get());
        }
        case kFrmQual: {
            const auto& qx = static_cast<const QualFrmObj&>(x);
            const auto& qy = static_cast<const QualFrmObj&>(y);
            if (int c = CompareTrm(*qx.term, *qy.term))
                return c;
            return CompareTypRaw(*qx.type, *qy.type);
        }
        case kFrmUniv: {
            const auto& ux = static_cast<const UnivFrmObj&>(x);
            const auto& uy = static_cast<const UnivFrmObj&>(y);
            if (int c = CompareTypRaw(*ux.type, *uy.type))
                return c;
            return CompareFrm(*ux.scope, *uy.scope);
        }
        case kFrmNeg:
            return CompareFrm(*static_cast<const NegFrmObj&>(x).arg,
                              *static_cast<const NegFrmObj&>(y).arg);
        default:
            base::InternalError(2049);
    }
}

int CompareAttr(const AttrObj& a, const AttrObj& b) {
    int32_t na = 0, nb = 0;
    TrmList aa = nullptr, ab = nullptr;
    AdjustAttr(a, na, aa);
    AdjustAttr(b, nb, ab);
    if (int c = Cmp(na, nb))
        return c;
    return CompareListFull(aa, ab);
}

int CompareAttrFull(const TrmObj& a, const TrmObj& b) {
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
            if (ExpandedCompare) {
                int32_t nx = 0, ny = 0;
                TrmList ax = nullptr, ay = nullptr;
                AdjustFuncTrm(static_cast<const FuncTrmObj&>(x), nx, ax);
                AdjustFuncTrm(static_cast<const FuncTrmObj&>(y), ny, ay);
                if (int c = Cmp(nx, ny))
                    return c;
                return CompareListFull(ax, ay);
            }
            [[fallthrough]];
        case 'F':
        case 'G':
        case 'H':
        case 'U': {
            const auto& fx = static_cast<const FuncTrmObj&>(x);
            const auto& fy = static_cast<const FuncTrmObj&>(y);
            if (int c = Cmp(fx.nr, fy.nr))
                return c;
            return CompareListFull(fx.args.get(), fy.args.get());
        }
        case kTrmQua: {
            const auto& qx = static_cast<const QuaTrmObj&>(x);
            const auto& qy = static_cast<const QuaTrmObj&>(y);
            if (int c = CompareAttrFull(*qx.term, *qy.term))
                return c;
            return CompareTypFull(*qx.type, *qy.type);
        }
        case kTrmFraenkel: {
            const auto& fx = static_cast<const FraenkelTrmObj&>(x);
            const auto& fy = static_cast<const FraenkelTrmObj&>(y);
            if (int c = Cmp(fx.types.count, fy.types.count))
                return c;
            for (int32_t i = 0; i < fx.types.count; ++i) {
                if (int c = CompareTypFull(*fx.TypAt(i), *fy.TypAt(i)))
                    return c;
            }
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
        if (int c = CompareAttr(*la.AttrAt(i), *lb.AttrAt(i)))
            return c;
        if (int c = Cmp(la.AttrAt(i)->value, lb.AttrAt(i)->value))
            return c;
    }
    return CompareListFull(a.args.get(), b.args.get());
}

int CompareFrmFull(const FrmObj& a, const FrmObj& b) {
    if (int c = Cmp(KindCode(a.kind), KindCode(b.kind)))
        return c;
    switch (a.kind) {
        case kFrmConj: {
            const auto& ca = static_cast<const ConjFrmObj&>(a);
            const auto& cb = static_cast<const ConjFrmObj&>(b);
            if (int c = Cmp(ca.Count(), cb.Count()))
                return c;
            for (int32_t i = 0; i < ca.Count(); ++i) {
                if (int c = CompareFrmFull(*ca.At(i), *cb.At(i)))
                    return c;
            }
            return 0;
        }
        case 'P':
        case 'S': {
            const auto& pa = static_cast<const PredFrmObj&>(a);
            const auto& pb = static_cast<const PredFrmObj&>(b);
            if (int c = Cmp(pa.nr, pb.nr))
                return c;
            return CompareListFull(pa.args.get(), pb.args.get());
        }
        case 'R':
        case 'V': {
            const auto& pa = static_cast<const PredFrmObj&>(a);
            const auto& pb = static_cast<const PredFrmObj&>(b);
            int32_t na = pa.nr, nb = pb.nr;
            TrmList aa = pa.args.get(), ab = pb.args.get();
            if (ExpandedCompare) {
                if (a.kind == 'R') {
                    AdjustPredFrm(pa, na, aa);
                    AdjustPredFrm(pb, nb, ab);
                } else {
                    AdjustAttrFrm(pa, na, aa);
                    AdjustAttrFrm(pb, nb, ab);
                }
            }
            if (int c = Cmp(na, nb))
                return c;
            return CompareListFull(aa, ab);
        }
        case kFrmQual: {
            const auto& qa = static_cast<const QualFrmObj&>(a);
            const auto& qb = static_cast<const QualFrmObj&>(b);
            if (int c = CompareAttrFull(*qa.term, *qb.term))
                return c;
            return CompareTypFull(*qa.type, *qb.type);
        }
        case kFrmUniv: {
            const auto& ua = static_cast<const UnivFrmObj&>(a);
            const auto& ub = static_cast<const UnivFrmObj&>(b);
            if (int c = CompareTypFull(*ua.type, *ub.type))
                return c;
            return CompareFrmFull(*ua.scope, *ub.scope);
        }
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
    ExpandedMode mode;
    return CompareAttrFull(a, b);
}

const TrmObj& SkipLocFunc(const TrmObj& t) {
    const TrmObj* x = &t;
    while (x->kind == 'H') {
        const auto& h = static_cast<const LocFuncTrmObj&>(*x);
        if (h.value->kind == kTrmInCor)
            break;
        x = h.value.get();
    }
    return *x;
}

const FrmObj& SkipLocPred(const FrmObj& f) {
    const FrmObj* x = &f;
    for (;;) {
        while (x->kind == 'S') {
            const auto& s = static_cast<const LocPredFrmObj&>(*x);
            if (s.value->kind == kFrmInCor)
                break;
            x = s.value.get();
        }
        if (x->kind != kFrmNeg)
            return *x;
        const FrmObj* inner = static_cast<const NegFrmObj&>(*x).arg.get();
        if (inner->kind != 'S')
            return *x;
        while (inner->kind == 'S') {
            const auto& s = static_cast<const LocPredFrmObj&>(*inner);
            if (s.value->kind == kFrmInCor)
                return *x;
            inner = s.value.get();
        }
        if (inner->kind != kFrmNeg)
            return *x;
        x = static_cast<const NegFrmObj&>(*inner).arg.get();
    }
}

}  // namespace checker::repr
