// The factories of terms, types and formulas.
#include "checker/repr/factories.h"

#include <utility>

#include "checker/base/errors.h"
#include "checker/base/requirements.h"

namespace checker::repr {

OwnedTrm NewVarTrm(char kind, int32_t nr) {
    return OwnedTrm(new VarTrmObj(kind, nr));
}

// Number 0 marks a missing constructor, for instance a requirement the environment lacks, and
// gives the incorrect term; the arguments are then freed.
OwnedTrm NewFuncTrm(int32_t nr, OwnedTrmList args) {
    if (nr == 0)
        return NewInCorTrm();
    return OwnedTrm(new FuncTrmObj('K', nr, std::move(args)));
}

// Unlike NewFuncTrm, keeps number 0 as an ordinary number.
OwnedTrm NewFuncTrmOfKind(char kind, int32_t nr, OwnedTrmList args) {
    return OwnedTrm(new FuncTrmObj(kind, nr, std::move(args)));
}

OwnedTrm NewLocFuncTrm(int32_t nr, OwnedTrmList args, OwnedTrm value) {
    return OwnedTrm(new LocFuncTrmObj(nr, std::move(args), std::move(value)));
}

OwnedTrm NewFraenkelTrm(OwnedTrm sample,
                        OwnedFrm formula,
                        base::MCollection&& types,
                        const base::IntSequence& identifiers) {
    // Each bound variable needs one identifier, so the counts must agree before the types are
    // taken over.
    if (identifiers.count != types.count)
        base::InternalError(2583);
    auto* f = new FraenkelTrmObj();
    OwnedTrm result(f);
    f->types.MoveFrom(types);
    f->sample = std::move(sample);
    f->formula = std::move(formula);
    f->identifiers = identifiers;
    return result;
}

OwnedTrm NewFraenkelTrmFromTypes(OwnedTrm sample, OwnedFrm formula, base::MCollection&& types) {
    // One 0 for each type satisfies the count check in NewFraenkelTrm. The identifiers have to be
    // built before the types are handed on.
    base::IntSequence ids(types.count);
    for (int32_t i = 0; i < types.count; ++i)
        ids.Insert(0);
    return NewFraenkelTrm(std::move(sample), std::move(formula), std::move(types), ids);
}

OwnedTrm NewQuaTrm(OwnedTrm term, OwnedTyp type) {
    return OwnedTrm(new QuaTrmObj(std::move(term), std::move(type)));
}

OwnedTrm NewItTrm() {
    return OwnedTrm(new TrmObj(kTrmIt));
}

OwnedTrm NewInCorTrm() {
    return OwnedTrm(new TrmObj(kTrmInCor));
}

// Puts the term in front of rest, so lists are built from the last argument back. A null or
// incorrect term, or an incorrect rest, makes the whole list the shared InCorrTrmList, which
// callers must not modify.
OwnedTrmList NewTrmList(OwnedTrm term, OwnedTrmList rest) {
    if (!term || term->kind == kTrmInCor || IsInCorrList(rest.get()))
        return OwnedTrmList(InCorrTrmList.get());
    auto cell = new TrmElem{std::move(rest), std::move(term)};
    return OwnedTrmList(cell);
}

// Follows the same incorrectness rule as NewTrmList, but walks to the last cell on each call, so
// building a long list this way takes quadratic time.
OwnedTrmList AppendTrm(OwnedTrmList list, OwnedTrm term) {
    if (!term || term->kind == kTrmInCor || IsInCorrList(list.get()))
        return OwnedTrmList(InCorrTrmList.get());
    auto* cell = new TrmElem{nullptr, std::move(term)};
    if (!list)
        return OwnedTrmList(cell);
    TrmElem* last = list.get();
    while (last->next)
        last = last->next.get();
    last->next.reset(cell);
    return list;
}

// Makes a new collection at each call, because a type owns its adjectives and they may be extended
// later.
OwnedAttrColl NewEmptyAttrColl() {
    return std::make_unique<MAttrCollection>(0, 4);
}

OwnedTyp NewTyp(
    char kind, OwnedAttrColl lower, OwnedAttrColl upper, int32_t nr, OwnedTrmList args) {
    // The adjectives and arguments are dropped along with the missing constructor, so the caller
    // gets a '?' type and must be ready for that kind.
    if (nr == 0)
        return NewInCorTyp();
    return std::make_unique<TypObj>(kind, std::move(lower), std::move(upper), nr, std::move(args));
}

OwnedTyp NewInCorTyp() {
    // Built directly, since NewTyp with number 0 would call back here without end. The collections
    // are empty but not null, because code such as AttrsIncluded dereferences them without looking
    // at the kind.
    return std::make_unique<TypObj>('?', NewEmptyAttrColl(), NewEmptyAttrColl(), 0, nullptr);
}

OwnedFrm NewVerumFrm() {
    return std::make_unique<UniqFrmObj>(kFrmVerum);
}

OwnedFrm NewInCorFrm() {
    return std::make_unique<UniqFrmObj>(kFrmInCor);
}

// Keeps a negation from standing directly on another: negating not p gives p back. An incorrect
// formula stays incorrect.
OwnedFrm NewNegFrm(OwnedFrm f) {
    if (f->kind == kFrmInCor)
        return f;
    if (f->kind == kFrmNeg)
        return DetachNegArg(std::move(f));
    return std::make_unique<NegFrmObj>(std::move(f));
}

// The argument must be a negation, as the cast is unchecked. Its inner formula is moved out and
// the emptied node is freed on return.
OwnedFrm DetachNegArg(OwnedFrm negation) {
    return std::move(static_cast<NegFrmObj&>(*negation).arg);
}

// An empty list is the true formula and a single element stands for itself, so a conjunction made
// here has at least two conjuncts.
OwnedFrm NewConjFrmFromList(base::MCollection&& list) {
    if (list.count == 0)
        return NewVerumFrm();
    if (list.count == 1) {
        // The element now belongs to only, so the list must forget it; otherwise two owners would
        // free it.
        OwnedFrm only(static_cast<FrmObj*>(list.items[0]));
        list.DeleteAll();
        list.SetLimit(0);
        return only;
    }
    return std::make_unique<ConjFrmObj>(std::move(list));
}

OwnedFrm NewUnivFrm(OwnedTyp type, OwnedFrm scope) {
    return NewUnivFrmWithVar(0, std::move(type), std::move(scope));
}

OwnedFrm NewUnivFrmWithVar(int32_t vid, OwnedTyp type, OwnedFrm scope) {
    // An incorrect part makes the whole formula incorrect, and the other part is freed.
    if (type->kind == '?' || scope->kind == kFrmInCor)
        return NewInCorFrm();
    return std::make_unique<UnivFrmObj>(vid, std::move(type), std::move(scope));
}

OwnedFrm NewPredFrm(char kind, int32_t nr, OwnedTrmList args) {
    return std::make_unique<PredFrmObj>(kind, nr, std::move(args));
}

OwnedFrm NewLocPredFrm(int32_t nr, OwnedTrmList args, OwnedFrm value) {
    return std::make_unique<LocPredFrmObj>(nr, std::move(args), std::move(value));
}

OwnedFrm NewQualFrm(OwnedTrm term, OwnedTyp type) {
    if (term->kind == kTrmInCor || type->kind == '?')
        return NewInCorFrm();
    return std::make_unique<QualFrmObj>(std::move(term), std::move(type));
}

OwnedFrm NewEqFrm(OwnedTrm t1, OwnedTrm t2) {
    if (t1->kind == kTrmInCor || t2->kind == kTrmInCor)
        return NewInCorFrm();
    // Built from the back: t2 first, then t1 in front, giving (t1, t2).
    OwnedTrmList args = NewTrmList(std::move(t2), nullptr);
    args = NewTrmList(std::move(t1), std::move(args));
    return NewPredFrm('R', base::ReqValue[base::rqEqualsTo], std::move(args));
}

namespace {

// A conjunction taken over from elsewhere may hold a collection that was made not to grow.
base::MCollection& Growable(ConjFrmObj& c) {
    // Without a positive delta a full collection could not take the conjuncts that ConjoinFrm
    // adds.
    if (c.conjuncts.delta <= 0)
        c.conjuncts.delta = 4;
    return c.conjuncts;
}

}  // namespace

// Consumes both formulas and keeps the conjuncts in order, which EqFrm relies on. True operands
// vanish, an incorrect one makes the result incorrect, and conjunctions are merged rather than
// nested: p & q with r & s gives p, q, r, s in a's node.
OwnedFrm ConjoinFrm(OwnedFrm a, OwnedFrm b) {
    if (a->kind == kFrmVerum)
        return b;
    if (a->kind == kFrmInCor || b->kind == kFrmInCor)
        return NewInCorFrm();
    if (b->kind == kFrmVerum)
        return a;
    if (a->kind == kFrmConj) {
        base::MCollection& ca = Growable(static_cast<ConjFrmObj&>(*a));
        if (b->kind == kFrmConj) {
            auto& cb = static_cast<ConjFrmObj&>(*b);
            for (int32_t i = 0; i < cb.conjuncts.count; ++i)
                ca.Insert(std::unique_ptr<base::MObject>(cb.conjuncts.items[i]));
            // The conjuncts now belong to ca, so cb must let go of them before b is destroyed, or
            // they would be freed twice.
            cb.conjuncts.DeleteAll();
        } else {
            AppendOwned(ca, std::move(b));
        }
        return a;
    }
    if (b->kind == kFrmConj) {
        // Inserted at position 0 so that p with q & r becomes p, q, r.
        Growable(static_cast<ConjFrmObj&>(*b))
            .AtInsert(0, std::unique_ptr<base::MObject>(a.release()));
        return b;
    }
    base::MCollection pair(2, 2);
    AppendOwned(pair, std::move(a));
    AppendOwned(pair, std::move(b));
    return std::make_unique<ConjFrmObj>(std::move(pair));
}

}  // namespace checker::repr
