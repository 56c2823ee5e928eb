// Conjunctive normal form of term-encoded formulas: simplification, negation normal form,
// miniscoping, fresh bound variables, Skolemization, quantifier shifting and distribution, and
// the definitions that keep the clause count small (a clause-count estimate, definition atoms
// over the free variables, their use in place of the defined subformulas). Every operation
// works on shared terms and returns the very cell it was given when nothing changes; every
// walk keeps its work on explicit stacks, so formula depth is bounded only by memory.
#pragma once

#include <cstdint>

#include "termtool/clauses/tformula.h"

namespace termtool::lib {
struct PStack;
template <class Key>
struct ValueTreeCell;
}  // namespace termtool::lib

namespace termtool::clauses {

struct WFormula;

/// Term property of a subformula that has been given a definition.
constexpr uint32_t TPDefinedMark = 0x200;

/// The clause-count estimate that stands for too many (every estimate above 1024).
constexpr int64_t kTooManyClauses = INT64_MAX;

/// Estimated number of clauses of `form` in the polarity `positive`; a defined subformula or a
/// literal counts 1.
int64_t TFormulaEstimateClauses(TermBank* bank, TFormula* form, bool positive);

/// Definition records: entry_no of the defined subformula -> (polarity 1, -1 or 0; the
/// definition atom). The caller later replaces the polarity by the definition's wrapped
/// formula.
using TFormulaDefs = termtool::lib::ValueTreeCell<long>*;

/// Walks `form` in `polarity` and defines every argument whose expansion would exceed `limit`
/// clauses; the defined subformulas are pushed on `defined` in the order of definition.
void TFormulaFindDefs(TermBank* bank,
                      TFormula* form,
                      int polarity,
                      int64_t limit,
                      TFormulaDefs* defs,
                      termtool::lib::PStack* defined);
/// The definition atom of `form`, made (with a fresh definition predicate over its free
/// variables) if it has none; an existing record's polarity becomes 0 when it differs.
TFormula* TFormulaDefRename(TermBank* bank,
                            TFormula* form,
                            int polarity,
                            TFormulaDefs* defs,
                            termtool::lib::PStack* defined);
/// `form` with every defined subformula replaced by its atom, except where the definition is
/// the wrapped formula `self`; the identities of the definitions used are pushed on `used`.
/// The records' first values must hold the wrapped definition formulas by now.
TFormula* TFormulaCopyDef(TermBank* bank,
                          TFormula* form,
                          int64_t self,
                          TFormulaDefs* defs,
                          termtool::lib::PStack* used);

/// The steps of the normal form; each returns `form` itself when it changes nothing.
TFormula* TFormulaSimplify(TermBank* bank, TFormula* form);
TFormula* TFormulaNNF(TermBank* bank, TFormula* form, int polarity);
TFormula* TFormulaMiniScope(TermBank* bank, TFormula* form);
/// Every quantifier gets a fresh variable of the bank's VarBank.
TFormula* TFormulaVarRename(TermBank* bank, TFormula* form);
/// Replaces every existential variable by a Skolem term over the enclosing universal variables
/// and the free variables (those marked TPFreeVarMark).
TFormula* TFormulaSkolemizeOutermost(TermBank* bank, TFormula* form);
TFormula* TFormulaShiftQuantors(TermBank* bank, TFormula* form);
TFormula* TFormulaDistributeDisjunctions(TermBank* bank, TFormula* form);

/// The whole pipeline on a wrapped formula, in place; returns the new formula.
TFormula* WTFormulaConjunctiveNF(WFormula* form, TermBank* bank);

}  // namespace termtool::clauses
