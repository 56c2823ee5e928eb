// Helpers of the ordering tests: a signature and term bank of their own per case (so that one
// name can have different arities in different cases), terms read from short strings, and
// ordering control blocks made after the symbols are read.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "termtool/clauses/ocb.h"
#include "termtool/clauses/term_ordering.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/stream.h"
#include "termtool/lib/term_bank.h"

namespace ordering_test {

using namespace termtool::lib;
using namespace termtool::clauses;

/// A signature (only $true and $false built in) with a term bank and at most one OCB.
class World {
public:
    World() : m_sig(SigAlloc()), m_bank(TBAlloc(0, m_sig)) {}

    ~World() {
        if (m_ocb != nullptr) {
            OCBFree(m_ocb);
        }
        TBFree(m_bank);
        SigFree(m_sig);
    }

    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// A shared term of the bank.
    TermCell* T(const std::string& text) {
        Scanner* in = CreateScanner(StreamTypeUserString, text.c_str(), true, nullptr);
        TermCell* t = TBTermParse(in, m_bank);
        EXPECT_TRUE(TestInpTok(in, TokEnd)) << text;
        DestroyScanner(in);
        return t;
    }

    /// The variable of the bank with this name.
    TermCell* Var(const char* name) { return VarBankExtNameAssertAlloc(m_bank->vars, name); }

    long Code(const char* name) { return SigFindFCode(m_sig, name); }

    /// Makes the OCB over the symbols read so far, then reads `precedence` and `weights`.
    OCB* MakeOCB(int kind, const char* precedence = "", const char* weights = "") {
        m_ocb = OCBAlloc(kind, false, m_sig);
        Scanner* in = CreateScanner(StreamTypeUserString, precedence, true, nullptr);
        TOPrecedenceParse(in, m_ocb);
        EXPECT_TRUE(TestInpTok(in, TokEnd)) << precedence;
        DestroyScanner(in);
        in = CreateScanner(StreamTypeUserString, weights, true, nullptr);
        TOWeightsParse(in, m_ocb);
        EXPECT_TRUE(TestInpTok(in, TokEnd)) << weights;
        DestroyScanner(in);
        return m_ocb;
    }

    /// Makes an OCB whose precedence is given by numbers (all 0 at first).
    OCB* MakeNumberOCB(int kind) {
        m_ocb = OCBAlloc(kind, true, m_sig);
        return m_ocb;
    }

    /// f applied `n` times to `arg`, built bottom-up in the bank.
    TermCell* Chain(const char* f, long n, TermCell* arg) {
        long code = Code(f);
        for (long i = 0; i < n; ++i) {
            arg = TBTermTopInsertArgs(m_bank, code, 1, &arg, 0);
        }
        return arg;
    }

    Signature* sig() { return m_sig; }

    TermBank* bank() { return m_bank; }

    OCB* ocb() { return m_ocb; }

private:
    Signature* m_sig;
    TermBank* m_bank;
    OCB* m_ocb = nullptr;
};

}  // namespace ordering_test
