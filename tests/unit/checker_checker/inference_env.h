// The state a whole inference check works in, for tests that build their formulas in code: the
// environment fixture installed, the inferred constants, the fixed variables and the checker's
// tables created, and all of it released again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fixtures_gen/env_fixtures.h"

namespace checker_test {

/// Installs the environment and creates what the inference check reads, at bound level 0.
void InstallInferenceEnv(tests::fixtures::EnvFixture&& env);

/// Releases the inference errors, the literal list, the tables, the fixed variables, the
/// inferred constants and the environment, and resets the requirements.
void ReleaseInferenceEnv();

/// The errors of "premises ⊢ thesis" (formulas in the expression text) checked by
/// CheckInference with the constants C1 (of c1Type) to C<constants> (of M1), in ascending order.
/// The constants' types are released again.
std::vector<int32_t> CheckInferenceRow(const std::vector<std::string>& premises,
                                       const std::string& thesis,
                                       const char* c1Type = "M1",
                                       int32_t constants = 3);

/// A suite run once per environment fixture named by its parameter: each test works inside the
/// inference environment of that fixture.
class NamedInferenceEnvTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { InstallInferenceEnv(tests::fixtures::NamedEnvFixture(GetParam())); }

    void TearDown() override { ReleaseInferenceEnv(); }
};

}  // namespace checker_test
