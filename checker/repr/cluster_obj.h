// Clusters: registered clusters (a radix type with the adjectives it has), conditional clusters
// (adjectives that bring others on a type) and functor clusters (adjectives of a term pattern).
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/constructor_kinds.h"
#include "checker/base/mobjects.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

/// Base of the clusters: the loci types and the adjectives that the cluster adds.
class ClusterObj : public base::MObject {
public:
    base::ClusterKind kind;
    base::MCollection lociTypes;  ///< TypObj, owned
    OwnedAttrColl consequent;

    ~ClusterObj() override;

    TypObj* LociTypAt(int32_t i) const { return static_cast<TypObj*>(lociTypes.items[i]); }

protected:
    ClusterObj(base::ClusterKind aKind, OwnedAttrColl aConsequent, base::MCollection&& aLociTypes);
};

/// A registered cluster: the radix type that has the consequent.
class RClusterObj : public ClusterObj {
public:
    OwnedTyp type;

    /// Init: stores what it is given; takes over the loci types' storage.
    RClusterObj(OwnedAttrColl aConsequent, base::MCollection&& aLociTypes, OwnedTyp aType);
    ~RClusterObj() override;

    /// The cluster an article registers: the adjectives rounded up for the type (error 95 at
    /// the current position when they contradict each other) and the constants that are loci
    /// turned into loci.
    static std::unique_ptr<RClusterObj> InitChecked(const MAttrCollection& adjectives,
                                                    base::MCollection&& lociTypes,
                                                    const TypObj& type);

protected:
    RClusterObj(base::ClusterKind aKind,
                OwnedAttrColl aConsequent,
                base::MCollection&& aLociTypes,
                OwnedTyp aType);
};

/// A conditional cluster: the antecedent adjectives that trigger it.
class CClusterObj : public RClusterObj {
public:
    OwnedAttrColl antecedent;

    CClusterObj(OwnedAttrColl aAntecedent,
                OwnedAttrColl aConsequent,
                base::MCollection&& aLociTypes,
                OwnedTyp aType);
    ~CClusterObj() override;

    /// As RClusterObj::InitChecked, then the antecedent walked with the conversion.
    static std::unique_ptr<CClusterObj> InitChecked(const MAttrCollection& antecedent,
                                                    const MAttrCollection& adjectives,
                                                    base::MCollection&& lociTypes,
                                                    const TypObj& type);
};

/// A functor cluster: a term pattern (a functor, selector or aggregate term over loci) and an
/// optional type.
class FClusterObj : public ClusterObj {
public:
    OwnedTyp type;  ///< null when the cluster names no type
    OwnedTrm term;

    FClusterObj(OwnedAttrColl aConsequent,
                base::MCollection&& aLociTypes,
                OwnedTrm aTerm,
                OwnedTyp aType);
    ~FClusterObj() override;

    /// The cluster an article registers (errors 95 and 96 at the current position).
    static std::unique_ptr<FClusterObj> InitChecked(const MAttrCollection& adjectives,
                                                    base::MCollection&& lociTypes,
                                                    const TrmObj& term,
                                                    const TypObj* type);
};

}  // namespace checker::repr
