// The plain constructors and destructors of the constructor objects; those that copy their
// argument types and result type are in constr_copies.cpp (they need the copies and walks).
#include "checker/repr/constr_obj.h"

#include <utility>

namespace checker::repr {

ConstrObj::ConstrObj(base::ConstructorsKind aKind, int32_t aNr, std::string aAid)
    : kind(aKind), aid(std::move(aAid)), nr(aNr), argTypes(0, 4) {}

ConstrObj::~ConstrObj() = default;

ConstrTypObj::ConstrTypObj(base::ConstructorsKind aKind, int32_t aNr, std::string aAid)
    : ConstrObj(aKind, aNr, std::move(aAid)) {}

ConstrTypObj::~ConstrTypObj() = default;

StructConstrObj::StructConstrObj(int32_t aNr, std::string aAid)
    : ConstrObj(base::coStructMode, aNr, std::move(aAid)),
      fields(std::make_unique<base::NatSet>(0, 4)) {}

StructConstrObj::~StructConstrObj() = default;

AggrConstrObj::AggrConstrObj(int32_t aNr, std::string aAid)
    : ConstrTypObj(base::coAggregate, aNr, std::move(aAid)) {}

AggrConstrObj::~AggrConstrObj() = default;

bool HasConstrTyp(base::ConstructorsKind kind) {
    switch (kind) {
        case base::coMode:
        case base::coAttribute:
        case base::coFunctor:
        case base::coSelector:
        case base::coAggregate:
            return true;
        default:
            return false;
    }
}

TypObj* ConstrResultTyp(ConstrObj& c) {
    return HasConstrTyp(c.kind) ? static_cast<ConstrTypObj&>(c).type.get() : nullptr;
}

const TypObj* ConstrResultTyp(const ConstrObj& c) {
    return HasConstrTyp(c.kind) ? static_cast<const ConstrTypObj&>(c).type.get() : nullptr;
}

}  // namespace checker::repr
