// The list elements of one terms fact (pre-order, each shared cell once, connectives,
// quantifiers, $true and atom encodings left out) and the clearing of the listing marks.
#include "termtool/clauses/term_facts.h"

#include <string>
#include <vector>

#include "clause_test_util.h"
#include "termtool/clauses/tformula.h"

namespace clause_test {
namespace {

class TermFactsTest : public ProofStateTest {
protected:
    std::string Fact(TFormula* f, int printed_before = 0, int* result = nullptr) {
        std::string text = CaptureText([&](FILE* out) {
            int r = TBPrintTermCompact1(out, bank, f, printed_before);
            if (result) {
                *result = r;
            }
        });
        TBRecUnMarkTerm(f);
        return text;
    }
};

TEST_F(TermFactsTest, ListsSubtermsInPreOrderWithQuotedNamesAndTerms) {
    struct Case {
        const char* name;
        const char* formula;
        const char* expected;
    };

    // Variables of each row are numbered from 1 (a fresh proof state per test, formulas never
    // reset the bank), so rows that use variables are kept to one per test below.
    const Case cases[] = {
        // The atom encoding $eqn(p(...), $true) and $true itself are left out.
        {"plain atom",
         "p(f(b), a)",
         "\"p\", \"p(f(b),a)\", \"f\", \"f(b)\", \"b\", \"b\", \"a\", \"a\""},
        // An equation cell is listed with its symbol name and the whole encoded equation.
        {"equation",
         "f(b) = a",
         "\"$eqn\", \"$eqn(f(b),a)\", \"f\", \"f(b)\", \"b\", \"b\", \"a\", \"a\""},
        {"negative equation",
         "g(c) != c",
         "\"$neqn\", \"$neqn(g(c),c)\", \"g\", \"g(c)\", \"c\", \"c\""},
        // Connectives are skipped but their operands are walked, left to right.
        {"connectives",
         "(q(a) & ~ r) | (s => q(a))",
         "\"q\", \"q(a)\", \"a\", \"a\", \"r\", \"r\", \"s\", \"s\""},
        // A subterm shared by several parents is listed once per fact.
        {"shared subterm",
         "p(f(a), f(a))",
         "\"p\", \"p(f(a),f(a))\", \"f\", \"f(a)\", \"a\", \"a\""},
        // Only skipped cells: an empty list and result 0.
        {"only $true", "$true", ""},
        {"negated true", "~ $true", ""},
        // Names with printf directives and quotes are written unchanged.
        {"odd names",
         "'%s%d'(\"q\\x\")",
         "\"'%s%d'\", \"'%s%d'(\"q\\x\")\", \"\"q\\x\"\", \"\"q\\x\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormula* f = Formula(c.formula);
        int result = -1;
        EXPECT_EQ(Fact(f, 0, &result), c.expected);
        EXPECT_EQ(result, std::string(c.expected).empty() ? 0 : 1);
        EXPECT_FALSE(AnyMarked(f));
    }
}

TEST_F(TermFactsTest, QuantifierAndBoundVariableAreSkipped) {
    TFormula* f = Formula("! [Y] : f(Y) = a");
    EXPECT_EQ(Fact(f), "\"$eqn\", \"$eqn(f(X1),a)\", \"f\", \"f(X1)\", \"a\", \"a\"");
}

TEST_F(TermFactsTest, VariablesAppearOnlyInsidePrintedTerms) {
    TFormula* f = Formula("p(X, g(X, Y))");
    EXPECT_EQ(Fact(f), "\"p\", \"p(X1,g(X1,X2))\", \"g\", \"g(X1,X2)\"");
}

TEST_F(TermFactsTest, VariableNumbersOfOneAndMoreDigits) {
    // X9 is written by the one-digit path, X10 and X11 by the conversion; a wrong boundary
    // would turn X10 into "X:" or lose a digit.
    TFormula* f = Formula("p(A, B, C, D, E, F, G, H, I, J, K)");
    EXPECT_EQ(Fact(f), "\"p\", \"p(X1,X2,X3,X4,X5,X6,X7,X8,X9,X10,X11)\"");
}

TEST_F(TermFactsTest, PrintedBeforeDecidesTheFirstSeparator) {
    TFormula* f = Formula("p(a)");
    int result = -1;
    EXPECT_EQ(Fact(f, 1, &result), ", \"p\", \"p(a)\", \"a\", \"a\"");
    EXPECT_EQ(result, 1);
    // Nothing listed, but an element was written before: the result stays 1.
    EXPECT_EQ(Fact(Formula("$true"), 1, &result), "");
    EXPECT_EQ(result, 1);
}

TEST_F(TermFactsTest, VariableRootIsNoElement) {
    // A variable has no symbol: the writer must not look one up for it (it would index the
    // symbol table with a negative code), and lists nothing.
    Scanner* in = Scan("X");
    TermCell* x = TBTermParse(in, bank);
    DestroyScanner(in);
    ASSERT_TRUE(TermIsVar(x));
    for (int printed_before : {0, 1}) {
        int result = -1;
        EXPECT_EQ(Fact(x, printed_before, &result), "");
        EXPECT_EQ(result, printed_before);
    }
}

TEST_F(TermFactsTest, MarksFromOneFactDoNotLeakIntoTheNext) {
    TFormula* a = Formula("p(f(a))");
    TFormula* b = Formula("q(f(a))");
    EXPECT_EQ(Fact(a), "\"p\", \"p(f(a))\", \"f\", \"f(a)\", \"a\", \"a\"");
    // f(a) is shared with the first formula and is listed again in the second fact.
    EXPECT_EQ(Fact(b), "\"q\", \"q(f(a))\", \"f\", \"f(a)\", \"a\", \"a\"");
}

TEST_F(TermFactsTest, DeepFormulaNeedsNoNativeStack) {
    // 200,000 nested negations: the parser, the listing walk and the unmarking walk all keep
    // their work on explicit stacks.
    std::string text;
    for (int i = 0; i < 200000; i++) {
        text += "~ ";
    }
    text += "p(a)";
    TFormula* f = Formula(text);
    EXPECT_EQ(Fact(f), "\"p\", \"p(a)\", \"a\", \"a\"");
    EXPECT_FALSE(AnyMarked(f));
}

TEST_F(TermFactsTest, SharedDagIsUnmarkedWithoutWalkingEveryPath) {
    // A term whose tree has 2^60 paths but only 61 distinct cells (built with abbreviations):
    // unmarking must follow the marks, not every path.
    std::string text = "*1:a";
    for (int i = 2; i <= 61; i++) {
        text = Str("*", i, ":f(", text, ",*", i - 1, ")");
    }
    Scanner* in = Scan(text);
    TermCell* t = TBTermParse(in, bank);
    DestroyScanner(in);
    TermCellSetProp(t, TPListedMark);
    for (TermCell* c = t; c->arity > 0; c = c->args[1]) {
        TermCellSetProp(c->args[1], TPListedMark);
    }
    TBRecUnMarkTerm(t);
    EXPECT_FALSE(t->properties & TPListedMark);
    EXPECT_FALSE(t->args[0]->properties & TPListedMark);
}

}  // namespace
}  // namespace clause_test
