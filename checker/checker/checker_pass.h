// The Checker pass as the program's pass driver runs it: the entries it installs into the
// driver's table and the per-inference callback.
#pragma once

#include "checker/base/pass_driver.h"

namespace checker::checker {

/// Fills the Checker pass's entries of base::Passes and installs the pass's tables into the
/// representation.
void InstallCheckerPass();

/// The per-inference callback of the program: checks the collected premises with the block's
/// fixed variables as the constant base, then reports the inference's errors in ascending
/// order, each once, at the current position.
void CheckInferenceCallback(base::MObject* block);

}  // namespace checker::checker
