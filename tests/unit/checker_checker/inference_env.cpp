#include "tests/unit/checker_checker/inference_env.h"

#include <utility>

#include "checker/base/requirements.h"
#include "checker/checker/fixed_vars.h"
#include "checker/checker/inference_check.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/prechecker.h"
#include "checker/checker/services.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/environment.h"

namespace checker_test {

using namespace checker::checker;
namespace cb = checker::base;
namespace cr = checker::repr;

void InstallInferenceEnv(tests::fixtures::EnvFixture&& env) {
    cb::InitReqInfo();
    tests::fixtures::InstallEnvFixture(std::move(env));
    CreateInferredConsts();
    CreateFixedVars();
    InstallCheckerTables();
    cr::BoundLevel = 0;
}

void ReleaseInferenceEnv() {
    gInferenceErrors.reset();
    gCurLiteralList = nullptr;
    UninstallCheckerTables();
    DisposeFixedVars();
    DisposeInferredConsts();
    cr::ReleaseEnvironment();
    cb::InitReqInfo();
}

}  // namespace checker_test
