// Runs the Checker pass of the program (`verifier -c art`) in a child process on an article
// written by the fixture writer from its description, so that the tests see what the program
// leaves: the exit code, the console, the errors file and the explanation files.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace checker_test {

struct CheckerRunOptions {
    /// Run in the child after the fixture is written and before the program starts (for
    /// instance to delete one of its files).
    std::function<void()> beforeRun;
    /// Replaces the pass's CreateTopBlock entry when set.
    void (*createTopBlock)() = nullptr;
};

/// Writes the description as art.* (and lib/qax.ini) in a fresh directory and runs the program
/// there with QOVFILES pointing at lib/.
std::unique_ptr<tests::support::ChildRun> RunChecker(const std::string& description,
                                                     const CheckerRunOptions& options = {});

}  // namespace checker_test
