// The walks and their offered procedures, and the walks of the formula types.
#include "checker/repr/walks.h"

#include <utility>

#include "checker/base/errors.h"
#include "checker/repr/checker_services.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/copy.h"
#include "checker/repr/factories.h"

namespace checker::repr {

// Null outside a walk. The plain Walk functions and the WithinFrm methods call it without a test,
// so a walk has to be started through one of the Within functions that take a procedure.
TrmSlotProc CurrentWalkProc = nullptr;
// When false, binders leave BoundLevel alone, and a procedure that reads it sees the same value
// throughout the walk.
bool WalkCountsLevels = false;
int32_t BlockConstCount = 0;

namespace {

// Installs the procedure of a walk and restores the one of the enclosing walk.
struct WalkScope {
    // Initialised before the constructor body runs, so it holds the enclosing walk's procedure.
    // This is what lets a procedure start a walk of its own, as ExpandInferredConst does.
    TrmSlotProc saved = CurrentWalkProc;

    explicit WalkScope(TrmSlotProc proc) { CurrentWalkProc = proc; }

    ~WalkScope() { CurrentWalkProc = saved; }

    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
};

// Raises BoundLevel while a counting walk is inside a binder.
struct LevelScope {
    int32_t saved = BoundLevel;

    // Restores the level however many times Enter was called, which a Fraenkel term with several
    // types relies on.
    ~LevelScope() { BoundLevel = saved; }

    void Enter() {
        if (WalkCountsLevels)
            ++BoundLevel;
    }
};

void WalkAttrColl(MAttrCollection* c) {
    if (c == nullptr)
        return;
    for (int32_t i = 0; i < c->count; ++i)
        WalkTrmList(c->AttrAt(i)->args.get());
}

}  // namespace

void WalkTrm(OwnedTrm& slot) {
    TrmObj& t = *slot;
    switch (t.kind) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'X':
        case 'Z':
        case kTrmIt:
            // The procedure gets the owning slot and may replace the term in it, so t must not be
            // used afterwards. The walk does not descend into a replacement; a procedure that
            // needs this must walk it itself.
            CurrentWalkProc(slot);
            return;
        case 'N':
        case kTrmInCor:
            return;
        case 'F':
        case 'G':
        case 'K':
        case 'U':
            WalkTrmList(static_cast<FuncTrmObj&>(t).args.get());
            return;
        case 'H': {
            // Both the arguments and the stored value are walked, so a change reaches the two
            // alike.
            auto& h = static_cast<LocFuncTrmObj&>(t);
            WalkTrmList(h.args.get());
            WalkTrm(h.value);
            return;
        }
        case kTrmFraenkel: {
            auto& f = static_cast<FraenkelTrmObj&>(t);
            LevelScope level;
            // The level rises before each type: starting from 0 with two types, the first is
            // walked at level 1, the second at 2, and the sample and formula also at 2.
            for (int32_t i = 0; i < f.types.count; ++i) {
                level.Enter();
                WalkTyp(*f.TypAt(i));
            }
            WalkTrm(f.sample);
            f.formula->WithinFrm();
            return;
        }
        default:
            base::InternalError(2053);
    }
}

// The length is checked before any term is visited, so a list that is too long raises the error
// with none of its terms changed. A null list is simply empty.
void WalkTrmList(TrmList list) {
    int32_t n = 0;
    for (TrmList e = list; e != nullptr; e = e->next.get())
        ++n;
    if (n > kMaxWalkArgs)
        base::InternalError(2018);
    for (; list != nullptr; list = list->next.get())
        WalkTrm(list->term);
}

void WalkTyp(TypObj& t) {
    WalkAttrColl(t.lower.get());
    WalkAttrColl(t.upper.get());
    // Arguments are walked for kinds 'G' and 'M' only; the adjectives of both clusters are walked
    // for every kind.
    if (t.kind == 'G' || t.kind == 'M')
        WalkTrmList(t.args.get());
}

void WithinTrm(OwnedTrm& slot, TrmSlotProc proc) {
    WalkScope scope(proc);
    WalkTrm(slot);
}

void WithinTrmList(TrmList list, TrmSlotProc proc) {
    WalkScope scope(proc);
    WalkTrmList(list);
}

void WithinTyp(TypObj& t, TrmSlotProc proc) {
    WalkScope scope(proc);
    WalkTyp(t);
}

void WithinAttrColl(MAttrCollection& c, TrmSlotProc proc) {
    WalkScope scope(proc);
    WalkAttrColl(&c);
}

void WithinFrm(FrmObj& f, TrmSlotProc proc) {
    WalkScope scope(proc);
    f.WithinFrm();
}

void WithinTypColl(base::MCollection& types, TrmSlotProc proc) {
    WalkScope scope(proc);
    for (int32_t i = 0; i < types.count; ++i)
        WalkTyp(*static_cast<TypObj*>(types.items[i]));
}

// The type and the term are tested for null, and a missing adjective collection is skipped by
// WalkAttrColl, so a partly filled cluster can be walked. The consequent comes first, then the
// loci types, then the parts that depend on the kind.
void WithinCluster(ClusterObj& c, TrmSlotProc proc) {
    WalkScope scope(proc);
    WalkAttrColl(c.consequent.get());
    for (int32_t i = 0; i < c.lociTypes.count; ++i)
        WalkTyp(*c.LociTypAt(i));
    switch (c.kind) {
        case base::clRegistered:
        case base::clConditional: {
            auto& r = static_cast<RClusterObj&>(c);
            if (r.type)
                WalkTyp(*r.type);
            if (c.kind == base::clConditional)
                WalkAttrColl(static_cast<CClusterObj&>(c).antecedent.get());
            break;
        }
        case base::clFunctor: {
            auto& f = static_cast<FClusterObj&>(c);
            if (f.term)
                WalkTrm(f.term);
            if (f.type)
                WalkTyp(*f.type);
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The walks of the formula types

void UniqFrmObj::WithinFrm() {}

void PredFrmObj::WithinFrm() {
    WalkTrmList(args.get());
}

void LocPredFrmObj::WithinFrm() {
    WalkTrmList(args.get());
    value->WithinFrm();
}

void QualFrmObj::WithinFrm() {
    WalkTrm(term);
    WalkTyp(*type);
}

void NegFrmObj::WithinFrm() {
    arg->WithinFrm();
}

void BinFrmObj::WithinFrm() {
    left->WithinFrm();
    right->WithinFrm();
}

void ConjFrmObj::WithinFrm() {
    for (int32_t i = 0; i < Count(); ++i)
        At(i)->WithinFrm();
}

// The bound variable's type is already walked at the raised level, the same as the scope. The
// level falls back when the method returns.
void UnivFrmObj::WithinFrm() {
    LevelScope level;
    level.Enter();
    WalkTyp(*type);
    scope->WithinFrm();
}

// ---------------------------------------------------------------------------------------------
// Offered procedures

namespace {

int32_t fixedShift = 0;

void ShiftBoundVarsByFixed(OwnedTrm& slot) {
    if (slot->kind == 'B')
        static_cast<VarTrmObj&>(*slot).nr += fixedShift;
}

}  // namespace

// With BoundLevel 2, variable 1 becomes 3.
void ShiftBoundVarsUp(OwnedTrm& slot) {
    if (slot->kind == 'B')
        static_cast<VarTrmObj&>(*slot).nr += BoundLevel;
}

void ShiftBoundVarsDown(OwnedTrm& slot) {
    if (slot->kind == 'B') {
        auto& v = static_cast<VarTrmObj&>(*slot);
        // Variables numbered up to the current level stay as they are: at level 2, variable 3
        // becomes 1 while 2 is unchanged.
        if (v.nr > BoundLevel)
            v.nr -= BoundLevel;
    }
}

void ExpandInferredConst(OwnedTrm& slot) {
    if (slot->kind != 'D')
        return;
    // A copy is taken because the shifts and expansions below modify the term in place, and the
    // stored value must stay as it is for other uses.
    OwnedTrm t = CopyTrm(*Services().InferredConst(static_cast<VarTrmObj&>(*slot).nr).Term);
    {
        // The value's own bound variables move to the level of the slot as a whole.
        const bool savedCounting = WalkCountsLevels;
        const int32_t savedShift = fixedShift;
        WalkCountsLevels = false;
        // Every bound variable of the value moves by the same amount, however deep it lies: in a
        // slot at level 2, the value's variables 1 and 2 become 3 and 4.
        fixedShift = BoundLevel;
        WithinTrm(t, ShiftBoundVarsByFixed);
        fixedShift = savedShift;
        WalkCountsLevels = savedCounting;
    }
    // Expands constants nested in the value. This must follow the shift, since their own values
    // are shifted for their own level here and would otherwise be moved twice. It ends only if no
    // constant's value leads back to itself.
    WithinTrm(t, ExpandInferredConst);
    slot = std::move(t);
}

void ConstToLocus(OwnedTrm& slot) {
    if (slot->kind != 'C')
        return;
    const int32_t nr = static_cast<VarTrmObj&>(*slot).nr;
    // Constants numbered up to BlockConstCount are kept. With a count of 3, constant 3 stays,
    // while constant 5 with locus number 2 becomes the 'A' term 2; with locus number 0 it stays
    // too.
    if (nr <= BlockConstCount)
        return;
    const int32_t locus = Services().FixedVar(nr).LocusNr;
    if (locus > 0)
        slot = NewVarTrm('A', locus);
}

}  // namespace checker::repr
