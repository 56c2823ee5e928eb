// Conjunctive normal form of pointer formulas (formula.h), in place on a wrapped formula:
// simplification, negation normal form, miniscoping, fresh bound variables, Skolemization,
// quantifier shifting and distribution. A rewrite replaces the node held in a slot by a new
// node and gives back the old node's reference, so shared operands survive. Every walk keeps
// its work on explicit stacks.
#pragma once

#include "termtool/clauses/formula.h"

namespace termtool::clauses {

struct WFormula;

/// Each returns whether the formula in `slot` changed.
bool FormulaSimplify(Formula** slot, TermBank* bank);
bool FormulaNNF(Formula** slot, TermBank* bank, int polarity);
bool FormulaMiniScope(Formula** slot);
/// A new formula with a fresh variable for every quantifier; `changed` is set when a
/// quantifier was met. The result has count 0.
Formula* FormulaVarRename(Formula* form, bool* changed, TermBank* bank);
/// A new formula without existential quantifiers (Skolem terms over the enclosing universal
/// and the free variables, those marked TPFreeVarMark); `changed` is set when one was removed.
Formula* FormulaSkolemizeOutermost(Formula* form, bool* changed, TermBank* bank);
/// Universal quantifiers moved above conjunctions and disjunctions (operands kept in place).
bool FormulaShiftQuantors(Formula** slot);
/// Disjunctions distributed over conjunctions; whether one was.
bool FormulaDistributeDisjunctions(Formula** slot);

/// The whole pipeline on the wrapped formula, each changed step documented; whether
/// simplification, negation normal form or miniscoping changed it.
bool WFormulaConjunctiveNF(WFormula* form, TermBank* bank);

}  // namespace termtool::clauses
