// Literals: signed equations between two shared terms of one term bank. A non-equational atom
// p(...) is the equation p(...) = $true. Literals are parsed in the LOP, TPTP and TSTP syntaxes,
// printed, and encoded as shared terms $eqn(l,r) / $neqn(l,r) for the term-encoded formulas.
#pragma once

#include <cstdint>
#include <cstdio>

namespace termtool::lib {
struct TermCell;
struct TermBank;
struct Scanner;
}  // namespace termtool::lib

namespace termtool::clauses {

using termtool::lib::Scanner;
using termtool::lib::TermBank;
using termtool::lib::TermCell;

/// Literal property bits.
constexpr uint32_t EqnPositive = 0x1;
constexpr uint32_t EqnMaximal = 0x2;
constexpr uint32_t EqnStrictlyMaximal = 0x4;
constexpr uint32_t EqnEquational = 0x8;
constexpr uint32_t EqnOriented = 0x10;
constexpr uint32_t EqnOrientationKnown = 0x20;
constexpr uint32_t EqnPairedMark = 0x40;
constexpr uint32_t EqnDominatedMark = 0x80;
constexpr uint32_t EqnDefinitionLiteral = 0x4000;

/// Global settings read by the literal printers.
extern int OutputFormat;          ///< 0 LOP (initially), 1 TPTP, 2 TSTP
extern int EqnUseInfix;           ///< print equations with "=" (initially 1)
extern int EqnFullEquationalRep;  ///< print atoms as equations with $true (initially 0)

/// One literal. Layout: properties, the two sides (shared cells of `bank`, not owned), the bank,
/// and the intrusive link of a literal list (owned by the list, see eqn_list.h).
struct Eqn {
    uint32_t properties;
    TermCell* lterm;
    TermCell* rterm;
    TermBank* bank;
    Eqn* next;
};

/// A new literal; sets EqnEquational unless `rterm` is the bank's $true term, in which case the
/// left side gets TermPredicatePos.
Eqn* EqnAlloc(TermCell* lterm, TermCell* rterm, TermBank* bank, bool positive);
/// Returns the literal cell to the free lists (the terms belong to the bank).
void EqnFree(Eqn* eqn);

/// Reads one clause literal in the scanner's input format. Syntax errors end the program (2).
Eqn* EqnParse(Scanner* in, TermBank* bank);
/// Reads one atom inside a first-order formula (optional "~", then an infix or prefix atom).
Eqn* EqnFOFParse(Scanner* in, TermBank* bank);
/// Reads as EqnFOFParse and returns the literal's term encoding (as TFormulaLitAlloc gives it),
/// without making a literal record.
TermCell* EqnFOFTBTermParse(Scanner* in, TermBank* bank);
/// Reads as EqnParse and returns the literal's term encoding; no literal is kept.
TermCell* EqnTBTermParse(Scanner* in, TermBank* bank);
/// Shared term $eqn(l,r) (positive) or $neqn(l,r); (r,l) when `reversed`.
TermCell* EqnTermsTBTermEncode(
    TermBank* bank, TermCell* lterm, TermCell* rterm, bool positive, bool reversed);
/// The shared cell op(first) (arity 1) or op(first, second) (arity 2) of `bank`, whose top has
/// the properties `props`. An existing cell is found without allocating (and gets `props` set,
/// as top insertion does); only a cell not yet in the bank is allocated and inserted.
TermCell* EqnSharedTop(
    TermBank* bank, long op, int arity, TermCell* first, TermCell* second, uint32_t props);
/// The literal encoded by `term` (a $eqn/$neqn cell); a new literal owned by the caller.
Eqn* EqnTBTermDecode(TermBank* bank, TermCell* term);

/// Clause syntax of OutputFormat; printed sign positive iff EqnPositive differs from `negated`.
void EqnPrint(FILE* out, const Eqn* eqn, bool negated, bool fullterms);
/// Atom inside a formula; `pcl` selects the prefix form of the proof-step printer.
void EqnFOFPrint(FILE* out, const Eqn* eqn, bool negated, bool fullterms, bool pcl);
/// TSTP clause syntax with the literal's own sign.
void EqnTSTPPrint(FILE* out, const Eqn* eqn, bool fullterms);

/// Exchanges the sides, properties unchanged.
void EqnSwapSidesSimple(Eqn* eqn);
/// Exchanges the sides and forgets the orientation.
void EqnSwapSides(Eqn* eqn);

inline bool EqnIsPositive(const Eqn* eqn) {
    return (eqn->properties & EqnPositive) != 0;
}

inline bool EqnIsNegative(const Eqn* eqn) {
    return (eqn->properties & EqnPositive) == 0;
}

inline bool EqnIsEquational(const Eqn* eqn) {
    return (eqn->properties & EqnEquational) != 0;
}

}  // namespace termtool::clauses

namespace termtool::clauses {

/// Subsumption order of literals: sign, then equational, then (both atoms) the left symbol,
/// then the sum of the standard weights of the sides.
long EqnSubsumeCompare(const Eqn* a, const Eqn* b);
/// EqnSubsumeCompare(*rb, *ra), for sorting references to literals in inverse order.
int EqnSubsumeInverseCompareRef(const void* ra, const void* rb);

}  // namespace termtool::clauses
