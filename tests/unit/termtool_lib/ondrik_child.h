// Fatal paths of the term tool's code, run in a child process as the ondrik program runs them
// (program name "ondrik", results on standard output), and the position prefix its messages
// give for text read from a string. Shared by the term-tool test folders.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "termtool/lib/errors.h"
#include "termtool/lib/output.h"
#include "tests/support/child_process.h"

namespace ondrik_test {

using tests::support::ChildResult;

/// Runs `body` in a forked child (tests::support::RunChild) with ProgName "ondrik" and
/// GlobalOut on standard output; a body that returns ends the child with status 0.
inline ChildResult RunChild(const std::function<void()>& body) {
    return tests::support::RunChild([&body] {
        termtool::lib::ProgName = "ondrik";
        termtool::lib::GlobalOut = stdout;
        body();
    });
}

/// The position prefix of a user string, as PosRep writes it.
inline std::string StringPos(const std::string& text, long line, long column) {
    return "Parsing a user provided string: \"" + text + "\":" + std::to_string(line) +
           ":(Column " + std::to_string(column) + "):";
}

}  // namespace ondrik_test
