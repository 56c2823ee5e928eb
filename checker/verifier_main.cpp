// Entry of the article checker: the module initialisations, the run of the passes, and the
// end through the exit chain.
#include "checker/base/exit_handler.h"
#include "checker/base/modules.h"
#include "checker/base/pass_driver.h"
#include "checker/checker/checker_pass.h"
#include "checker/repr/vrf_writer.h"

namespace {

/// The program's main body.
[[noreturn]] void VerifierMain(int argc, const char* const* argv) {
    using namespace checker::base;
    InitModules(argc, argv);
    checker::repr::InstallBexWriter();
    checker::checker::InstallCheckerPass();
    // The entries Passes.RunParser and Passes.RunAnalyzer and the per-inference callback
    // CheckInferenceCallback are set here as those parts land; until then they are empty.
    RunArticlePasses("Verifier", nullptr);
    Halt(0);
}

}  // namespace

int main(int argc, char** argv) {
    VerifierMain(argc, argv);
}
