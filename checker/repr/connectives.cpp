// The derived connectives and the negation of a formula that stays in use.
#include "checker/repr/connectives.h"

#include <utility>

#include "checker/repr/copy.h"
#include "checker/repr/factories.h"

namespace checker::repr {

namespace {

// Marks a node made by a derived-connective factory, when it has the expected kind and no pid.
void Mark(FrmObj& f, char kind, int32_t mark) {
    if (f.kind == kind && f.pid == 0)
        f.pid = mark;
}

}  // namespace

OwnedFrm NewNegFrmKeep(const FrmObj& f) {
    if (f.kind == kFrmInCor)
        return NewInCorFrm();
    if (f.kind == kFrmNeg)
        return static_cast<const NegFrmObj&>(f).arg->CopyFrm();
    return std::make_unique<NegFrmObj>(f.CopyFrm());
}

OwnedFrm NotInFraenkelFrm(const TrmObj& term, const FraenkelTrmObj& fraenkel) {
    OwnedFrm body =
        ConjoinFrm(NewEqFrm(CopyTrm(term), CopyTrm(*fraenkel.sample)), fraenkel.formula->CopyFrm());
    OwnedFrm f = NewNegFrm(std::move(body));
    for (int32_t i = fraenkel.types.count - 1; i >= 0; --i)
        f = NewUnivFrm(CopyTyp(*fraenkel.TypAt(i)), std::move(f));
    return f;
}

OwnedFrm NewExFrm(OwnedTyp type, OwnedFrm f) {
    OwnedFrm m = NewNegFrm(std::move(f));
    Mark(*m, kFrmNeg, -3);
    OwnedFrm u = NewUnivFrm(std::move(type), std::move(m));
    Mark(*u, kFrmUniv, -2);
    // u is a universal formula or incorrect, so this negation never collapses.
    OwnedFrm r = NewNegFrm(std::move(u));
    Mark(*r, kFrmNeg, -1);
    return r;
}

OwnedFrm NewImplFrm(OwnedFrm a, OwnedFrm b) {
    OwnedFrm n = NewNegFrm(std::move(b));
    Mark(*n, kFrmNeg, -6);
    OwnedFrm c = ConjoinFrm(std::move(a), std::move(n));
    Mark(*c, kFrmConj, -5);
    OwnedFrm r = NewNegFrm(std::move(c));
    Mark(*r, kFrmNeg, -4);
    return r;
}

OwnedFrm NewDisjFrm(OwnedFrm a, OwnedFrm b) {
    OwnedFrm na = NewNegFrm(std::move(a));
    Mark(*na, kFrmNeg, -10);
    OwnedFrm nb = NewNegFrm(std::move(b));
    Mark(*nb, kFrmNeg, -11);
    OwnedFrm c = ConjoinFrm(std::move(na), std::move(nb));
    Mark(*c, kFrmConj, -9);
    OwnedFrm r = NewNegFrm(std::move(c));
    Mark(*r, kFrmNeg, -8);
    return r;
}

OwnedFrm NewEquivFrm(OwnedFrm a, OwnedFrm b) {
    OwnedFrm forward = NewImplFrm(a->CopyFrm(), b->CopyFrm());
    OwnedFrm backward = NewImplFrm(std::move(b), std::move(a));
    OwnedFrm c = ConjoinFrm(std::move(forward), std::move(backward));
    Mark(*c, kFrmConj, -7);
    return c;
}

}  // namespace checker::repr
