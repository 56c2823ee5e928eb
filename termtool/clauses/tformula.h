// Term-encoded formulas: a first-order formula as one shared term of a term bank, with the
// connectives, quantifiers and literals as symbols of the signature. The parsers keep their own
// explicit stacks, so formula nesting depth is bounded only by memory.
#pragma once

#include <cstdio>
#include <vector>

#include "termtool/clauses/eqn.h"
#include "termtool/lib/scanner.h"

namespace termtool::lib {
struct PTreeCell;
}

namespace termtool::clauses {

struct Clause;

/// A term-encoded formula is a shared cell of its bank.
using TFormula = TermCell;

/// Scratch property of variable cells: the variable is not bound by an enclosing quantifier.
constexpr uint32_t TPFreeVarMark = 0x10000;

/// op(first, second), or op(first) for an arity-1 op.
TFormula* TFormulaFCodeAlloc(TermBank* bank, long op, TFormula* first, TFormula* second);
/// The literal's term encoding.
TFormula* TFormulaLitAlloc(const Eqn* eqn);
/// $eqn($true,$true) for true, $neqn($true,$true) for false.
TFormula* TFormulaPropConstantAlloc(TermBank* bank, bool positive);
/// quantor(var, body).
TFormula* TFormulaQuantorAlloc(TermBank* bank, long quantor, TermCell* var, TFormula* body);

/// Reads the variable list of a quantifier, "[" variables separated by "," "]" ":", appending
/// the variables to `vars`; a non-variable ends the run (status 2) at its position.
void ParseQuantifiedVariables(Scanner* in, TermBank* bank, std::vector<TermCell*>& vars);

/// The tokens of the binary connectives: | & => <= <=> <~> ~& ~|.
constexpr lib::TokenType kTFormulaBinaryOps = lib::TokBar | lib::TokAmpersand | lib::TokImplies |
                                              lib::TokImpliedBy | lib::TokEquiv | lib::TokXor |
                                              lib::TokNand | lib::TokNor;

/// TFormulaTSTPParse from the state its first steps reach: after an opening bracket when
/// `paren`, with `first` the formula read since (an atom, or the bracketed formula when `paren`
/// is false), null when none was read yet.
TFormula* TFormulaTSTPParseFrom(Scanner* in, TermBank* bank, bool paren, TFormula* first);

/// TFormulaTSTPParseFrom after "(" and the atom `first`, at the binary operator that follows:
/// "( atom op atom )" and "( atom op ~ atom )", and chains of "|" or "&" over such operands,
/// are read without the general parser's frames.
TFormula* TFormulaTSTPParseBracketedBinary(Scanner* in, TermBank* bank, TFormula* first);

/// EqnFOFTBTermParse of an atom that does not start with "~": the one-atom path below has
/// tested that already, and the TSTP syntax, the one of the statements that come here, is read
/// without asking for the scanner's syntax again.
TFormula* TFormulaUnsignedAtomParse(Scanner* in, TermBank* bank);

/// Reads a formula in TSTP syntax; the scanner then stands on the first token after it.
/// Most statements are one atom, bare or in one bracket: this reads those itself, inline in
/// the statement reader and without the general parser's stacks. Anything else goes on in
/// TFormulaTSTPParseFrom from the state reached, the one the general parser reaches on the
/// same tokens, so that results and messages are the same.
inline TFormula* TFormulaTSTPParse(Scanner* in, TermBank* bank) {
    bool paren = lib::TestInpTok(in, lib::TokOpenParen);
    if (paren) {
        lib::NextToken(in);
    }
    TFormula* first = nullptr;
    if (!lib::TestInpTok(in, lib::TokTilde | lib::TokBang | lib::TokQuestion | lib::TokOpenParen)) {
        first = TFormulaUnsignedAtomParse(in, bank);
        if (paren) {
            if (lib::TestInpTok(in, lib::TokCloseParen)) {
                lib::NextToken(in);
                // A ")" after "(atom)", the statement's in most statements, is no operator:
                // one test tells that the formula ends (and the statement reader's test for
                // its ")", inlined after this one, is then known to hold).
                if (lib::TestInpTok(in, lib::TokCloseParen) ||
                    !lib::TestInpTok(in, kTFormulaBinaryOps)) {
                    return first;
                }
                // "(atom) op ...": the bracketed atom is the first operand of the whole formula.
                paren = false;
            } else {
                // An operator, or the error at the token where ")" is expected.
                if (!lib::TestInpTok(in, kTFormulaBinaryOps)) {
                    lib::CheckInpTok(in, lib::TokCloseParen);
                }
                return TFormulaTSTPParseBracketedBinary(in, bank, first);
            }
        } else if (!lib::TestInpTok(in, kTFormulaBinaryOps)) {
            return first;
        }
    }
    return TFormulaTSTPParseFrom(in, bank, paren, first);
}

/// Reads a formula in TPTP syntax (right-nested, all operators of equal strength).
TFormula* TFormulaTPTPParse(Scanner* in, TermBank* bank);

/// Prints the formula in TPTP/TSTP syntax without spaces.
void TFormulaTPTPPrint(FILE* out, TermBank* bank, TFormula* form, bool fullterms, bool pcl);

/// Whether `var` occurs free in `form`.
bool TFormulaVarIsFree(TermBank* bank, TFormula* form, TermCell* var);
/// Adds to `vars` every free variable of `form` that carries TPFreeVarMark.
void TFormulaCollectFreeVars(TermBank* bank, TFormula* form, termtool::lib::PTreeCell*& vars);
/// $qall(var, form) if `universal`, else $qex(var, form).
TFormula* TFormulaAddQuantor(TermBank* bank, TFormula* form, bool universal, TermCell* var);
/// `form` wrapped in one quantifier per member of `vars` (the last member outermost).
TFormula* TFormulaAddQuantors(TermBank* bank,
                              TFormula* form,
                              bool universal,
                              termtool::lib::PTreeCell* vars);
/// `form` with every free variable bound.
TFormula* TFormulaClosure(TermBank* bank, TFormula* form, bool universal);
/// The closed definition of `def_atom` by `form`; polarity 0 (<=>), 1 (=>), -1 (<=).
TFormula* TFormulaCreateDef(TermBank* bank, TFormula* def_atom, TFormula* form, int polarity);
/// The left-nested disjunction of the clause's literals ($neqn($true,$true) when empty).
TFormula* TFormulaClauseEncode(TermBank* bank, const Clause* clause);
/// Its universal closure.
TFormula* TFormulaClauseClosedEncode(TermBank* bank, const Clause* clause);

}  // namespace termtool::clauses
