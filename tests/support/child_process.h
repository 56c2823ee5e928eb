// Runs a piece of code in a forked child process with its standard streams redirected to files,
// so that tests of fatal paths can check the exit status, the exact bytes written and the files
// left behind without ending the test program itself.
#pragma once

#include <functional>
#include <string>

#include "tests/support/temp_dir.h"

namespace tests::support {

/// Exit statuses of a child that never reached or never finished its body.
inline constexpr int kChildCannotEnterDir = 201;  ///< chdir into its directory failed
inline constexpr int kChildCannotRedirect = 202;  ///< a standard stream could not be redirected
inline constexpr int kChildThrew = 204;           ///< the body (or setup) let an exception out

/// How the child is prepared and how it ends when its body returns.
struct ChildOptions {
    std::string input;            ///< what the child reads on standard input (none: empty input)
    bool inOwnDir = false;        ///< the child works in the run's directory
    std::function<void()> setup;  ///< run first in the child, before the streams are redirected
    int statusOnReturn = 0;       ///< the exit status when the body returns
    bool exitHandlersOnReturn = false;  ///< a returning body ends with std::exit (atexit
                                        ///< handlers, open streams flushed), else with _exit
};

/// A finished child run. Its directory (the child's working directory with inOwnDir, and the
/// home of the captured streams either way) stays until the object goes, so that the files
/// the child wrote can be read.
class ChildRun {
public:
    /// Forks and waits. The child runs options.setup, redirects stdin, stdout and stderr, runs
    /// `body`, flushes stdout and stderr and exits as `options` say. An exception out of setup
    /// or body ends the child with kChildThrew, so that it never runs further tests.
    explicit ChildRun(const std::function<void()>& body, const ChildOptions& options = {});

    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    /// The exit status; -1 when the child did not exit normally (a signal).
    int ExitCode() const { return m_exitCode; }

    /// Everything the child wrote to standard output.
    const std::string& Out() const { return m_out; }

    /// Everything the child wrote to standard error.
    const std::string& Err() const { return m_err; }

    /// The content of `name` in the run's directory; "<absent>" when it does not exist.
    std::string File(const std::string& name) const;

    /// The run's directory (absolute).
    const std::string& Dir() const { return m_dir.Dir(); }

private:
    TempDir m_dir;
    int m_exitCode = -1;
    std::string m_out;
    std::string m_err;
};

/// What a child left behind when its files do not matter.
struct ChildResult {
    int status = -1;  ///< exit status (-1 when the child did not exit normally)
    std::string out;  ///< everything written to standard output
    std::string err;  ///< everything written to standard error
};

/// Runs `body` as ChildRun does and returns its status and output; the directory is removed.
ChildResult RunChild(const std::function<void()>& body, const ChildOptions& options = {});

}  // namespace tests::support
