// Normal-form steps of term-encoded formulas: simplification (the truth constants and the
// negated connectives), quantifier shifting, the steps that return their input unchanged, the
// definitions (estimate, polarity, use), and deeply nested input.
#include "termtool/clauses/tformula_cnf.h"

#include <string>

#include "clause_test_util.h"
#include "termtool/clauses/clause_set.h"
#include "termtool/clauses/def_store.h"
#include "termtool/clauses/formula_cnf.h"
#include "termtool/clauses/wformula.h"
#include "termtool/lib/num_tree.h"
#include "termtool/lib/pstack.h"
#include "termtool/lib/var_bank.h"

namespace clause_test {
namespace {

// Runs the normal-form steps on formulas parsed from text and compares the printed result, or the
// cell itself where a step must hand its input back. Formula cells live in the fixture's bank and
// equal ones are shared, so comparing pointers is enough, but a property mark set on a subformula
// in one part of a test is still there in the next until it is removed. The definition tests
// follow a fixed order: find the subformulas worth defining, attach a definition to each record,
// then copy the formula with the atoms put in. A second fixture checks that clause definitions are
// reused for variant bodies.
class TFormulaCNFTest : public ProofStateTest {
protected:
    std::string Step(const std::string& text, TFormula* (*step)(TermBank*, TFormula*)) {
        return Print(step(bank, Formula(text)));
    }
};

TEST_F(TFormulaCNFTest, SimplifyAndShiftTable) {
    struct Case {
        const char* input;
        // Steps with just a bank and a formula fit here. TFormulaNNF takes a polarity as well, so
        // it is called directly after the loop.
        TFormula* (*step)(TermBank*, TFormula*);
        const char* output;
    };
    // Names stay known to the bank between rows, so X prints as X1 throughout. The two shifting
    // rows share one output because the quantified operand is put first. Miniscoping splits "!"
    // over "&" but leaves "?" in front of a conjunction that uses its variable on both sides.
    const Case cases[] = {
        {"p | $false", TFormulaSimplify, "p"},
        {"p & $false", TFormulaSimplify, "~$true"},  // $false reads as this constant
        {"p & $true", TFormulaSimplify, "p"},
        {"? [X] : p", TFormulaSimplify, "p"},
        {"! [X] : p", TFormulaSimplify, "![X1]:p"},
        {"p => p", TFormulaSimplify, "$true"},
        {"p <=> $false", TFormulaSimplify, "~p"},
        {"~ (a = b)", TFormulaSimplify, "a!=b"},
        // The negated connectives become negations of the plain ones.
        {"p ~& q", TFormulaSimplify, "~((p&q))"},
        {"p ~| q", TFormulaSimplify, "~((p|q))"},
        {"p <= q", TFormulaSimplify, "(q=>p)"},
        {"p <~> q", TFormulaSimplify, "~((p<=>q))"},
        {"p | ! [X] : r(X)", TFormulaShiftQuantors, "![X1]:(r(X1)|p)"},
        {"(! [X] : r(X)) | p", TFormulaShiftQuantors, "![X1]:(r(X1)|p)"},
        {"(u & v) | w", TFormulaDistributeDisjunctions, "((u|w)&(v|w))"},
        {"w | (u & v)", TFormulaDistributeDisjunctions, "((u|w)&(v|w))"},
        {"! [X] : (s(X) & q)", TFormulaMiniScope, "(![X1]:s(X1)&q)"},
        {"? [X] : (s(X) & r(X))", TFormulaMiniScope, "?[X1]:(s(X1)&r(X1))"},
        {"! [X] : (s(X) & r(X))", TFormulaMiniScope, "(![X1]:s(X1)&![X1]:r(X1))"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Step(c.input, c.step), c.output) << c.input;
    }
    // The constants read as literal encodings are constants for the simplifier; other literals
    // with equal sides stay literals.
    EXPECT_EQ(Step("p | ~ (a = a)", TFormulaSimplify), "(p|a!=a)");
    // Polarity 1 expands the negated equivalence into two clauses: one rules out both sides true,
    // the other both sides false.
    EXPECT_EQ(Print(TFormulaNNF(bank, Formula("~ (p <=> q)"), 1)), "((~p|~q)&(p|q))");
    TFormula* unchanged = Formula("(p | q) & r0");
    // These compare cells, not text: a step with nothing to do must return the very cell it was
    // given, not a rebuilt copy.
    EXPECT_EQ(TFormulaSimplify(bank, unchanged), unchanged);
    EXPECT_EQ(TFormulaNNF(bank, unchanged, 1), unchanged);
    EXPECT_EQ(TFormulaDistributeDisjunctions(bank, unchanged), unchanged);
}

TEST_F(TFormulaCNFTest, SkolemizeAndPipeline) {
    VarBankVarsSetProp(bank->vars, TPFreeVarMark);
    TFormula* f = TFormulaVarRename(bank, Formula("! [X] : ? [Y] : t(X, Y)"));
    // The mark is set anew before each of the two steps rather than once for both.
    VarBankVarsSetProp(bank->vars, TPFreeVarMark);
    std::string sk = Print(TFormulaSkolemizeOutermost(bank, f));
    // Y becomes a new function of arity 1 applied to the universal variable.
    EXPECT_NE(sk.find("t(X"), std::string::npos) << sk;
    // The leading comma shows that the new term stands as second argument of t. The number between
    // "qsk" and "_1" is left open, so the test does not depend on how many Skolem symbols exist.
    EXPECT_NE(sk.find(",qsk"), std::string::npos) << sk;
    EXPECT_NE(sk.find("_1(X"), std::string::npos) << sk;
    // Moving the negation inwards first gives ![X]:(~s(X)&r(X)), which is what miniscoping then
    // splits.
    WFormula* w = WTFormulaAlloc(bank, Formula("~ (? [X] : (s(X) | ~ r(X)))"));
    // Miniscoped into two universals, renamed apart, shifted out again (operands exchanged).
    EXPECT_EQ(Print(WTFormulaConjunctiveNF(w, bank)), "![X2]:![X3]:(r(X3)&~s(X2))");
    WFormulaFree(w);
}

TEST_F(TFormulaCNFTest, DefinitionsByEstimateAndPolarity) {
    TFormula* p = Formula("(a1 & a2 & a3 & a4 & a5) | (b1 & b2 & b3 & b4 & b5)");
    TFormula* form = TFormulaFCodeAlloc(bank, sig->or_code, p, Formula("c"));
    // Asserted, the disjunction of two five-part conjunctions multiplies out to 5 * 5 = 25
    // clauses. Negated, it is a conjunction of two disjunctions, hence 2.
    EXPECT_EQ(TFormulaEstimateClauses(bank, p, true), 25);
    EXPECT_EQ(TFormulaEstimateClauses(bank, p, false), 2);
    TFormulaDefs defs = nullptr;
    PStack* defined = PStackNew();
    // The limit of 24 lies just below the 25 clauses of p, so p is picked for a definition.
    TFormulaFindDefs(bank, form, 1, 24, &defs, defined);
    ASSERT_EQ(PStackDepth(defined), 1);
    EXPECT_EQ(PStackElementP(defined, 0), p);
    // Records are keyed by the entry number of the subformula's cell. Here p occurs only
    // positively, so its polarity is 1.
    EXPECT_EQ(NumTreeFind(defs, p->entry_no)->val1.i_val, 1);
    // The marked p now counts as a single atom, so the estimate for p | c falls from 25 to 1.
    EXPECT_EQ(TFormulaEstimateClauses(bank, form, true), 1);
    NumTreeFree(defs);
    defs = nullptr;
    // p is reused below, and with the mark left on it would still be estimated as an atom and not
    // be found again.
    TermDelProp(form, 0, TPDefinedMark);
    // Empties the stack but keeps it for the next search; PStackRelease at the end gives it up.
    PStackDiscard(defined);

    // The same subformula under an equivalence: one record of polarity 0.
    TFormula* e = TFormulaFCodeAlloc(bank, sig->equiv_code, p, Formula("c"));
    TFormulaFindDefs(bank, e, 1, 24, &defs, defined);
    ASSERT_EQ(PStackDepth(defined), 1);
    EXPECT_EQ(NumTreeFind(defs, p->entry_no)->val1.i_val, 0);
    // Met positively and negatively: polarity 0 as well.
    TermDelProp(e, 0, TPDefinedMark);
    NumTreeFree(defs);
    defs = nullptr;
    PStackDiscard(defined);
    // Builds (p | c) & (~p | d). The negated p would yield only 2 clauses, yet that occurrence
    // still counts towards the polarity of the record.
    TFormula* twice = TFormulaFCodeAlloc(
        bank, sig->and_code, TFormulaFCodeAlloc(bank, sig->or_code, p, Formula("c")),
        TFormulaFCodeAlloc(bank, sig->or_code, TFormulaFCodeAlloc(bank, sig->not_code, p, nullptr),
                           Formula("d")));
    TFormulaFindDefs(bank, twice, 1, 24, &defs, defined);
    NumTreeCell* record = NumTreeFind(defs, p->entry_no);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->val1.i_val, 0);

    // Using the definitions: the atom in place of the subformula, none inside the definition.
    WFormula* def = WTFormulaAlloc(bank, p);
    // The same val1 that held the polarity now takes the definition, so the polarity has to be
    // read before this line.
    record->val1.p_val = def;
    PStack* used = PStackNew();
    TFormula* applied = TFormulaCopyDef(bank, twice, -1, &defs, used);
    EXPECT_NE(applied, twice);
    // p occurs twice in the formula, but its definition is noted once.
    EXPECT_EQ(PStackDepth(used), 1);
    EXPECT_EQ(Print(applied).find("a1"), std::string::npos) << Print(applied);
    PStackDiscard(used);
    // Passing the definition's own ident blocks it from being applied to its own body, which would
    // otherwise shrink to the atom it defines.
    EXPECT_EQ(TFormulaCopyDef(bank, p, def->ident, &defs, used), p);
    EXPECT_EQ(PStackDepth(used), 0);
    WFormulaFree(def);
    PStackRelease(used);
    PStackRelease(defined);
    NumTreeFree(defs);
    TermDelProp(twice, 0, TPDefinedMark);
}

TEST_F(TFormulaCNFTest, DeepFormulasNeedNoNativeStack) {
    // 200,000 negations over an atom and 100,000 nested disjunctions of atoms.
    std::string negs(200000, '~');
    // The count of negations is even, so they cancel to plain p; an odd count would leave ~p.
    TFormula* deep_not = Formula(negs + " p");
    WFormula* w = WTFormulaAlloc(bank, deep_not);
    EXPECT_EQ(Print(WTFormulaConjunctiveNF(w, bank)), "p");
    WFormulaFree(w);
    std::string ors;
    for (int i = 0; i < 100000; i++) {
        ors += "(p" + std::to_string(i % 7) + " | ";
    }
    ors += "q" + std::string(100000, ')');
    TFormula* deep_or = Formula(ors);
    w = WTFormulaAlloc(bank, deep_or);
    // A disjunction of atoms is already in normal form, so the same cell comes back. It outlives
    // the wrapper freed next and is wrapped again below.
    EXPECT_EQ(WTFormulaConjunctiveNF(w, bank), deep_or);
    WFormulaFree(w);
    // Its clause: one literal per atom occurrence.
    ClauseSet* clauses = ClauseSetAlloc();
    VarBank* fresh = VarBankAlloc();
    w = WTFormulaAlloc(bank, deep_or);
    EXPECT_EQ(TFormulaToCNF(w, CPTypeAxiom, clauses, bank, fresh), 1);
    WFormulaFree(w);
    // 100,000 atoms plus the final q. Only seven different p atoms occur, so the total also shows
    // that repeated literals are kept.
    EXPECT_EQ(clauses->literal_count, 100001);
    VarBankFree(fresh);
    ClauseSetFree(clauses);
}

}  // namespace
}  // namespace clause_test

namespace clause_test {
namespace {

class DefStoreTest : public ProofStateTest {
protected:
    // Detaches the list before freeing the clause, since ClauseFree would otherwise take the
    // literals with it. The caller receives the list.
    Eqn* Literals(const std::string& text) {
        Scanner* in = Scan("cnf(b, axiom, (" + text + ")).");
        Clause* c = ClauseParse(in, bank);
        DestroyScanner(in);
        Eqn* list = c->literals;
        c->literals = nullptr;
        ClauseFree(c);
        return list;
    }
};

TEST_F(DefStoreTest, VariantBodiesShareOneDefinition) {
    DefStore* store = DefStoreAlloc(bank);
    long pred = 0;
    int64_t ident = 0;
    Clause* defining = GetDefinition(store, Literals("p(X) | q(X,a)"), &pred, false, &ident);
    ASSERT_NE(defining, nullptr);
    // The two body literals plus the literal of the new predicate, which comes first.
    EXPECT_EQ(ClauseLiteralNumber(defining), 3);
    EXPECT_EQ(defining->literals->lterm->f_code, pred);
    EXPECT_TRUE(defining->literals->properties & EqnDefinitionLiteral);
    EXPECT_EQ(store->def_clauses->members, 1);
    EXPECT_EQ(store->def_clauses->anchor->succ->ident, ident);
    // The caller frees the returned clause; the stored one is separate and still answers the
    // lookup below.
    ClauseFree(defining);

    long again = 0;
    int64_t again_ident = 0;
    // Null means that no new clause is needed: the body differs only in variable names, and the
    // existing predicate and ident are reported instead.
    EXPECT_EQ(GetDefinition(store, Literals("p(Y) | q(Y,a)"), &again, false, &again_ident),
              nullptr);
    EXPECT_EQ(again, pred);
    EXPECT_EQ(again_ident, ident);
    // Not a variant: a definition of its own.
    Clause* other = GetDefinition(store, Literals("p(Y) | q(Z,a)"), &again, false, &again_ident);
    // p(Y) | q(Z,a) has two variables where the stored body repeats one, so no renaming makes them
    // equal.
    ASSERT_NE(other, nullptr);
    EXPECT_NE(again, pred);
    EXPECT_EQ(store->def_clauses->members, 2);
    ClauseFree(other);
    // A fresh definition is not stored.
    Clause* fresh = GetDefinition(store, Literals("p(X) | q(X,a)"), &again, true, &again_ident);
    ASSERT_NE(fresh, nullptr);
    // A variant of this body is already stored, yet a clause is returned and the count stays at 2.
    EXPECT_EQ(store->def_clauses->members, 2);
    ClauseFree(fresh);
    DefStoreFree(store);
}

}  // namespace
}  // namespace clause_test
