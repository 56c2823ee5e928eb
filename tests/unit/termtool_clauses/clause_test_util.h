// Helpers of the clause-layer tests: a proof-state fixture that reads literals, formulas,
// clauses and statements from short strings, capture of printed text, scratch directories, and
// running a fatal path in a child process with its standard streams captured.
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

#include "termtool/clauses/proof_state.h"
#include "termtool/lib/errors.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/stream.h"
#include "termtool/lib/term_bank.h"

namespace clause_test {

using namespace termtool::lib;
using namespace termtool::clauses;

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

/// Concatenation of texts and numbers (avoids chains of operator+, which GCC 12 warns about
/// falsely under -O3).
template <class... Parts>
std::string Str(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

/// A fresh scratch directory (removed by the caller's ScratchDir destructor).
struct ScratchDir {
    std::filesystem::path path;

    ScratchDir() {
        std::string dir = (std::filesystem::temp_directory_path() / "ttclausesXXXXXX").string();
        if (::mkdtemp(dir.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        path = dir;
    }

    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }

    /// Writes `text` into the file `name` below the directory (creating subdirectories);
    /// returns its full path.
    std::string write(const std::string& name, const std::string& text) const {
        std::filesystem::path p = path / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
};

/// Runs `body` in a forked child with ProgName "ondrik" and standard output and error
/// redirected to files; a body that returns ends the child with status 0.
inline ChildResult RunChild(const std::function<void()>& body) {
    ScratchDir dir;
    std::string out_path = (dir.path / "out").string();
    std::string err_path = (dir.path / "err").string();
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (std::freopen(out_path.c_str(), "w", stdout) == nullptr ||
            std::freopen(err_path.c_str(), "w", stderr) == nullptr) {
            ::_exit(99);
        }
        ProgName = "ondrik";
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(0);
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    ChildResult result;
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.out = ReadWhole(out_path);
    result.err = ReadWhole(err_path);
    return result;
}

/// Text written by `print` to a temporary stream.
inline std::string Capture(const std::function<void(FILE*)>& print) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    print(out);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

/// A proof state as the term tool makes it, and scanners over strings in a chosen format.
/// Settings the tests change (OutputFormat) are restored.
class ProofStateTest : public ::testing::Test {
protected:
    ProofState* state = nullptr;
    TermBank* bank = nullptr;
    Signature* sig = nullptr;
    int saved_output_format = 0;

    void SetUp() override {
        state = ProofStateAlloc(0, nullptr, nullptr);
        bank = state->terms;
        sig = state->signature;
        saved_output_format = OutputFormat;
    }

    void TearDown() override {
        OutputFormat = saved_output_format;
        ProofStateFree(state);
    }

    /// A scanner over `text` with the input format `format`; release with DestroyScanner.
    static Scanner* Scan(const std::string& text, int format = TSTPFormat) {
        Scanner* in = CreateScanner(StreamTypeUserString, text.c_str(), true, nullptr);
        ScannerSetFormat(in, format);
        return in;
    }

    /// The term-encoded formula of `text` in TSTP (or TPTP) syntax.
    TFormula* Formula(const std::string& text, int format = TSTPFormat) {
        Scanner* in = Scan(text, format);
        TFormula* f =
            format == TPTPFormat ? TFormulaTPTPParse(in, bank) : TFormulaTSTPParse(in, bank);
        DestroyScanner(in);
        return f;
    }

    std::string Print(TFormula* f) {
        return Capture([&](FILE* out) { TFormulaTPTPPrint(out, bank, f, true, false); });
    }
};

}  // namespace clause_test
