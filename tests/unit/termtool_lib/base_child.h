// Runs a piece of term-library code in a child process with its standard output and error
// captured, so that tests can check the exact bytes and exit status of the fatal paths.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace termtool::lib::testing {

struct ChildResult {
    int status = -1;  ///< exit status, or -1 when the child did not exit normally
    std::string out;  ///< everything the child wrote to standard output
    std::string err;  ///< everything the child wrote to standard error
};

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

/// Runs `body` in a forked child whose stdin reads `input` and whose stdout and stderr go to
/// temporary files; a body that returns normally ends the child with status 0 (after flushing
/// stdout).
inline ChildResult runInChild(const std::function<void()>& body, const std::string& input = "") {
    char in_name[] = "/tmp/ttbase_inXXXXXX";
    int in_fd = mkstemp(in_name);
    if (write(in_fd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        std::abort();
    }
    lseek(in_fd, 0, SEEK_SET);
    char out_name[] = "/tmp/ttbase_outXXXXXX";
    char err_name[] = "/tmp/ttbase_errXXXXXX";
    int out_fd = mkstemp(out_name);
    int err_fd = mkstemp(err_name);
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in_fd, 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(0);
    }
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    close(in_fd);
    close(out_fd);
    close(err_fd);
    unlink(in_name);
    ChildResult result;
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    result.out = readWholeFile(out_name);
    result.err = readWholeFile(err_name);
    unlink(out_name);
    unlink(err_name);
    return result;
}

}  // namespace termtool::lib::testing
