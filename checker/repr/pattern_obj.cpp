// Notation patterns.
#include "checker/repr/pattern_obj.h"

#include <utility>

namespace checker::repr {

PatternObj::PatternObj(base::NotationKind aKind, int32_t aNr, std::string aAid)
    : kind(aKind), aid(std::move(aAid)), nr(aNr) {}

PatternObj::~PatternObj() = default;

}  // namespace checker::repr
