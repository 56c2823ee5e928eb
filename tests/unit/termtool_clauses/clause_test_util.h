// Helpers of the clause-layer tests: a proof-state fixture that reads literals, formulas,
// clauses and statements from short strings, and the shared capture of printed text, scratch
// directories and child runs under the names these tests use.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "termtool/clauses/proof_state.h"
#include "termtool/clauses/term_facts.h"
#include "termtool/lib/errors.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/stream.h"
#include "termtool/lib/term_bank.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/termtool_lib/ondrik_child.h"

namespace clause_test {

using namespace termtool::lib;
using namespace termtool::clauses;

/// Concatenation of texts and numbers (avoids chains of operator+, which GCC 12 warns about
/// falsely under -O3).
template <class... Parts>
std::string Str(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

using ondrik_test::ChildResult;
using ondrik_test::RunChild;
using tests::support::CaptureText;
using tests::support::TempDir;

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
        return CaptureText([&](FILE* out) { TFormulaTPTPPrint(out, bank, f, true, false); });
    }
};

/// Whether some non-variable cell reachable from `t` still carries the listing mark of the
/// fact writer (which must clear every mark it set).
inline bool AnyMarked(TermCell* t) {
    std::vector<TermCell*> work{t};
    while (!work.empty()) {
        TermCell* c = work.back();
        work.pop_back();
        if (TermIsVar(c)) {
            continue;
        }
        if (c->properties & TPListedMark) {
            return true;
        }
        for (int i = 0; i < c->arity; i++) {
            work.push_back(c->args[i]);
        }
    }
    return false;
}

}  // namespace clause_test
