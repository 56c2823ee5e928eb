// Literals: signed equations between two shared terms of one term bank. A non-equational atom
// p(...) is the equation p(...) = $true. Literals are parsed in the LOP, TPTP and TSTP syntaxes,
// printed, and encoded as shared terms $eqn(l,r) / $neqn(l,r) for the term-encoded formulas.
#pragma once

#include <cstdint>
#include <cstdio>

#include "termtool/clauses/ocb.h"
#include "termtool/lib/subst.h"

namespace termtool::lib {
struct VarBank;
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

// Copies, orientation, comparisons, matching and unification in either side order, and weights
// of literals. Matching and unification try the other side order by exchanging the literal's
// sides in place and back, never by copying it.
namespace termtool::clauses {

using termtool::lib::Subst;
using termtool::lib::TermEqualFun;
using termtool::lib::VarBank;

/// Both sides copied into `bank` (TBInsertNoProps, all bindings followed); the properties of
/// `eqn`, less EqnOrientationKnown unless EqnOriented is set. A new literal for the caller.
Eqn* EqnCopy(const Eqn* eqn, TermBank* bank);
/// Both sides copied with every occurrence of `old` replaced by `repl` (TBInsertRepl); the
/// properties of `eqn` less the orientation bits.
Eqn* EqnCopyRepl(const Eqn* eqn, TermBank* bank, TermCell* old, TermCell* repl);
/// Puts the larger side (TermStructWeightCompare, then TermLexCompare) on the left.
void EqnCanonize(Eqn* eqn);
/// SubstNormTerm of the left side, then the right; returns the fresh counter on entry.
long SubstNormEqn(Eqn* eqn, Subst* subst, VarBank* vars);

/// The two sides are equal modulo AC.
bool EqnIsACTrivial(const Eqn* eqn);
/// Both sides are constants of different symbols that carry a distinct-constant property.
bool EqnTermsAreDistinct(const Eqn* eqn);
/// Positive with identical sides, or negative with distinct constants.
bool EqnIsTrue(const Eqn* eqn);
/// Positive with distinct constants, or negative with identical sides.
bool EqnIsFalse(const Eqn* eqn);
/// dir 1: the right side holds a variable the left lacks; otherwise the converse.
bool EqnHasUnboundVars(const Eqn* eqn, int dir);
/// 0, 1 (left side defines) or 2 (right side defines); see the definition rules.
int EqnIsDefinition(const Eqn* eqn, int min_arity);

/// Sign, then equational, then (both atoms) the left side's symbol.
long EqnSubsumeQOrderCompare(const Eqn* a, const Eqn* b);
/// Positive first, equational first, weight sums, then TermStructWeightCompare of the sides.
long EqnStructWeightCompare(const Eqn* a, const Eqn* b);
/// EqnStructWeightCompare, then TermLexCompare of the left and of the right sides.
long EqnStructWeightLexCompare(const Eqn* a, const Eqn* b);
/// EqnStructWeightLexCompare on two references to literals, for sorting.
int EqnCanonCompare(const void* ra, const void* rb);
/// Total order for sorting: sign, then the larger side identity, then the smaller one.
int LiteralCompareFun(const Eqn* a, const Eqn* b);

/// `eq` holds for both left and both right sides.
bool EqnEqualDirected(const Eqn* a, const Eqn* b, TermEqualFun eq);
/// Directed equality, else (unless both are oriented) with b's sides exchanged.
bool EqnEqual(const Eqn* a, Eqn* b, TermEqualFun eq);
/// Matches a's left onto b's left and a's right onto b's right; on failure `subst` is as on
/// entry.
bool EqnSubsumeDirected(const Eqn* a, const Eqn* b, Subst* subst, TermEqualFun eq);
/// False if a is oriented and b is not; else directed, then (a not oriented) a's sides
/// exchanged. The bindings of a success stay in `subst`.
bool EqnSubsume(Eqn* a, const Eqn* b, Subst* subst, TermEqualFun eq);
/// EqnSubsume with a fresh substitution that is undone; only the answer remains.
bool EqnSubsumeP(Eqn* a, const Eqn* b, TermEqualFun eq);
/// False if the signs differ, else EqnSubsumeP.
bool LiteralSubsumeP(Eqn* a, const Eqn* b, TermEqualFun eq);
/// Unifies left with left and right with right; on failure `subst` is as on entry.
bool EqnUnifyDirected(const Eqn* a, const Eqn* b, Subst* subst);
/// Directed, else (unless both are oriented) with b's sides exchanged.
bool EqnUnify(const Eqn* a, Eqn* b, Subst* subst);
/// EqnUnify with a fresh substitution that is undone.
bool EqnUnifyP(const Eqn* a, Eqn* b);

/// Decides the orientation under `ocb` (once: later calls change nothing); returns whether the
/// sides were exchanged.
bool EqnOrient(OCB* ocb, Eqn* eqn);
/// Comparison of two literals as equations, regardless of sign (all bindings followed).
CompareResult EqnCompare(OCB* ocb, const Eqn* a, const Eqn* b);
bool EqnGreater(OCB* ocb, const Eqn* a, const Eqn* b);
/// Comparison of two literals, signs included.
CompareResult LiteralCompare(OCB* ocb, const Eqn* a, const Eqn* b);
bool LiteralGreater(OCB* ocb, const Eqn* a, const Eqn* b);

/// Weights. `max_term_multiplier` multiplies the left side, and the right side unless the
/// literal is oriented; the Literal forms then multiply by `max_literal_multiplier` for an
/// EqnMaximal literal and by `pos_multiplier` for a positive one.
double EqnWeight(const Eqn* eqn, double max_term_multiplier, long vweight, long fweight);
double EqnFunWeight(const Eqn* eqn,
                    double max_term_multiplier,
                    long vweight,
                    long flimit,
                    const long* fweights,
                    long default_fweight);
double EqnNonLinearWeight(
    const Eqn* eqn, double max_term_multiplier, long vlweight, long vweight, long fweight);
double EqnSymTypeWeight(const Eqn* eqn,
                        double max_term_multiplier,
                        long vweight,
                        long fweight,
                        long cweight,
                        long pweight);
double EqnMaxWeight(const Eqn* eqn, long vweight, long fweight);
double EqnCorrectedWeight(const Eqn* eqn, double max_term_multiplier, long vweight, long fweight);
double EqnCorrectedNonLinearWeight(
    const Eqn* eqn, double max_term_multiplier, long vlweight, long vweight, long fweight);
double LiteralWeight(const Eqn* eqn,
                     double max_term_multiplier,
                     double max_literal_multiplier,
                     double pos_multiplier,
                     long vweight,
                     long fweight,
                     bool count_eq_encoding);
double LiteralFunWeight(const Eqn* eqn,
                        double max_term_multiplier,
                        double max_literal_multiplier,
                        double pos_multiplier,
                        long vweight,
                        long flimit,
                        const long* fweights,
                        long default_fweight);
double LiteralNonLinearWeight(const Eqn* eqn,
                              double max_term_multiplier,
                              double max_literal_multiplier,
                              double pos_multiplier,
                              long vlweight,
                              long vweight,
                              long fweight,
                              bool count_eq_encoding);
double LiteralSymTypeWeight(const Eqn* eqn,
                            double max_term_multiplier,
                            double max_literal_multiplier,
                            double pos_multiplier,
                            long vweight,
                            long fweight,
                            long cweight,
                            long pweight);
/// Positions of the left side (variables and symbols 1 each), plus the right side's when the
/// literal is oriented.
long EqnMaxTermPositions(const Eqn* eqn);
/// The same with variables counting 0.
long EqnInferencePositions(const Eqn* eqn);

}  // namespace termtool::clauses
