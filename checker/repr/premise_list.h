// The premises collected for the inference being checked (at most 27), with the position that
// contributed each and the flag that the inference can be checked.
#pragma once

#include <cstdint>

#include "checker/base/errors.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

inline constexpr int32_t kMaxPremises = 27;

extern int32_t PremiseCount;
/// Entries 1 to 27 (0 unused); borrowed from their owners.
extern const FrmObj* PremiseSentences[kMaxPremises + 1];
extern base::Position PremisePositions[kMaxPremises + 1];
/// Cleared when a premise is missing or erroneous, so that the inference is skipped.
extern bool PremisesValid;

/// PremiseCount 0, PremisesValid true.
void ResetPremises();
/// Appends a premise; an incorrect sentence clears PremisesValid (it is still appended); a 28th
/// premise ends the run with internal error 2131.
void CollectPremise(base::Position pos, const FrmObj& sentence);

}  // namespace checker::repr
