// Literals: reading in the three syntaxes ($false handling, signs, symbol kinds), encoding and
// decoding as terms, and the printers.
#include "termtool/clauses/eqn.h"

#include <string>
#include <utility>

#include "clause_test_util.h"
#include "termtool/clauses/tformula.h"
#include "termtool/lib/signature.h"

namespace clause_test {
namespace {

class EqnTest : public ProofStateTest {
protected:
    Eqn* Lit(const std::string& text, int format, bool fof = false) {
        Scanner* in = Scan(text, format);
        Eqn* e = fof ? EqnFOFParse(in, bank) : EqnParse(in, bank);
        DestroyScanner(in);
        return e;
    }

    std::string Tstp(const Eqn* e) {
        return CaptureText([&](FILE* out) { EqnTSTPPrint(out, e, true); });
    }
};

TEST_F(EqnTest, ReadingGivesSignSidesAndKind) {
    struct Case {
        const char* name;
        const char* input;
        int format;
        bool fof;
        bool positive;
        bool equational;
        const char* printed;  // TSTP form
    };

    const Case cases[] = {
        {"tptp positive", "++p(a)", TPTPFormat, false, true, false, "p(a)"},
        {"tptp negative", "--p(a)", TPTPFormat, false, false, false, "~p(a)"},
        {"tptp equal", "++equal(f(a), b)", TPTPFormat, false, true, true, "f(a)=b"},
        // $false reads as $true with the sign flipped, on each side separately.
        {"tptp equal false right", "++equal(c, $false)", TPTPFormat, false, false, false, "~c"},
        {"tptp equal false both",
         "++equal($false, $false)",
         TPTPFormat,
         false,
         true,
         false,
         "$true"},
        {"tstp false atom", "$false", TSTPFormat, false, false, false, "$false"},
        {"tstp negated false", "~$false", TSTPFormat, false, true, false, "$true"},
        // On the right of an infix equation $false is kept: a positive equation.
        {"tstp right false kept", "d = $false", TSTPFormat, false, true, true, "d=$false"},
        {"tstp left false flips", "$false = e", TSTPFormat, false, false, true, "$true!=e"},
        {"tstp not equal", "g(a) != a", TSTPFormat, false, false, true, "g(a)!=a"},
        {"tstp variable equation", "X = Y", TSTPFormat, false, true, true, "X1=X2"},
        {"fof tptp prefix", "~equal(h(a), a)", TPTPFormat, true, false, true, "h(a)!=a"},
        {"lop equal", "equal(k, m)", LOPFormat, false, true, true, "k=m"},
        {"lop infix", "~ k != m", LOPFormat, false, true, true, "k=m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Eqn* e = Lit(c.input, c.format, c.fof);
        EXPECT_EQ(EqnIsPositive(e), c.positive);
        EXPECT_EQ(EqnIsEquational(e), c.equational);
        EXPECT_EQ(e->rterm == bank->true_term, !c.equational);
        EXPECT_EQ(Tstp(e), c.printed);
        EqnFree(e);
    }
}

TEST_F(EqnTest, SymbolKindsAreRecorded) {
    Eqn* atom = Lit("p(f(a))", TSTPFormat);
    EXPECT_TRUE(SigIsPredicate(sig, atom->lterm->f_code));
    EXPECT_TRUE(atom->lterm->properties & TermPredicatePos);
    EXPECT_TRUE(SigIsFunction(sig, atom->lterm->args[0]->f_code));
    // A predicate may stand on the left of an equation; it becomes a function symbol too.
    Eqn* left = Lit("p(b) = q", TSTPFormat);
    EXPECT_TRUE(SigIsPredicate(sig, left->lterm->f_code));
    EXPECT_TRUE(SigIsFunction(sig, left->lterm->f_code));
    // $true and $false on the right of an equation stay usable as atoms.
    Eqn* t = Lit("r = $true", TSTPFormat);
    EXPECT_FALSE(SigIsFunction(sig, kSigTrueCode));
    Eqn* f = Lit("s = $false", TSTPFormat);
    EXPECT_FALSE(SigIsFunction(sig, kSigFalseCode));
    Eqn* again = Lit("$false", TSTPFormat);
    EXPECT_EQ(again->lterm, bank->true_term);
    for (Eqn* e : {atom, left, t, f, again}) {
        EqnFree(e);
    }
}

TEST_F(EqnTest, ReadingErrors) {
    struct Case {
        const char* name;
        const char* setup;  // read first (TSTP), may be empty
        const char* input;
        int format;
        const char* message;
    };

    const Case cases[] = {
        {"tptp mixed sign", "", "+-p(a)", TPTPFormat, "Plus sign ('+') expected"},
        {"tptp spaced sign",
         "",
         "+ +p(a)",
         TPTPFormat,
         "White space (spaces, tabs, newlines...) or Comment read"},
        {"prefix variable",
         "",
         "++X",
         TPTPFormat,
         "Individual variable used at predicate position"},
        {"infix variable", "", "X", TSTPFormat, "Equal Predicate/Sign ('=') or Negated Equal"},
        {"predicate on the right",
         "p(a)",
         "b = p(a)",
         TSTPFormat,
         "Predicate symbol used as function symbol in preceding atom"},
        {"function as atom", "p(f(a))", "f(a)", TSTPFormat, "expected, but"},
        {"encoding symbol",
         "",
         "p($xor(a, b))",
         TSTPFormat,
         "Symbol $xor of the internal formula encoding used in input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildResult r = RunChild([&] {
            if (*c.setup) {
                EqnFree(Lit(c.setup, TSTPFormat));
            }
            EqnFree(Lit(c.input, c.format));
        });
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(EqnTest, EncodingSymbolsAreRefusedWhereverTheyStand) {
    // The check visits only cells it has not seen: a symbol of the encoding must still be found
    // at any depth, on either side, and next to or above subterms checked before.
    struct Case {
        const char* input;
        const char* setup;  // read first, may be empty
        const char* symbol;
    };

    const Case cases[] = {
        {"$eqn(a, b)", "", "$eqn"},                     // the atom's own top symbol
        {"~$neqn(a, b)", "", "$neqn"},                  // a negated atom
        {"p(f(g($qex(X, a))))", "", "$qex"},            // deep below new cells
        {"a = $qall(X, b)", "", "$qall"},               // the right side of an equation
        {"p(f(a), $not(b))", "q(f(a))", "$not"},        // beside a checked sibling
        {"p(h(g(a), $and(a, b)))", "q(g(a))", "$and"},  // above and beside checked cells
        {"p(h(g(a), $or(a, b)))", "q(h(g(a), b))", "$or"},
        {"p($impl(a, b))", "", "$impl"},
        {"p($equiv(a, b))", "", "$equiv"},
        {"p($nand(a, b))", "", "$nand"},
        {"p($nor(a, b))", "", "$nor"},
        {"p($bimpl(a, b))", "", "$bimpl"},
        {"p(f($xor(a, b)), f($xor(a, b)))", "", "$xor"},  // the same new cell twice
        // Through an abbreviation, at its definition and where it is used again.
        {"p(*1:f($not(a)))", "", "$not"},
        {"p(g(*2:$qall(X, a)), *2)", "", "$qall"},
        // With several, the one in the last argument is reported, at any depth.
        {"p($not(a), $and(b, c))", "", "$and"},
        {"p(f($not(a)), g($and(b, c)), h)", "", "$and"},
        {"p(g(f(y), $or(b, c)), $not(f(y)))", "", "$not"},
        {"p(g(f(y), $or(b, c)), $not(f(y)))", "f(y) = y", "$not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::string message =
            std::string("Symbol ") + c.symbol + " of the internal formula encoding used in input";
        ChildResult r = RunChild([&] {
            if (*c.setup) {
                EqnFree(Lit(c.setup, TSTPFormat));
            }
            EqnFree(Lit(c.input, TSTPFormat));
        });
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        // The same atom as the formula of a statement, "( atom )", which the formula reader's
        // one-atom path reads and checks with its own inline copy of the check.
        ChildResult f = RunChild([&] {
            if (*c.setup) {
                Formula(Str("(", c.setup, ")"));
            }
            Formula(Str("(", c.input, ")"));
        });
        EXPECT_EQ(f.status, 2);
        EXPECT_NE(f.err.find(message), std::string::npos) << f.err;
    }

    // Names that only resemble the encoding's are ordinary symbols, also when read again over
    // cells checked before.
    const std::pair<const char*, const char*> accepted[] = {
        {"p(not(a), and(b))", "p(not(a),and(b))"},
        {"p(not(a), and(b))", "p(not(a),and(b))"},
        {"p(g(not(a)), $or3(a, b, c))", "p(g(not(a)),$or3(a,b,c))"},
        {"$orx = b", "$orx=b"},
    };
    for (const auto& [input, printed] : accepted) {
        SCOPED_TRACE(input);
        Eqn* e = Lit(input, TSTPFormat);
        EXPECT_EQ(Tstp(e), printed);
        EqnFree(e);
    }
}

TEST_F(EqnTest, TermEncodingRoundTrip) {
    Eqn* e = Lit("f(a) != b", TSTPFormat);
    TermCell* t = EqnTermsTBTermEncode(bank, e->lterm, e->rterm, false, false);
    EXPECT_EQ(t->f_code, sig->neqn_code);
    EXPECT_EQ(t->args[0], e->lterm);
    TermCell* rev = EqnTermsTBTermEncode(bank, e->lterm, e->rterm, false, true);
    EXPECT_EQ(rev->args[0], e->rterm);
    // Encoding is shared: the same literal gives the same cell.
    EXPECT_EQ(EqnTermsTBTermEncode(bank, e->lterm, e->rterm, false, false), t);
    Eqn* d = EqnTBTermDecode(bank, t);
    EXPECT_FALSE(EqnIsPositive(d));
    EXPECT_TRUE(EqnIsEquational(d));
    EXPECT_EQ(d->lterm, e->lterm);
    EXPECT_EQ(d->rterm, e->rterm);
    Scanner* in = Scan("~p(c)");
    TermCell* parsed = EqnTBTermParse(in, bank);
    DestroyScanner(in);
    EXPECT_EQ(parsed->f_code, sig->neqn_code);
    EXPECT_EQ(parsed->args[1], bank->true_term);
    EqnFree(e);
    EqnFree(d);
}

TEST_F(EqnTest, FormulaAtomsEncodeAsTheirLiterals) {
    // Reading an atom straight into its encoding gives the cell of the literal read as a record
    // and encoded, with the same mark on an atom's left side, in every syntax.
    struct Case {
        const char* input;
        int format;
        bool predicate_left;  // the left side stands at predicate position
    };

    const Case cases[] = {
        {"p(X)", TSTPFormat, true},
        {"~ q(a)", TSTPFormat, true},
        {"f(a) = b", TSTPFormat, false},
        {"~ f(b) != X", TSTPFormat, false},
        {"$false", TSTPFormat, true},
        {"~ $false", TSTPFormat, true},
        {"X = $false", TSTPFormat, false},
        {"equal(g(a), $false)", TPTPFormat, true},
        {"~ equal(g(b), c)", TPTPFormat, false},
        {"r(c)", TPTPFormat, true},
        {"equal(h(a), c)", LOPFormat, false},
        {"~ h(b) = c", LOPFormat, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // The direct reading first, so that the mark it leaves is its own.
        Scanner* in = Scan(c.input, c.format);
        TermCell* direct = EqnFOFTBTermParse(in, bank);
        EXPECT_TRUE(TestInpTok(in, TokEnd));
        DestroyScanner(in);
        EXPECT_EQ(TermCellQueryProp(direct->args[0], TermPredicatePos), c.predicate_left);
        Eqn* e = Lit(c.input, c.format, true);
        EXPECT_EQ(TFormulaLitAlloc(e), direct);
        EqnFree(e);
    }
}

TEST(EqnEncodingTest, SignatureWithoutEqualityCodesGetsThemOnFirstUse) {
    Signature* sig = SigAlloc();
    TermBank* bank = TBAlloc(0, sig);
    TermCell* neg = EqnTermsTBTermEncode(bank, bank->true_term, bank->false_term, false, false);
    EXPECT_STREQ(SigFindName(sig, neg->f_code), "$neq");
    EXPECT_EQ(sig->neqn_code, neg->f_code);
    EXPECT_TRUE(SigIsPredicate(sig, neg->f_code));
    EXPECT_EQ(EqnTermsTBTermEncode(bank, bank->false_term, bank->true_term, false, false)->f_code,
              neg->f_code);
    TermCell* pos = EqnTermsTBTermEncode(bank, bank->true_term, bank->false_term, true, false);
    EXPECT_STREQ(SigFindName(sig, pos->f_code), "$eq");
    TBFree(bank);
    SigFree(sig);
}

TEST(EqnEncodingTest, LiteralCodesMadeOnFirstUseAreRefusedInInput) {
    // Without the formula symbols, $eq and $neq are made after the input's first symbols: the
    // check must still know them by their codes, and leave the symbols around them alone.
    Signature* sig = SigAlloc();
    TermBank* bank = TBAlloc(0, sig);
    auto read = [&](const char* text) {
        Scanner* in = CreateScanner(StreamTypeUserString, text, true, nullptr);
        ScannerSetFormat(in, TSTPFormat);
        TermCell* t = EqnFOFTBTermParse(in, bank);
        DestroyScanner(in);
        return t;
    };
    TermCell* first = read("p(a)");
    TermCell* later = read("~ q(b, c)");
    ASSERT_GT(later->f_code, sig->internal_count);
    EXPECT_STREQ(SigFindName(sig, first->f_code), "$eq");
    EXPECT_STREQ(SigFindName(sig, later->f_code), "$neq");
    EXPECT_STREQ(SigFindName(sig, read("r(d, e)")->args[0]->f_code), "r");
    for (const char* input : {"$neq(a, d)", "~ $eq(d, e)"}) {
        SCOPED_TRACE(input);
        ChildResult r = RunChild([&] { read(input); });
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("of the internal formula encoding used in input"), std::string::npos)
            << r.err;
    }
    TBFree(bank);
    SigFree(sig);
}

TEST_F(EqnTest, PrintersBySyntax) {
    Eqn* eq = Lit("f(a) != b", TSTPFormat);
    Eqn* atom = Lit("~p(c)", TSTPFormat);
    Eqn* same = Lit("a = a", TSTPFormat);
    Eqn* refl = Lit("a != a", TSTPFormat);
    auto print = [&](int format, const Eqn* e, bool negated) {
        OutputFormat = format;
        return CaptureText([&](FILE* out) { EqnPrint(out, e, negated, true); });
    };
    EXPECT_EQ(print(TPTPFormat, eq, false), "--equal(f(a), b)");
    EXPECT_EQ(print(TPTPFormat, atom, true), "++p(c)");
    EXPECT_EQ(print(TSTPFormat, eq, false), "f(a)!=b");
    EXPECT_EQ(print(TSTPFormat, eq, true), "f(a)=b");
    EXPECT_EQ(print(LOPFormat, atom, false), "~p(c)");
    // EqnTSTPPrint: a negative literal with one cell on both sides is $false.
    EXPECT_EQ(Tstp(refl), "$false");
    EXPECT_EQ(Tstp(same), "a=a");
    OutputFormat = TSTPFormat;
    EXPECT_EQ(CaptureText([&](FILE* out) { EqnFOFPrint(out, eq, false, true, false); }), "f(a)!=b");
    EXPECT_EQ(CaptureText([&](FILE* out) { EqnFOFPrint(out, eq, false, true, true); }),
              "~equal(f(a), b)");
    for (Eqn* e : {eq, atom, same, refl}) {
        EqnFree(e);
    }
}

}  // namespace
}  // namespace clause_test
