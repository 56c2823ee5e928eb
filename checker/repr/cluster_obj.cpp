// The clusters as the environment stores them; the validating constructors of the clusters an
// article registers are in cluster_checks.cpp.
#include "checker/repr/cluster_obj.h"

#include <utility>

namespace checker::repr {

// Builds cluster records by moving the consequent, loci types, types and terms it is given into
// place, with no rounding up or conversion. Each constructor fixes the kind tag on the way to the
// base: the registered and conditional forms both pass through the protected RClusterObj
// constructor, the functor form goes straight to ClusterObj. Code that holds only a ClusterObj
// casts by that tag, so tag and class must agree.
ClusterObj::ClusterObj(base::ClusterKind aKind,
                       OwnedAttrColl aConsequent,
                       base::MCollection&& aLociTypes)
    : kind(aKind), lociTypes(std::move(aLociTypes)), consequent(std::move(aConsequent)) {}

ClusterObj::~ClusterObj() = default;

RClusterObj::RClusterObj(OwnedAttrColl aConsequent, base::MCollection&& aLociTypes, OwnedTyp aType)
    : RClusterObj(
          base::clRegistered, std::move(aConsequent), std::move(aLociTypes), std::move(aType)) {}

RClusterObj::RClusterObj(base::ClusterKind aKind,
                         OwnedAttrColl aConsequent,
                         base::MCollection&& aLociTypes,
                         OwnedTyp aType)
    : ClusterObj(aKind, std::move(aConsequent), std::move(aLociTypes)), type(std::move(aType)) {}

RClusterObj::~RClusterObj() = default;

// Antecedent comes before consequent, and both have the same pointer type, so swapped arguments
// would still compile.
CClusterObj::CClusterObj(OwnedAttrColl aAntecedent,
                         OwnedAttrColl aConsequent,
                         base::MCollection&& aLociTypes,
                         OwnedTyp aType)
    : RClusterObj(
          base::clConditional, std::move(aConsequent), std::move(aLociTypes), std::move(aType)),
      antecedent(std::move(aAntecedent)) {}

CClusterObj::~CClusterObj() = default;

// The type may be null here, unlike the term, which the counting walk dereferences unasked.
FClusterObj::FClusterObj(OwnedAttrColl aConsequent,
                         base::MCollection&& aLociTypes,
                         OwnedTrm aTerm,
                         OwnedTyp aType)
    : ClusterObj(base::clFunctor, std::move(aConsequent), std::move(aLociTypes)),
      type(std::move(aType)),
      term(std::move(aTerm)) {}

FClusterObj::~FClusterObj() = default;

}  // namespace checker::repr
