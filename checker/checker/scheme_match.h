// The check of a scheme justification: the thesis and the cited premises must be an instance of
// the scheme's formulas, with the scheme functors and predicates bound as the match goes, and a
// success is recorded in the scheme explanations (.fex) as one SchemeInstantiation.
#pragma once

#include <vector>

#include "checker/repr/corr_obj.h"
#include "checker/repr/schemes.h"

namespace checker::checker {

/// Matches scheme formula i (the thesis first, then the premises) against instance i in order,
/// binding the scheme's functors and predicates. The first formula that fails reports the
/// reason at CurPos (the thesis, instance 0) or at repr::PremisePositions[i] (premise i) and
/// writes nothing; a success writes one SchemeInstantiation record with gFexWriter. The
/// instances are borrowed and must be as many as the scheme's formulas. The binding tables
/// live only for the call.
void CheckSchemeJustification(const repr::SchRefItem& scheme,
                              const std::vector<const repr::FrmObj*>& instances);

}  // namespace checker::checker
