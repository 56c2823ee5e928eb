// Notation patterns.
#include "checker/repr/pattern_obj.h"

#include <utility>

namespace checker::repr {

// Sets only kind, number and identifier when a pattern is created, and picks the constructor kind
// whose numbering a pattern's constructor number follows.
PatternObj::PatternObj(base::NotationKind aKind, int32_t aNr, std::string aAid)
    : kind(aKind), aid(std::move(aAid)), nr(aNr) {}

PatternObj::~PatternObj() = default;

base::ConstructorsKind PatternConstrNrKind(char constrLetter) {
    return constrLetter == 'J' ? base::coStructMode : base::LetterToConstrKind(constrLetter);
}

}  // namespace checker::repr
