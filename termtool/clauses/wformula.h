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

static_assert(sizeof(WFormula) == 4 * 2 + 8 * 8, "fillNewWFormula writes every field of WFormula");

/// Fills the fields of a new wrapped formula, each written once (a record cleared first and
/// then filled would be written twice; this runs once per statement): a new identity, no
/// pointer formula, no set.
[[gnu::always_inline]] inline void fillNewWFormula(
    WFormula* form, uint32_t properties, TermBank* terms, ClauseInfo* info, TFormula* tformula) {
    form->properties = properties;
    form->ident = ++global_formula_counter;
    form->terms = terms;
    form->info = info;
    form->formula = nullptr;
    form->tformula = tformula;
    form->set = nullptr;
    form->pred = nullptr;
    form->succ = nullptr;
}

/// WTFormulaAlloc, inline.
[[gnu::always_inline]] inline WFormula* newTermWFormula(TermBank* terms, TFormula* tformula) {
    auto* form = static_cast<WFormula*>(termtool::lib::SizeClassAlloc(sizeof(WFormula)));
    fillNewWFormula(form, 0, terms, nullptr, tformula);
    return form;
}

/// The formula of a TSTP statement read as a pointer formula (FormulaTermEncoding 0), with one
/// reference taken for the wrapped formula that holds it.
Formula* parsePointerFormulaTSTP(Scanner* in, TermBank* terms);

/// Property of a wrapped formula whose block also holds its statement's origin record and the
/// record's strings (readStatementRecord): WFormulaFree releases them with the block, whatever
/// `info` points at by then.
constexpr uint32_t WPInfoInBlock = 0x40000000;

/// The wrapped formula of a statement whose name is the current token, that name read: one
/// block holds the record, then its origin record (that name, quotes included, at `start`,
/// whose source reference the origin takes over) and then the name's characters. One
/// allocation per statement instead of two, and the fact writer, which reads a formula's
/// record and then its name, finds them side by side. The record has a new identity and the
/// properties WPInfoInBlock; the caller sets its formula and its properties, WPInfoInBlock
/// among them.
[[gnu::always_inline]] inline WFormula* readStatementRecord(Scanner* in,
                                                            TermBank* terms,
                                                            StatementStart& start,
                                                            termtool::lib::TokenType kinds) {
    termtool::lib::CheckInpTok(in, kinds);
    const termtool::lib::DStr* name = termtool::lib::AktToken(in)->literal;
    termtool::lib::DStr* source = start.source;
    std::size_t name_bytes = static_cast<std::size_t>(termtool::lib::DStrLen(name)) + 1;
    std::size_t info_bytes = sizeof(ClauseInfo) + name_bytes;
    auto* form =
        static_cast<WFormula*>(termtool::lib::SizeClassAlloc(sizeof(WFormula) + info_bytes));
    auto* info = reinterpret_cast<ClauseInfo*>(form + 1);
    fillNewWFormula(form, WPInfoInBlock, terms, info, nullptr);
    info->name = reinterpret_cast<char*>(info + 1);
    termtool::lib::CopyShortBytes(info->name, termtool::lib::DStrView(name), name_bytes);
    // The record points at the text of the source (ClauseInfoFree then leaves it alone); a
    // source without a text buffer reads as "", the library's constant empty text, which is
    // never written through the record.
    info->source = source != nullptr ? const_cast<char*>(termtool::lib::DStrView(source)) : nullptr;
    info->line = start.line;
    info->column = start.column;
    info->block_bytes = info_bytes | kClauseInfoInOwner;
    info->name_length = name_bytes - 1;
    // The record takes over the start's reference to the source.
    info->source_ref = source;
    start.source = nullptr;
    termtool::lib::NextToken(in);
    return form;
}

/// fof(name, role, formula[, source[, useful_info]]) from the "(" after the keyword, the
/// statement starting at `start` (statementStartAt at the keyword, whose reference the
/// statement's record takes over). `term_encoded` is FormulaTermEncoding != 0, which the set
/// reader tests once for all its statements instead of once for each.
template <bool term_encoded>
[[gnu::always_inline]] inline WFormula* readFOFStatementAfterKeyword(Scanner* in,
                                                                     TermBank* terms,
                                                                     StatementStart& start) {
    termtool::lib::AcceptInpTok(in, termtool::lib::TokOpenParen);
    WFormula* form = readStatementRecord(in, terms, start, kStatementNameTokens);
    termtool::lib::AcceptInpTok(in, termtool::lib::TokComma);
    uint32_t role = readTSTPRoleAndComma(in, kFOFRoles);
    if constexpr (term_encoded) {
        form->tformula = TFormulaTSTPParse(in, terms);
    } else {
        form->formula = parsePointerFormulaTSTP(in, terms);
    }
    // Most statements have no source: their ")" follows the formula, and that one test tells
    // it (inlined after the formula reader's own test for its end, it mostly is that test).
    if (!termtool::lib::TestInpTok(in, termtool::lib::TokCloseParen)) {
        if (termtool::lib::TestInpTok(in, termtool::lib::TokComma)) {
            skipTSTPSourceAndInfo(in);
        }
        termtool::lib::CheckInpTok(in, termtool::lib::TokCloseParen);
    }
    termtool::lib::NextToken(in);
    termtool::lib::AcceptInpTok(in, termtool::lib::TokFullstop);
    form->properties = WPInfoInBlock | ClauseInitial | role;
    return form;
}

}  // namespace termtool::clauses
