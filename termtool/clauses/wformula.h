// Wrapped formulas: one formula statement with its identity, role, origin and term bank. The
// formula itself is term-encoded (FormulaTermEncoding 1) or a pointer formula (0).
#pragma once

#include <cstdint>
#include <cstdio>

#include "termtool/clauses/clause.h"
#include "termtool/clauses/tformula.h"

namespace termtool::clauses {

struct Formula;  // pointer formulas, formula.h
struct FormulaSet;

/// 1: formulas are parsed into term-encoded formulas; 0: into pointer formulas.
extern int FormulaTermEncoding;
/// Last identity given to a wrapped formula; starts at the smallest signed 64-bit value.
extern int64_t global_formula_counter;

/// A wrapped formula. `info` is owned; `tformula` is a shared cell of `terms`, not owned;
/// `pred`/`succ` are the ring links of `set`.
struct WFormula {
    uint32_t properties;
    int64_t ident;
    TermBank* terms;
    ClauseInfo* info;
    Formula* formula;
    TFormula* tformula;
    FormulaSet* set;
    WFormula* pred;
    WFormula* succ;
};

/// Every field 0 or none (no identity).
WFormula* DefaultWFormulaAlloc();
/// Wraps a pointer formula (new identity), taking one reference to it.
WFormula* WFormulaAlloc(TermBank* terms, Formula* formula);
/// Wraps a term-encoded formula (new identity).
WFormula* WTFormulaAlloc(TermBank* terms, TFormula* tformula);
/// Gives back the reference to the pointer formula (freeing it when it was the last), frees the
/// info and the record; a term-encoded formula stays in its bank.
void WFormulaFree(WFormula* form);
/// Marks the formula's cells for the bank's garbage collection.
void WFormulaGCMarkCells(WFormula* form);

inline uint32_t WFormulaQueryType(const WFormula* form) {
    return form->properties & ClauseTypeMask;
}

/// Reads one formula statement in the scanner's format (LOP is refused with status 7).
WFormula* WFormulaParse(Scanner* in, TermBank* terms);
/// input_formula(name, role, formula).
WFormula* WFormulaTPTPParse(Scanner* in, TermBank* terms);
/// fof(name, role, formula[, source[, useful_info]]).
WFormula* WFormulaTSTPParse(Scanner* in, TermBank* terms);

void WFormulaTPTPPrint(FILE* out, const WFormula* form, bool fullterms);
void WFormulaTSTPPrint(FILE* out, const WFormula* form, bool fullterms, bool complete);
/// By OutputFormat.
void WFormulaPrint(FILE* out, const WFormula* form, bool fullterms);

}  // namespace termtool::clauses
