// Forking, redirecting and collecting a child run for the tests. The capture files are opened in
// the parent, so that the child only has to dup2 them onto its standard streams.
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/file_text.h"

namespace tests::support {

namespace {

// Runs a test body in a forked child whose standard streams are files, and keeps its exit code and
// output for the parent. ChildRun's constructor does the whole run in order: open, fork, wait,
// read back, unlink. The child stays inside RunBodyAndExit until it exits, so the code after the
// fork runs only in the parent.
constexpr const char* kStdoutName = ".child-stdout";
constexpr const char* kStderrName = ".child-stderr";
constexpr const char* kStdinName = ".child-stdin";

[[noreturn]] void RunBodyAndExit(const std::function<void()>& body,
                                 const ChildOptions& options,
                                 int inFd,
                                 int outFd,
                                 int errFd,
                                 const std::string& dir) {
    try {
        if (options.inOwnDir && ::chdir(dir.c_str()) != 0) {
            ::_exit(kChildCannotEnterDir);
        }
        if (options.setup) {
            options.setup();
        }
        // Flushed before the redirection, so that what setup printed goes to the original streams
        // and not into the captured text.
        std::fflush(stdout);
        std::fflush(stderr);
        if (::dup2(inFd, STDIN_FILENO) < 0 || ::dup2(outFd, STDOUT_FILENO) < 0 ||
            ::dup2(errFd, STDERR_FILENO) < 0) {
            ::_exit(kChildCannotRedirect);
        }
        ::close(inFd);
        ::close(outFd);
        ::close(errFd);
        body();
    } catch (...) {
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(kChildThrew);
    }
    // _exit does not flush stdio buffers, so without this the last output of the body would be
    // lost.
    std::fflush(stdout);
    std::fflush(stderr);
    // std::exit runs atexit handlers and static destructors; _exit skips them.
    if (options.exitHandlersOnReturn) {
        std::exit(options.statusOnReturn);
    }
    ::_exit(options.statusOnReturn);
}

}  // namespace

ChildRun::ChildRun(const std::function<void()>& body, const ChildOptions& options)
    : m_dir("qovchild") {
    if (Dir().empty()) {
        return;
    }
    std::string inPath = "/dev/null";
    if (!options.input.empty()) {
        inPath = m_dir.WriteFile(kStdinName, options.input);
    }
    std::string outPath = m_dir.Path(kStdoutName);
    std::string errPath = m_dir.Path(kStderrName);
    int inFd = ::open(inPath.c_str(), O_RDONLY);
    int outFd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (inFd < 0 || outFd < 0 || errFd < 0) {
        ADD_FAILURE() << "cannot open the child's stream files in " << Dir();
    } else {
        // fork copies unflushed buffers, and the child's own flush would print the parent's
        // pending text a second time.
        std::fflush(stdout);
        std::fflush(stderr);
        pid_t pid = ::fork();
        if (pid == 0) {
            RunBodyAndExit(body, options, inFd, outFd, errFd, Dir());
        }
        if (pid < 0) {
            ADD_FAILURE() << "fork failed";
        } else {
            int status = 0;
            ::waitpid(pid, &status, 0);
            // A child ended by a signal has no exit status and gives -1, while one that exits with
            // 3 gives 3.
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    for (int fd : {inFd, outFd, errFd}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // Read only after the wait, when the child has finished writing.
    m_out = ReadFile(outPath);
    m_err = ReadFile(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    if (!options.input.empty()) {
        ::unlink(inPath.c_str());
    }
}

// The marker keeps a missing file apart from an empty one, which gives "".
std::string ChildRun::File(const std::string& name) const {
    return ReadFileIfPresent(m_dir.Path(name)).value_or("<absent>");
}

ChildResult RunChild(const std::function<void()>& body, const ChildOptions& options) {
    ChildRun run(body, options);
    return ChildResult{run.ExitCode(), run.Out(), run.Err()};
}

}  // namespace tests::support
