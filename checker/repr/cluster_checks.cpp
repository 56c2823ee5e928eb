// The validating constructors of the clusters an article registers and the completion of a
// constructor's type read from the environment. Both round up with the conditional clusters,
// which build on the constructor objects, so they live apart from cluster_obj.cpp and
// constr_obj.cpp.
#include <utility>

#include "checker/base/errors.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"
#include "checker/repr/term_types.h"
#include "checker/repr/walks.h"

namespace checker::repr {

namespace {

// The loci types as the loci-types table sees them, by reference; the entries beyond them
// are emptied, so that none points to the types of an earlier cluster.
void SetLociTypes(const base::MCollection& types) {
    for (int32_t i = 1; i <= kMaxLociCount; ++i)
        LociTypes[i] = i <= types.count ? static_cast<TypObj*>(types.items[i - 1]) : nullptr;
}

// The adjectives merged with the type's upper ones and rounded up for it; error 95 when they
// contradict each other. The constants that are loci become loci.
OwnedAttrColl CheckedConsequent(const MAttrCollection& adjectives, const TypObj& type) {
    OwnedAttrColl a = CopyAttrColl(adjectives);
    OwnedTyp t = CopyTyp(type);
    a->EnlargeBy(*t->upper);
    RoundUpAttrColl(*a, *t);
    if (!a->consistent)
        base::ErrorAtCurPos(95);
    WithinAttrColl(*a, ConstToLocus);
    return a;
}

// The radix copy with empty adjectives, the constants that are loci turned into loci.
OwnedTyp ClusterRadix(const TypObj& type) {
    OwnedTyp radix = CopyRadixTyp(type);
    radix->lower = NewEmptyAttrColl();
    radix->upper = NewEmptyAttrColl();
    WithinTyp(*radix, ConstToLocus);
    return radix;
}

}  // namespace

std::unique_ptr<RClusterObj> RClusterObj::InitChecked(const MAttrCollection& adjectives,
                                                      base::MCollection&& lociTypes,
                                                      const TypObj& type) {
    SetLociTypes(lociTypes);
    OwnedAttrColl consequent = CheckedConsequent(adjectives, type);
    return std::make_unique<RClusterObj>(
        std::move(consequent), std::move(lociTypes), ClusterRadix(type));
}

std::unique_ptr<CClusterObj> CClusterObj::InitChecked(const MAttrCollection& antecedent,
                                                      const MAttrCollection& adjectives,
                                                      base::MCollection&& lociTypes,
                                                      const TypObj& type) {
    SetLociTypes(lociTypes);
    OwnedAttrColl consequent = CheckedConsequent(adjectives, type);
    OwnedAttrColl ante = CopyAttrColl(antecedent);
    WithinAttrColl(*ante, ConstToLocus);
    return std::make_unique<CClusterObj>(
        std::move(ante), std::move(consequent), std::move(lociTypes), ClusterRadix(type));
}

std::unique_ptr<FClusterObj> FClusterObj::InitChecked(const MAttrCollection& adjectives,
                                                      base::MCollection&& lociTypes,
                                                      const TrmObj& term,
                                                      const TypObj* type) {
    if (term.kind != 'K' && term.kind != 'U' && term.kind != 'G') {
        if (term.kind != kTrmInCor)
            base::ErrorAtCurPos(96);
        lociTypes.FreeAll();
        return std::make_unique<FClusterObj>(
            NewEmptyAttrColl(), base::MCollection(0, 4), NewInCorTrm(), nullptr);
    }
    OwnedTrm clusterTerm;
    if (term.kind == 'K') {
        int32_t nr = 0;
        TrmList args = nullptr;
        AdjustFuncTrm(static_cast<const FuncTrmObj&>(term), nr, args);
        clusterTerm = NewFuncTrm(nr, CopyTrmList(args));
    } else {
        clusterTerm = CopyTrm(term);
    }
    SetLociTypes(lociTypes);
    OwnedTyp kept = type ? CopyTyp(*type) : nullptr;
    OwnedTyp t = type ? CopyTyp(*type) : CalcTrmTyp(*clusterTerm);
    OwnedAttrColl a = CopyAttrColl(adjectives);
    a->EnlargeBy(*t->upper);
    RoundUpAttrColl(*a, *t);
    if (!a->consistent)
        base::ErrorAtCurPos(95);
    WithinTrm(clusterTerm, ConstToLocus);
    WithinAttrColl(*a, ConstToLocus);
    if (kept)
        WithinTyp(*kept, ConstToLocus);
    return std::make_unique<FClusterObj>(
        std::move(a), std::move(lociTypes), std::move(clusterTerm), std::move(kept));
}

void RoundUpConstrTyp(ConstrTypObj& c) {
    TypObj& t = *c.type;
    OwnedAttrColl a = CopyAttrColl(*t.lower);
    if (t.kind == 'M') {
        const TypObj& modeType = *ConstrTyp(base::coMode, t.nr)->type;
        OwnedAttrColl inst = InstAttrColl(*modeType.upper, t.args.get());
        a->EnlargeBy(*inst);
    }
    SetLociTypes(c.argTypes);
    RoundUpAttrColl(*a, t);
    t.upper = std::move(a);
}

}  // namespace checker::repr
