// The Checker pass's entries of the pass driver.
#include "checker/checker/checker_pass.h"

#include "checker/checker/checker_setup.h"
#include "checker/checker/inference_check.h"
#include "checker/checker/prep_objects.h"
#include "checker/checker/prep_parser.h"
#include "checker/checker/qov_blocks.h"
#include "checker/checker/services.h"
#include "checker/checker/std_blocks.h"
#include "checker/repr/premise_list.h"

namespace checker::checker {

namespace {

void SetCheckInferenceProc(base::CheckInferenceProc callback) {
    gCheckInferenceProc = callback;
}

/// The top block of the pass, the bottom of the block stack; never finished.
void CreateTopBlock() {
    InstallTopBlock(std::make_unique<QovPBlockObj>(blMain));
}

/// The replay, then what the pass set up is freed (the top block with it).
void RunPreparationAndRelease() {
    RunPreparation();
    DisposeCheckerPass();
}

}  // namespace

void InstallCheckerPass() {
    InstallCheckerTables();
    base::Passes.SetCheckInferenceProc = SetCheckInferenceProc;
    base::Passes.CreateTopBlock = CreateTopBlock;
    base::Passes.PrepareCheckerPass = PrepareCheckerPass;
    base::Passes.RunPreparation = RunPreparationAndRelease;
}

void CheckInferenceCallback(base::MObject* block) {
    const auto& current = static_cast<const StdBlockObj&>(*block);
    CheckInference(repr::PremiseSentences, repr::PremiseCount, current.FixedVarCount);
    // The set is ordered, so its members come out ascending and each once.
    for (int32_t i = 0; i < gInferenceErrors->count; ++i)
        base::ErrorAtCurPos(static_cast<int>(gInferenceErrors->items[i].x));
}

}  // namespace checker::checker
