/*
 * Sets up and clears the global state an inference check reads, and runs single checks on formulas
 * written as text. Installing comes first, then the rows, one after another, then the release,
 * which undoes the installation in reverse order. Each row leaves its errors in a global set, from
 * which they are copied out before it returns.
 */
#include "tests/unit/checker_checker/inference_env.h"

#include <memory>
#include <utility>

#include "checker/base/requirements.h"
#include "checker/checker/fixed_vars.h"
#include "checker/checker/inference_check.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/prechecker.h"
#include "checker/checker/services.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/environment.h"
#include "checker/repr/factories.h"
#include "checker/repr/premise_list.h"
#include "tests/fixtures_gen/expr_text.h"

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

std::vector<int32_t> CheckInferenceRow(const std::vector<std::string>& premises,
                                       const std::string& thesis,
                                       const char* c1Type,
                                       int32_t constants) {
    gFixedVars->Enter(1, tests::fixtures::Typ(c1Type));
    for (int32_t k = 2; k <= constants; ++k)
        gFixedVars->Enter(k, tests::fixtures::Typ("M1"));
    // A fresh set per row, so that no error of an earlier row is counted again.
    gInferenceErrors = std::make_unique<cb::NatSet>(0, 4);
    std::vector<cr::OwnedFrm> owned;
    // The thesis enters negated, as the first premise: the inference holds when the whole list is
    // contradictory.
    owned.push_back(cr::NewNegFrm(tests::fixtures::Frm(thesis)));
    for (const std::string& p : premises)
        owned.push_back(tests::fixtures::Frm(p));
    // Slot 0 stays null, as premises count from 1: a thesis with two premises fills slots 1 to 3.
    // The pointers only borrow from owned, which must outlive the check.
    const cr::FrmObj* array[cr::kMaxPremises + 1] = {};
    for (size_t i = 0; i < owned.size(); ++i)
        array[i + 1] = owned[i].get();
    CheckInference(array, static_cast<int32_t>(owned.size()), constants);
    std::vector<int32_t> errors;
    for (int32_t i = 0; i < gInferenceErrors->count; ++i)
        errors.push_back(gInferenceErrors->items[i].x);
    for (int32_t k = 1; k <= constants; ++k)
        gFixedVars->At(k).Typ.reset();
    return errors;
}

}  // namespace checker_test
