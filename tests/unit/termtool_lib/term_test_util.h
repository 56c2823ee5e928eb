// Helpers of the term, variable-bank and term-bank tests: a signature/bank fixture that reads
// terms from short strings and prints them, and the shared child runs under the names these
// tests use.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/stream.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/terms.h"
#include "tests/support/file_text.h"
#include "tests/unit/termtool_lib/ondrik_child.h"

namespace term_test {

using namespace termtool::lib;

using ondrik_test::ChildResult;
using ondrik_test::RunChild;
using ondrik_test::StringPos;
using tests::support::ReadFile;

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
    tests::support::CapturedFile m_out;
};

}  // namespace term_test
