// Reading problem files: statement order with includes, include selections (also of clauses),
// the missing-name message, include cycles and depth, and the end check of included files.
#include "termtool/clauses/set_parsing.h"

#include <string>
#include <vector>

#include "clause_test_util.h"
#include "termtool/clauses/formula.h"

namespace clause_test {
namespace {

// Each test writes its problem files into a scratch directory and reads them by name. Include
// statements name their files relative to that directory as well, so no path has to be put into
// the texts.
class SetParsingTest : public ProofStateTest {
protected:
    TempDir dir;

    /// Reads the file `name` of the scratch directory into the proof state's input sets and
    /// returns the statement count; `rest` receives the kind of the token reading stopped at.
    long Read(const std::string& name, TokenType* rest = nullptr) {
        // The scanner opens the file by its full path, and the format is set before the first
        // statement is read, because it decides which statements are accepted.
        Scanner* in = CreateScanner(StreamTypeFile, dir.Path(name).c_str(), true, nullptr);
        ScannerSetFormat(in, TSTPFormat);
        long n = FormulaAndClauseSetParse(
            in, state->input_clauses, state->input_formulas, bank, nullptr);
        // The token must be fetched before the scanner is destroyed, as it is the scanner's
        // current one.
        if (rest) {
            *rest = AktTokenType(in);
        }
        DestroyScanner(in);
        return n;
    }

    /// Reads `name` afresh with the reader setting `setting` (a global of the clause layer) at
    /// `value`: a new proof state, the setting restored afterwards.
    long ReadWith(int& setting, int value, const std::string& name) {
        // The caller's variable is changed through the reference, so its old value is kept here
        // and put back after the read. Code that needs the setting after this call has to set it
        // again.
        int saved = setting;
        setting = value;
        // The old state is released before SetUp puts a new one in its place. This happens after
        // the setting has changed, so the new state is created under the new value as well.
        ProofStateFree(state);
        SetUp();
        long n = Read(name);
        setting = saved;
        return n;
    }

    // Returns the names in set order, which is the order of reading, so the tests can compare
    // sequences. An empty set gives an empty vector.
    std::vector<std::string> FormulaNames() const {
        std::vector<std::string> names;
        FormulaSet* set = state->input_formulas;
        for (WFormula* f = set->anchor->succ; f != set->anchor; f = f->succ) {
            names.push_back(f->info->name);
        }
        return names;
    }

    // Clauses are kept in a set apart from the formulas, so these lists cannot show how fof and
    // cnf statements were mixed in the file.
    std::vector<std::string> ClauseNames() const {
        std::vector<std::string> names;
        ClauseSet* set = state->input_clauses;
        for (Clause* c = set->anchor->succ; c != set->anchor; c = c->succ) {
            names.push_back(c->info->name);
        }
        return names;
    }
};

TEST_F(SetParsingTest, IncludedStatementsComeAtTheIncludePlace) {
    dir.WriteFile("b.p", "fof(b1, axiom, q).\ncnf(bc, axiom, (q)).\n");
    dir.WriteFile("a.p", "fof(a1, axiom, p).\ninclude('b.p').\nfof(a2, axiom, r).\n");
    // The include statement itself is not counted: a1 and a2 from a.p plus b1 and bc from b.p make
    // 4.
    EXPECT_EQ(Read("a.p"), 4);
    EXPECT_EQ(FormulaNames(), (std::vector<std::string>{"a1", "b1", "a2"}));
    EXPECT_EQ(ClauseNames(), (std::vector<std::string>{"bc"}));
}

TEST_F(SetParsingTest, ReadingStopsAtAnUnknownWord) {
    dir.WriteFile("a.p", "fof(a1, axiom, p).\nfof(a2, axiom, q).\nfoo(bar).\nfof(a3, axiom, r).\n");
    TokenType rest = 0;
    // At the top level an unknown word ends the reading without an error. The caller gets the
    // count so far and finds the word as the current token; a3 behind it is not reached.
    EXPECT_EQ(Read("a.p", &rest), 2);
    EXPECT_EQ(rest, TokIdent);
    EXPECT_EQ(FormulaNames(), (std::vector<std::string>{"a1", "a2"}));
}

TEST_F(SetParsingTest, StatementKeywordsAreWholeWords) {
    // Words that share a keyword's length or start with it are no statement; the words of a
    // keyword's length differ from it in one byte, first, middle or last.
    const char* words[] = {"fo",
                           "fofs",
                           "cnx",
                           "Fof",
                           "fxf",
                           "foo",
                           "cof",
                           "cnf1",
                           "fof2",
                           "includes",
                           "inclode",
                           "incmude",
                           "Include",
                           "input_clausa",
                           "input_claase",
                           "inpvt_formula",
                           "input_formulas",
                           "input_formul"};
    for (const char* word : words) {
        SCOPED_TRACE(word);
        // A new state for each word keeps the names of earlier rounds out of the lists checked
        // below.
        ProofStateFree(state);
        SetUp();
        dir.WriteFile("a.p",
                      Str("fof(a1, axiom, p).\ncnf(c1, axiom, (q)).\n", word, "(b, axiom, r).\n"));
        TokenType rest = 0;
        EXPECT_EQ(Read("a.p", &rest), 2);
        // The kind is tested as a mask because the words differ in kind: cnf1 and fof2 end in a
        // number, the others do not.
        EXPECT_TRUE(rest & Identifier);
        EXPECT_EQ(FormulaNames(), (std::vector<std::string>{"a1"}));
        EXPECT_EQ(ClauseNames(), (std::vector<std::string>{"c1"}));
    }
}

TEST_F(SetParsingTest, SelectionKeepsNamedFormulasAndClauses) {
    dir.WriteFile("b.p",
                  "fof(f1, axiom, p).\nfof(f2, axiom, q).\ncnf(c1, axiom, (r)).\n"
                  "cnf(c2, axiom, (s)).\nfof(f1, axiom, t).\n");
    dir.WriteFile("a.p", "include('b.p', [c1, f1]).\ninclude('b.p', []).\n");
    // The count covers the statements removed by the selection too.
    EXPECT_EQ(Read("a.p"), 10);
    // A name that occurs twice keeps both statements; the empty list keeps nothing.
    EXPECT_EQ(FormulaNames(), (std::vector<std::string>{"f1", "f1"}));
    // c1 comes from the first include alone. The second one reads the same five statements, which
    // brings the count to 10, and drops them again.
    EXPECT_EQ(ClauseNames(), (std::vector<std::string>{"c1"}));
}

TEST_F(SetParsingTest, SelectionAppliesToNestedIncludes) {
    dir.WriteFile("c.p", "fof(deep, axiom, p).\nfof(other, axiom, q).\n");
    dir.WriteFile("b.p", "include('c.p').\nfof(mid, axiom, r).\n");
    // The selection filters what b.p brings in through c.p, so other goes as well as mid. A name
    // found only in the nested file counts as found; otherwise this would end with the
    // missing-name error.
    dir.WriteFile("a.p", "include('b.p', [deep]).\n");
    Read("a.p");
    EXPECT_EQ(FormulaNames(), (std::vector<std::string>{"deep"}));
}

TEST_F(SetParsingTest, MissingSelectedNamesAreListedInByteOrder) {
    dir.WriteFile("b.p", "fof(f1, axiom, p).\n");
    // The names are given out of order and f1 exists, so the message must sort the rest and leave
    // f1 out. The two spaces before include give the column 3 expected below.
    dir.WriteFile("a.p", "fof(x, axiom, q).\n  include('b.p', [h, f1, g]).\n");
    ChildResult r = RunChild([&] { Read("a.p"); });
    // Missing names have the exit status 8, apart from the 2 of syntax errors. The position is
    // that of the include statement in a.p, while the file named at the end is the one searched.
    EXPECT_EQ(r.status, 8);
    std::string a = dir.Path("a.p");
    std::string b = dir.Path("b.p");
    EXPECT_EQ(r.err,
              Str("ondrik: ",
                  a,
                  ":2:(Column 3): \"include\" statement cannot find the ",
                  "following requested clauses/formulae in ",
                  b,
                  ": g, h\n"));
}

TEST_F(SetParsingTest, IncludeCyclesAreSyntaxErrors) {
    dir.WriteFile("a.p", "include('b.p').\n");
    // The same file under another name is found by device and inode.
    dir.WriteFile("sub/empty.p", "");
    // The path leads through sub, so that directory has to exist; the empty file above is there to
    // create it. Comparing names would miss this cycle, since a.p and sub/../a.p differ as text.
    dir.WriteFile("b.p", "fof(b1, axiom, p).\ninclude('sub/../a.p').\n");
    ChildResult r = RunChild([&] { Read("a.p"); });
    EXPECT_EQ(r.status, 2);
    std::string b = dir.Path("b.p");
    EXPECT_EQ(r.err,
              Str("ondrik: ",
                  b,
                  ":2:(Column 1): Include cycle: ",
                  dir.Path("sub/../a.p"),
                  " is already being read\n"));
}

TEST_F(SetParsingTest, RepeatedButNotNestedIncludesAreFine) {
    dir.WriteFile("c.p", "fof(c1, axiom, p).\n");
    dir.WriteFile("a.p", "include('c.p').\ninclude('c.p').\n");
    // A file counts as being read only while it is open further up the chain of includes. The
    // first reading of c.p is over when the second starts, and its statement is simply added
    // again.
    EXPECT_EQ(Read("a.p"), 2);
    EXPECT_EQ(FormulaNames(), (std::vector<std::string>{"c1", "c1"}));
}

TEST_F(SetParsingTest, IncludeDepthIsBounded) {
    // Builds a chain in which f0 includes f1 and so on. With a limit of 64, f0 to f64 hold an
    // include and f65 is the end, one level more than allowed below f0.
    for (int i = 0; i <= kMaxIncludeDepth; i++) {
        dir.WriteFile(Str("f", i, ".p"), Str("include('f", i + 1, ".p').\n"));
    }
    // The last file exists and is well formed, so the depth is the one thing that can make the
    // read fail.
    dir.WriteFile(Str("f", kMaxIncludeDepth + 1, ".p"), "fof(end, axiom, p).\n");
    ChildResult r = RunChild([&] { Read("f0.p"); });
    EXPECT_EQ(r.status, 2);
    // The files follow kMaxIncludeDepth, but this text spells out 64, so a new limit has to be
    // entered here too.
    EXPECT_NE(r.err.find("nested deeper than 64 levels"), std::string::npos) << r.err;
}

TEST_F(SetParsingTest, IncludedFileMustEndAfterItsStatements) {
    dir.WriteFile("b.p", "fof(b1, axiom, p).\nstray.\n");
    dir.WriteFile("a.p", "include('b.p').\n");
    // The same kind of stray word merely ends the reading of a top-level file. In an included file
    // it is an error, placed in b.p and not at the include statement.
    ChildResult r = RunChild([&] { Read("a.p"); });
    EXPECT_EQ(r.status, 2);
    std::string b = dir.Path("b.p");
    EXPECT_EQ(r.err,
              Str("ondrik: ",
                  b,
                  ":2:(Column 1):(just read 'stray'): No token (probably ",
                  "EOF) expected, but Identifier not terminating in a number read \n"));
}

TEST_F(SetParsingTest, FofStatementsAreReadAsWFormulaParseReadsThem) {
    // The set reader reads fof statements itself: each record must be the one WFormulaParse
    // makes of the same statement, in either formula representation.
    dir.WriteFile(
        "a.p",
        "fof(a1, axiom, p(X)).\n"
        "  fof(\"b 2\", negated_conjecture, ! [X] : (q(X) | ~ p(X)), file('f.p', b2), [x]).\n"
        "fof(3, hypothesis, p(X)).\n");
    int saved_encoding = FormulaTermEncoding;
    for (int encoding : {1, 0}) {
        SCOPED_TRACE(encoding);
        // ReadWith puts the old encoding back before it returns, so the next line sets it again
        // for the direct parse.
        EXPECT_EQ(ReadWith(FormulaTermEncoding, encoding, "a.p"), 3);
        FormulaTermEncoding = encoding;
        Scanner* in = CreateScanner(StreamTypeFile, dir.Path("a.p").c_str(), true, nullptr);
        ScannerSetFormat(in, TSTPFormat);
        FormulaSet* set = state->input_formulas;
        for (WFormula* f = set->anchor->succ; f != set->anchor; f = f->succ) {
            // Parses the same statements a second time into the same bank, in step with the walk
            // over the set. Both records must therefore come from the same place in the file.
            WFormula* g = WFormulaParse(in, bank);
            // Formulas are numbered as they are made. The set reader made three, so the first one
            // parsed here is three above the first in the set, and so on. A statement added to the
            // file changes this distance.
            EXPECT_EQ(g->ident, f->ident + 3);
            EXPECT_EQ(g->properties, f->properties);
            EXPECT_STREQ(g->info->name, f->info->name);
            EXPECT_STREQ(g->info->source, f->info->source);
            EXPECT_EQ(g->info->line, f->info->line);
            EXPECT_EQ(g->info->column, f->info->column);
            // With term encoding, equal formulas are one shared cell of the bank and the pointers
            // can be compared. Otherwise the two formulas are separate structures, so their
            // printed forms are compared.
            if (encoding == 1) {
                EXPECT_EQ(g->tformula, f->tformula);
            } else {
                auto print = [](const WFormula* w) {
                    return CaptureText(
                        [&](FILE* out) { FormulaTPTPPrint(out, w->formula, true, false); });
                };
                EXPECT_EQ(print(g), print(f));
            }
            // The formula was not put into a set, so it is freed here; f stays with the proof
            // state.
            WFormulaFree(g);
        }
        // Three direct parses must have used up the file, so both readers agree on where the last
        // statement ends.
        EXPECT_EQ(AktTokenType(in), TokEnd);
        DestroyScanner(in);
    }
    // The loop sets the global directly, so it has to be restored here for the tests that follow.
    FormulaTermEncoding = saved_encoding;
}

TEST_F(SetParsingTest, RolesAndStatementEndsAreReadTokenByToken) {
    // The role's comma is tested once after "axiom" and the statement's ")" once after a
    // bracketed atom; every other token there must still be read as the statement allows
    // ("-derived", an operator, a source) or be refused at its own position.
    struct Good {
        const char* text;
        // The type together with the input flag: a plain axiom has both, while axiom-derived and
        // lemma-derived carry the type without ClauseInput.
        uint32_t role;
        // The formula as printed, which shows how it was grouped: extra brackets vanish, and p | q
        // | r comes out as ((p|q)|r).
        const char* formula;
    };
    const Good good[] = {
        {"fof(a, axiom, (p)).", CPTypeAxiom | ClauseInput, "p"},
        {"fof(a, axiom-derived, (p)).", CPTypeAxiom, "p"},
        {"fof(a, lemma-derived, (p)).", CPTypeLemma, "p"},
        {"fof(a, axiom, (p) ).", CPTypeAxiom | ClauseInput, "p"},
        {"fof(a, axiom, ((p))).", CPTypeAxiom | ClauseInput, "p"},
        {"fof(a, axiom, (p), src).", CPTypeAxiom | ClauseInput, "p"},
        {"fof(a, axiom, (p), src, [x]).", CPTypeAxiom | ClauseInput, "p"},
        {"fof(a, axiom, (p) => q).", CPTypeAxiom | ClauseInput, "(p=>q)"},
        {"fof(a, axiom, (p) & (q | r)).", CPTypeAxiom | ClauseInput, "(p&(q|r))"},
        {"fof(a, axiom, ( p ) | q | r).", CPTypeAxiom | ClauseInput, "((p|q)|r)"},
        {"fof(a, axiom, (p => ~ q), x).", CPTypeAxiom | ClauseInput, "(p=>~(q))"},
        {"fof(a, axiom, (p(a) != b)).", CPTypeAxiom | ClauseInput, "p(a)!=b"},
    };
    for (const Good& c : good) {
        SCOPED_TRACE(c.text);
        ProofStateFree(state);
        SetUp();
        // The second statement shows that the first was read exactly to its full stop. A token too
        // many or too few would spoil the count or the names.
        dir.WriteFile("a.p", Str(c.text, "\nfof(next, axiom, q).\n"));
        EXPECT_EQ(Read("a.p"), 2);
        WFormula* f = state->input_formulas->anchor->succ;
        EXPECT_EQ(f->properties & (ClauseTypeMask | ClauseInput), c.role);
        EXPECT_EQ(
            CaptureText([&](FILE* out) { TFormulaTPTPPrint(out, bank, f->tformula, true, false); }),
            c.formula);
        EXPECT_EQ(FormulaNames(), (std::vector<std::string>{"a", "next"}));
    }
    struct Bad {
        const char* text;
        // The part of the message from the column on. Columns count from 1: in the first row the p
        // after "fof(a, axiom " is character 14.
        const char* message;
    };
    const Bad bad[] = {
        {"fof(a, axiom p).", "(Column 14):(just read 'p'): Comma (',') expected"},
        {"fof(a, lemma q).", "(Column 14):(just read 'q'): Comma (',') expected"},
        {"fof(a, axiom-derived p).", "(Column 22):(just read 'p'): Comma (',') expected"},
        {"fof(a, axiom-foo, (p)).", "(Column 14):(just read 'foo'): Identifier (derived) expected"},
        {"cnf(a, axiom p).", "(Column 14):(just read 'p'): Comma (',') expected"},
        {"cnf(a, axiom-derived (p)).", "(Column 22):(just read '('): Comma (',') expected"},
        {"fof(a, axiom, (p q)).", "(Column 18):(just read 'q'): Closing bracket (')') expected"},
        {"fof(a, axiom, (p) q).", "(Column 19):(just read 'q'): Closing bracket (')') expected"},
        {"fof(a, axiom, p q).", "(Column 17):(just read 'q'): Closing bracket (')') expected"},
        {"fof(a, axiom, (p => ~ q) q).",
         "(Column 26):(just read 'q'): Closing bracket (')') expected"},
        {"fof(a, axiom, (p)) x", "(Column 20):(just read 'x'): Fullstop ('.') expected"},
        {"fof(a, axiom, (p)) fof(b, axiom, q).",
         "(Column 20):(just read 'fof'): Fullstop ('.') expected"},
        {"fof(a, axiom, (p) , ).", "(Column 21):(just read ')'): Identifier not terminating"},
        {"fof(a, axiom, (p)", "(Column 18):(just read ''): Closing bracket (')') expected"},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.text);
        ProofStateFree(state);
        SetUp();
        dir.WriteFile("a.p", c.text);
        ChildResult r = RunChild([&] { Read("a.p"); });
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(SetParsingTest, RepeatedAtomsAreTheCellsOfTheirBank) {
    // The set reader takes the encodings of repeated atoms from a memo. Over more atoms than
    // its table holds, in each short path of the formulas of most statements, and in a second
    // read into a new bank, whose cells may lie where the freed cells of the first read lay,
    // every formula must be the cell that WFormulaParse (which reads without the memo) finds.
    constexpr int kAtoms = 1500;
    auto text = [](const char* pred, const char* constant) {
        std::string t;
        for (int round = 0; round < 3; round++) {
            for (int i = 0; i < kAtoms; i++) {
                // For round 1 and i = 2 with p and a: the first atom is p(a2), the second p(a15),
                // as 2 * 7 + 1 = 15, and shape (2 + 1) % 5 = 3 gives ( p(a2) & ~ p(a15) ).
                std::string a = Str(pred, "(", constant, i, ")");
                std::string b = Str(pred, "(", constant, (i * 7 + round) % kAtoms, ")");
                // The shape moves on by one with each round, so an atom that returns in a later
                // round stands in a different kind of formula.
                const char* shapes[] = {"( A => ~ B )", "( A )", "( A | B )", "( A & ~ B )", "A"};
                std::string shape = shapes[(i + round) % 5];
                std::string formula;
                // Replaces the letters A and B by the atoms. The shapes contain no other capitals,
                // and inserted text is not looked at again.
                for (char c : shape) {
                    formula += c == 'A' ? a : c == 'B' ? b : std::string(1, c);
                }
                t += Str("fof(f", round, "_", i, ", axiom, ", formula, ").\n");
            }
        }
        return t;
    };
    for (const char* pred : {"p", "q"}) {
        SCOPED_TRACE(pred);
        ProofStateFree(state);
        SetUp();
        // The second file uses another predicate and other constants of the same lengths, so a
        // memo entry left over from the first read would lead to a wrong cell.
        dir.WriteFile("a.p", text(pred, pred[0] == 'p' ? "a" : "b"));
        EXPECT_EQ(Read("a.p"), 3 * kAtoms);
        Scanner* in = CreateScanner(StreamTypeFile, dir.Path("a.p").c_str(), true, nullptr);
        ScannerSetFormat(in, TSTPFormat);
        FormulaSet* set = state->input_formulas;
        // Differences are counted and checked once, so that a fault shows as one number and not as
        // thousands of failures.
        long differ = 0;
        for (WFormula* f = set->anchor->succ; f != set->anchor; f = f->succ) {
            WFormula* g = WFormulaParse(in, bank);
            // Both parses use the same bank, where equal formulas share one cell, so comparing
            // pointers is enough.
            differ += g->tformula != f->tformula;
            WFormulaFree(g);
        }
        EXPECT_EQ(differ, 0);
        DestroyScanner(in);
        EXPECT_TRUE(TBCheckInvariants(bank));
    }
}

TEST_F(SetParsingTest, NamesOfEveryLengthAreCopiedWhole) {
    // Names are copied in pieces of 16 or 8 bytes that overlap: every length around the piece
    // sizes must come out whole.
    std::string text;
    std::vector<std::string> names;
    for (std::size_t length : {1, 2, 6, 7, 8, 9, 14, 15, 16, 17, 30, 31, 32, 33, 40, 70}) {
        std::string name = "n";
        for (std::size_t i = 1; i < length; i++) {
            // The letter depends on the position, so a piece copied to the wrong place shows:
            // length 3 gives nbc. The pattern repeats after 26 letters, which is no multiple of 8
            // or 16, so a shift by one piece shows too.
            name += static_cast<char>('a' + i % 26);
        }
        names.push_back(name);
        text += Str("fof(", name, ", axiom, p).\n");
    }
    // The quotes belong to the stored name and are expected back.
    names.push_back("\"a quoted name\"");
    text += "fof(\"a quoted name\", axiom, p).\n";
    dir.WriteFile("a.p", text);
    EXPECT_EQ(Read("a.p"), static_cast<long>(names.size()));
    EXPECT_EQ(FormulaNames(), names);
}

TEST_F(SetParsingTest, DisjointVariablesHoldForEveryStatement) {
    // With disjoint variables, the X of each statement is a variable of its own.
    dir.WriteFile("a.p", "fof(a1, axiom, p(X)).\nfof(a2, axiom, p(X)).\n");
    for (int disjoint : {0, 1}) {
        SCOPED_TRACE(disjoint);
        // Each round reads into a new state, so no variable or formula of the first round can be
        // shared with the second.
        EXPECT_EQ(ReadWith(ClausesHaveDisjointVariables, disjoint, "a.p"), 2);
        FormulaSet* set = state->input_formulas;
        TFormula* first = set->anchor->succ->tformula;
        TFormula* second = set->anchor->succ->succ->tformula;
        // Without disjoint variables both statements mean the same X, and p(X) is one shared cell.
        // With them the two variables differ, so the formulas must be different cells.
        EXPECT_EQ(first == second, disjoint == 0);
    }
}

TEST_F(SetParsingTest, FofInTheTptpFormatFailsAsWFormulaParseDoes) {
    dir.WriteFile("a.p", "fof(a1, axiom, p).\n");
    // Runs one of the two readers on the same file in a child process, since both are expected to
    // end it with an error.
    auto read = [&](bool through_set) {
        return RunChild([&] {
            Scanner* in = CreateScanner(StreamTypeFile, dir.Path("a.p").c_str(), true, nullptr);
            ScannerSetFormat(in, TPTPFormat);
            if (through_set) {
                FormulaAndClauseSetParse(
                    in, state->input_clauses, state->input_formulas, bank, nullptr);
            } else {
                WFormulaParse(in, bank);
            }
        });
    };
    ChildResult set = read(true);
    ChildResult direct = read(false);
    EXPECT_EQ(set.status, 2);
    EXPECT_EQ(set.status, direct.status);
    // The whole message must agree, its position included. The set reader thus takes fof as a
    // statement in this format too and reports the error, where an unknown word would just stop
    // it.
    EXPECT_EQ(set.err, direct.err);
    EXPECT_NE(set.err.find("input_formula"), std::string::npos) << set.err;
}

TEST_F(SetParsingTest, LopFormatReadsClausesOnly) {
    dir.WriteFile("a.lop", "p; q <- r.\ns.\n");
    // Read sets the TSTP format, so this test makes its own scanner.
    Scanner* in = CreateScanner(StreamTypeFile, dir.Path("a.lop").c_str(), true, nullptr);
    EXPECT_EQ(
        FormulaAndClauseSetParse(in, state->input_clauses, state->input_formulas, bank, nullptr),
        2);
    DestroyScanner(in);
    // The first line is one clause, although it has two alternatives on the left and a condition
    // on the right; s is the second.
    EXPECT_EQ(state->input_clauses->members, 2);
}

}  // namespace
}  // namespace clause_test
