// The program run of the Checker tests.
#include "tests/unit/checker_checker/checker_run.h"

#include <stdlib.h>
#include <unistd.h>

#include <climits>

#include "checker/base/article_names.h"
#include "checker/base/exit_handler.h"
#include "checker/base/exit_report.h"
#include "checker/base/library_environment.h"
#include "checker/base/modules.h"
#include "checker/base/pass_driver.h"
#include "checker/checker/checker_pass.h"
#include "checker/repr/vrf_writer.h"
#include "tests/fixtures_gen/article_fixtures.h"

namespace checker_test {

// Runs checker code for the tests, in a child process with its own directory or in the calling
// process. RunFatal installs just a run context around its body, while RunChecker follows the
// program's sequence of fixture, environment, modules, pass hooks and article passes.
// WriteArticleForThisProcess runs no pass: it writes the files and sets module-level names, which
// stay set for whatever the caller runs next.
std::unique_ptr<tests::support::ChildRun> RunFatal(const std::function<void()>& body) {
    tests::support::ChildOptions options;
    options.inOwnDir = true;
    return std::make_unique<tests::support::ChildRun>(
        [&body] {
            checker::base::InstallTestRunContext("abc");
            body();
        },
        options);
}

std::unique_ptr<tests::support::ChildRun> RunChecker(const std::string& description,
                                                     const CheckerRunOptions& options) {
    tests::support::ChildOptions child;
    child.inOwnDir = true;
    child.setup = [&description, &options] {
        tests::fixtures::WriteArticleFixture(description, "art");
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) == nullptr)
            throw std::runtime_error("getcwd");
        // The path is absolute, and the final 1 replaces any value inherited from the parent's
        // environment.
        setenv("QOVFILES", (std::string(cwd) + "/lib/").c_str(), 1);
        // Comes after the fixture is written so that the hook can change or delete its files.
        if (options.beforeRun)
            options.beforeRun();
    };
    return std::make_unique<tests::support::ChildRun>(
        [&options] {
            const char* const argv[] = {"verifier", "-c", "art", nullptr};
            checker::base::InitModules(3, argv);
            checker::repr::InstallBexWriter();
            checker::checker::InstallCheckerPass();
            // Must follow InstallCheckerPass, which would otherwise put the pass's own entry back
            // over the replacement.
            if (options.createTopBlock != nullptr)
                checker::base::Passes.CreateTopBlock = options.createTopBlock;
            checker::base::RunArticlePasses("Verifier", options.inferenceCallback);
            checker::base::Halt(0);
        },
        child);
}

void WriteArticleForThisProcess(const std::string& description, const std::string& dir) {
    // Has no extension, as the names derived from a command line have none.
    std::string base = dir + "/art";
    tests::fixtures::WriteArticleFixture(description, base);
    checker::base::ArticleName = base;
    checker::base::EnvName = base;
    checker::base::ArticleID = "ART";
    checker::base::LibDir = dir + "/lib/";
}

}  // namespace checker_test
