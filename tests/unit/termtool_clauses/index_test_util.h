// Helpers of the index and clause-set tests: a bank over a plain signature (SigAlloc, symbols
// inserted in a chosen order), clauses and terms read from TSTP text into it, and a seeded
// generator of random terms and clauses as text.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "termtool/clauses/clause.h"
#include "termtool/clauses/eqn.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/var_bank.h"
#include "tests/support/file_text.h"

namespace index_test {

using namespace termtool::lib;
using namespace termtool::clauses;
using tests::support::CaptureText;

/// A signature made by SigAlloc with `symbols` (name, arity) inserted in order, and a bank.
class SmallBank {
public:
    struct Symbol {
        const char* name;
        int arity;
    };

    explicit SmallBank(const std::vector<Symbol>& symbols) {
        sig = SigAlloc();
        for (const Symbol& s : symbols) {
            SigInsertId(sig, s.name, s.arity, false);
        }
        bank = TBAlloc(0, sig);
    }
    ~SmallBank() {
        TBFree(bank);
        SigFree(sig);
    }
    SmallBank(const SmallBank&) = delete;
    SmallBank& operator=(const SmallBank&) = delete;

    /// The clause of the TSTP literal list `literals` ("p(a)|~q(X)"); the variables of one call
    /// are the bank's variables of those names.
    Clause* Clause_(const std::string& literals) {
        std::string text = "cnf(c, plain, (" + literals + ")).";
        Scanner* in = CreateScanner(StreamTypeUserString, text.c_str(), true, nullptr);
        ScannerSetFormat(in, TSTPFormat);
        Clause* c = ClauseParse(in, bank);
        DestroyScanner(in);
        return c;
    }

    /// The shared term of `text`; variables keep their names across calls.
    TermCell* Term(const std::string& text) {
        Scanner* in = CreateScanner(StreamTypeUserString, text.c_str(), true, nullptr);
        ScannerSetFormat(in, TSTPFormat);
        TermCell* t = TBTermParse(in, bank);
        DestroyScanner(in);
        return t;
    }

    std::string Print(const Clause* c) {
        return CaptureText([&](FILE* out) { ClauseTSTPPrint(out, c, true, true); });
    }

    std::string PrintTerm(TermCell* t) {
        return CaptureText([&](FILE* out) { TBPrintTerm(out, bank, t, 1); });
    }

    Signature* sig = nullptr;
    TermBank* bank = nullptr;
};

/// Random terms over f/2, g/1, a, b, c and the variables X, Y, Z, and random clauses of such
/// terms with the predicates p/1 and q/2 and equations.
class RandomText {
public:
    explicit RandomText(unsigned seed) : rng(seed) {}

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    std::string Term(int depth) {
        int pick = depth <= 0 ? Below(6) : Below(9);
        static const char* const leaves[] = {"a", "b", "c", "X", "Y", "Z"};
        if (pick < 6) {
            return leaves[pick];
        }
        if (pick < 8) {
            return "f(" + Term(depth - 1) + "," + Term(depth - 1) + ")";
        }
        return "g(" + Term(depth - 1) + ")";
    }

    std::string Literal(int depth) {
        std::string sign = Below(2) ? "" : "~";
        switch (Below(3)) {
        case 0:
            return sign + "p(" + Term(depth) + ")";
        case 1:
            return sign + "q(" + Term(depth) + "," + Term(depth) + ")";
        default:
            return Term(depth) + (sign.empty() ? "=" : "!=") + Term(depth);
        }
    }

    /// One to `max_literals` literals separated by "|".
    std::string Clause_(int max_literals, int depth) {
        int n = 1 + Below(max_literals);
        std::string text;
        for (int i = 0; i < n; i++) {
            text += (i ? "|" : "") + Literal(depth);
        }
        return text;
    }

    std::mt19937 rng;
};

}  // namespace index_test
