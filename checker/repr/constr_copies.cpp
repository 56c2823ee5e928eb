// The constructors of the constructor objects that start from copies of given argument types
// and a given type (InitFrom). They live apart from constr_obj.cpp because the copies and the
// constant-to-locus walk build on the constructor tables.
#include <utility>

#include "checker/repr/constr_obj.h"
#include "checker/repr/copy.h"
#include "checker/repr/walks.h"

namespace checker::repr {

namespace {

// The argument types copied into a collection of capacity their count and no growth step.
base::MCollection CopiedArgTypes(const base::MCollection& types) {
    base::MCollection out(types.count, 0);
    CopyTypCollection(types, out);
    return out;
}

OwnedTyp TypWithLoci(const TypObj& t) {
    OwnedTyp copy = CopyTyp(t);
    WithinTyp(*copy, ConstToLocus);
    return copy;
}

}  // namespace

ConstrObj::ConstrObj(base::ConstructorsKind aKind,
                     int32_t aNr,
                     std::string aAid,
                     const base::MCollection& aArgTypes)
    : kind(aKind), aid(std::move(aAid)), nr(aNr), argTypes(CopiedArgTypes(aArgTypes)) {}

ConstrTypObj::ConstrTypObj(base::ConstructorsKind aKind,
                           int32_t aNr,
                           std::string aAid,
                           const base::MCollection& aArgTypes,
                           const TypObj& aType)
    : ConstrObj(aKind, aNr, std::move(aAid), aArgTypes), type(TypWithLoci(aType)) {}

StructConstrObj::StructConstrObj(int32_t aNr, std::string aAid, const base::MCollection& aArgTypes)
    : ConstrObj(base::coStructMode, aNr, std::move(aAid), aArgTypes),
      fields(std::make_unique<base::NatSet>(0, 4)) {}

AggrConstrObj::AggrConstrObj(int32_t aNr,
                             std::string aAid,
                             const base::MCollection& aArgTypes,
                             const TypObj& aType)
    : ConstrTypObj(base::coAggregate, aNr, std::move(aAid), aArgTypes, aType) {}

}  // namespace checker::repr
