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

// The fof statement reader, inline: the set reader reads every fof statement through it, with
// no call per statement and without testing again the keyword it has recognised. WFormulaParse
// reads fof statements with the same steps.

/// Role words of fof statements (no "theorem").
inline constexpr RoleWordSet kFOFRoles = RoleWordSetOf(
    "axiom|definition|knowledge|assumption|hypothesis|conjecture|negated_conjecture|lemma|"
    "unknown|plain");

/// Statement names: an identifier, a double-quoted string or an integer.
inline constexpr termtool::lib::TokenType kStatementNameTokens =
    termtool::lib::TokIdent | termtool::lib::TokIdentNum | termtool::lib::TokDQString |
    termtool::lib::TokInteger;

static_assert(sizeof(WFormula) == 4 * 2 + 8 * 8, "newTermWFormula writes every field of WFormula");

/// WTFormulaAlloc, every field written once (a record cleared first and then filled would be
/// written twice; this runs once per statement).
[[gnu::always_inline]] inline WFormula* newTermWFormula(TermBank* terms, TFormula* tformula) {
    auto* form = static_cast<WFormula*>(termtool::lib::SizeClassAlloc(sizeof(WFormula)));
    form->properties = 0;
    form->ident = ++global_formula_counter;
    form->terms = terms;
    form->info = nullptr;
    form->formula = nullptr;
    form->tformula = tformula;
    form->set = nullptr;
    form->pred = nullptr;
    form->succ = nullptr;
    return form;
}

/// The formula of a TSTP statement read as a pointer formula (FormulaTermEncoding 0), wrapped.
WFormula* parsePointerFormulaTSTP(Scanner* in, TermBank* terms);

/// fof(name, role, formula[, source[, useful_info]]) from the "(" after the keyword, the
/// statement starting at `start` (statementStartAt at the keyword, whose reference the
/// statement's record takes over).
[[gnu::always_inline]] inline WFormula* readFOFStatementAfterKeyword(Scanner* in,
                                                                     TermBank* terms,
                                                                     StatementStart& start) {
    termtool::lib::AcceptInpTok(in, termtool::lib::TokOpenParen);
    ClauseInfo* info = readStatementInfo(in, start, kStatementNameTokens);
    termtool::lib::AcceptInpTok(in, termtool::lib::TokComma);
    uint32_t role = readTSTPRole(in, kFOFRoles);
    termtool::lib::AcceptInpTok(in, termtool::lib::TokComma);
    WFormula* form = FormulaTermEncoding == 0
                         ? parsePointerFormulaTSTP(in, terms)
                         : newTermWFormula(terms, TFormulaTSTPParse(in, terms));
    // Most statements have no source: no call for them.
    if (termtool::lib::TestInpTok(in, termtool::lib::TokComma)) {
        skipTSTPSourceAndInfo(in);
    }
    termtool::lib::AcceptInpTok(in, termtool::lib::TokCloseParen);
    termtool::lib::AcceptInpTok(in, termtool::lib::TokFullstop);
    form->properties = ClauseInitial | role;
    form->info = info;
    return form;
}

}  // namespace termtool::clauses
