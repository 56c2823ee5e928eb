// Helpers of the term, variable-bank and term-bank tests: a signature/bank fixture that reads
// terms from short strings, and running a fatal path in a child process with its standard
// streams captured.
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
#include "termtool/lib/output.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/stream.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/terms.h"

namespace term_test {

using namespace termtool::lib;

struct ChildResult {
    int status = -1;  ///< exit status (-1 when the child did not exit normally)
    std::string out;  ///< everything written to standard output
    std::string err;  ///< everything written to standard error
};

inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

/// Runs `body` in a forked child with ProgName "ondrik", standard output and error redirected
/// to files; a body that returns ends the child with status 0.
inline ChildResult RunChild(const std::function<void()>& body) {
    std::string dir = (std::filesystem::temp_directory_path() / "tttermsXXXXXX").string();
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
        ProgName = "ondrik";
        GlobalOut = stdout;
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

/// The position prefix of a user string, as PosRep writes it.
inline std::string StringPos(const std::string& text, long line, long column) {
    return "Parsing a user provided string: \"" + text + "\":" + std::to_string(line) +
           ":(Column " + std::to_string(column) + "):";
}

/// Captures what a printer writes to a FILE*.
class Capture {
public:
    Capture() : m_file(std::tmpfile()) {}

    ~Capture() { std::fclose(m_file); }

    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    FILE* file() { return m_file; }

    /// Everything written so far; the capture is emptied.
    std::string take() {
        std::fflush(m_file);
        long size = std::ftell(m_file);
        std::string text(static_cast<std::size_t>(size), '\0');
        std::rewind(m_file);
        std::size_t got = std::fread(text.data(), 1, text.size(), m_file);
        text.resize(got);
        std::rewind(m_file);
        if (::ftruncate(::fileno(m_file), 0) != 0) {
            ADD_FAILURE() << "ftruncate failed";
        }
        return text;
    }

private:
    FILE* m_file;
};

/// A signature with the formula codes, a term bank over it and a VarBank for unshared terms.
class TermFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_sig = SigAlloc();
        SigInsertFOFCodes(m_sig);
        m_bank = TBAlloc(0, m_sig);
        m_vars = VarBankAlloc();
    }

    void TearDown() override {
        for (TermCell* t : m_unshared) {
            TermFree(t);
        }
        VarBankFree(m_vars);
        TBFree(m_bank);
        SigFree(m_sig);
    }

    /// Reads one unshared term (freed at tear-down); the whole text must be one term.
    TermCell* Unshared(const char* text) {
        Scanner* in = CreateScanner(StreamTypeUserString, text, true, nullptr);
        TermCell* t = TermParse(in, m_sig, m_vars);
        EXPECT_TRUE(TestInpTok(in, TokEnd)) << text;
        DestroyScanner(in);
        m_unshared.push_back(t);
        return t;
    }

    /// Reads one shared term into `bank` (the fixture's bank by default).
    TermCell* Shared(const char* text, TermBank* bank = nullptr) {
        Scanner* in = CreateScanner(StreamTypeUserString, text, true, nullptr);
        TermCell* t = TBTermParse(in, bank != nullptr ? bank : m_bank);
        EXPECT_TRUE(TestInpTok(in, TokEnd)) << text;
        DestroyScanner(in);
        return t;
    }

    std::string Print(TermCell* t, long follow = 0) {
        TermPrint(m_out.file(), t, m_sig, follow);
        return m_out.take();
    }

    std::string Compact(TermCell* t, TermBank* bank = nullptr) {
        TBPrintTermCompact(m_out.file(), bank != nullptr ? bank : m_bank, t);
        return m_out.take();
    }

    long Code(const char* name) { return SigFindFCode(m_sig, name); }

    Signature* m_sig = nullptr;
    TermBank* m_bank = nullptr;
    VarBank* m_vars = nullptr;
    std::vector<TermCell*> m_unshared;
    Capture m_out;
};

}  // namespace term_test
