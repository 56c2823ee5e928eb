// Clauses of term-encoded formula statements: truth tables of random propositional formulas
// against their clauses (with and without definitions), the statement-level edge cases, and
// the garbage collection of the bank while a formula set is clausified.
#include "termtool/clauses/formula_cnf.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "clause_test_util.h"
#include "termtool/clauses/clause_set.h"
#include "termtool/clauses/def_store.h"
#include "termtool/clauses/formula_set.h"
#include "termtool/clauses/wformula.h"
#include "termtool/lib/output.h"
#include "termtool/lib/var_bank.h"

namespace clause_test {
namespace {

/// A random propositional formula over p0..p4 with ~ and the eight binary connectives, as
/// TSTP text and as a function of the assignment (bit i = value of p_i).
struct PropFormula {
    // Written with enough brackets that the parser rebuilds the same tree that eval computes.
    std::string text;
    std::function<bool(unsigned)> eval;
};

// Builds the text and its evaluator side by side, so the expected truth value never passes through
// the code under test. The depth falls by one per level and ends in an atom at 0; above that, one
// draw in six stops early.
PropFormula RandomProp(std::mt19937& rng, int depth) {
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    if (depth <= 0 || below(6) == 0) {
        int i = below(5);
        // Bit i of the assignment is the value of p_i: with a = 5, binary 00101, p0 and p2 are
        // true and the others false.
        return {"p" + std::to_string(i), [i](unsigned a) { return ((a >> i) & 1) != 0; }};
    }
    if (below(5) == 0) {
        PropFormula f = RandomProp(rng, depth - 1);
        // The brackets are needed because "~" binds only the unitary formula after it. The child's
        // evaluator is copied into the lambda, as f ends with this block.
        return {"~ (" + f.text + ")", [e = f.eval](unsigned a) { return !e(a); }};
    }
    // The two operands are drawn in separate statements, which fixes that the left one uses the
    // generator first. A seed therefore gives the same formulas on each run.
    PropFormula l = RandomProp(rng, depth - 1);
    PropFormula r = RandomProp(rng, depth - 1);
    // The position in this table is the case number in the switch below, so both must change
    // together: index 4 is "<=>" and case 4 compares for equality, while index 7, "~|", falls to
    // the default.
    static const char* const ops[] = {"|", "&", "=>", "<=", "<=>", "<~>", "~&", "~|"};
    int op = below(8);
    auto el = l.eval;
    auto er = r.eval;
    std::function<bool(unsigned)> eval = [op, el, er](unsigned a) {
        bool x = el(a);
        bool y = er(a);
        switch (op) {
        case 0: return x || y;
        case 1: return x && y;
        case 2: return !x || y;
        case 3: return x || !y;
        case 4: return x == y;
        case 5: return x != y;
        case 6: return !(x && y);
        default: return !(x || y);
        }
    };
    // Both operands are bracketed, so operators that do not chain, such as "<=>", can be nested
    // freely.
    return {"(" + l.text + ") " + ops[op] + " (" + r.text + ")", eval};
}

class FormulaCNFTest : public ProofStateTest {
protected:
    VarBank* fresh = VarBankAlloc();
    // Both globals are read when the fixture is built, before a test body changes them. TearDown
    // restores them even after a failed assertion has left the body early.
    int saved_encoding = FormulaTermEncoding;
    long saved_limit = FormulaDefLimit;

    void TearDown() override {
        VarBankFree(fresh);
        FormulaTermEncoding = saved_encoding;
        FormulaDefLimit = saved_limit;
        ProofStateTest::TearDown();
    }

    // Takes a whole statement, with its name and role. The caller owns the wrapper until it is
    // inserted into a formula set, which then frees it.
    WFormula* Statement(const std::string& text) {
        Scanner* in = Scan(text);
        WFormula* w = WFormulaTSTPParse(in, bank);
        DestroyScanner(in);
        return w;
    }

    /// Whether the clauses hold under the values of the atoms (by symbol code).
    bool Holds(ClauseSet* clauses, const std::map<long, bool>& values) {
        // The set is a conjunction of disjunctions: one clause without a true literal makes it
        // false. An empty set therefore holds, and a clause without literals never does.
        for (Clause* c = clauses->anchor->succ; c != clauses->anchor; c = c->succ) {
            bool sat = false;
            for (Eqn* e = c->literals; e && !sat; e = e->next) {
                // A plain atom is stored as the left side of an equation with the true term. If
                // the left side is the true term itself, the atom counts as true. Any other code
                // must be in the map, since at() throws for a missing one rather than taking it as
                // false.
                bool atom = e->lterm == bank->true_term ? true : values.at(e->lterm->f_code);
                sat = atom == EqnIsPositive(e);
            }
            if (!sat) {
                return false;
            }
        }
        return true;
    }

    /// The codes of the atoms of the clauses other than p0..p4.
    std::vector<long> OtherAtoms(ClauseSet* clauses, const std::vector<long>& base) {
        std::vector<long> out;
        for (Clause* c = clauses->anchor->succ; c != clauses->anchor; c = c->succ) {
            for (Eqn* e = c->literals; e; e = e->next) {
                long code = e->lterm->f_code;
                // The true term is no atom, so it is skipped. Each remaining code is listed once,
                // in the order of first occurrence, and that position later serves as its bit
                // number.
                if (e->lterm != bank->true_term &&
                    std::find(base.begin(), base.end(), code) == base.end() &&
                    std::find(out.begin(), out.end(), code) == out.end()) {
                    out.push_back(code);
                }
            }
        }
        return out;
    }
};

TEST_F(FormulaCNFTest, ClausesHaveTheTruthTableOfTheFormula) {
    FormulaTermEncoding = 1;
    std::mt19937 rng(33);
    // Make the five atoms known first, so that every formula can name any of them.
    WFormula* atoms = Statement("fof(atoms, axiom, p0 | p1 | p2 | p3 | p4).");
    WFormulaFree(atoms);
    // The codes are looked up after the statement was freed, which works because the symbols stay
    // in the signature. Position i holds the code of p_i, in step with the bits that eval reads.
    std::vector<long> base;
    for (int i = 0; i < 5; i++) {
        base.push_back(SigFindFCode(sig, ("p" + std::to_string(i)).c_str()));
    }
    int with_definitions = 0;
    for (int k = 0; k < 2000; k++) {
        // Distribution without definitions can multiply clauses, so the odd rounds use the smaller
        // depth.
        PropFormula f = RandomProp(rng, k % 2 ? 4 : 6);
        // Even k: definitions (term-encoded); odd k: no definitions, pointer formulas for every
        // other one.
        bool defs = k % 2 == 0;
        // In each group of four, rounds 0 and 2 use terms with definitions, round 1 uses terms
        // without them, and round 3 uses pointer formulas without them.
        FormulaTermEncoding = k % 4 == 3 ? 0 : 1;
        ClauseSet* clauses = ClauseSetAlloc();
        WFormula* w = Statement("fof(f, axiom, " + f.text + ").");
        // The encoding flag decides which of the two representations the parser fills in, and
        // tformula is null exactly in the pointer rounds.
        ASSERT_EQ(w->tformula == nullptr, FormulaTermEncoding == 0);
        FormulaSet* set = nullptr;
        if (defs) {
            FormulaDefLimit = 24;
            set = FormulaSetAlloc();
            FormulaSetInsert(set, w);
            FormulaSetCNF(set, clauses, bank, fresh, nullptr, nullptr);
        } else {
            WFormulaCNF(w, clauses, bank, fresh);
        }
        std::vector<long> extra = OtherAtoms(clauses, base);
        // Without definitions, clausifying must not bring in an atom that the formula does not
        // have.
        ASSERT_TRUE(defs || extra.empty()) << f.text;
        // Bounds the search below: 12 further atoms mean at most 4096 assignments for each of the
        // 32 rows.
        ASSERT_LE(extra.size(), 12u) << f.text;
        with_definitions += extra.empty() ? 0 : 1;
        for (unsigned a = 0; a < 32; a++) {
            std::map<long, bool> values;
            for (int i = 0; i < 5; i++) {
                values[base[static_cast<size_t>(i)]] = ((a >> i) & 1) != 0;
            }
            bool some_model = false;
            // Definitions preserve satisfiability, not the truth table over the new atoms. So a
            // row is true when some choice of values for them satisfies the clauses, and false
            // when none does. With no new atoms, 1 << 0 gives a single pass, which is a direct
            // comparison.
            for (unsigned d = 0; d < (1u << extra.size()) && !some_model; d++) {
                for (size_t j = 0; j < extra.size(); j++) {
                    values[extra[j]] = ((d >> j) & 1) != 0;
                }
                some_model = Holds(clauses, values);
            }
            ASSERT_EQ(some_model, f.eval(a)) << f.text << " under " << a;
        }
        // The set took over the statement in the rounds with definitions, so freeing w as well
        // would release it twice.
        if (set) {
            FormulaSetFree(set);
        } else {
            WFormulaFree(w);
        }
        ClauseSetFree(clauses);
    }
    // Keeps the test meaningful: if definitions were hardly ever introduced, the comparison above
    // would pass without having tried them.
    EXPECT_GE(with_definitions, 100) << "of 1000 formulas clausified with definitions";
}

TEST_F(FormulaCNFTest, StatementEdgeCases) {
    ClauseSet* clauses = ClauseSetAlloc();
    for (auto [text, count] : {std::pair<const char*, long>{"p", 1}, {"(p | q) & r", 2}}) {
        WFormula* w = WTFormulaAlloc(bank, Formula(text));
        EXPECT_EQ(TFormulaToCNF(w, CPTypeAxiom, clauses, bank, fresh), count) << text;
        WFormulaFree(w);
    }
    std::vector<std::string> printed;
    for (Clause* c = clauses->anchor->succ; c != clauses->anchor; c = c->succ) {
        printed.push_back(CaptureText([&](FILE* out) { ClauseTSTPCorePrint(out, c, true); }));
    }
    // The set keeps insertion order. For (p | q) & r the right conjunct is added first, and the
    // literals of p | q appear reversed.
    EXPECT_EQ(printed, (std::vector<std::string>{"(p)", "(r)", "(q|p)"}));
    ClauseSetFree(clauses);

    WFormula* axiom = Statement("fof(a, axiom, p).");
    TFormula* before = axiom->tformula;
    EXPECT_FALSE(WFormulaConjectureNegate(axiom));
    // Comparing pointers shows that the term of an axiom is not even rebuilt.
    EXPECT_EQ(axiom->tformula, before);
    EXPECT_EQ(WFormulaQueryType(axiom), CPTypeAxiom);
    WFormula* conj = Statement("fof(c, conjecture, q).");
    TFormula* goal = conj->tformula;
    // At output level 2 the negation is one documented step.
    long saved_level = OutputLevel;
    OutputLevel = 2;
    FILE* saved_out = GlobalOut;
    // The step is written to the stream in GlobalOut, so that global is pointed at the capture
    // stream while the call runs. It is put back afterwards, before anything else can write to it.
    std::string doc = CaptureText([&](FILE* out) {
        GlobalOut = out;
        EXPECT_TRUE(WFormulaConjectureNegate(conj));
    });
    GlobalOut = saved_out;
    OutputLevel = static_cast<int>(saved_level);
    EXPECT_NE(doc.find("assume_negation"), std::string::npos) << doc;
    EXPECT_EQ(std::count(doc.begin(), doc.end(), '\n'), 1) << doc;
    EXPECT_EQ(conj->tformula->f_code, sig->not_code);
    // The goal becomes the argument of the new negation as the very same shared term, not as a
    // copy.
    EXPECT_EQ(conj->tformula->args[0], goal);
    EXPECT_EQ(WFormulaQueryType(conj), CPTypeNegConjecture);
    // The first call changed the type to negated conjecture, so a second call finds nothing to do
    // and cannot negate twice.
    EXPECT_FALSE(WFormulaConjectureNegate(conj));
    WFormulaFree(axiom);
    WFormulaFree(conj);

    // One defined subformula: the atom takes its place; the definition's own formula is left.
    FormulaSet* set = FormulaSetAlloc();
    // Distributing the two conjunctions of five atoms over each other would give 5 * 5 = 25
    // clauses, each also containing c. This disjunction is the subformula that receives a name.
    FormulaSetInsert(set,
                     Statement("fof(f, axiom, ((a1 & a2 & a3 & a4 & a5) | (b1 & b2 & b3 & b4 & "
                               "b5)) | c)."));
    WFormula* user = set->anchor->succ;
    EXPECT_EQ(TFormulaSetIntroduceDefs(set, bank), 1);
    WFormula* def = user->succ;
    // The definition is expected right behind its user. Had none been inserted, succ would be the
    // anchor of the set, which holds no statement to inspect.
    ASSERT_NE(def, set->anchor);
    EXPECT_NE(Print(user->tformula).find("qpred"), std::string::npos) << Print(user->tformula);
    EXPECT_EQ(Print(user->tformula).find("a1"), std::string::npos);
    EXPECT_NE(Print(def->tformula).find("a1"), std::string::npos);
    // Introducing definitions leaves marks on shared terms of the bank. They are removed here, and
    // the search must then find none below either formula.
    TFormulaSetDelTermpProp(set, TPDefinedMark);
    for (WFormula* w : {user, def}) {
        EXPECT_EQ(TermSearchProp(w->tformula, 0, TPDefinedMark), 0);
    }
    FormulaSetFree(set);
}

TEST_F(FormulaCNFTest, ApplyDefsAnswersTheNumberUsed) {
    FormulaSet* set = FormulaSetAlloc();
    // The subformula is kept in a variable because its entry number in the bank is the key under
    // which the definition is filed.
    TFormula* sub = Formula("(a1 & a2 & a3 & a4 & a5) | (b1 & b2 & b3 & b4 & b5)");
    WFormula* user = WTFormulaAlloc(bank, TFormulaFCodeAlloc(bank, sig->or_code, sub, Formula("c")));
    FormulaSetInsert(set, user);
    TFormulaDefs defs = nullptr;
    PStack* defined = PStackNew();
    // From here the test takes the steps one at a time: find the candidates, build the definition
    // from the atom stored in val2, register its wrapper in val1, then apply.
    TFormulaSetFindDefs(set, bank, &defs, defined);
    ASSERT_EQ(PStackDepth(defined), 1);
    NumTreeCell* record = NumTreeFind(defs, sub->entry_no);
    WFormula* def = WTFormulaAlloc(
        bank, TFormulaCreateDef(bank, static_cast<TFormula*>(record->val2.p_val), sub, 1));
    FormulaSetInsert(set, def);
    // Must be set before the definitions are applied, so that the wrapper can be recognised as the
    // definition itself. The call on def then answers 0 and its body is kept; replacing that body
    // would leave the atom defined by itself.
    record->val1.p_val = def;
    EXPECT_EQ(TFormulaApplyDefs(user, bank, &defs), 1);
    EXPECT_EQ(TFormulaApplyDefs(def, bank, &defs), 0);
    PStackRelease(defined);
    // Frees the records only. The wrapper in val1 belongs to the set and goes with it.
    NumTreeFree(defs);
    TFormulaSetDelTermpProp(set, TPDefinedMark);
    FormulaSetFree(set);
}

// The context handed through FormulaSetCNF to the marking function: clauses that use terms of the
// same bank but are not among the arguments of that call.
struct OtherHolders {
    ClauseSet* other;
    DefStore* store;
};

// Runs as a callback of the collection. A term that no holder marks may be reclaimed, so each set
// that must outlive the sweep has to be marked here.
void MarkOtherHolders(void* context) {
    auto* holders = static_cast<OtherHolders*>(context);
    ClauseSetGCMarkTerms(holders->other);
    ClauseSetGCMarkTerms(holders->store->def_clauses);
}

TEST_F(FormulaCNFTest, CollectionKeepsWhatOtherHoldersUse) {
    std::mt19937 rng(5);
    // Each call draws from the same generator, so the second set of formulas differs from the
    // first. An atom picks three of 40 constants, 64000 combinations, so most of them bring new
    // terms into the bank.
    auto formulas = [&]() {
        FormulaSet* set = FormulaSetAlloc();
        for (int k = 0; k < 200; k++) {
            std::string text;
            for (int i = 0; i < 6; i++) {
                std::string atom = "~ r(f(c" + std::to_string(rng() % 40) + "), g(c" +
                                   std::to_string(rng() % 40) + ", c" +
                                   std::to_string(rng() % 40) + "))";
                // Nests to the left: the first atom stands alone, and each later one is joined to
                // the bracketed text so far.
                text = i ? "(" + text + (rng() % 2 ? " | " : " & ") + atom + ")" : atom;
            }
            FormulaSetInsert(set, Statement("fof(f" + std::to_string(k) + ", axiom, ! [X] : (" +
                                            text + " <=> s(X)))."));
        }
        return set;
    };
    auto clausesOf = [&](const std::string& text) {
        ClauseSet* set = ClauseSetAlloc();
        for (std::string part : {"a1(h(h(k))) | ~a2(k)", "a3(h(m), m)"}) {
            // The suffix lands inside the brackets of the clause, so " | a4(n)" adds one literal
            // to each clause and an empty suffix adds none.
            Scanner* in = Scan("cnf(x, axiom, (" + part + text + ")).");
            ClauseSetInsert(set, ClauseParse(in, bank));
            DestroyScanner(in);
        }
        return set;
    };
    auto printed = [&](ClauseSet* set) {
        return CaptureText([&](FILE* out) { ClauseSetTSTPPrint(out, set, true); });
    };
    OtherHolders holders{clausesOf(""), DefStoreAlloc(bank)};
    ClauseSet* bodies = clausesOf(" | a4(n)");
    ClauseSetInsertSet(holders.store->def_clauses, bodies);
    ClauseSetFree(bodies);
    // Printing visits each term of the clauses, so comparing the text before and after the sweep
    // shows whether one of them was reclaimed or overwritten.
    std::string other_before = printed(holders.other);
    std::string store_before = printed(holders.store->def_clauses);

    FormulaSet* set = formulas();
    ClauseSet* clauses = ClauseSetAlloc();
    // Both counts are taken after parsing, so that the terms of the input are not counted as made
    // by clausification.
    long cells_before = TBTermNodes(bank);
    long made_before = bank->in_count;
    // Each sweep writes a comment line on the result stream.
    FILE* saved = GlobalOut;
    std::string comments = CaptureText([&](FILE* out) {
        GlobalOut = out;
        FormulaSetCNF(set, clauses, bank, fresh, MarkOtherHolders, &holders);
    });
    GlobalOut = saved;
    EXPECT_NE(comments.find("# Garbage collection reclaimed"), std::string::npos);
    EXPECT_GT(bank->in_count - made_before, 1024);
    // Without a sweep the bank would hold the old cells plus all new ones: 5000 cells and 3000
    // insertions would give 8000. A smaller number proves that cells were reclaimed.
    EXPECT_LT(TBTermNodes(bank), cells_before + (bank->in_count - made_before));
    EXPECT_EQ(printed(holders.other), other_before);
    EXPECT_EQ(printed(holders.store->def_clauses), store_before);
    FormulaSetFree(set);
    ClauseSetFree(clauses);

    // Without a marking function the bank is never swept.
    set = formulas();
    clauses = ClauseSetAlloc();
    long count = TBTermNodes(bank);
    FormulaSetCNF(set, clauses, bank, fresh, nullptr, nullptr);
    // With no sweep the number of cells can only stay or grow.
    EXPECT_GE(TBTermNodes(bank), count);
    EXPECT_EQ(printed(holders.other), other_before);
    FormulaSetFree(set);
    ClauseSetFree(clauses);
    ClauseSetFree(holders.other);
    DefStoreFree(holders.store);
}

}  // namespace
}  // namespace clause_test
