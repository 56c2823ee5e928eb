// The state a whole inference check works in, for tests that build their formulas in code: the
// environment fixture installed, the inferred constants, the fixed variables and the checker's
// tables created, and all of it released again.
#pragma once

#include "tests/fixtures_gen/env_fixtures.h"

namespace checker_test {

/// Installs the environment and creates what the inference check reads, at bound level 0.
void InstallInferenceEnv(tests::fixtures::EnvFixture&& env);

/// Releases the inference errors, the literal list, the tables, the fixed variables, the
/// inferred constants and the environment, and resets the requirements.
void ReleaseInferenceEnv();

}  // namespace checker_test
