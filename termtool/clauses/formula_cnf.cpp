// Statement-level clausification of formulas (pointer and term-encoded) and formula sets.
#include "termtool/clauses/formula_cnf.h"

#include <vector>

#include "termtool/clauses/clause_set.h"
#include "termtool/clauses/eqn_list.h"
#include "termtool/clauses/formula.h"
#include "termtool/clauses/formula_cnf_ptr.h"
#include "termtool/clauses/formula_set.h"
#include "termtool/clauses/inference_doc.h"
#include "termtool/clauses/wformula.h"
#include "termtool/lib/num_tree.h"
#include "termtool/lib/output.h"
#include "termtool/lib/pstack.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/subst.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/var_bank.h"

namespace termtool::clauses {

using namespace termtool::lib;

// Turns wrapped formulas into clauses and inserts these in a clause set. FormulaSetCNF drives the
// run: with FormulaTermEncoding it first adds definitions to the set, then hands each member to
// WFormulaCNF, which brings it to normal form and makes one clause of each disjunction below the
// conjunctions. Term-encoded and pointer formulas take parallel routes that differ in how literals
// are collected. Both draw on one term bank, which may be swept between members, and on one
// variable bank, whose numbering restarts for each clause. Conjectures are not negated on this
// path, so FormulaSetPreprocConjectures has to run earlier where refutation clauses are wanted.
long FormulaDefLimit = 24;

namespace {

template <class Visit>
void forEachFormula(FormulaSet* set, Visit visit) {
    // The successor is read after the visit, so a visit must leave its member linked into the set.
    for (WFormula* f = set->anchor->succ; f != set->anchor; f = f->succ) {
        visit(f);
    }
}

/// The clause of one disjunction: its literals decoded in the order the walk meets them (the
/// rightmost first), variables renumbered X1, X2, ... in order of first occurrence.
Clause* collectClause(TFormula* form, TermBank* terms, VarBank* fresh_vars) {
    const Signature* sig = terms->sig;
    Eqn* list = nullptr;
    // Appending at the tail keeps the order of the walk. For (a|b)|c the right operand is popped
    // first at each level, which gives the list c, b, a.
    Eqn** tail = &list;
    PStack* work = PStackNew();
    PStackPushP(work, form);
    while (!PStackIsEmpty(work)) {
        auto* n = static_cast<TFormula*>(PStackPopP(work));
        if (n->f_code == sig->or_code) {
            PStackPushP(work, n->args[0]);
            PStackPushP(work, n->args[1]);
            continue;
        }
        *tail = EqnTBTermDecode(terms, n);
        tail = &(*tail)->next;
    }
    PStackRelease(work);
    // Numbering restarts for each clause, so different clauses use the same variables X1, X2, ...
    // and no binding may survive from one clause to the next.
    fresh_vars->fresh_count = 0;
    Subst* subst = SubstAlloc();
    NormSubstEqnListExcept(list, nullptr, subst, fresh_vars);
    Clause* clause = ClauseAlloc(EqnListCopy(list, terms));
    // The copy was made while the renumbering was bound, and the clause holds only that copy. The
    // decoded literals can go now, and the bindings are undone last.
    EqnListFree(list);
    SubstBacktrack(subst);
    SubstFree(subst);
    return clause;
}

/// Marks every cell the set, the clauses and the other holders use, then sweeps the bank.
void collect(FormulaSet* set, ClauseSet* clauses, TermBank* terms, TermBankMarkFun mark, void* ctx) {
    // The sweep frees every cell left unmarked, so all marking has to come first. The mark
    // function is called without a test here, since both callers check it for null.
    FormulaSetGCMarkCells(set);
    ClauseSetGCMarkTerms(clauses);
    mark(ctx);
    TBGCSweep(terms);
}

}  // namespace

bool WFormulaConjectureNegate(WFormula* form) {
    // Both type bits must be set. A type with just one of them would pass a plain nonzero test.
    if ((form->properties & CPTypeConjecture) != CPTypeConjecture) {
        return false;
    }
    if (form->tformula) {
        form->tformula =
            TFormulaFCodeAlloc(form->terms, form->terms->sig->not_code, form->tformula, nullptr);
    } else {
        // The wrapper's reference moves from the formula to the new negation over it.
        Formula* negation = FormulaOpAlloc(kFormulaNot, form->formula, nullptr);
        // FormulaOpAlloc has already counted the negation as a holder, so a formula with count 1
        // went to 2 and returns to 1 here. It needs no FormulaFree, because the negation keeps it
        // alive.
        form->formula->refcount--;
        negation->refcount++;
        form->formula = negation;
    }
    // The old type is cleared first, since the conjecture bits would otherwise stay mixed into the
    // new type.
    form->properties = (form->properties & ~ClauseTypeMask) | CPTypeNegConjecture;
    DocFormulaModification(GlobalOut, OutputLevel, form, 22, nullptr);
    return true;
}

long FormulaSetPreprocConjectures(FormulaSet* set) {
    long n = 0;
    forEachFormula(set, [&](WFormula* f) { n += WFormulaConjectureNegate(f) ? 1 : 0; });
    return n;
}

long TFormulaToCNF(WFormula* form,
                   uint32_t type,
                   ClauseSet* clauses,
                   TermBank* terms,
                   VarBank* fresh_vars) {
    const Signature* sig = terms->sig;
    long before = clauses->members;
    TFormula* cnf = form->tformula;
    // Clause variables are implicitly universal, so the quantifier prefix is dropped and only the
    // matrix is walked. A quantifier further down would not be split, which is why the formula
    // must be prenex.
    while (cnf->f_code == sig->qall_code) {
        cnf = cnf->args[1];
    }
    PStack* work = PStackNew();
    PStackPushP(work, cnf);
    while (!PStackIsEmpty(work)) {
        auto* n = static_cast<TFormula*>(PStackPopP(work));
        if (n->f_code == sig->and_code) {
            PStackPushP(work, n->args[0]);
            PStackPushP(work, n->args[1]);
            continue;
        }
        Clause* clause = collectClause(n, terms, fresh_vars);
        ClauseSetTPTPType(clause, type);
        DocClauseFromForm(GlobalOut, OutputLevel, clause, form);
        ClauseSetInsert(clauses, clause);
    }
    PStackRelease(work);
    return clauses->members - before;
}

namespace {

/// The clause of one pointer disjunction: its literals in the order the walk meets them (the
/// rightmost first), a literal object met twice only at its last occurrence, copied with the
/// variables renumbered X1, X2, ...
Clause* collectPointerClause(Formula* form, TermBank* terms, VarBank* fresh_vars) {
    constexpr uint32_t kMet = 0x100;
    std::vector<Eqn*> met;
    std::vector<Formula*> work{form};
    while (!work.empty()) {
        Formula* n = work.back();
        work.pop_back();
        if (n->op == kFormulaOr) {
            work.push_back(n->first);
            work.push_back(n->second);
        } else if (n->op == kFormulaLiteral) {
            // Clears a mark that may be left on the literal, since the loop below skips marked
            // ones. Nodes of other kinds add nothing to the clause, so the formula must already be
            // in conjunctive normal form.
            n->literal->properties &= ~kMet;
            met.push_back(n->literal);
        }
    }
    // The literals stay owned by their nodes: they are linked only for the copy.
    Eqn* list = nullptr;
    // Walking backwards and prepending restores the walk order and keeps the last occurrence: L1,
    // L2, L1 becomes L2, L1. Linking L1 a second time would make its next pointer lead back to
    // itself through L2, and the copy would never end.
    for (auto it = met.rbegin(); it != met.rend(); ++it) {
        if (!((*it)->properties & kMet)) {
            (*it)->properties |= kMet;
            (*it)->next = list;
            list = *it;
        }
    }
    fresh_vars->fresh_count = 0;
    Subst* subst = SubstAlloc();
    NormSubstEqnListExcept(list, nullptr, subst, fresh_vars);
    Clause* clause = ClauseAlloc(EqnListCopy(list, terms));
    SubstBacktrack(subst);
    SubstFree(subst);
    // Distribution shares operands between conjuncts, so the same literal can turn up in the next
    // clause. It goes back to its node unlinked and unmarked.
    for (Eqn* e : met) {
        e->next = nullptr;
        e->properties &= ~kMet;
    }
    return clause;
}

}  // namespace

long FormulaToCNF(WFormula* form,
                  uint32_t type,
                  ClauseSet* clauses,
                  TermBank* terms,
                  VarBank* fresh_vars) {
    long before = clauses->members;
    Formula* cnf = form->formula;
    while (cnf->op == kFormulaForall) {
        cnf = cnf->first;
    }
    std::vector<Formula*> work{cnf};
    while (!work.empty()) {
        Formula* n = work.back();
        work.pop_back();
        if (n->op == kFormulaAnd) {
            work.push_back(n->first);
            work.push_back(n->second);
            continue;
        }
        Clause* clause = collectPointerClause(n, terms, fresh_vars);
        ClauseSetTPTPType(clause, type);
        DocClauseFromForm(GlobalOut, OutputLevel, clause, form);
        ClauseSetInsert(clauses, clause);
    }
    return clauses->members - before;
}

long WFormulaCNF(WFormula* form, ClauseSet* clauses, TermBank* terms, VarBank* fresh_vars) {
    uint32_t type = form->properties & ClauseTypeMask;
    // The wrapper holds either representation, and a null tformula selects the pointer route.
    if (form->tformula == nullptr) {
        WFormulaConjunctiveNF(form, terms);
        return FormulaToCNF(form, type, clauses, terms, fresh_vars);
    }
    WTFormulaConjunctiveNF(form, terms);
    return TFormulaToCNF(form, type, clauses, terms, fresh_vars);
}

long FormulaSetCNF(FormulaSet* set,
                   ClauseSet* clauses,
                   TermBank* terms,
                   VarBank* fresh_vars,
                   TermBankMarkFun mark,
                   void* mark_context) {
    long remembered = terms->in_count;
    // A collection marks everything that is alive, so collecting after every 1024 new cells
    // would make the whole run quadratic in the size of the set. The bank is collected once it
    // has grown by more than 1024 cells and by more than the cells that were alive after the
    // last collection, which keeps the marking work proportional to the cells made.
    long survivors = TBTermNodes(terms);
    // This comes before the loop, so the added definition formulas are members by then and yield
    // clauses too. Their cells count as growth, since remembered was read earlier.
    if (FormulaTermEncoding) {
        TFormulaSetIntroduceDefs(set, terms);
    }
    long added = 0;
    for (WFormula* f = set->anchor->succ; f != set->anchor; f = f->succ) {
        bool encoded = f->tformula != nullptr;
        added += WFormulaCNF(f, clauses, terms, fresh_vars);
        long grown = terms->in_count - remembered;
        // With 5000 survivors, growth of 2000 cells does not collect but growth of 5001 does; with
        // 300 survivors it takes 1025. At this point the results are in the set and the clause
        // set, where the collection marks them.
        if (encoded && mark && grown > 1024 && grown > survivors) {
            collect(set, clauses, terms, mark, mark_context);
            remembered = terms->in_count;
            survivors = TBTermNodes(terms);
        }
    }
    // Sweeps what the last members left behind, unless the bank has stayed as it was since the
    // previous collection.
    if (mark && terms->in_count != remembered) {
        collect(set, clauses, terms, mark, mark_context);
    }
    return added;
}

void TFormulaSetFindDefs(FormulaSet* set, TermBank* terms, TFormulaDefs* defs, PStack* defined) {
    forEachFormula(set, [&](WFormula* f) {
        if (f->tformula == nullptr) {
            return;
        }
        TFormula* simplified = TFormulaSimplify(terms, f->tformula);
        // An unchanged formula comes back as the same cell, so comparing pointers is enough to
        // document real changes only.
        if (simplified != f->tformula) {
            f->tformula = simplified;
            DocFormulaModification(GlobalOut, OutputLevel, f, 14, nullptr);
        }
        if (FormulaDefLimit != 0) {
            TFormulaFindDefs(terms, f->tformula, 1, FormulaDefLimit, defs, defined);
        }
    });
}

long TFormulaApplyDefs(WFormula* form, TermBank* terms, TFormulaDefs* defs) {
    PStack* used = PStackNew();
    TFormula* applied = TFormulaCopyDef(terms, form->tformula, form->ident, defs, used);
    long n = PStackDepth(used);
    if (n > 0) {
        form->tformula = applied;
        DocFormulaIntroDefs(GlobalOut, OutputLevel, form, used, nullptr);
    }
    PStackRelease(used);
    return n;
}

long TFormulaSetIntroduceDefs(FormulaSet* set, TermBank* terms) {
    // Marks from an earlier run would be mistaken for definitions of this one, so they are cleared
    // before the search.
    TFormulaSetDelTermpProp(set, TPDefinedMark);
    TFormulaDefs defs = nullptr;
    PStack* defined = PStackNew();
    TFormulaSetFindDefs(set, terms, &defs, defined);
    for (long i = 0; i < PStackDepth(defined); i++) {
        auto* sub = static_cast<TFormula*>(PStackElementP(defined, i));
        NumTreeCell* record = NumTreeFind(defs, sub->entry_no);
        auto* atom = static_cast<TFormula*>(record->val2.p_val);
        // The integer in val1 has to be read here, before the record is given the wrapped
        // definition in its place.
        TFormula* def = TFormulaCreateDef(terms, atom, sub, static_cast<int>(record->val1.i_val));
        WFormula* wdef = WTFormulaAlloc(terms, def);
        FormulaSetInsert(set, wdef);
        DocFormulaCreation(GlobalOut, OutputLevel, wdef, 16, nullptr);
        record->val1.p_val = wdef;
    }
    // Replacement waits until every definition is a member with its record filled in, so
    // definitions whose bodies contain other defined subformulas are treated as well.
    forEachFormula(set, [&](WFormula* f) {
        if (f->tformula) {
            TFormulaApplyDefs(f, terms, &defs);
        }
    });
    long n = PStackDepth(defined);
    PStackRelease(defined);
    NumTreeFree(defs);
    return n;
}

void TFormulaSetDelTermpProp(FormulaSet* set, TermProperties property) {
    forEachFormula(set, [&](WFormula* f) {
        if (f->tformula) {
            TermDelProp(f->tformula, 0, property);
        }
    });
}

}  // namespace termtool::clauses
