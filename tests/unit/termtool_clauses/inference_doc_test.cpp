// Inference documentation: the exact PCL and TSTP lines of every kind of step, the levels, the
// step identities, the unsupported formats and codes, and the set-wide documentation.
#include "termtool/clauses/inference_doc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "termtool/clauses/clause_set.h"
#include "termtool/clauses/formula_set.h"
#include "termtool/clauses/set_parsing.h"
#include "termtool/lib/output.h"
#include "termtool/lib/term_rewrite.h"
#include "tests/unit/termtool_clauses/clause_test_util.h"

namespace clause_test {
namespace {

/// Saves and restores the documentation settings and counters the tests change.
class InferenceDocTest : public ProofStateTest {
protected:
    // The globals are saved before a test touches them. Only the counter gets a fixed start here:
    // at 0 the first documented step takes identity 1, which the expected lines rely on.
    void SetUp() override {
        ProofStateTest::SetUp();
        m_level = OutputLevel;
        m_format = DocOutputFormat;
        m_compact = PCLStepCompact;
        m_counter = ClauseIdentCounter;
        m_out = GlobalOut;
        ClauseIdentCounter = 0;
    }

    // The clauses were parsed into the base fixture's bank, so they are released before
    // ProofStateTest::TearDown runs.
    void TearDown() override {
        for (Clause* c : m_clauses) {
            ClauseFree(c);
        }
        OutputLevel = m_level;
        // Several tests expect PCL lines before they set any format, so a TSTP setting left over
        // from one test would break the next one in the same process.
        DocOutputFormat = m_format;
        PCLStepCompact = m_compact;
        ClauseIdentCounter = m_counter;
        GlobalOut = m_out;
        ProofStateTest::TearDown();
    }

    /// A clause read from TSTP text (freed at tear-down unless `keep` is false).
    Clause* ReadClause(const std::string& text, bool keep = true) {
        Scanner* in = Scan(text);
        Clause* c = ClauseParse(in, bank);
        DestroyScanner(in);
        // Pass false for a clause that goes into a clause set; otherwise the set and m_clauses
        // would both hold it as theirs to free.
        if (keep) {
            m_clauses.push_back(c);
        }
        return c;
    }

    // Unlike ReadClause this keeps no record of the result: the caller releases the formula with
    // WFormulaFree or hands it to a formula set.
    WFormula* ReadFormula(const std::string& text) {
        Scanner* in = Scan(text);
        WFormula* f = WFormulaTSTPParse(in, bank);
        DestroyScanner(in);
        return f;
    }

    // Expected lines are built from this text, so the tests pin what the documentation puts around
    // a clause and not how its literals are printed.
    static std::string PCL(const Clause* c) {
        return CaptureText([&](FILE* out) { ClausePCLPrint(out, c, true); });
    }

    // The last argument false leaves the entry open, without the closing ")." so that a
    // justification can follow. The text contains the clause's identity (c_0_3 for 3), so call
    // this after the step that assigns it.
    static std::string TSTP(const Clause* c) {
        return CaptureText([&](FILE* out) { ClauseTSTPPrint(out, c, true, false); });
    }

    std::vector<Clause*> m_clauses;

private:
    // Values found by SetUp and put back by TearDown.
    int m_level = 0;
    int m_format = 0;
    int m_compact = 0;
    long m_counter = 0;
    FILE* m_out = nullptr;
};

// One clause goes through all the steps and the counter is never reset, so each expected number
// depends on the steps before it: creation takes 1, the quote 2, the TSTP creation 3 and the
// unknown format 4.
TEST_F(InferenceDocTest, InitialClauseLinesAndIdentities) {
    Clause* c = ReadClause("cnf(x, negated_conjecture, (p(a) | ~q)).");
    // The source information from parsing is replaced by a fixed file name, line and column, which
    // both formats must reproduce. The old record is freed first because the assignment drops the
    // only pointer used here to reach it.
    ClauseInfoFree(c->info);
    c->info = ClauseInfoAlloc(nullptr, "a.p", 3, 1);
    ClauseSetTPTPType(c, CPTypeConjecture);

    // An initial step is silent at level 1 and must not use up an identity either, or numbering
    // would depend on steps nobody sees.
    OutputLevel = 1;
    EXPECT_EQ(CaptureText([&](FILE* out) {
                  DocClauseCreation(out, OutputLevel, c, kDocInitial, nullptr, nullptr, nullptr);
              }),
              "");
    EXPECT_EQ(ClauseIdentCounter, 0);

    // From level 2 on the step is printed. The identity is right-aligned to six places (five
    // blanks and "1"), and the conjecture type set above shows as "conj".
    OutputLevel = 2;
    std::string line = CaptureText([&](FILE* out) {
        DocClauseCreation(out, OutputLevel, c, kDocInitial, nullptr, nullptr, nullptr);
    });
    EXPECT_EQ(line, "     1 : conj:" + PCL(c) + " : initial(\"a.p\", at_line_3_column_1)\n");
    EXPECT_EQ(c->ident, 1);

    // The second step of the same clause cites 1 and takes 2.
    line =
        CaptureText([&](FILE* out) { DocClauseQuote(out, OutputLevel, 2, c, nullptr, nullptr); });
    EXPECT_EQ(line, "     2 : conj:" + PCL(c) + " : 1\n");

    DocOutputFormat = kDocFormatTSTP;
    line = CaptureText([&](FILE* out) {
        DocClauseCreation(out, OutputLevel, c, kDocInitial, nullptr, nullptr, nullptr);
    });
    EXPECT_EQ(c->ident, 3);
    // The name in the TSTP text proves that the identity was assigned before the clause was
    // printed. The file name is in single quotes here, in double quotes in PCL.
    EXPECT_EQ(TSTP(c).substr(0, 10), "cnf(c_0_3,");
    EXPECT_EQ(line, TSTP(c) + ", file('a.p', at_line_3_column_1)).\n");

    // An unknown clause modification keeps the identity; an unknown format uses one up.
    line = CaptureText(
        [&](FILE* out) { DocClauseModification(out, OutputLevel, c, 13, nullptr, sig, nullptr); });
    EXPECT_EQ(line, "# Clause modification 13 not yet implemented.\n");
    EXPECT_EQ(c->ident, 3);
    // Any value other than the PCL and TSTP constants serves here. Creation takes its identity
    // before it looks at the format, so c moves from 3 to 4 although no step is printed.
    DocOutputFormat = 7;
    line = CaptureText([&](FILE* out) {
        DocClauseCreation(out, OutputLevel, c, kDocInitial, nullptr, nullptr, nullptr);
    });
    EXPECT_EQ(line, "# Output format not implemented.\n");
    EXPECT_EQ(c->ident, 4);
    // The quote takes an identity only for a known format.
    line =
        CaptureText([&](FILE* out) { DocClauseQuote(out, OutputLevel, 2, c, nullptr, nullptr); });
    EXPECT_EQ(line, "# Output format not implemented.\n");
    EXPECT_EQ(c->ident, 4);
    EXPECT_EQ(c->properties & ClauseInput, 0u);  // quoting cleared the input mark
}

/// One kind of clause step: the step, and its justification and tail in both formats (old is
/// 7, the parents 11 and 12, the new identity 101).
struct ClauseRow {
    const char* name;
    // Run once per format, each time on a clause whose identity was set back to 7.
    std::function<void(FILE*, Clause*)> step;
    // What follows the clause and " : " in the PCL line, without the newline.
    std::string pcl;
    // What follows the open TSTP entry; the test itself adds the closing ")." and the newline.
    std::string tstp;
};

// Each row is a step whose output is compared character for character in both formats. Steps that
// need other preparation, AC resolution with recorded axioms and rewriting, follow after the
// table.
TEST_F(InferenceDocTest, ClauseStepJustifications) {
    OutputLevel = 2;
    Clause* c = ReadClause("cnf(x, axiom, (p(a) | ~q)).");
    Clause* p1 = ReadClause("cnf(y, axiom, (p(X))).");
    Clause* p2 = ReadClause("cnf(z, axiom, (~q)).");
    // Parent identities are set by hand so that the numbers in the justifications do not depend on
    // how many clauses were read before.
    p1->ident = 11;
    p2->ident = 12;
    WFormula* form = ReadFormula("fof(f, axiom, p(a) & ~q).");
    form->ident = 5;

    // Rewrite links a -> b (by p1) and b -> c (by p2) for the rewrite step; the clause's side
    // is now c.
    Clause* rw = ReadClause("cnf(w, axiom, (f(c) = d)).");
    Scanner* in = Scan("f(a) f(b)");
    TermCell* fa = TBTermParse(in, bank);
    TermCell* fb = TBTermParse(in, bank);
    DestroyScanner(in);
    // The links sit on the whole terms: f(a) to f(b) by clause 11, then f(b) to the left term of
    // rw's literal by clause 12. Following them from fa must therefore give 11 first and 12
    // second.
    TermAddRWLink(fa, fb, p1, false);
    TermAddRWLink(fb, rw->literals->lterm, p2, false);
    ClauseSideRef ref{rw, rw->literals, 1, nullptr};
    // The unfolding row expects one nested rw for each of the two entries, both citing the same
    // defining clause: rw(rw(7,11),11).
    PStack* two = PStackNew();
    PStackPushInt(two, 0);
    PStackPushInt(two, 0);
    long defs[] = {21, 22};

    const char* none = nullptr;
    // The lambdas capture by reference, so the parents, form, two and defs must stay alive until
    // the loop below has run; that is why two and form are released only at the end of the test.
    ClauseRow rows[] = {
        {"pm",
         [&](FILE* o, Clause* x) { DocClauseCreation(o, 2, x, kDocParamod, p1, p2, none); },
         "pm(11,12)",
         ",inference(pm,[status(thm)],[c_0_11,c_0_12,theory(equality)])"},
        {"spm with comment",
         [&](FILE* o, Clause* x) { DocClauseCreation(o, 2, x, kDocSimParamod, p1, p2, "hi"); },
         "spm(11,12) : 'hi'",
         ",inference(spm,[status(thm)],[c_0_11,c_0_12,theory(equality)]),['hi']"},
        {"ef",
         [&](FILE* o, Clause* x) { DocClauseCreation(o, 2, x, kDocEqFactor, p1, p2, none); },
         "ef(11)",
         ",inference(ef,[status(thm)],[c_0_11,theory(equality)])"},
        {"of",
         [&](FILE* o, Clause* x) {
             // This one-parent step gets null as its second parent, while the ef row above is
             // given p2; in both cases only 11 may be cited.
             DocClauseCreation(o, 2, x, kDocOrderedFactor, p1, nullptr, none);
         },
         "of(11)",
         ",inference(of,[status(thm)],[c_0_11,theory(equality:s)])"},
        {"er",
         [&](FILE* o, Clause* x) {
             DocClauseCreation(o, 2, x, kDocEqResolution, p1, nullptr, none);
         },
         "er(11)",
         ",inference(er,[status(thm)],[c_0_11,theory(equality)])"},
        {"split",
         [&](FILE* o, Clause* x) { DocClauseCreation(o, 2, x, kDocSplit, p1, nullptr, none); },
         "split(11)",
         ",inference(split,[split(qsplit,[])],[c_0_11])"},
        {"split conjunct",
         [&](FILE* o, Clause* x) { DocClauseFromForm(o, 2, x, form); },
         "split_conjunct(5)",
         ",inference(split_conjunct, [status(thm)],[c_0_5])"},
        {"sr",
         [&](FILE* o, Clause* x) {
             // A modification cites the clause's own old identity first and the partner second.
             // The step must read 7 before it overwrites the field with 101.
             DocClauseModification(o, 2, x, kDocSimplifyReflect, p2, sig, none);
         },
         "sr(7,12)",
         ",inference(sr,[status(thm)],[c_0_7,c_0_12,theory(equality)])"},
        {"csr",
         [&](FILE* o, Clause* x) {
             DocClauseModification(o, 2, x, kDocContextSimplifyReflect, p2, sig, none);
         },
         "csr(7,12)",
         ",inference(csr,[status(thm)],[c_0_7,c_0_12,theory(equality:s)])"},
        {"ar",
         [&](FILE* o, Clause* x) {
             // The signature records no AC axioms at this point, so only the clause itself is
             // cited. The case with axioms comes after the loop.
             DocClauseModification(o, 2, x, kDocACResolution, nullptr, sig, none);
         },
         "ar(7)",
         ",inference(ar,[status(thm)],[c_0_7,theory(equality)])"},
        {"cn",
         [&](FILE* o, Clause* x) {
             // The TSTP text has a blank before "theory" that the ar row lacks. Spacing is part of
             // the exact comparison.
             DocClauseModification(o, 2, x, kDocCondense, nullptr, sig, none);
         },
         "cn(7)",
         ",inference(cn,[status(thm)],[c_0_7, theory(equality:s)])"},
        {"quote",
         [&](FILE* o, Clause* x) { DocClauseQuote(o, 2, 2, x, none, nullptr); },
         "7",
         ", c_0_7"},
        {"quote with comment",
         [&](FILE* o, Clause* x) { DocClauseQuote(o, 2, 2, x, "why", nullptr); },
         "7 : 'why'",
         ", c_0_7,['why']"},
        {"quote with partner",
         [&](FILE* o, Clause* x) { DocClauseQuote(o, 2, 2, x, "subsumed", p1); },
         "7 : 'subsumed(11)'",
         ", c_0_7,['subsumed(c_0_11)']"},
        {"unfolding",
         [&](FILE* o, Clause* x) {
             // Only p1's identity, 11, reaches the output from this definition side; it appears
             // once per entry of the stack.
             ClauseSideRef d{p1, p1->literals, 1, nullptr};
             DocClauseEqUnfold(o, 2, x, &d, two);
         },
         "rw(rw(7,11),11) : 'unfolding'",
         ",inference(rw, [status(thm)],[inference(rw, [status(thm)],[c_0_7,c_0_11,"
         "theory(equality)]),c_0_11,theory(equality)]),['Unfolding']"},
        {"split rest",
         [&](FILE* o, Clause* x) { DocIntroSplitDefRest(o, 2, x, p2); },
         "split_equiv(12)",
         ",inference(split_equiv, [status(thm)],[c_0_12])"},
        {"apply definitions",
         [&](FILE* o, Clause* x) { DocClauseApplyDefs(o, 2, x, 7, defs, 2); },
         "apply_def(apply_def(7,21),22) : 'split'",
         ",inference(apply_def, [status(thm)],[inference(apply_def, [status(thm)],[c_0_7,"
         "c_0_21]),c_0_22]),['split']"},
    };
    for (const ClauseRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Both values are set again for each format because the step changes them: a second run
        // without the reset would cite 101 and take 102.
        c->ident = 7;
        ClauseIdentCounter = 100;
        DocOutputFormat = kDocFormatPCL;
        std::string pcl = CaptureText([&](FILE* out) { row.step(out, c); });
        EXPECT_EQ(c->ident, 101);
        // The field between the first two colons is empty because c is an axiom; a conjecture
        // would show "conj" there.
        EXPECT_EQ(pcl, "   101 : :" + PCL(c) + " : " + row.pcl + "\n");

        c->ident = 7;
        ClauseIdentCounter = 100;
        DocOutputFormat = kDocFormatTSTP;
        std::string tstp = CaptureText([&](FILE* out) { row.step(out, c); });
        EXPECT_EQ(tstp, TSTP(c) + row.tstp + ").\n");
    }

    // The AC resolution step cites the AC axioms the signature records.
    PStackPushInt(sig->ac_axioms, 41);
    PStackPushInt(sig->ac_axioms, 42);
    for (int format : {kDocFormatPCL, kDocFormatTSTP}) {
        c->ident = 7;
        ClauseIdentCounter = 100;
        DocOutputFormat = format;
        std::string line = CaptureText([&](FILE* out) {
            DocClauseModification(out, 2, c, kDocACResolution, nullptr, sig, nullptr);
        });
        // The recorded identities are cited in the order they were pushed, after the clause
        // itself. In TSTP they come after the theory entry.
        EXPECT_EQ(line,
                  format == kDocFormatPCL
                      ? "   101 : :" + PCL(c) + " : ar(7,41,42)\n"
                      : TSTP(c) +
                            ",inference(ar,[status(thm)],[c_0_7,theory(equality),c_0_41,"
                            "c_0_42])).\n");
    }
    // The stack belongs to the fixture's signature, so the made-up identities 41 and 42 are taken
    // out again.
    PStackClear(sig->ac_axioms);

    // The rewrite step cites the demodulators of the links from f(a) to the side's term.
    for (int format : {kDocFormatPCL, kDocFormatTSTP}) {
        // The step renumbers the clause named by ref, so rw needs the same reset as c. Its old
        // identity 7 ends up innermost and the demodulators wrap it in link order: rw(7,11), then
        // rw(...,12).
        rw->ident = 7;
        ClauseIdentCounter = 100;
        DocOutputFormat = format;
        std::string line =
            CaptureText([&](FILE* out) { DocClauseRewrite(out, 2, &ref, fa, nullptr); });
        EXPECT_EQ(line,
                  format == kDocFormatPCL
                      ? "   101 : :" + PCL(rw) + " : rw(rw(7,11),12)\n"
                      : TSTP(rw) +
                            ",inference(rw, [status(thm)],[inference(rw, [status(thm)],[c_0_7,"
                            "c_0_11,theory(equality)]),c_0_12,theory(equality)])).\n");
    }
    PStackRelease(two);
    WFormulaFree(form);
}

// Identities run on through the whole test: 101 and 102 in PCL, 103 and 104 in TSTP, 105 and 106
// in compact PCL. Adding or removing a step shifts every later number, including the cited ones.
TEST_F(InferenceDocTest, WatchListMarksAndCompactSteps) {
    OutputLevel = 2;
    Clause* c = ReadClause("cnf(x, axiom, (p(a))).");
    c->properties |= kDocWatchListClause;
    Clause* other = ReadClause("cnf(y, axiom, (q(b))).");
    other->ident = 50;
    c->ident = 7;
    ClauseIdentCounter = 100;
    // The mark alone produces the comment 'wl' although none was passed. With a comment of the
    // caller, as in the next step, the two are joined as 'wl,note'.
    EXPECT_EQ(CaptureText([&](FILE* out) { DocClauseQuote(out, 2, 2, c, nullptr, nullptr); }),
              "   101 : :" + PCL(c) + " : 7 : 'wl'\n");
    EXPECT_EQ(CaptureText([&](FILE* out) {
                  DocClauseCreation(out, 2, c, kDocSplit, other, nullptr, "note");
              }),
              "   102 : :" + PCL(c) + " : split(50): 'wl,note'\n");
    DocOutputFormat = kDocFormatTSTP;
    std::string quote =
        CaptureText([&](FILE* out) { DocClauseQuote(out, 2, 2, c, nullptr, nullptr); });
    EXPECT_EQ(quote, TSTP(c) + ", c_0_102).\n");  // no wl mark on a quote
    // This step does carry the mark in TSTP. It takes identity 104, which is visible only through
    // TSTP(c).
    std::string rest = CaptureText([&](FILE* out) { DocIntroSplitDefRest(out, 2, c, other); });
    EXPECT_EQ(rest, TSTP(c) + ",inference(split_equiv, [status(thm)],[c_0_50]),['wl']).\n");

    DocOutputFormat = kDocFormatPCL;
    // Compact steps drop the padding and the blanks around the type field, "105::" instead of "
    // 105 : :", and the blank before the comment.
    PCLStepCompact = 1;
    EXPECT_EQ(CaptureText([&](FILE* out) {
                  DocClauseCreation(out, 2, c, kDocSplit, other, nullptr, "note");
              }),
              "105::" + PCL(c) + " : split(50):'wl,note'\n");
    // Without the mark only the caller's comment remains.
    c->properties &= ~kDocWatchListClause;
    EXPECT_EQ(CaptureText([&](FILE* out) { DocClauseQuote(out, 2, 2, c, "x", nullptr); }),
              "106::" + PCL(c) + " : 105:'x'\n");
    // Below its target level a quote prints nothing.
    EXPECT_EQ(CaptureText([&](FILE* out) { DocClauseQuote(out, 5, 6, c, "x", nullptr); }), "");
    // The suppressed quote took no identity, so c still has the one from the quote before.
    EXPECT_EQ(c->ident, 106);
}

/// One kind of formula step (old 7, new 101).
struct FormulaRow {
    const char* name;
    std::function<void(FILE*, WFormula*)> step;
    std::string pcl;
    std::string tstp;
};

// The formula counterpart of the clause table. The role read from the text is already conjecture,
// so every PCL line shows "conj" without setting a type.
TEST_F(InferenceDocTest, FormulaStepJustifications) {
    OutputLevel = 2;
    WFormula* f = ReadFormula("fof(f, conjecture, p(a) => q).");
    ClauseInfoFree(f->info);
    f->info = ClauseInfoAlloc(nullptr, "b.p", 2, 5);
    // The first entry pushed is applied first and ends up innermost:
    // apply_def(apply_def(7,31),32).
    PStack* defs = PStackNew();
    PStackPushInt(defs, 31);
    PStackPushInt(defs, 32);
    const char* none = nullptr;
    // The status in TSTP depends on the kind of step: skolemize gives sab, assume_negation gives
    // cth, and the other inference steps give thm.
    FormulaRow rows[] = {
        {"initial",
         [&](FILE* o, WFormula* x) { DocFormulaCreation(o, 2, x, kDocInitial, none); },
         "initial(\"b.p\", at_line_2_column_5)",
         ", file('b.p', at_line_2_column_5)"},
        {"introduced",
         [&](FILE* o, WFormula* x) { DocFormulaCreation(o, 2, x, kDocIntroDefinition, "c"); },
         "introduced : 'c'",
         ", introduced(definition),['c']"},
        {"fof_simplification",
         [&](FILE* o, WFormula* x) {
             DocFormulaModification(o, 2, x, kDocFofSimplification, none);
         },
         "fof_simplification(7)",
         ",inference(fof_simplification, [status(thm)],[c_0_7])"},
        {"fof_nnf",
         [&](FILE* o, WFormula* x) { DocFormulaModification(o, 2, x, kDocFofNNF, none); },
         "fof_nnf(7)",
         ",inference(fof_nnf, [status(thm)],[c_0_7])"},
        {"shift_quantors",
         [&](FILE* o, WFormula* x) { DocFormulaModification(o, 2, x, kDocShiftQuantors, none); },
         "shift_quantors(7)",
         ",inference(shift_quantors, [status(thm)],[c_0_7])"},
        {"distribute",
         [&](FILE* o, WFormula* x) { DocFormulaModification(o, 2, x, kDocDistribute, none); },
         "distribute(7)",
         ",inference(distribute, [status(thm)],[c_0_7])"},
        {"variable_rename",
         [&](FILE* o, WFormula* x) { DocFormulaModification(o, 2, x, kDocVariableRename, none); },
         "variable_rename(7)",
         ",inference(variable_rename, [status(thm)],[c_0_7])"},
        {"skolemize",
         [&](FILE* o, WFormula* x) { DocFormulaModification(o, 2, x, kDocSkolemize, "s"); },
         "skolemize(7) : 's'",
         ",inference(skolemize, [status(sab)], [c_0_7]),['s']"},
        {"assume_negation",
         [&](FILE* o, WFormula* x) { DocFormulaModification(o, 2, x, kDocAssumeNegation, none); },
         "assume_negation(7)",
         ",inference(assume_negation, [status(cth)],[c_0_7])"},
        {"apply definitions",
         [&](FILE* o, WFormula* x) { DocFormulaIntroDefs(o, 2, x, defs, none); },
         "apply_def(apply_def(7,31),32)",
         ", apply_def(apply_def(c_0_7,c_0_31),c_0_32)"},
    };
    // Printed once before the loop, since this text holds no identity and the steps leave the
    // formula itself alone. The TSTP head below does hold one and is therefore printed after each
    // step.
    std::string body =
        CaptureText([&](FILE* out) { TFormulaTPTPPrint(out, bank, f->tformula, true, true); });
    for (const FormulaRow& row : rows) {
        SCOPED_TRACE(row.name);
        f->ident = 7;
        ClauseIdentCounter = 100;
        DocOutputFormat = kDocFormatPCL;
        EXPECT_EQ(CaptureText([&](FILE* out) { row.step(out, f); }),
                  "   101 : conj:" + body + " : " + row.pcl + "\n");
        EXPECT_EQ(f->ident, 101);
        f->ident = 7;
        ClauseIdentCounter = 100;
        DocOutputFormat = kDocFormatTSTP;
        std::string tstp = CaptureText([&](FILE* out) { row.step(out, f); });
        std::string head = CaptureText([&](FILE* out) { WFormulaTSTPPrint(out, f, true, false); });
        EXPECT_EQ(tstp, head + row.tstp + ").\n");
    }
    // An unknown modification prints nothing but takes an identity.
    EXPECT_EQ(CaptureText([&](FILE* out) { DocFormulaModification(out, 2, f, 17, none); }), "");
    EXPECT_EQ(f->ident, 102);
    // A creation with this code prints nothing and, unlike the unknown modification above, leaves
    // the identity at 102.
    EXPECT_EQ(CaptureText([&](FILE* out) { DocFormulaCreation(out, 2, f, 2, none); }), "");
    EXPECT_EQ(f->ident, 102);
    PStackRelease(defs);
    WFormulaFree(f);
}

TEST_F(InferenceDocTest, SplitDefinitionStep) {
    OutputLevel = 2;
    Clause* c = ReadClause("cnf(x, axiom, (p(X) | q(X))).");
    Scanner* in = Scan("~r(a)");
    Eqn* lit = EqnParse(in, bank);
    DestroyScanner(in);
    ClauseIdentCounter = 100;
    std::string line = CaptureText([&](FILE* out) { DocIntroSplitDef(out, 2, c, lit); });
    // The literal passed in is negative, yet the definition uses its positive atom r(a). The
    // clause's X is printed as X1 and bound by a universal quantifier.
    EXPECT_EQ(line, "   101 : :(r(a)<=>![X1]:(p(X1)|q(X1))) : introduced : 'split'\n");
    EXPECT_EQ(c->ident, 101);
    EXPECT_TRUE(EqnIsNegative(lit));  // the sign is back
    DocOutputFormat = kDocFormatTSTP;
    line = CaptureText([&](FILE* out) { DocIntroSplitDef(out, 2, c, lit); });
    // Finding the text at position 0 checks only how the output begins; anything after the
    // definition line is not compared.
    EXPECT_EQ(line.find("fof(c_0_102, plain, ((r(a)<=>![X1]:(p(X1)|q(X1)))) , "
                        "introduced(definition),['split']).\n"),
              0u)
        << line;
    // The literal was parsed on its own and never joined a clause, so the test releases it.
    EqnFree(lit);
}

// The parts build on one another through the counter: the initial steps take 1 and 2, so the quote
// of the second member takes 3 and cites 2.
TEST_F(InferenceDocTest, SetsDocumentAndQuoteTheirMembers) {
    ClauseSet* set = ClauseSetAlloc();
    ClauseSetInsert(set, ReadClause("cnf(x, axiom, (p(a))).", false));
    ClauseSetInsert(set, ReadClause("cnf(y, axiom, (q(a))).", false));
    OutputLevel = 1;
    EXPECT_EQ(CaptureText([&](FILE* out) { ClauseSetDocInital(out, 1, set); }), "");
    EXPECT_EQ(ClauseIdentCounter, 0);
    OutputLevel = 2;
    std::string text = CaptureText([&](FILE* out) { ClauseSetDocInital(out, 2, set); });
    EXPECT_EQ(ClauseIdentCounter, 2);
    // Only the start of each line is checked, because the source information was left as the
    // parser made it.
    EXPECT_NE(text.find("     1 : :[++p(a)] : initial("), std::string::npos) << text;
    EXPECT_NE(text.find("     2 : :[++q(a)] : initial("), std::string::npos) << text;

    constexpr uint32_t kBits = 0x10000000 | 0x20000000;
    // The second member gets both bits and the first just one. Since only q(a) is quoted, a member
    // must have all the requested bits, not merely some.
    set->anchor->succ->succ->properties |= kBits;
    set->anchor->succ->properties |= 0x10000000;
    text = CaptureText([&](FILE* out) { ClauseSetPropDocQuote(out, 2, kBits, set, "q"); });
    EXPECT_EQ(text, "     3 : :[++q(a)] : 2 : 'q'\n");
    EXPECT_EQ(CaptureText([&](FILE* out) { ClauseSetPropDocQuote(out, 1, kBits, set, "q"); }), "");
    ClauseSetFree(set);

    // The proof state quotes its five sets in their order, on GlobalOut.
    ClauseSet* sets[] = {state->pos_rules,
                         state->pos_equations,
                         state->neg_units,
                         state->non_units,
                         state->unprocessed};
    const char* texts[] = {"cnf(a, axiom, (r1)).",
                           "cnf(b, axiom, (r2)).",
                           "cnf(c, axiom, (~r3)).",
                           "cnf(d, axiom, (r4 | r5)).",
                           "cnf(e, axiom, (r6))."};
    // Filled from last to first, so the expected order can only come from the order in which the
    // function visits the sets.
    for (int i = 4; i >= 0; --i) {
        Clause* c = ReadClause(texts[i], false);
        c->properties |= kBits;
        ClauseSetInsert(sets[i], c);
    }
    text = CaptureText([&](FILE* out) {
        // The stream argument below is null, so the text reaches the capture only through
        // GlobalOut. TearDown puts the saved stream back.
        GlobalOut = out;
        ProofStatePropDocQuote(nullptr, 2, kBits, state, nullptr);
    });
    std::size_t at = 0;
    for (const char* atom : {"r1", "r2", "r3", "r4", "r6"}) {
        // Each search starts where the last atom was found, so success proves the order as well as
        // the presence. r5 is left out because it shares a clause with r4.
        std::size_t found = text.find(atom, at);
        ASSERT_NE(found, std::string::npos) << atom << " in " << text;
        at = found;
    }

    // Formula sets document every member as an initial formula.
    FormulaSet* formulas = FormulaSetAlloc();
    // The set takes over both formulas, and FormulaSetFree below is their only release.
    FormulaSetInsert(formulas, ReadFormula("fof(f, axiom, p(b))."));
    FormulaSetInsert(formulas, ReadFormula("fof(g, axiom, q(b))."));
    // The quotes above have moved the counter on, so the test compares the difference, and the
    // patterns below leave out the step number.
    long before = ClauseIdentCounter;
    text = CaptureText([&](FILE* out) {
        GlobalOut = out;
        FormulaSetDocInital(nullptr, 2, formulas);
    });
    EXPECT_EQ(ClauseIdentCounter, before + 2);
    EXPECT_NE(text.find(" : :p(b) : initial("), std::string::npos) << text;
    EXPECT_NE(text.find(" : :q(b) : initial("), std::string::npos) << text;
    FormulaSetFree(formulas);
}

}  // namespace
}  // namespace clause_test
