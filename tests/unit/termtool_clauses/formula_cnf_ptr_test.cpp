// Normal form of pointer formulas: the edge cases of each step, the pipeline's answer, and
// deeply nested input.
#include "termtool/clauses/formula_cnf_ptr.h"

#include <string>

#include "clause_test_util.h"
#include "termtool/clauses/clause_set.h"
#include "termtool/clauses/formula_cnf.h"
#include "termtool/clauses/wformula.h"
#include "termtool/lib/var_bank.h"

namespace clause_test {
namespace {

using PFormula = termtool::clauses::Formula;

class FormulaCNFPtrTest : public ProofStateTest {
protected:
    // The member initializer runs when the fixture is built, before SetUp sets the global to 0, so
    // TearDown can put the old value back.
    int saved_encoding = FormulaTermEncoding;

    void SetUp() override {
        ProofStateTest::SetUp();
        FormulaTermEncoding = 0;
    }
    void TearDown() override {
        FormulaTermEncoding = saved_encoding;
        ProofStateTest::TearDown();
    }

    // Wraps the bare formula text in a TSTP statement. With the encoding at 0 the parser fills
    // w->formula, and the caller frees the wrapper with WFormulaFree.
    WFormula* Read(const std::string& text) {
        Scanner* in = Scan("fof(f, axiom, " + text + ").");
        WFormula* w = WFormulaTSTPParse(in, bank);
        DestroyScanner(in);
        return w;
    }

    static std::string Show(const PFormula* f) {
        return CaptureText([&](FILE* out) { FormulaTPTPPrint(out, f, true, false); });
    }
};

using SlotStep = bool (*)(PFormula**, TermBank*);

// These small adapters give the steps one signature, so that the table below can store them as
// function pointers. A step takes the address of the slot because it may put another node at the
// root.
bool Simplify(PFormula** slot, TermBank* bank) {
    return FormulaSimplify(slot, bank);
}
bool NNF(PFormula** slot, TermBank* bank) {
    return FormulaNNF(slot, bank, 1);
}
bool MiniScope(PFormula** slot, TermBank*) {
    return FormulaMiniScope(slot);
}
bool Distribute(PFormula** slot, TermBank*) {
    return FormulaDistributeDisjunctions(slot);
}
bool Shift(PFormula** slot, TermBank*) {
    return FormulaShiftQuantors(slot);
}

TEST_F(FormulaCNFPtrTest, StepEdgeCases) {
    struct Case {
        const char* input;
        SlotStep step;
        const char* output;
    };
    const Case cases[] = {
        {"p & $true", Simplify, "p"},
        {"p | ~ (a = a)", Simplify, "p"},
        {"p => p", Simplify, "$true"},
        {"p <=> $false", Simplify, "~p"},
        {"p ~& q", Simplify, "~((p&q))"},
        {"~ (p <=> q)", NNF, "((~p|~q)&(p|q))"},
        {"! [X] : (s(X) & q)", MiniScope, "(![X1]:s(X1)&q)"},
        {"? [X] : (s(X) & r(X))", MiniScope, "?[X1]:(s(X1)&r(X1))"},
        {"(u & v) | w", Distribute, "((u|w)&(v|w))"},
        {"w | (u & v)", Distribute, "((u|w)&(v|w))"},
        // Shifting keeps the operands in place.
        {"p | ! [X] : r(X)", Shift, "![X1]:(p|r(X1))"},
    };
    for (const Case& c : cases) {
        WFormula* w = Read(c.input);
        // The slot lies inside the wrapper, so a replaced root is still what WFormulaFree releases
        // at the end of the round.
        PFormula** slot = &w->formula;
        if (c.step == Simplify || c.step == NNF || c.step == MiniScope) {
            c.step(slot, bank);
            if (c.step == NNF) {
                // A negation node prints with brackets, as in "~((p&q))", while a negative literal
                // prints as "~p". The expected text has the second form, so the extra pass is
                // needed before comparing.
                FormulaSimplify(slot, bank);  // the negated literals are literals again
            }
        } else {
            c.step(slot, bank);
        }
        EXPECT_EQ(Show(*slot), c.output) << c.input;
        WFormulaFree(w);
    }
}

TEST_F(FormulaCNFPtrTest, SkolemizationAndPipelineAnswer) {
    struct Case {
        const char* input;
        const char* before;  // the printed result around the Skolem symbol qsk<N>_<arity>
        const char* after;
    };
    // The arity counts the universal variables around the existential one: Y below X becomes a
    // term over X1 with suffix _1, while a lone Y becomes a constant with suffix _0.
    for (const Case& c : {Case{"! [X] : ? [Y] : t(X, Y)", "![X1]:t(X1,qsk", "_1(X1))"},
                          Case{"? [Y] : s(Y)", "s(qsk", "_0)"}}) {
        WFormula* w = Read(c.input);
        // The direct call to the Skolemization step is prepared by setting this mark on the
        // variables of the bank. The pipeline calls further down are made without it.
        VarBankVarsSetProp(bank->vars, TPFreeVarMark);
        // Read before the call, which advances the counter. With a counter of 4, the first case
        // would have to print "![X1]:t(X1,qsk5_1(X1))".
        long next = sig->skolem_counter + 1;
        bool changed = false;
        PFormula* sk = FormulaSkolemizeOutermost(w->formula, &changed, bank);
        EXPECT_TRUE(changed);
        EXPECT_EQ(Show(sk), Str(c.before, next, c.after));
        // The step returns a formula separate from the one the wrapper holds, so both are
        // released.
        FormulaFree(sk);  // count 0: nothing else holds it
        WFormulaFree(w);
    }
    // Only renaming, Skolemization and distribution: the pipeline answers false.
    WFormula* w = Read("! [X] : ? [Y] : (t(X, Y) & (s(Y) | (r(Y) & w(Y))))");
    EXPECT_FALSE(WFormulaConjunctiveNF(w, bank));
    // The answer false does not mean that the formula was left alone: the existential quantifier
    // must be gone.
    EXPECT_EQ(Show(w->formula).find('?'), std::string::npos) << Show(w->formula);
    WFormulaFree(w);
    w = Read("p & $true");
    // Dropping $true is a simplification, and that is enough for the answer true.
    EXPECT_TRUE(WFormulaConjunctiveNF(w, bank));
    WFormulaFree(w);
}

TEST_F(FormulaCNFPtrTest, ClausesOfPointerFormulas) {
    ClauseSet* clauses = ClauseSetAlloc();
    VarBank* fresh = VarBankAlloc();
    for (auto [text, count] : {std::pair<const char*, long>{"p", 1}, {"(p | q) & r", 2}}) {
        WFormula* w = Read(text);
        // The return value counts the clauses added by this call, not the size of the set: the
        // second formula yields 2 although the set already holds the clause of the first.
        EXPECT_EQ(FormulaToCNF(w, CPTypeAxiom, clauses, bank, fresh), count) << text;
        WFormulaFree(w);
    }
    // The list is circular through the anchor, so anchor->pred is the clause inserted last. The
    // right conjunct r went in before p | q, and the literals come out in reverse order.
    EXPECT_EQ(CaptureText([&](FILE* out) { ClauseTSTPCorePrint(out, clauses->anchor->pred, true); }),
              "(q|p)");
    EXPECT_EQ(CaptureText([&](FILE* out) {
                  ClauseTSTPCorePrint(out, clauses->anchor->pred->pred, true);
              }),
              "(r)");
    WFormula* conj = Read("q");
    // The type is a field of several bits, so the old type is masked out before the new one is
    // set. Otherwise the bits of both would mix.
    conj->properties = (conj->properties & ~ClauseTypeMask) | CPTypeConjecture;
    EXPECT_TRUE(WFormulaConjectureNegate(conj));
    // Negation only puts a node on top, hence the brackets. Clausification then turns it into the
    // single clause for ~q.
    EXPECT_EQ(Show(conj->formula), "~(q)");
    EXPECT_EQ(WFormulaQueryType(conj), CPTypeNegConjecture);
    EXPECT_EQ(WFormulaCNF(conj, clauses, bank, fresh), 1);
    WFormulaFree(conj);
    VarBankFree(fresh);
    ClauseSetFree(clauses);
}

TEST_F(FormulaCNFPtrTest, DeepFormulasNeedNoNativeStack) {
    ClauseSet* clauses = ClauseSetAlloc();
    VarBank* fresh = VarBankAlloc();
    // The 200000 negations are an even number, so they cancel out and leave the one clause p.
    WFormula* w = Read(std::string(200000, '~') + " p");
    EXPECT_EQ(WFormulaCNF(w, clauses, bank, fresh), 1);
    WFormulaFree(w);
    std::string ors;
    // Builds (p0 | (p1 | ... q)) with 100000 levels. The atoms repeat with period 7, and as there
    // is no conjunction the result is one clause.
    for (int i = 0; i < 100000; i++) {
        ors += "(p" + std::to_string(i % 7) + " | ";
    }
    ors += "q" + std::string(100000, ')');
    w = Read(ors);
    EXPECT_EQ(WFormulaCNF(w, clauses, bank, fresh), 1);
    WFormulaFree(w);
    EXPECT_EQ(clauses->members, 2);
    VarBankFree(fresh);
    ClauseSetFree(clauses);
}

}  // namespace
}  // namespace clause_test
