// Runs a piece of the run skeleton in a forked child inside a fresh temporary directory, with
// standard output captured, so that tests of fatal paths can check the exit code, the console
// text and the files written.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace checker::base::testing {

/// What a child run left behind; the directory is removed with the object.
class ChildRun {
public:
    /// Forks; the child changes into a new temporary directory, runs `setup` (files to lay out)
    /// then `body` with standard output and standard error going to files, and exits with 200 when
    /// `body` returns. Exit code -1 means the child did not exit normally.
    explicit ChildRun(
        const std::function<void()>& body, const std::function<void()>& setup = [] {}) {
        char dirTemplate[] = "/tmp/qov-child.XXXXXX";
        m_dir = ::mkdtemp(dirTemplate);
        std::fflush(stdout);
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(m_dir.c_str()) != 0)
                ::_exit(201);
            setup();
            int fd = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0)
                ::_exit(202);
            ::close(fd);
            fd = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0)
                ::_exit(203);
            ::close(fd);
            // An exception must not reach gtest in the child, which would run further tests.
            try {
                body();
            } catch (...) {
                ::_exit(204);
            }
            std::fflush(stdout);
            std::exit(200);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    ~ChildRun() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    int ExitCode() const { return m_exitCode; }

    /// The console text of the child.
    std::string Out() const { return File("stdout.txt"); }

    /// The standard error text of the child.
    std::string Err() const { return File("stderr.txt"); }

    /// The content of a file of the child's directory; "<absent>" when it does not exist.
    std::string File(const std::string& name) const {
        std::ifstream in(m_dir + "/" + name, std::ios::binary);
        if (!in)
            return "<absent>";
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    const std::string& Dir() const { return m_dir; }

private:
    std::string m_dir;
    int m_exitCode = -1;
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
