// Pointer formulas: reading, printing, equality, free variables, copies and freeing, wrapped
// pointer formulas, a random round trip of the printer and the parser, and very deep input.
#include "termtool/clauses/formula.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "termtool/clauses/wformula.h"
#include "termtool/lib/p_tree.h"
#include "tests/unit/termtool_clauses/clause_test_util.h"

namespace clause_test {
namespace {

/// A fresh signature and bank per formula, as the text would be read by a new run.
class FreshBank {
public:
    // Members are initialised in the order of their declaration, so m_sig has to stay declared
    // before m_bank, which is built from it.
    FreshBank() : m_sig(SigAlloc()), m_bank(TBAlloc(0, m_sig)) { SigInsertFOFCodes(m_sig); }

    ~FreshBank() {
        // The bank refers to the signature, so it is released first.
        TBFree(m_bank);
        SigFree(m_sig);
    }

    // A copy would hold the same two pointers and free them a second time.
    FreshBank(const FreshBank&) = delete;
    FreshBank& operator=(const FreshBank&) = delete;

    TermBank* bank() { return m_bank; }

    // One flag selects both the scanner format and the parser, so the two cannot disagree. The
    // check for the end of input catches a parser that stops early, which would otherwise look
    // like a correct reading of a shorter formula.
    Formula* Read(const std::string& text, bool tstp = true) {
        Scanner* in = CreateScanner(StreamTypeUserString, text.c_str(), true, nullptr);
        ScannerSetFormat(in, tstp ? TSTPFormat : TPTPFormat);
        Formula* f = tstp ? FormulaTSTPParse(in, m_bank) : FormulaTPTPParse(in, m_bank);
        EXPECT_TRUE(TestInpTok(in, TokEnd)) << text;
        DestroyScanner(in);
        return f;
    }

    // Gives the cell that the parser uses for this name in the same bank, so tests can compare
    // variables by pointer.
    TermCell* Var(const char* name) { return VarBankExtNameAssertAlloc(m_bank->vars, name); }

private:
    Signature* m_sig;
    TermBank* m_bank;
};

std::string Printed(const Formula* f) {
    return CaptureText([&](FILE* out) { FormulaTPTPPrint(out, f, true, false); });
}

/// Frees a formula read by a test (the tests hold no reference to it).
void Drop(Formula* f) {
    // Works for a formula with reference count 0, as the parser returns it. With a higher count
    // FormulaFree leaves the formula alone.
    FormulaFree(f);
}

TEST(FormulaTest, ReadsTheDocumentedShapes) {
    FreshBank b;
    Formula* f = b.Read("~ ! [X] : p(X)");
    ASSERT_EQ(f->op, kFormulaNot);
    ASSERT_EQ(f->first->op, kFormulaForall);
    EXPECT_EQ(f->first->first->op, kFormulaLiteral);
    // The count tells how many holders a node has: nobody holds the root yet, while its child is
    // held by the negation.
    EXPECT_EQ(f->refcount, 0u);
    EXPECT_EQ(f->first->refcount, 1u);
    EXPECT_EQ(Printed(f), "~(![X1]:p(X1))");
    Drop(f);

    struct Case {
        const char* text;
        bool tstp;
        const char* printed;
    } cases[] = {
        {"a | b | c", true, "((a|b)|c)"},            // TSTP chains nest to the left
        {"a | b & c", false, "(a|(b&c))"},           // TPTP: right-nested, equal strength
        {"a => b => c", false, "(a=>(b=>c))"},       //
        {"(a <=> b) <~> c", true, "((a<=>b)<~>c)"},  // one non-associative operator
        {"a <= b", true, "(a<=b)"},                  //
        {"a ~& b", true, "(a~&b)"},                  //
        {"~a ~| b", true, "(~(a)~|b)"},              // "~" binds a unitary formula
        {"![X,Y]:?[Z]:f(X,Y)=Z", true, "![X1]:![X2]:?[X3]:f(X1,X2)=X3"},
        {"![X]:p(X) | q(X)", true, "(![X1]:p(X1)|q(X1))"},  // the body is unitary
        {"~(a = b)", true, "~(a=b)"},  // a negation node, not a negative literal
        {"a != b", true, "a!=b"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new bank per case restarts the variable numbering, so each expected text can begin
        // with X1.
        FreshBank fresh;
        Formula* g = fresh.Read(c.text, c.tstp);
        EXPECT_EQ(Printed(g), c.printed);
        Drop(g);
    }
}

TEST(FormulaTest, NonVariableInAQuantifierListEndsTheRun) {
    // The parser reports the error by ending the process, so it runs in a child, whose exit status
    // and error text are then compared.
    auto r = RunChild([] {
        FreshBank b;
        b.Read("![X, a]: p(X)");
    });
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "ondrik: " + ondrik_test::StringPos("![X, a]: p(X)", 1, 6) +
                  " Variable expected, non-variable term found\n");
}

TEST(FormulaTest, SharedOperandsAreFreedWithTheirLastParent) {
    FreshBank b;
    Formula* shared = b.Read("p(a)");
    // Building an operator node adds one reference to each operand, so two parents bring the
    // shared literal from 0 to 2.
    Formula* left = FormulaOpAlloc(kFormulaNot, shared, nullptr);
    Formula* right = FormulaOpAlloc(kFormulaAnd, shared, b.Read("q"));
    EXPECT_EQ(shared->refcount, 2u);
    // Removes the negation but only lowers the count of the literal from 2 to 1, because the
    // conjunction still needs it.
    FormulaFree(left);
    EXPECT_EQ(shared->refcount, 1u);  // still held by `right`; ASan would see a freed node
    EXPECT_EQ(Printed(right), "(p(a)&q)");
    // Setting the count by hand imitates an outside holder. It must go back to 0 before the last
    // call, or the nodes would leak.
    right->refcount = 1;
    FormulaFree(right);  // still referenced: nothing happens
    EXPECT_EQ(Printed(right), "(p(a)&q)");
    right->refcount = 0;
    FormulaFree(right);
    FormulaFree(nullptr);
}

TEST(FormulaTest, EqualityFreeVariablesAndVariableCodes) {
    FreshBank b;

    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"s & t", "t & s", false},  // no commutativity
        {"s & t", "s & t", true},
        {"! [X] : p(X)", "! [Y] : p(Y)", false},  // different variable cells
        {"! [X] : p(X)", "! [X] : p(X)", true},
        {"a = b", "b = a", true},  // literals in either side order
        {"a = b", "a != b", false},
        {"~ s", "s", false},
        {"? [X] : p(X)", "! [X] : p(X)", false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        // Both texts are read into one bank, so equal names mean the same variable cell. That is
        // why two uses of X compare equal while renaming the bound variable to Y makes a
        // difference.
        Formula* x = b.Read(c.a);
        Formula* y = b.Read(c.b);
        EXPECT_EQ(FormulaEqual(x, y), c.equal);
        EXPECT_TRUE(FormulaEqual(x, x));
        Drop(x);
        Drop(y);
    }

    // The quantifier covers only p(X), so the X in q(X) is free. The brackets in the next formula
    // bring both under the quantifier.
    Formula* f = b.Read("! [X] : p(X) | q(X)");
    EXPECT_TRUE(FormulaVarIsFree(f, b.Var("X")));
    Drop(f);
    f = b.Read("! [X] : (p(X) | q(X))");
    EXPECT_FALSE(FormulaVarIsFree(f, b.Var("X")));
    EXPECT_FALSE(FormulaVarIsFree(f, b.Var("Y")));
    Drop(f);

    f = b.Read("p(a) & ~ r");
    // Variable codes are negative, so 0 stands for a formula without variables.
    EXPECT_EQ(FormulaFindMaxVarCode(f), 0);
    Drop(f);
    f = b.Read("! [X] : p(Y)");  // X is code -1, Y was read earlier
    // The largest variable is the one with the smallest code, hence std::min: with X at -1 and Y
    // at -2 the answer is -2. The quantified X counts even though the body does not use it.
    EXPECT_EQ(FormulaFindMaxVarCode(f), std::min(b.Var("X")->f_code, b.Var("Y")->f_code));
    Drop(f);

    f = b.Read("! [X] : (p(X) & u(Z, W))");
    // The collector relies on this mark to tell free variables from bound ones, so it has to be
    // set on the variables beforehand. The check further down shows that the bound X carries it
    // again after the call.
    VarBankVarsSetProp(b.bank()->vars, TPFreeVarMark);
    PTreeCell* vars = nullptr;
    FormulaCollectFreeVars(f, vars);
    // Z and W are the free ones; X is bound by the quantifier.
    EXPECT_EQ(PTreeNodes(vars), 2);
    EXPECT_NE(PTreeFind(vars, b.Var("Z")), nullptr);
    EXPECT_EQ(PTreeFind(vars, b.Var("X")), nullptr);
    EXPECT_TRUE(TermCellQueryProp(b.Var("X"), TPFreeVarMark));  // the mark is restored
    PTreeFree(vars);
    Drop(f);
}

TEST(FormulaTest, CopiesAreDeepAndOwnTheirLiterals) {
    FreshBank b;
    Formula* f = b.Read("! [X] : (p(X) => ~ q(X, a))");
    Formula* copy = FormulaCopy(f, b.bank());
    EXPECT_NE(copy, f);
    EXPECT_EQ(copy->refcount, 0u);
    // Variable cells belong to the bank and are shared by both formulas, whereas each copy has
    // literals of its own.
    EXPECT_EQ(copy->var, f->var);
    EXPECT_NE(copy->first->first->literal, f->first->first->literal);
    EXPECT_TRUE(FormulaEqual(copy, f));
    // The original goes first on purpose: if the copy still shared a node with it, printing the
    // copy would read released memory.
    Drop(f);
    EXPECT_EQ(Printed(copy), "![X1]:(p(X1)=>~(q(X1,a)))");
    Drop(copy);
    EXPECT_EQ(FormulaCopy(nullptr, b.bank()), nullptr);
}

TEST(FormulaTest, WrappedPointerFormula) {
    int saved_encoding = FormulaTermEncoding;
    int64_t saved_counter = global_formula_counter;
    FormulaTermEncoding = 0;
    // Starting the counter at its lowest value fixes the printed names, i_0_1 in one syntax and
    // fi_1 in the other.
    global_formula_counter = INT64_MIN;
    {
        FreshBank b;
        Scanner* in =
            CreateScanner(StreamTypeUserString, "fof(ax, axiom, ~ ! [X] : p(X)).", true, nullptr);
        ScannerSetFormat(in, TSTPFormat);
        WFormula* w = WFormulaTSTPParse(in, b.bank());
        DestroyScanner(in);
        ASSERT_NE(w->formula, nullptr);
        EXPECT_EQ(w->tformula, nullptr);
        // The wrapper is a holder, so the root has count 1 here, where a formula read directly has
        // 0.
        EXPECT_EQ(w->formula->refcount, 1u);
        EXPECT_EQ(CaptureText([&](FILE* out) { WFormulaTSTPPrint(out, w, true, true); }),
                  "fof(i_0_1, axiom, (~(![X1]:p(X1))) ).");
        EXPECT_EQ(CaptureText([&](FILE* out) { WFormulaTPTPPrint(out, w, true); }),
                  "input_formula(fi_1,axiom,~(![X1]:p(X1))).");
        WFormulaFree(w);  // frees every node (checked by the leak sanitizer)

        // Two wrappers share one formula. Each release takes one reference away, and only the
        // second frees the node.
        Formula* held = b.Read("q");
        WFormula* w1 = WFormulaAlloc(b.bank(), held);
        WFormula* w2 = WFormulaAlloc(b.bank(), held);
        EXPECT_EQ(held->refcount, 2u);
        WFormulaFree(w1);
        EXPECT_EQ(held->refcount, 1u);
        WFormulaFree(w2);
    }
    FormulaTermEncoding = saved_encoding;
    global_formula_counter = saved_counter;
}

/// Random TSTP formulas over p/1, q/2, r/0, f/1, g/2, a, b and X, Y, Z (no $false).
class FormulaGen {
public:
    explicit FormulaGen(unsigned seed) : m_rng(seed) {}

    // Formula and Unitary call each other. Each bracket, negation, quantifier or operator lowers
    // the depth by one, and at 0 Unitary yields an atom, so the recursion ends.
    std::string Formula(int depth) {
        if (depth <= 0) {
            return Unitary(0);
        }
        static const char* const kOps[] = {"|", "&", "=>", "<=", "<=>", "<~>", "~&", "~|"};
        switch (Pick(4)) {
            case 0:
                return Unitary(depth);
            case 1:
                // A chain without brackets is generated only for "|", which TSTP allows to repeat.
                // The default case joins exactly two operands, as operators such as "=>" do not
                // chain.
                return Unitary(depth - 1) + " | " + Unitary(depth - 1) + " | " + Unitary(depth - 1);
            default:
                return Unitary(depth - 1) + " " + kOps[Pick(8)] + " " + Unitary(depth - 1);
        }
    }

private:
    std::string Unitary(int depth) {
        // Draws 0 and 4 both end in an atom, as does depth 0.
        switch (depth <= 0 ? 0 : Pick(5)) {
            case 1:
                return "~ " + Unitary(depth - 1);
            case 2:
                return std::string(Pick(2) ? "!" : "?") + " [" + Var() +
                       (Pick(2) ? ", " + Var() : "") + "] : " + Unitary(depth - 1);
            case 3:
                return "(" + Formula(depth - 1) + ")";
            default:
                return Atom();
        }
    }

    std::string Atom() {
        switch (Pick(6)) {
            case 0:
                return "p(" + Term(2) + ")";
            case 1:
                return "q(" + Term(2) + ", " + Term(1) + ")";
            case 2:
                return "r";
            case 3:
                return Term(2) + " = " + Term(2);
            case 4:
                return Term(1) + " != " + Term(2);
            default:
                return "$true";
        }
    }

    std::string Term(int depth) {
        // At depth 0 the draw is limited to the variable and the two constants, so Term(2) nests
        // at most two function symbols.
        switch (depth <= 0 ? Pick(3) : Pick(5)) {
            case 0:
                return Var();
            case 1:
                return "a";
            case 2:
                return "b";
            case 3:
                return "f(" + Term(depth - 1) + ")";
            default:
                return "g(" + Term(depth - 1) + "," + Term(depth - 1) + ")";
        }
    }

    std::string Var() {
        static const char* const kVars[] = {"X", "Y", "Z"};
        return kVars[Pick(3)];
    }

    // Both bounds are inclusive, so the result lies in 0 to n - 1 and n must be at least 1. How
    // the distribution maps the generator is up to the standard library, so a seed can give other
    // texts with another library.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    std::mt19937 m_rng;
};

TEST(FormulaTest, PrintedFormulasReadBackToTheSameText) {
    int saved_format = OutputFormat;
    OutputFormat = LOPFormat;
    FormulaGen gen(8115);
    for (int round = 0; round < 1000; ++round) {
        std::string text = gen.Formula(4);
        SCOPED_TRACE(text);
        std::string first;
        {
            FreshBank b;
            Formula* f = b.Read(text);
            // The first printing is the reference, not the generated text, because printing
            // normalises brackets, spaces and variable names: "a | b | c" becomes "((a|b)|c)",
            // which has to come back unchanged.
            first = Printed(f);
            Drop(f);
        }
        // Needs a bank of its own, so that variables are numbered from X1 again as they were in
        // the first printing.
        FreshBank again;
        Formula* g = again.Read(first);
        ASSERT_EQ(Printed(g), first);
        Drop(g);
    }
    OutputFormat = saved_format;
}

TEST(FormulaTest, DeepNegationsAreReadPrintedCopiedAndFreed) {
    // Deep enough that a walk using one native call per level would risk exhausting the stack.
    // Reading, copying, comparing, printing and freeing are each tried at this depth.
    constexpr int kDepth = 200000;
    FreshBank b;
    std::string text(kDepth, '~');
    text += "p";
    Formula* f = b.Read(text);
    Formula* copy = FormulaCopy(f, b.bank());
    EXPECT_TRUE(FormulaEqual(f, copy));
    std::string expected;
    for (int i = 0; i < kDepth; ++i) {
        expected += "~(";
    }
    expected += "p" + std::string(kDepth, ')');
    EXPECT_EQ(Printed(copy), expected);
    EXPECT_FALSE(FormulaVarIsFree(f, b.Var("X")));
    EXPECT_EQ(FormulaFindMaxVarCode(f), 0);
    Drop(f);
    Drop(copy);

    // The same depth of quantifiers and of bracketed operators in TPTP.
    std::string nested;
    for (int i = 0; i < kDepth / 4; ++i) {
        nested += "(a & ";
    }
    nested += "b";
    nested += std::string(kDepth / 4, ')');
    Formula* g = b.Read(nested, false);
    // Each of the 50000 levels loses the two spaces around "&". The input has 50000 * 5 + 1 +
    // 50000 = 300001 characters, so the printed form must have 200001.
    EXPECT_EQ(Printed(g).size(), nested.size() - kDepth / 4 * 2);
    Drop(g);
}

}  // namespace
}  // namespace clause_test
