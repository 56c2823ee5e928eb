// Plain, expanding and substituting copies. A substituting copy replaces each locus by a copy of
// its substitute made with the substitution off, and lifts the bound variables that the
// substitute binds itself (those above the base level) to the level at which it is placed.
#include "checker/repr/copy.h"

#include <utility>

#include "checker/base/errors.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/factories.h"
#include "checker/repr/loci_table.h"

namespace checker::repr {

// Works as a cursor: it is pointed at an argument list, and each call of SetLocusFromList consumes
// one cell. It owns nothing, so the list must stay alive until the last of those calls.
TrmList LociArgList = nullptr;

namespace {

// While a substitute is copied: bound variables numbered above `liftAbove` are raised by
// `liftBy`.
int32_t liftAbove = 0;
// Zero except while CopySubstitute runs; the 'B' case of CopyTrm tests it first, so plain copies
// keep their bound variable numbers.
int32_t liftBy = 0;

// Raises BoundLevel for the lifetime of the guard.
struct BoundLevelRaise {
    int32_t saved;

    // Keeps the old level and restores exactly that value, so the level is right again on every
    // way out of the scope, including a return from the middle of a copy.
    explicit BoundLevelRaise(int32_t by) : saved(BoundLevel) { BoundLevel += by; }

    ~BoundLevelRaise() { BoundLevel = saved; }

    BoundLevelRaise(const BoundLevelRaise&) = delete;
    BoundLevelRaise& operator=(const BoundLevelRaise&) = delete;
};

// Runs one substituting copy: the substitution on for its duration, off after it.
template <class F>
auto Substituting(F&& copy) {
    // A local guard switches the substitution off, so this also happens when the copy is left by
    // an exception. The returned copy is complete before the guard runs. The flag is set to off
    // rather than to its former value, so calls of this helper must not be nested inside a running
    // substituting copy.
    struct Off {
        ~Off() { Substitution.on = false; }
    } off;

    Substitution.on = true;
    return copy();
}

// Called from the 'A' case of CopyTrm while the substitution is on. The range is tested before the
// table is indexed, so a locus number outside 1 to kLociTableSize is treated like a locus without
// a substitute.
OwnedTrm CopySubstitute(const VarTrmObj& locus) {
    const TrmObj* s = (locus.nr >= 1 && locus.nr <= kLociTableSize)
                          ? Substitution.substitutes[locus.nr]
                          : nullptr;
    base::InternalAssert(2045, s != nullptr);
    if (s == nullptr)
        return NewInCorTrm();
    const int32_t savedAbove = liftAbove;
    const int32_t savedBy = liftBy;
    // The substitute may itself contain loci, which belong to the place it came from. With the
    // substitution off they are copied as they are; left on, they would be replaced again, and a
    // substitute containing its own locus would never end.
    Substitution.on = false;
    liftAbove = Substitution.baseLevel;
    // Gives the number of binders entered since the substitution was set up. With base level 2 and
    // the locus under two more quantifiers, BoundLevel is 4 and the lift 2: variable 3, bound
    // inside the substitute, becomes 5, while variable 2, bound outside, stays 2.
    liftBy = BoundLevel - Substitution.baseLevel;
    OwnedTrm copy = CopyTrm(*s);
    liftAbove = savedAbove;
    liftBy = savedBy;
    // The caller is still in the middle of its own copy, so the substitution must be on again for
    // the loci that follow.
    Substitution.on = true;
    return copy;
}

// Shared by the plain and the expanding copy, which differ in the copy functions used and in the
// pid. The level must follow the binders exactly, because a substitute placed inside the term is
// lifted by it.
OwnedTrm CopyFraenkel(const FraenkelTrmObj& f, bool expanding) {
    auto* r = new FraenkelTrmObj(expanding ? 0 : f.pid);
    OwnedTrm result(r);
    const int32_t saved = BoundLevel;
    r->types.SetLimit(f.types.count);
    for (int32_t i = 0; i < f.types.count; ++i) {
        // Raised before the type is copied, so type i is copied at the entry level plus i + 1.
        // After the loop the sample and the formula are copied with all variables of the term
        // counted: from level 1 with two types, at level 3.
        ++BoundLevel;
        const TypObj& t = *f.TypAt(i);
        AppendOwned(r->types, expanding ? CopyExpTyp(t) : CopyTyp(t));
    }
    r->sample = expanding ? CopyExpTrm(*f.sample) : CopyTrm(*f.sample);
    r->formula = expanding ? CopyExpFrm(*f.formula) : f.formula->CopyFrm();
    r->identifiers = f.identifiers;
    BoundLevel = saved;
    return result;
}

// A copy of the list made term by term with `CopyOne`, leaving out the last term when `dropLast`
// is set; the incorrect list stands for itself.
template <OwnedTrm (*CopyOne)(const TrmObj&)>
OwnedTrmList CopyListBy(TrmList list, bool dropLast) {
    // The incorrect list is recognised by identity and handed back without copying; this comes
    // before the loop, so it also holds when the last term is to be dropped.
    if (IsInCorrList(list))
        return OwnedTrmList(list);
    OwnedTrmList head;
    // Points at the link to be filled next, which keeps the order of the terms and appends without
    // walking the new list. The first cell needs no special case, and an empty source leaves the
    // head null.
    OwnedTrmList* tail = &head;
    for (; list != nullptr; list = list->next.get()) {
        // The last cell is the one without a successor, so a list of one term gives null.
        if (dropLast && list->next == nullptr)
            break;
        tail->reset(new TrmElem{nullptr, CopyOne(*list->term)});
        tail = &(*tail)->next;
    }
    return head;
}

}  // namespace

OwnedTrm CopyTrm(const TrmObj& t) {
    switch (t.kind) {
        case 'E':
            return OwnedTrm(const_cast<TrmObj*>(&t));
        case 'A':
            // Only a substituting copy treats a locus specially; otherwise it falls through and is
            // copied like the other numbered terms.
            if (Substitution.on)
                return CopySubstitute(static_cast<const VarTrmObj&>(t));
            [[fallthrough]];
        case 'C':
        case 'D':
        case 'N':
        case 'X':
        case 'Z':
            return OwnedTrm(new VarTrmObj(t.kind, static_cast<const VarTrmObj&>(t).nr, t.pid));
        case 'B': {
            int32_t nr = static_cast<const VarTrmObj&>(t).nr;
            // Applies only inside a substitute. Variables up to liftAbove are bound outside the
            // substituted object and must keep their numbers; those above it are bound within the
            // substitute and move with it.
            if (liftBy != 0 && nr > liftAbove)
                nr += liftBy;
            return OwnedTrm(new VarTrmObj('B', nr, t.pid));
        }
        case kTrmInCor:
        case kTrmIt:
            return OwnedTrm(new TrmObj(t.kind, t.pid));
        case 'F':
        case 'G':
        case 'K':
        case 'U': {
            const auto& f = static_cast<const FuncTrmObj&>(t);
            return OwnedTrm(new FuncTrmObj(t.kind, f.nr, CopyTrmList(f.args.get()), t.pid));
        }
        // The value is copied along with the arguments, so under substitution the loci in both are
        // replaced and the two stay in step.
        case 'H': {
            const auto& f = static_cast<const LocFuncTrmObj&>(t);
            return OwnedTrm(
                new LocFuncTrmObj(f.nr, CopyTrmList(f.args.get()), CopyTrm(*f.value), t.pid));
        }
        case kTrmQua: {
            const auto& q = static_cast<const QuaTrmObj&>(t);
            return OwnedTrm(new QuaTrmObj(CopyTrm(*q.term), CopyTyp(*q.type), t.pid));
        }
        case kTrmFraenkel:
            return CopyFraenkel(static_cast<const FraenkelTrmObj&>(t), false);
        default:
            base::InternalError(2044);
    }
}

OwnedTrmList CopyTrmList(TrmList list) {
    return CopyListBy<CopyTrm>(list, false);
}

OwnedTrmList CopyTrmListButLast(TrmList list) {
    return CopyListBy<CopyTrm>(list, true);
}

OwnedTyp CopyTyp(const TypObj& t) {
    return std::make_unique<TypObj>(t.kind,
                                    t.lower ? CopyAttrColl(*t.lower) : nullptr,
                                    t.upper ? CopyAttrColl(*t.upper) : nullptr,
                                    t.nr,
                                    CopyTrmList(t.args.get()),
                                    t.pid);
}

void CopyTypCollection(const base::MCollection& types, base::MCollection& out) {
    for (int32_t i = 0; i < types.count; ++i)
        AppendOwned(out, CopyTyp(*static_cast<const TypObj*>(types.items[i])));
}

// Unlike CopyTyp, absent adjective collections become empty ones, so both are present in the
// result. For 'M', AdjustTyp only yields a view into the source's argument list, which is why the
// list is still copied at the end.
OwnedTyp CopyRadixTyp(const TypObj& t) {
    int32_t nr = 0;
    TrmList args = nullptr;
    switch (t.kind) {
        case 'G':
            nr = t.nr;
            args = t.args.get();
            break;
        case 'M':
            AdjustTyp(t, nr, args);
            break;
        case '?':
            break;
        default:
            base::InternalError(2133);
    }
    return std::make_unique<TypObj>(t.kind,
                                    t.lower ? CopyAttrColl(*t.lower) : NewEmptyAttrColl(),
                                    t.upper ? CopyAttrColl(*t.upper) : NewEmptyAttrColl(),
                                    nr,
                                    CopyTrmList(args));
}

OwnedAttr CopyAttr(const AttrObj& a) {
    return OwnedAttr(new AttrObj(a.value, a.nr, CopyTrmList(a.args.get()), a.pid));
}

OwnedAttrColl CopyAttrColl(const MAttrCollection& c) {
    auto copy = std::make_unique<MAttrCollection>(c.count, c.delta);
    copy->consistent = c.consistent;
    for (int32_t i = 0; i < c.count; ++i) {
        // Substituted arguments may change the order, so such copies are stored by their key.
        if (Substitution.on)
            copy->Insert(CopyAttr(*c.AttrAt(i)));
        else
            copy->AtInsertAttr(copy->count, CopyAttr(*c.AttrAt(i)));
    }
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Formula copies

OwnedFrm UniqFrmObj::CopyFrm() const {
    return std::make_unique<UniqFrmObj>(kind, pid);
}

OwnedFrm PredFrmObj::CopyFrm() const {
    return std::make_unique<PredFrmObj>(kind, nr, CopyTrmList(args.get()), pid);
}

OwnedFrm LocPredFrmObj::CopyFrm() const {
    return std::make_unique<LocPredFrmObj>(nr, CopyTrmList(args.get()), value->CopyFrm(), pid);
}

OwnedFrm QualFrmObj::CopyFrm() const {
    return std::make_unique<QualFrmObj>(CopyTrm(*term), CopyTyp(*type), pid);
}

OwnedFrm NegFrmObj::CopyFrm() const {
    return std::make_unique<NegFrmObj>(arg->CopyFrm(), pid);
}

OwnedFrm BinFrmObj::CopyFrm() const {
    return std::make_unique<BinFrmObj>(kind, left->CopyFrm(), right->CopyFrm(), pid);
}

// Builds a collection with the source's count as capacity and its growth step, then moves it into
// the new formula. The conjuncts keep their order, and nested conjunctions are not merged here,
// unlike in CopyExpFrm.
OwnedFrm ConjFrmObj::CopyFrm() const {
    base::MCollection list(conjuncts.count, conjuncts.delta);
    for (int32_t i = 0; i < conjuncts.count; ++i)
        AppendOwned(list, At(i)->CopyFrm());
    return std::make_unique<ConjFrmObj>(std::move(list), pid);
}

OwnedFrm UnivFrmObj::CopyFrm() const {
    // The guard covers both the type and the scope, so each is copied one level deeper and their
    // order of evaluation does not matter. Without it, substitutes placed under the quantifier
    // would be lifted by one too little.
    BoundLevelRaise raise(1);
    auto copy = std::make_unique<UnivFrmObj>(kind, CopyTyp(*type), scope->CopyFrm(), pid);
    copy->vid = vid;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Expanding copies

OwnedTrm CopyExpTrm(const TrmObj& t) {
    switch (t.kind) {
        case 'E':
            return OwnedTrm(const_cast<TrmObj*>(&t));
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'N':
        case 'X':
        case 'Z':
            return OwnedTrm(new VarTrmObj(t.kind, static_cast<const VarTrmObj&>(t).nr));
        case kTrmInCor:
        case kTrmIt:
            return OwnedTrm(new TrmObj(t.kind));
        case 'F':
        case 'G':
        case 'K':
        case 'U': {
            const auto& f = static_cast<const FuncTrmObj&>(t);
            return OwnedTrm(new FuncTrmObj(t.kind, f.nr, CopyExpTrmList(f.args.get())));
        }
        case 'H': {
            const auto& f = static_cast<const LocFuncTrmObj&>(t);
            // A private functor with a usable value disappears: the value is expanded in its
            // place, since it may contain further private functors, and the arguments are not
            // visited. With an incorrect value there is nothing to put in its place, so the
            // functor stays, with expanded arguments.
            if (f.value->kind != kTrmInCor)
                return CopyExpTrm(*f.value);
            return OwnedTrm(new LocFuncTrmObj(f.nr, CopyExpTrmList(f.args.get()), NewInCorTrm()));
        }
        case kTrmQua: {
            const auto& q = static_cast<const QuaTrmObj&>(t);
            return OwnedTrm(new QuaTrmObj(CopyExpTrm(*q.term), CopyExpTyp(*q.type)));
        }
        case kTrmFraenkel:
            return CopyFraenkel(static_cast<const FraenkelTrmObj&>(t), true);
        default:
            base::InternalError(2644);
    }
}

OwnedTrmList CopyExpTrmList(TrmList list) {
    return CopyListBy<CopyExpTrm>(list, false);
}

OwnedTyp CopyExpTyp(const TypObj& t) {
    return std::make_unique<TypObj>(t.kind,
                                    t.lower ? CopyExpAttrColl(*t.lower) : nullptr,
                                    t.upper ? CopyExpAttrColl(*t.upper) : nullptr,
                                    t.nr,
                                    CopyExpTrmList(t.args.get()));
}

OwnedAttrColl CopyExpAttrColl(const MAttrCollection& c) {
    auto copy = std::make_unique<MAttrCollection>(c.count, c.delta);
    for (int32_t i = 0; i < c.count; ++i) {
        const AttrObj& a = *c.AttrAt(i);
        // Expanded arguments may order differently, so the copies are stored by their key.
        copy->Insert(OwnedAttr(new AttrObj(a.value, a.nr, CopyExpTrmList(a.args.get()))));
    }
    // Set after the insertions, so the mark holds for the finished collection whatever the
    // insertions did.
    if (!c.consistent)
        copy->MarkInconsistent();
    return copy;
}

OwnedFrm CopyExpFrm(const FrmObj& f) {
    switch (f.kind) {
        case 'S': {
            const auto& s = static_cast<const LocPredFrmObj&>(f);
            // Handled as private functors are in CopyExpTrm: expanded to the value, or kept with
            // expanded arguments when the value is incorrect.
            if (s.value->kind != kFrmInCor)
                return CopyExpFrm(*s.value);
            return std::make_unique<LocPredFrmObj>(
                s.nr, CopyExpTrmList(s.args.get()), NewInCorFrm());
        }
        case kFrmConj: {
            const auto& c = static_cast<const ConjFrmObj&>(f);
            base::MCollection list(c.Count(), 4);
            for (int32_t i = 0; i < c.Count(); ++i) {
                OwnedFrm e = CopyExpFrm(*c.At(i));
                // Expanding a private predicate can turn a conjunct into a conjunction, which is
                // spliced in: a, S, d with S standing for b & c gives a, b, c, d. One level is
                // enough, because the recursive call has already flattened its own result.
                if (e->kind == kFrmConj) {
                    auto& inner = static_cast<ConjFrmObj&>(*e);
                    for (int32_t k = 0; k < inner.Count(); ++k)
                        list.Insert(std::unique_ptr<base::MObject>(inner.conjuncts.items[k]));
                    // The conjuncts now belong to the outer list. The inner collection must let go
                    // of them before it is destroyed with the expanded formula, or they would be
                    // freed twice.
                    inner.conjuncts.DeleteAll();
                } else {
                    AppendOwned(list, std::move(e));
                }
            }
            return std::make_unique<ConjFrmObj>(std::move(list));
        }
        case kFrmNeg:
            // The expanded argument is this copy's own, so the negation may consume it; a double
            // negation collapses.
            return NewNegFrm(CopyExpFrm(*static_cast<const NegFrmObj&>(f).arg));
        case kFrmVerum:
        case kFrmInCor:
            return std::make_unique<UniqFrmObj>(f.kind);
        case 'P':
        case 'R':
        case 'V': {
            const auto& p = static_cast<const PredFrmObj&>(f);
            return std::make_unique<PredFrmObj>(f.kind, p.nr, CopyExpTrmList(p.args.get()));
        }
        case kFrmQual: {
            const auto& q = static_cast<const QualFrmObj&>(f);
            return std::make_unique<QualFrmObj>(CopyExpTrm(*q.term), CopyExpTyp(*q.type));
        }
        case kFrmUniv: {
            const auto& u = static_cast<const UnivFrmObj&>(f);
            // Raised before the type and the scope are expanded, as in the plain copy. The
            // variable identifier is passed on, while the pid is not.
            BoundLevelRaise raise(1);
            return std::make_unique<UnivFrmObj>(u.vid, CopyExpTyp(*u.type), CopyExpFrm(*u.scope));
        }
        default:
            base::InternalError(2643);
    }
}

// ---------------------------------------------------------------------------------------------
// Substituting copies

OwnedTrm InstTrm(const TrmObj& t, TrmList list) {
    // The substitutes must be in place before the substitution is switched on. They are used while
    // the copy runs, so the terms of the list must stay alive until it is finished; the result
    // holds copies of them.
    SetSubstitutesFromList(list);
    return Substituting([&] { return CopyTrm(t); });
}

OwnedTyp InstTyp(const TypObj& t, TrmList list) {
    SetSubstitutesFromList(list);
    return Substituting([&] { return CopyTyp(t); });
}

OwnedAttrColl InstAttrColl(const MAttrCollection& c, TrmList list) {
    SetSubstitutesFromList(list);
    return Substituting([&] { return CopyAttrColl(c); });
}

OwnedFrm InstFrm(const FrmObj& f, TrmList list) {
    SetSubstitutesFromList(list);
    return Substituting([&] { return f.CopyFrm(); });
}

namespace {

// Every slot is written, so nothing is left from an earlier substitution. Once an empty entry is
// met the rest become null: with entries 1, 2 and 4 filled, only loci 1 and 2 have substitutes.
// The pointers are borrowed, so the loci table must not change during the copy.
void SubstitutesFromLociTable() {
    bool ended = false;
    for (int i = 1; i <= kLociTableSize; ++i) {
        ended = ended || !LociSubstitution[i];
        Substitution.substitutes[i] = ended ? nullptr : LociSubstitution[i].get();
    }
    // Records the level at which the copy starts; CopySubstitute measures its lift from here.
    Substitution.baseLevel = BoundLevel;
}

}  // namespace

OwnedTrm CopyTrmWithLociTable(const TrmObj& t) {
    SubstitutesFromLociTable();
    return Substituting([&] { return CopyTrm(t); });
}

OwnedFrm InstFrmWithLociTable(const FrmObj& f) {
    SubstitutesFromLociTable();
    return Substituting([&] { return f.CopyFrm(); });
}

OwnedFrm InstFrmWithExtra(const FrmObj& f, TrmList list, const TrmObj& extra) {
    SetSubstitutesFromList(list);
    int n = 1;
    // Finds the first free slot after the list's terms: with three terms, the extra one becomes
    // the substitute of locus 4. The bound is tested before the slot is read.
    while (n <= kLociTableSize && Substitution.substitutes[n] != nullptr)
        ++n;
    if (n <= kLociTableSize)
        Substitution.substitutes[n] = &extra;
    return Substituting([&] { return f.CopyFrm(); });
}

OwnedTyp InstTypWithOne(const TypObj& t, const TrmObj& subst) {
    SetSubstitutesFromList(nullptr);
    // Must follow the call with the null list, which would otherwise overwrite this entry. The
    // term is borrowed for the duration of the copy.
    Substitution.substitutes[1] = &subst;
    return Substituting([&] { return CopyTyp(t); });
}

// Successive calls fill entries from successive terms, so the order of the calls decides which
// term goes to which locus. The flag is only set here, never cleared, so one left from an earlier
// use stays set.
void SetLocusFromList(int32_t i) {
    if (LociArgList == nullptr)
        base::InternalError(2537);
    const TrmObj& t = *LociArgList->term;
    LociSubstitution[i] = CopyTrm(t);
    if (t.kind == kTrmExactLocus)
        LociFlags[i] = true;
    // Advances last, because the term read above is reached through the current cell.
    LociArgList = LociArgList->next.get();
}

}  // namespace checker::repr
