// The Checker pass's entries of the pass driver.
#include "checker/checker/checker_pass.h"

#include "checker/checker/checker_setup.h"
#include "checker/checker/prep_objects.h"
#include "checker/checker/prep_parser.h"
#include "checker/checker/services.h"

namespace checker::checker {

base::CheckInferenceProc gCheckInferenceProc = nullptr;

namespace {

void SetCheckInferenceProc(base::CheckInferenceProc callback) {
    gCheckInferenceProc = callback;
}

/// The top block of the pass, the bottom of the block stack; never finished.
void CreateTopBlock() {
    InstallTopBlock(std::make_unique<PrepBlockObj>(blMain));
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

}  // namespace checker::checker
