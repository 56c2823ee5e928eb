// A labelled proposition: a sentence with its label and position.
#pragma once

#include <cstdint>

#include "checker/base/errors.h"
#include "checker/base/mobjects.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

class PropositionObj : public base::MObject {
public:
    int32_t Label;    ///< label number, 0 = none
    int32_t LabelId;  ///< the label's identifier number (the vid attribute)
    base::Position Pos;
    OwnedFrm Sentence;

    /// Takes over the sentence.
    PropositionObj(int32_t aLabel, int32_t aLabelId, base::Position aPos, OwnedFrm aSentence);
    ~PropositionObj() override;
};

}  // namespace checker::repr
