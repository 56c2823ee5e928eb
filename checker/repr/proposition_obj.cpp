// Labelled propositions.
#include "checker/repr/proposition_obj.h"

#include <utility>

namespace checker::repr {

// Binds a sentence to its label and position; the sentence is moved in, so it is freed together
// with the proposition.
PropositionObj::PropositionObj(int32_t aLabel,
                               int32_t aLabelId,
                               base::Position aPos,
                               OwnedFrm aSentence)
    : Label(aLabel), LabelId(aLabelId), Pos(aPos), Sentence(std::move(aSentence)) {}

PropositionObj::~PropositionObj() = default;

}  // namespace checker::repr
