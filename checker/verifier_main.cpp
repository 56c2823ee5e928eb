// Entry of the article checker: the module initialisations, the run of the passes, and the
// end through the exit chain.
#include "checker/analyzer/analyzer.h"
#include "checker/base/article_names.h"
#include "checker/base/exit_handler.h"
#include "checker/base/formats.h"
#include "checker/base/modules.h"
#include "checker/base/pass_driver.h"
#include "checker/checker/checker_pass.h"
#include "checker/parser/item_actions.h"
#include "checker/parser/parser.h"
#include "checker/parser/scanner.h"
#include "checker/repr/vrf_writer.h"

namespace {

/// The Parser pass: the scanner over the article, the main block of the item actions (which
/// loads the formats and opens the parse file), the parse of the whole text (whose end writes
/// the parse file's end and the references file), the extended formats, and the scanner's end
/// (the identifiers file).
void RunParserPass() {
    using namespace checker;
    parser::StartScanning(base::ArticleName + base::ArticleExt, base::EnvName);
    parser::InitParsing();
    parser::ParseText();
    if (base::GlobalFormats)
        base::GlobalFormats->StoreXML(base::EnvName + ".frx");
    base::DisposeFormatTables();
    parser::EndScanning(base::EnvName);
}

/// The Analyzer pass: the analysis of the parse file, then the release of its state.
void RunAnalyzerPass() {
    checker::analyzer::Analyze();
    checker::analyzer::DisposeAnalyzer();
}

/// The program's main body.
[[noreturn]] void VerifierMain(int argc, const char* const* argv) {
    using namespace checker::base;
    InitModules(argc, argv);
    checker::repr::InstallBexWriter();
    checker::parser::InitScanner();
    checker::checker::InstallCheckerPass();
    Passes.RunParser = RunParserPass;
    Passes.RunAnalyzer = RunAnalyzerPass;
    RunArticlePasses("Verifier", checker::checker::CheckInferenceCallback);
    Halt(0);
}

}  // namespace

int main(int argc, char** argv) {
    VerifierMain(argc, argv);
}
