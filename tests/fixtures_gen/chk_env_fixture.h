// The environments "chk" and "chk-poly" of the Checker pass's tests (see README.md).
#pragma once

#include "tests/fixtures_gen/env_fixtures.h"

namespace tests::fixtures {

EnvFixture ChkEnvFixture();
/// chk with the functor K4 for the 31st requirement (rqComplex).
EnvFixture ChkPolyEnvFixture();

}  // namespace tests::fixtures
