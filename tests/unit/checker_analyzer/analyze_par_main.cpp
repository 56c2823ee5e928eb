// Test entry analyze-par <article> <environment>: the Analyzer pass alone over the parse file
// in the working directory (no Parser pass), with the program's errors file, exit chain and
// exit codes. Parse files made by hand reach the analyzer through it.
#include "checker/analyzer/analyzer.h"
#include "checker/base/exit_handler.h"
#include "checker/base/modules.h"
#include "checker/base/pass_driver.h"
#include "checker/repr/vrf_writer.h"

int main(int argc, char** argv) {
    using namespace checker::base;
    InitModules(argc, argv);
    checker::repr::InstallBexWriter();
    InitRun("Verifier");
    StartPass("Analyzer");
    checker::analyzer::Analyze();
    checker::analyzer::DisposeAnalyzer();
    EndPass();
    Halt(0);
}
