// The Checker pass as the program's pass driver runs it: the entries it installs into the
// driver's table and the per-inference callback.
#pragma once

#include "checker/base/pass_driver.h"

namespace checker::checker {

/// The callback that every simple justification calls with the current block.
extern base::CheckInferenceProc gCheckInferenceProc;

/// Fills the Checker pass's entries of base::Passes and installs the pass's tables into the
/// representation.
void InstallCheckerPass();

}  // namespace checker::checker
