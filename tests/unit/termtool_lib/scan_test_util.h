// Helpers of the scanner, command-line and signature tests: running a fatal path in a child
// process with its standard streams captured, scanners over strings, and scratch directories.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "termtool/lib/errors.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/stream.h"

namespace scan_test {

/// What a child process left behind.
struct ChildResult {
    int status = -1;  ///< exit status (-1 when it did not exit normally)
    std::string out;  ///< everything written to standard output
    std::string err;  ///< everything written to standard error
};

inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

/// Runs `body` in a forked child with ProgName "ondrik" and its standard output and error
/// redirected to files; a body that returns ends the child with status 0.
inline ChildResult RunChild(const std::function<void()>& body) {
    std::string dir = (std::filesystem::temp_directory_path() / "ttscanXXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
        return {};
    }
    std::string out_path = dir + "/out";
    std::string err_path = dir + "/err";
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (std::freopen(out_path.c_str(), "w", stdout) == nullptr ||
            std::freopen(err_path.c_str(), "w", stderr) == nullptr) {
            ::_exit(99);
        }
        termtool::lib::ProgName = "ondrik";
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(0);
    }
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    ChildResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadWhole(out_path);
    result.err = ReadWhole(err_path);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return result;
}

/// A scanner over `text` (comments kept unless `drop_comments`).
inline termtool::lib::Scanner* StringScanner(const char* text, bool drop_comments = false) {
    return termtool::lib::CreateScanner(
        termtool::lib::StreamTypeUserString, text, drop_comments, nullptr);
}

/// The position prefix of a user string, as PosRep writes it.
inline std::string StringPos(const std::string& text, long line, long column) {
    return "Parsing a user provided string: \"" + text + "\":" + std::to_string(line) +
           ":(Column " + std::to_string(column) + "):";
}

/// A fresh scratch directory, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ttincXXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        m_dir = tmpl;
    }

    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The directory itself (absolute, without a final "/").
    const std::string& Dir() const { return m_dir; }

    /// Absolute path of `name` inside the directory.
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    /// Writes `bytes` to `name` (creating its directories) and returns the absolute path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        std::string p = Path(name);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream out(p, std::ios::binary);
        out << bytes;
        return p;
    }

private:
    std::string m_dir;
};

}  // namespace scan_test
