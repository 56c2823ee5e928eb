// Runs a piece of the run skeleton in a forked child inside a fresh temporary directory, with
// standard output captured, so that tests of fatal paths can check the exit code, the console
// text and the files written.
#pragma once

#include <functional>
#include <string>

#include "tests/support/child_process.h"

namespace checker::base::testing {

/// A piece of the run skeleton run in a forked child (see tests::support::ChildRun): the child
/// changes into a new temporary directory, runs `setup` (files to lay out), then `body` with its
/// standard streams captured, and exits with 200 through std::exit (so the exit handlers run)
/// when `body` returns.
class ChildRun : public tests::support::ChildRun {
public:
    explicit ChildRun(
        const std::function<void()>& body, const std::function<void()>& setup = [] {})
        : tests::support::ChildRun(body, Options(setup)) {}

private:
    static tests::support::ChildOptions Options(const std::function<void()>& setup) {
        tests::support::ChildOptions options;
        options.inOwnDir = true;
        options.setup = setup;
        options.statusOnReturn = 200;
        options.exitHandlersOnReturn = true;
        return options;
    }
};

/// The console text of a box of one or two lines, as ShowMessage writes it.
inline std::string Box(const std::string& first, const std::string& second = "") {
    size_t width = first.size() > second.size() ? first.size() : second.size();
    std::string text = "\a\a\a\n**** " + first + std::string(width - first.size(), ' ') + " ****\n";
    if (!second.empty()) {
        text += "**** " + second + std::string(width - second.size(), ' ') + " ****\n";
    }
    return text;
}

}  // namespace checker::base::testing
