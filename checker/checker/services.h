// The Checker pass's tables as the representation sees them: installs the services that
// checker/repr reads through its CheckerServices hook (inferred constants, fixed variables,
// labelled propositions, library theorems).
#pragma once

namespace checker::checker {

/// Installs the services of this pass into the representation.
void InstallCheckerTables();
/// Reinstalls the abstract services.
void UninstallCheckerTables();

}  // namespace checker::checker
