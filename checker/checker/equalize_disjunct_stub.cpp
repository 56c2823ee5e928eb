// The decision of a disjunct until the equalizer takes it over: nothing is refuted, so an
// inference is accepted exactly when its disjunctive form is empty.
#include "checker/checker/inference_check.h"

namespace checker::checker {

void EqualizeDisjunct(const base::NatFunc& /*disjunct*/) {
    ReportCheckerError(kDisjunctNotRefutedError);
}

}  // namespace checker::checker
