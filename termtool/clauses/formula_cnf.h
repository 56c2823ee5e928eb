// Clauses of formula statements: negating conjectures, introducing definitions for the
// term-encoded formulas of a set, turning each formula in conjunctive normal form into
// clauses, and the clauses of a whole formula set with the garbage collection of its bank.
#pragma once

#include <cstdint>

#include "termtool/clauses/tformula_cnf.h"

namespace termtool::lib {
struct VarBank;
}

namespace termtool::clauses {

struct ClauseSet;
struct FormulaSet;
struct WFormula;

/// The clause-count limit of the definition search; 0 disables definitions (initially 24).
extern long FormulaDefLimit;

/// Marks, for a garbage collection of a bank, every holder of that bank's cells that the
/// collector does not know of (another clause set, a definition store, a watch list); called
/// with its context right before each sweep.
using TermBankMarkFun = void (*)(void* context);

/// A conjecture (type bits 0x180 both set) becomes its negation of type negated conjecture,
/// documented: true; any other formula is left alone: false.
bool WFormulaConjectureNegate(WFormula* form);
/// WFormulaConjectureNegate on every member; the number changed.
long FormulaSetPreprocConjectures(FormulaSet* set);

/// The clauses of the wrapped term-encoded formula `form` in prenex conjunctive normal form,
/// each of TPTP type `type` and documented as a conjunct of `form`, appended to `clauses` (the
/// clauses of A & B in the order B, A), with their variables renumbered through `fresh_vars`;
/// returns how many.
long TFormulaToCNF(WFormula* form,
                   uint32_t type,
                   ClauseSet* clauses,
                   TermBank* terms,
                   termtool::lib::VarBank* fresh_vars);
/// The same for the wrapped pointer formula `form`.
long FormulaToCNF(WFormula* form,
                  uint32_t type,
                  ClauseSet* clauses,
                  TermBank* terms,
                  termtool::lib::VarBank* fresh_vars);
/// Normal form and clauses of one wrapped formula (pointer or term-encoded, as it holds).
long WFormulaCNF(WFormula* form,
                 ClauseSet* clauses,
                 TermBank* terms,
                 termtool::lib::VarBank* fresh_vars);
/// The clauses of every member (after the definitions, with FormulaTermEncoding). When the
/// bank has grown by more than 1024 cells after a member (and by more than the cells alive
/// after the previous collection), and once at the end, it is collected:
/// the members, `clauses` and, through `mark`, every other holder of the bank are marked, then
/// the bank is swept. Without `mark` the bank is never swept, since cells that others hold
/// would be freed. Returns the number of clauses added.
long FormulaSetCNF(FormulaSet* set,
                   ClauseSet* clauses,
                   TermBank* terms,
                   termtool::lib::VarBank* fresh_vars,
                   TermBankMarkFun mark,
                   void* mark_context);

/// Simplifies every member and records the subformulas to define (FormulaDefLimit).
void TFormulaSetFindDefs(FormulaSet* set,
                         TermBank* terms,
                         TFormulaDefs* defs,
                         termtool::lib::PStack* defined);
/// Adds one definition formula per defined subformula to the set and puts the definition
/// atoms in place of the defined subformulas in every member; the number of definitions.
long TFormulaSetIntroduceDefs(FormulaSet* set, TermBank* terms);
/// The replacement step for one formula; the number of definitions used.
long TFormulaApplyDefs(WFormula* form, TermBank* terms, TFormulaDefs* defs);
/// Clears `property` on every cell of every member's term-encoded formula.
void TFormulaSetDelTermpProp(FormulaSet* set, termtool::lib::TermProperties property);

}  // namespace termtool::clauses
