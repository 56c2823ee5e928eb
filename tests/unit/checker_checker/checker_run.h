// Runs the Checker pass of the program (`verifier -c art`) in a child process on an article
// written by the fixture writer from its description, so that the tests see what the program
// leaves: the exit code, the console, the errors file and the explanation files.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "checker/base/pass_driver.h"
#include "tests/support/child_process.h"

namespace checker_test {

struct CheckerRunOptions {
    /// Run in the child after the fixture is written and before the program starts (for
    /// instance to delete one of its files).
    std::function<void()> beforeRun;
    /// Replaces the pass's CreateTopBlock entry when set.
    void (*createTopBlock)() = nullptr;
    /// The per-inference callback of the run: none by default (the replay alone), the program's
    /// CheckInferenceCallback to check every simple justification as `verifier -c` does.
    checker::base::CheckInferenceProc inferenceCallback = nullptr;
};

/// Writes the description as art.* (and lib/qax.ini) in a fresh directory and runs the program
/// there with QOVFILES pointing at lib/.
std::unique_ptr<tests::support::ChildRun> RunChecker(const std::string& description,
                                                     const CheckerRunOptions& options = {});

/// Runs the body in a child process in its own directory, with the run context of an article
/// "abc" installed first, so that a fatal end leaves its exit code and its abc.err line.
std::unique_ptr<tests::support::ChildRun> RunFatal(const std::function<void()>& body);

/// Writes the description as dir/art.* (and dir/lib/qax.ini) and points the run's names at it
/// (ArticleName, EnvName, ArticleID "ART", LibDir), for passes run in this process.
void WriteArticleForThisProcess(const std::string& description, const std::string& dir);

}  // namespace checker_test
