// The services of the Checker pass's tables for the representation.
#include "checker/checker/services.h"

#include "checker/checker/fixed_vars.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/prop_list.h"
#include "checker/checker/theorem_tables.h"
#include "checker/repr/checker_services.h"

namespace checker::checker {

namespace {

class CheckerTables : public repr::CheckerServices {
public:
    repr::ConstDefObj& InferredConst(int32_t nr) override { return InferredConstAt(nr); }

    repr::FixedVarRec& FixedVar(int32_t nr) override { return gFixedVars->At(nr); }

    repr::PropositionObj& LabelledProp(int32_t label) override {
        return gPropList->LabelledProp(label);
    }

    base::IntPairKeyCollection& Theorems() override { return *gTheorems; }

    base::IntPairKeyCollection& DefTheorems() override { return *gDefTheorems; }
};

CheckerTables tables;

}  // namespace

void InstallCheckerTables() {
    repr::InstallCheckerServices(&tables);
}

void UninstallCheckerTables() {
    repr::InstallCheckerServices(nullptr);
}

}  // namespace checker::checker
