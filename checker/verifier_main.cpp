// Entry of the article checker: the module initialisations, the run of the passes, and the
// end through the exit chain.
#include <memory>

#include "checker/base/article_names.h"
#include "checker/base/exit_handler.h"
#include "checker/base/modules.h"
#include "checker/base/pass_driver.h"
#include "checker/checker/checker_pass.h"
#include "checker/parser/parser.h"
#include "checker/parser/scanner.h"
#include "checker/parser/syntax_objects.h"
#include "checker/repr/vrf_writer.h"

namespace {

/// The Parser pass as far as it is built: the scanner over the article, a main block of the
/// base hook objects (which build nothing), the parse of the whole text, the scanner's end.
/// Syntax errors are recorded; no parse file and no extended formats are written yet.
void RunParserPass() {
    using namespace checker;
    parser::StartScanning(base::ArticleName + base::ArticleExt, base::EnvName);
    parser::MakeCurrentBlock(std::make_unique<parser::BlockObj>(parser::blMain));
    parser::ParseText();
    parser::EndScanning(base::EnvName);
}

/// The program's main body.
[[noreturn]] void VerifierMain(int argc, const char* const* argv) {
    using namespace checker::base;
    InitModules(argc, argv);
    checker::repr::InstallBexWriter();
    checker::parser::InitScanner();
    checker::checker::InstallCheckerPass();
    // The entry Passes.RunAnalyzer and the per-inference callback CheckInferenceCallback are
    // set here as those parts land; until then they are empty.
    Passes.RunParser = RunParserPass;
    RunArticlePasses("Verifier", nullptr);
    Halt(0);
}

}  // namespace

int main(int argc, char** argv) {
    VerifierMain(argc, argv);
}
