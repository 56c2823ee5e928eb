// The types of terms and the term-type cache.
#include "checker/repr/term_types.h"

#include <utility>

#include "checker/base/constructor_kinds.h"
#include "checker/base/errors.h"
#include "checker/repr/checker_services.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"
#include "checker/repr/orders.h"
#include "checker/repr/walks.h"
#include "checker/repr/widening.h"

namespace checker::repr {

// Computes the type of a term and remembers it in a sorted cache. RawTrmTyp reads the type from
// the environment by term kind, CalcTrmTyp adds the adjectives of fitting functor clusters, and
// the cache stores that result rounded up. Each cached pair carries the level at which it was
// entered, so leaving a scope can discard the types computed inside it. The cache and its level
// are shared globals, and lookups also work while no cache exists.
std::unique_ptr<TTCollection> TrmTypCache;
int32_t TrmTypCacheLevel = 0;

namespace {

// Turns a missing environment entry into internal error 2054, so RawTrmTyp can pass the result of
// a failed lookup straight in.
OwnedTyp CopyOrInCor(const TypObj* t) {
    if (t == nullptr)
        base::InternalError(2054);
    return CopyTyp(*t);
}

// A number outside the table yields null instead of a read past its end.
const TypObj* TableTyp(const std::vector<TypObj*>& table, int32_t nr) {
    return nr >= 0 && nr < static_cast<int32_t>(table.size()) ? table[nr] : nullptr;
}

base::ConstructorsKind KindOfFuncTrm(char kind) {
    switch (kind) {
        case 'G':
            return base::coAggregate;
        case 'K':
            return base::coFunctor;
        // Stands for 'U', the one other kind RawTrmTyp passes in.
        default:
            return base::coSelector;
    }
}

bool IsClusterKind(char kind) {
    return kind == 'G' || kind == 'K' || kind == 'U';
}

}  // namespace

OwnedTyp RawTrmTyp(const TrmObj& t) {
    switch (t.kind) {
        case kTrmInCor:
            return NewInCorTyp();
        case 'A': {
            const int32_t nr = VarNrOf(t);
            return CopyOrInCor(nr >= 1 && nr <= kMaxLociCount ? LociTypes[nr] : nullptr);
        }
        case 'B':
            return CopyOrInCor(TableTyp(BoundVarTypes, VarNrOf(t)));
        case 'C': {
            OwnedTyp typ = CopyOrInCor(Services().FixedVar(VarNrOf(t)).Typ.get());
            // The walk flag is shared by all walks, so it is switched off for this shift and then
            // put back to whatever the caller had.
            const bool counting = WalkCountsLevels;
            WalkCountsLevels = false;
            WithinTyp(*typ, ShiftBoundVarsUp);
            WalkCountsLevels = counting;
            return typ;
        }
        case 'D':
            return CopyOrInCor(Services().InferredConst(VarNrOf(t)).Typ.get());
        case 'F':
            return CopyOrInCor(TableTyp(SchemeFuncTypes, static_cast<const FuncTrmObj&>(t).nr));
        case 'G':
        case 'K':
        case 'U': {
            const auto& f = static_cast<const FuncTrmObj&>(t);
            const ConstrTypObj& c = *ConstrTyp(KindOfFuncTrm(t.kind), f.nr);
            return InstTyp(*c.type, f.args.get());
        }
        case 'H': {
            const auto& f = static_cast<const FuncTrmObj&>(t);
            // Private functors are numbered from 1 but stored from 0, so functor 1 is entry 0.
            const auto* def = static_cast<const FuncDefObj*>(LocFuncDefs->At(f.nr - 1));
            return InstTyp(*def->type, f.args.get());
        }
        case 'N':
            return CopyOrInCor(VarNrOf(t) == 0 ? ZeroNumeralTyp.get() : NumeralTyp.get());
        case kTrmQua:
            return CopyTyp(*static_cast<const QuaTrmObj&>(t).type);
        case kTrmFraenkel:
            return NewAnyTyp();
        case kTrmIt:
            return CopyOrInCor(ItTyp);
        default:
            base::InternalError(2054);
    }
}

OwnedTyp CalcTrmTyp(const TrmObj& term) {
    const TrmObj& t = SkipLocFunc(term);
    OwnedTyp typ = RawTrmTyp(t);
    if (!IsClusterKind(t.kind) || !FuncClusters)
        return typ;
    // The adjectives grow in a separate copy, so each cluster is tested against the type as it was
    // before any cluster added to it.
    OwnedAttrColl adjectives = CopyAttrColl(*typ->upper);
    int32_t first = 0;
    int32_t last = -1;
    if (FuncClusters->SearchRange(const_cast<TrmObj*>(&t), first, last)) {
        // Ends early once the adjectives become inconsistent, as further clusters could add
        // nothing useful.
        for (int32_t i = first; i <= last && adjectives->consistent; ++i) {
            const auto* cluster = static_cast<const FClusterObj*>(FuncClusters->AtIndex(i));
            if (cluster != nullptr && cluster->term)
                CheckFuncClusterFit(*cluster, t, *typ, *adjectives);
        }
    }
    typ->upper = std::move(adjectives);
    return typ;
}

namespace {

// The computed type with its upper adjectives rounded up.
OwnedTyp RoundedTrmTyp(const TrmObj& t) {
    OwnedTyp typ = CalcTrmTyp(t);
    RoundUpTypAttrs(*typ);
    return typ;
}

}  // namespace

void CacheTrmTyp(const TrmObj& t) {
    if (!TrmTypCache)
        return;
    int32_t pos = 0;
    if (TrmTypCache->Search(const_cast<TrmObj*>(&t), pos))
        return;
    OwnedTyp typ = RoundedTrmTyp(t);
    // Computing the type may have cached its subterms, so the place is searched again.
    (void)TrmTypCache->Search(const_cast<TrmObj*>(&t), pos);
    // The pair gets its own copy of the term, so the cache key does not depend on the caller's
    // term staying alive.
    TrmTypCache->AtInsert(
        pos, std::make_unique<TTPairObj>(TrmTypCacheLevel, CopyTrm(t), std::move(typ)));
}

OwnedTyp CachedTrmTyp(const TrmObj& term) {
    // Private functors are followed before the lookup, so a private functor term and its value
    // share one cache entry.
    const TrmObj& t = SkipLocFunc(term);
    if (!IsClusterKind(t.kind))
        return RawTrmTyp(t);
    if (!TrmTypCache)
        return RoundedTrmTyp(t);
    int32_t pos = 0;
    if (!TrmTypCache->Search(const_cast<TrmObj*>(&t), pos)) {
        // CacheTrmTyp inserts at least this pair and perhaps others, so the earlier position is
        // stale and must be looked up afresh.
        CacheTrmTyp(t);
        (void)TrmTypCache->Search(const_cast<TrmObj*>(&t), pos);
    }
    // A copy is returned because callers change the type in place, as CheckLociTypesFrom does when
    // it rounds it up; handing out the cached one would corrupt the entry.
    return CopyTyp(*TrmTypCache->PairAt(pos)->type);
}

TTPairObj::TTPairObj(int32_t aLevel, OwnedTrm aTerm, OwnedTyp aType)
    : level(aLevel), term(std::move(aTerm)), type(std::move(aType)) {}

TTPairObj::~TTPairObj() = default;

void* TTCollection::KeyOf(base::MObject* item) const {
    return static_cast<TTPairObj*>(item)->term.get();
}

int TTCollection::Compare(void* k1, void* k2) const {
    return CompareTrm(*static_cast<TrmObj*>(k1), *static_cast<TrmObj*>(k2));
}

void CreateTrmTypCache(int32_t limit, int32_t delta) {
    TrmTypCache = std::make_unique<TTCollection>(limit, delta);
    // Disposing of the cache leaves the level as it was, so it is reset here for the new cache.
    TrmTypCacheLevel = 0;
}

void DisposeTrmTypCache() {
    TrmTypCache.reset();
}

void ClearTrmTypCache() {
    if (TrmTypCache)
        TrmTypCache->FreeAll();
}

void RaiseTrmTypLevel() {
    ++TrmTypCacheLevel;
}

void DropTrmTypLevel() {
    --TrmTypCacheLevel;
    if (!TrmTypCache)
        return;
    for (int32_t i = 0; i < TrmTypCache->count; ++i) {
        // The level is already lowered: going from 3 to 2 discards pairs entered at 3 and keeps
        // those at 2 or below.
        if (TrmTypCache->PairAt(i)->level > TrmTypCacheLevel) {
            TrmTypCache->FreeItem(TrmTypCache->items[i]);
            // Leaves a hole so that the indexes hold during the loop. KeyOf reads through its
            // item, so the cache must not be searched until Pack has closed the holes.
            TrmTypCache->items[i] = nullptr;
        }
    }
    TrmTypCache->Pack();
}

}  // namespace checker::repr
