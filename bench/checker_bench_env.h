// The state the checker benchmarks check inferences in: the environment fixture installed, the
// inferred constants, the fixed variables and the checker's tables created, the constants C1 to
// C<constants> entered with the mode M1, and all of it released again at the end of the scope.
#pragma once

#include <cstdint>

#include "checker/base/requirements.h"
#include "checker/checker/fixed_vars.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/services.h"
#include "checker/repr/environment.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/fixtures_gen/expr_text.h"

namespace bench {

class CheckerEnv {
public:
    explicit CheckerEnv(int32_t constants) {
        checker::base::InitReqInfo();
        tests::fixtures::InstallEnvFixture(tests::fixtures::ChkEnvFixture());
        checker::checker::CreateInferredConsts();
        checker::checker::CreateFixedVars();
        checker::checker::InstallCheckerTables();
        for (int32_t k = 1; k <= constants; ++k)
            checker::checker::gFixedVars->Enter(k, tests::fixtures::Typ("M1"));
    }

    ~CheckerEnv() {
        checker::checker::UninstallCheckerTables();
        checker::checker::DisposeFixedVars();
        checker::checker::DisposeInferredConsts();
        checker::repr::ReleaseEnvironment();
    }

    CheckerEnv(const CheckerEnv&) = delete;
    CheckerEnv& operator=(const CheckerEnv&) = delete;
};

}  // namespace bench
