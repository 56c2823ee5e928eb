// Term-encoded formulas: the TSTP and TPTP grammars (nesting, where each stops), the printer,
// free variables, closure, definitions and clause encoding.
#include "termtool/clauses/tformula.h"

#include <string>

#include "clause_test_util.h"
#include "termtool/clauses/clause.h"
#include "termtool/clauses/eqn_list.h"

namespace clause_test {
namespace {

class TFormulaTest : public ProofStateTest {
protected:
    /// Parses `text`, prints it, and reports the token the parser stopped at.
    std::string ParsePrint(const std::string& text, int format, TokenType* stop = nullptr) {
        Scanner* in = Scan(text, format);
        TFormula* f =
            format == TPTPFormat ? TFormulaTPTPParse(in, bank) : TFormulaTSTPParse(in, bank);
        if (stop) {
            *stop = AktTokenType(in);
        }
        DestroyScanner(in);
        return Print(f);
    }
};

TEST_F(TFormulaTest, GrammarsNestAndStopWhereTheyShould) {
    OutputFormat = TSTPFormat;

    struct Case {
        const char* name;
        const char* input;
        int format;
        const char* printed;
        TokenType stop;
    };

    const Case cases[] = {
        // TSTP chains are left-nested.
        {"tstp or chain", "p | q | r", TSTPFormat, "((p|q)|r)", TokEnd},
        {"tstp and chain", "p & q & r", TSTPFormat, "((p&q)&r)", TokEnd},
        // A non-associative operator takes one operand; a second one is left for the caller.
        {"tstp implication stops", "p => q => r", TSTPFormat, "(p=>q)", TokImplies},
        // A different operator after a chain is left for the caller.
        {"tstp mixed stops", "p | q & r", TSTPFormat, "(p|q)", TokAmpersand},
        {"tstp and chain stops at or", "p & q & r | s", TSTPFormat, "((p&q)&r)", TokBar},
        {"tstp chain stops at implication", "p | q => r", TSTPFormat, "(p|q)", TokImplies},
        {"tstp quantifier list", "! [X, Y] : k(X, Y)", TSTPFormat, "![X1]:![X2]:k(X1,X2)", TokEnd},
        // The quantifier body is unitary: the disjunction is outside it.
        {"tstp quantifier scope", "! [Z] : h(Z) | t", TSTPFormat, "(![X3]:h(X3)|t)", TokEnd},
        {"tstp negation", "~ ~ p", TSTPFormat, "~(~(p))", TokEnd},
        // A negated atom is made at once; it is an operand like any unitary formula.
        {"tstp negated atoms in a chain",
         "~ p | ~ a = b | ~ q",
         TSTPFormat,
         "((~(p)|~(a=b))|~(q))",
         TokEnd},
        {"tstp negated atom then implication stops",
         "~ p => q => r",
         TSTPFormat,
         "(~(p)=>q)",
         TokImplies},
        {"tstp negated bracket", "~ (p & q) | r", TSTPFormat, "(~((p&q))|r)", TokEnd},
        {"tstp brackets",
         "((p) <=> (q <~> (r ~& (s ~| t))))",
         TSTPFormat,
         "(p<=>(q<~>(r~&(s~|t))))",
         TokEnd},
        {"tstp reverse implication", "p <= q", TSTPFormat, "(p<=q)", TokEnd},
        // A bracket ends its own formula only: what follows belongs to the enclosing one, and
        // a bracket closed right after its first operand needs no operator.
        {"tstp bracketed operand", "(p | q) & r", TSTPFormat, "((p|q)&r)", TokEnd},
        {"tstp bracketed implication operand", "(p => q) => r", TSTPFormat, "((p=>q)=>r)", TokEnd},
        {"tstp implication after a bracketed one stops",
         "(p => q) => r => s",
         TSTPFormat,
         "((p=>q)=>r)",
         TokImplies},
        {"tstp brackets around one atom", "((p)) | ~ (q)", TSTPFormat, "(p|~(q))", TokEnd},
        {"tstp bracket closes the input", "(p)", TSTPFormat, "p", TokEnd},
        // One atom, bare or in one bracket, is read without the general parser; whatever
        // follows it must go on exactly as the general parser would.
        {"tstp bare atom stops at a bracket", "u(a) )", TSTPFormat, "u(a)", TokCloseParen},
        {"tstp bracketed equation", "(a != b)", TSTPFormat, "a!=b", TokEnd},
        {"tstp bracketed atom as first operand", "(p) & q & r", TSTPFormat, "((p&q)&r)", TokEnd},
        {"tstp bracketed atom then implication stops",
         "(p) => q => r",
         TSTPFormat,
         "(p=>q)",
         TokImplies},
        {"tstp atom then operator in a bracket",
         "(a = b | q) & r",
         TSTPFormat,
         "((a=b|q)&r)",
         TokEnd},
        {"tstp bracket then negation", "(~ p)", TSTPFormat, "~(p)", TokEnd},
        // TPTP: right-nested, all operators of equal strength.
        {"tptp right nesting", "p => q => r", TPTPFormat, "(p=>(q=>r))", TokEnd},
        {"tptp equal strength", "p | q & r", TPTPFormat, "(p|(q&r))", TokEnd},
        {"tptp negated atoms", "~ p => ~ ~ q | r", TPTPFormat, "(~(p)=>(~(~(q))|r))", TokEnd},
        {"tptp elementary quantifier body",
         "! [W] : m(W) | q",
         TPTPFormat,
         "(![X4]:m(X4)|q)",
         TokEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenType stop = 0;
        EXPECT_EQ(ParsePrint(c.input, c.format, &stop), c.printed);
        EXPECT_EQ(stop, c.stop);
    }
}

TEST_F(TFormulaTest, EncodingUsesTheFormulaSymbols) {
    TFormula* f = Formula("! [X] : (p(X) | ~ q(X))");
    EXPECT_EQ(f->f_code, sig->qall_code);
    TFormula* body = f->args[1];
    EXPECT_EQ(body->f_code, sig->or_code);
    EXPECT_EQ(body->args[0]->f_code, sig->eqn_code);
    EXPECT_EQ(body->args[0]->args[1], bank->true_term);
    // "~" is a negation cell with exactly one argument, not a negative literal.
    EXPECT_EQ(body->args[1]->f_code, sig->not_code);
    EXPECT_EQ(body->args[1]->arity, 1);
    // Equal subformulas are one shared cell.
    EXPECT_EQ(Formula("p(X) & p(X)")->args[0], Formula("p(X)"));
}

TEST_F(TFormulaTest, EncodingCellsAreFoundOrMadeOnce) {
    TFormula* p = Formula("p");
    TFormula* q = Formula("q");
    long made = bank->in_count;
    // A new connective cell is inserted once and found afterwards, with its sharing bit.
    TFormula* both = TFormulaFCodeAlloc(bank, sig->and_code, p, q);
    EXPECT_EQ(bank->in_count, made + 1);
    EXPECT_EQ(both->entry_no, made + 1);
    EXPECT_TRUE(TermCellQueryProp(both, TermShared));
    EXPECT_EQ(both->args[0], p);
    EXPECT_EQ(both->args[1], q);
    EXPECT_EQ(TFormulaFCodeAlloc(bank, sig->and_code, p, q), both);
    EXPECT_EQ(bank->in_count, made + 1);
    // The arguments' order tells cells apart; an arity-1 operator ignores the second argument.
    EXPECT_NE(TFormulaFCodeAlloc(bank, sig->and_code, q, p), both);
    TFormula* neg = TFormulaFCodeAlloc(bank, sig->not_code, p, nullptr);
    EXPECT_EQ(neg->arity, 1);
    EXPECT_EQ(TFormulaFCodeAlloc(bank, sig->not_code, p, q), neg);
    // A cell inserted by top insertion is the one the formula constructors find.
    TermCell* top = TermTopAlloc(sig->or_code, 2);
    top->properties = TermShared;
    top->args[0] = p;
    top->args[1] = q;
    TermCell* inserted = TBTermTopInsert(bank, top);
    EXPECT_EQ(TFormulaFCodeAlloc(bank, sig->or_code, p, q), inserted);
    // A predicate symbol's cell is marked as standing at predicate position, also when found.
    long pred = SigInsertId(sig, "r", 2, false);
    SigSetPredicate(sig, pred, 1);
    TermCell* a = Formula("a = a")->args[0];
    TermCell* atom = TFormulaFCodeAlloc(bank, pred, a, a);
    EXPECT_TRUE(TermCellQueryProp(atom, TermPredicatePos));
    EXPECT_EQ(TFormulaFCodeAlloc(bank, pred, a, a), atom);
    // Literal encodings: the same literal twice is one cell, its negation another.
    EXPECT_EQ(EqnTermsTBTermEncode(bank, a, p, true, false),
              EqnTermsTBTermEncode(bank, p, a, true, true));
    EXPECT_NE(EqnTermsTBTermEncode(bank, a, p, true, false),
              EqnTermsTBTermEncode(bank, a, p, false, false));
}

TEST_F(TFormulaTest, PrinterFollowsOutputFormat) {
    OutputFormat = TSTPFormat;
    EXPECT_EQ(Print(Formula("! [X] : (p(X) | ~ q(X))")), "![X1]:(p(X1)|~(q(X1)))");
    EXPECT_EQ(Print(Formula("! [X] : p(X) != a")), "![X1]:p(X1)!=a");
    OutputFormat = TPTPFormat;
    EXPECT_EQ(Print(Formula("! [X] : p(X) != a")), "![X1]:~equal(p(X1), a)");
}

TEST_F(TFormulaTest, AtomErrorsInsideFormulas) {
    // The TSTP formula parsers read their atoms inline: an atom in any place of a formula must
    // end the run with the atom reader's message and position.
    struct Case {
        const char* input;
        const char* message;
    };

    const Case cases[] = {
        {"s(a) | (b = s(a))", "(Column 17):(just read ')'): Predicate symbol used as function"},
        {"t & $not(c)", "(Column 12):(just read ''): Symbol $not of the internal formula"},
        {"~ (d | X)", "(Column 9):(just read ')'): Equal Predicate/Sign ('=') or Negated"},
        {"(j => k = j)", "(Column 12):(just read ')'): Predicate symbol used as function"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        ChildResult r = RunChild([&] { Formula(c.input); });
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(TFormulaTest, QuantifierOverNonVariableIsAnErrorAtThatTerm) {
    ChildResult r = RunChild([&] { Formula("![X, f(Y)] : p(X)"); });
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "ondrik: Parsing a user provided string: \"![X, f(Y)] : p(X)\":1:(Column 6): "
              "Variable expected, non-variable term found\n");
}

TEST_F(TFormulaTest, QuantifierListItems) {
    // Items that are one variable token are read without the term reader: they must give the
    // reader's variables, the same cell for the same name, and leave every other item (an
    // upper-case symbol with arguments, a constant) to the reader and its error.
    OutputFormat = TSTPFormat;
    EXPECT_EQ(Print(Formula("! [X, Y1, _Z] : k(X, Y1, _Z)")), "![X1]:![X2]:![X3]:k(X1,X2,X3)");
    // The names stay known from one formula to the next: X is still X1.
    EXPECT_EQ(Print(Formula("? [X, X] : p(X)")), "?[X1]:?[X1]:p(X1)");
    EXPECT_EQ(Print(Formula("! [W] : (? [V] : q(W, V))")), "![X4]:?[X5]:q(X4,X5)");

    struct Case {
        const char* input;
        const char* column;  // of the item that is no variable
    };

    const Case refused[] = {
        {"![X, F(a)] : p(X)", "(Column 6)"},  // upper case, but a symbol with arguments
        {"![x] : p", "(Column 3)"},           // a constant
        {"![X, Y, c] : p", "(Column 9)"},     // after variables read on the short path
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.input);
        ChildResult r = RunChild([&] { Formula(c.input); });
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(
            r.err.find(std::string(c.column) + ": Variable expected, non-variable term found"),
            std::string::npos)
            << r.err;
    }
}

TEST_F(TFormulaTest, OneAtomIsReadAsTheAtomReaderReadsItInEverySyntax) {
    // A formula of one atom, bare or bracketed, is read by the one-atom path, which skips the
    // sign test the caller made; in every syntax its cell and stop token must be those of the
    // atom reader (in LOP, "equal(a, b)" is an equation, in TSTP an atom of a predicate).
    const char* atoms[] = {"p(a)", "a = b", "a != b", "$false", "$true", "X = f(Y)", "equal(a, b)"};
    for (int format : {TSTPFormat, LOPFormat}) {
        for (const char* atom : atoms) {
            for (bool bracket : {false, true}) {
                std::string text = bracket ? std::string("(") + atom + ")" : atom;
                SCOPED_TRACE(text + " in format " + std::to_string(format));
                Scanner* in = Scan(text + " .", format);
                TFormula* f = TFormulaTSTPParse(in, bank);
                EXPECT_EQ(AktTokenType(in), TokFullstop);
                DestroyScanner(in);
                Scanner* ref = Scan(std::string(atom) + " .", format);
                TFormula* g = EqnFOFTBTermParse(ref, bank);
                EXPECT_EQ(AktTokenType(ref), TokFullstop);
                DestroyScanner(ref);
                EXPECT_EQ(f, g);
            }
        }
    }
}

TEST_F(TFormulaTest, BracketedBinaryFormulasAreReadAsTheGeneralParserReadsThem) {
    // After "(", an atom and a binary operator, "( atom op atom )" and "( atom op ~ atom )" are
    // read without the general parser's frames; from that state every input must give the
    // general parser's formula and stop token, and every error its message.
    auto read = [&](const std::string& text, bool short_path, TokenType* stop) {
        Scanner* in = Scan(text);
        AcceptInpTok(in, TokOpenParen);
        TFormula* first = EqnFOFTBTermParse(in, bank);
        TFormula* f = short_path ? TFormulaTSTPParseBracketedBinary(in, bank, first)
                                 : TFormulaTSTPParseFrom(in, bank, true, first);
        *stop = AktTokenType(in);
        DestroyScanner(in);
        return f;
    };
    const char* inputs[] = {
        "(p => q)",
        "(p => ~ q)",
        "(p | q)",
        "(p & ~ a = b)",
        "(a = b <=> c != d)",
        "(p <~> q)",
        "(p ~& q)",
        "(p ~| ~ q)",
        "(p <= q)",
        // Chains of such operands, and chains whose later operand is none.
        "(p | q | ~ r | s)",
        "(p & ~ q & r)",
        "(p | q | r)",
        "(p & q & r & ~ s)",
        "(p | q | r) & s",
        "(p | ~ q | ~ (r))",
        "(p | q | ! [X] : u(X))",
        "(p & q & (r | s) & t)",
        // Operands that are not atoms.
        "(p | ~ ~ q)",
        "(p => ~ (q))",
        "(p => (q & r))",
        "(p => ! [X] : u(X))",
        "(p => ~ ? [X] : u(X))",
        "(p | (q) | r)",
        // What follows the bracket.
        "(p => q) & r",
        "(p | ~ q) => r",
        "(p => q) | r | s",
        "(p => q) => r => s",
        "(p => q) )",
        "(p | q) , x",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        TokenType short_stop = 0;
        TokenType general_stop = 0;
        TFormula* short_read = read(input, true, &short_stop);
        TFormula* general_read = read(input, false, &general_stop);
        EXPECT_EQ(short_read, general_read) << Print(short_read) << " " << Print(general_read);
        EXPECT_EQ(short_stop, general_stop);
    }
    EXPECT_EQ(Print(Formula("(p => ~ q) & r")), "((p=>~(q))&r)");
    const char* errors[] = {
        "(p | q & r)", "(p => q => r)", "(p => q", "(p => ~ q r)", "(p & q | r)", "(p => q) & (r",
        "(p | q | r & s)", "(p & q & r => s)", "(p | q | ~ r s)"};
    for (const char* input : errors) {
        SCOPED_TRACE(input);
        TokenType stop = 0;
        ChildResult short_run = RunChild([&] { read(input, true, &stop); });
        ChildResult general_run = RunChild([&] { read(input, false, &stop); });
        EXPECT_EQ(short_run.status, 2);
        EXPECT_EQ(short_run.status, general_run.status);
        EXPECT_EQ(short_run.err, general_run.err);
        EXPECT_NE(short_run.err.find("expected, but"), std::string::npos) << short_run.err;
    }
}

TEST_F(TFormulaTest, MissingBracketsAreTokenErrors) {
    // An operator inside a bracket that its chain does not take needs a ")" first.
    const char* inputs[] = {"(p | q",
                            "! X : p(X)",
                            "! [X] p(X)",
                            "p | (q & r",
                            "(p | q & r)",
                            "(p => q => r)",
                            // One bracketed atom, read on the short path.
                            "(p q",
                            "(a = b"};
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        ChildResult r = RunChild([&] { Formula(input); });
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("expected, but"), std::string::npos) << r.err;
    }
}

TEST_F(TFormulaTest, FreeVariables) {
    TFormula* bound = Formula("! [X] : p(X)");
    TermCell* x = bound->args[0];
    EXPECT_FALSE(TFormulaVarIsFree(bank, bound, x));
    EXPECT_TRUE(TFormulaVarIsFree(bank, Formula("p(X) & ! [X] : q(X)"), x));
    // The closure binds the free X only, not the bound Y.
    OutputFormat = TSTPFormat;
    TFormula* closed = TFormulaClosure(bank, Formula("p(X) | ? [Y] : r(X, Y)"), true);
    EXPECT_EQ(Print(closed), "![X1]:(p(X1)|?[X2]:r(X1,X2))");
    EXPECT_EQ(TFormulaClosure(bank, Formula("? [Y] : r(a, Y)"), false), Formula("? [Y] : r(a, Y)"));
}

TEST_F(TFormulaTest, DefinitionsByPolarity) {
    OutputFormat = TSTPFormat;
    TFormula* atom = Formula("d(X)");
    TFormula* body = Formula("p(X) & q");
    EXPECT_EQ(Print(TFormulaCreateDef(bank, atom, body, -1)), "![X1]:((p(X1)&q)=>d(X1))");
    EXPECT_EQ(Print(TFormulaCreateDef(bank, atom, body, 1)), "![X1]:(d(X1)=>(p(X1)&q))");
    EXPECT_EQ(Print(TFormulaCreateDef(bank, atom, body, 0)), "![X1]:(d(X1)<=>(p(X1)&q))");
}

TEST_F(TFormulaTest, ClauseEncoding) {
    OutputFormat = TSTPFormat;
    Clause* empty = ClauseAlloc(nullptr);
    TFormula* f = TFormulaClauseEncode(bank, empty);
    EXPECT_EQ(f->f_code, sig->neqn_code);
    EXPECT_EQ(Print(f), "~$true");
    ClauseFree(empty);

    Scanner* in = Scan("cnf(c, axiom, (p(X) | q | ~r(X))).");
    Clause* c = ClauseParse(in, bank);
    DestroyScanner(in);
    EXPECT_EQ(Print(TFormulaClauseEncode(bank, c)), "((p(X1)|q)|~r(X1))");
    EXPECT_EQ(Print(TFormulaClauseClosedEncode(bank, c)), "![X1]:((p(X1)|q)|~r(X1))");
    ClauseFree(c);
}

TEST_F(TFormulaTest, PropositionalConstants) {
    TFormula* t = TFormulaPropConstantAlloc(bank, true);
    EXPECT_EQ(t->f_code, sig->eqn_code);
    EXPECT_EQ(t->args[0], bank->true_term);
    EXPECT_EQ(t->args[1], bank->true_term);
    EXPECT_EQ(TFormulaPropConstantAlloc(bank, false)->f_code, sig->neqn_code);
}

}  // namespace
}  // namespace clause_test
