// The premise list of the inference being checked.
#include "checker/repr/premise_list.h"

namespace checker::repr {

// Gathers the premises of one inference in two parallel arrays, with ResetPremises starting each
// new inference.
int32_t PremiseCount = 0;
const FrmObj* PremiseSentences[kMaxPremises + 1] = {};
base::Position PremisePositions[kMaxPremises + 1] = {};
bool PremisesValid = true;

void ResetPremises() {
    PremiseCount = 0;
    PremisesValid = true;
}

void CollectPremise(base::Position pos, const FrmObj& sentence) {
    if (sentence.kind == kFrmInCor)
        PremisesValid = false;
    // With 27 premises stored, entry 27 is taken, so the count is tested before it is raised.
    if (PremiseCount >= kMaxPremises)
        base::InternalError(2131);
    ++PremiseCount;
    PremiseSentences[PremiseCount] = &sentence;
    PremisePositions[PremiseCount] = pos;
}

}  // namespace checker::repr
