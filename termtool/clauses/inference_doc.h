// Inference documentation: every step that creates or changes a clause or a wrapped formula can
// be written as one line of a proof listing, in PCL or TSTP. A step gives its object a new step
// identity (ClauseIdentCounter, apart from the counters behind clause and formula names) and
// names the inference and the identities it came from. Nothing is printed below level 2.
#pragma once

#include <cstdint>
#include <cstdio>

#include "termtool/clauses/clause.h"
#include "termtool/clauses/clause_side_ref.h"
#include "termtool/clauses/wformula.h"

namespace termtool::lib {
struct PStack;
struct Signature;
}  // namespace termtool::lib

namespace termtool::clauses {

using termtool::lib::PStack;

/// Output formats of the steps.
inline constexpr int kDocFormatPCL = 2;
inline constexpr int kDocFormatTSTP = 3;

/// 2 PCL (initially), 3 TSTP; any other value prints "# Output format not implemented.\n".
extern int DocOutputFormat;
/// Non-zero: compact PCL heads and tails (0 initially).
extern int PCLStepCompact;
/// The full-terms flag of every clause and formula printer of the steps (1 initially).
extern int PCLFullTerms;
/// The last step identity given (0 initially).
extern long ClauseIdentCounter;

/// The clause property of watch-list clauses (the proof state's CPWatchOnly); its steps carry
/// the mark wl.
inline constexpr uint32_t kDocWatchListClause = 0x400000;

/// Inference codes of the steps.
inline constexpr int kDocInitial = 1;
inline constexpr int kDocParamod = 3;
inline constexpr int kDocSimParamod = 4;
inline constexpr int kDocEqFactor = 5;
inline constexpr int kDocOrderedFactor = 6;
inline constexpr int kDocEqResolution = 7;
inline constexpr int kDocSplit = 8;
inline constexpr int kDocSimplifyReflect = 9;
inline constexpr int kDocContextSimplifyReflect = 10;
inline constexpr int kDocACResolution = 11;
inline constexpr int kDocCondense = 12;
inline constexpr int kDocFofSimplification = 14;
inline constexpr int kDocFofNNF = 15;
inline constexpr int kDocIntroDefinition = 16;
inline constexpr int kDocShiftQuantors = 18;
inline constexpr int kDocDistribute = 19;
inline constexpr int kDocVariableRename = 20;
inline constexpr int kDocSkolemize = 21;
inline constexpr int kDocAssumeNegation = 22;

/// "conj" for a conjecture, "neg" for a negated conjecture, "" otherwise.
const char* pcl_type_str(uint32_t type);

/// A clause made by `op` (1 initial, 3 pm, 4 spm, 5 ef, 6 of, 7 er, 8 split) from the parents
/// (clauses or null); other codes print nothing.
void DocClauseCreation(std::FILE* out,
                       long level,
                       Clause* clause,
                       int op,
                       const Clause* parent1,
                       const Clause* parent2,
                       const char* comment);

/// The clause is a conjunct of `formula`.
void DocClauseFromForm(std::FILE* out, long level, Clause* clause, const WFormula* formula);

/// The clause changed by `op` (9 sr and 10 csr with the unit `partner`, 11 ar citing the AC
/// axioms of `sig`, 12 cn); other codes print that they are not implemented.
void DocClauseModification(std::FILE* out,
                           long level,
                           Clause* clause,
                           int op,
                           const Clause* partner,
                           termtool::lib::Signature* sig,
                           const char* comment);

/// Quotes the clause as a new step when `level` >= `target`, naming `partner` if given.
void DocClauseQuote(std::FILE* out,
                    long level,
                    long target,
                    Clause* clause,
                    const char* comment,
                    const Clause* partner);

/// The side `ref` names was rewritten from `from` to its present term; the steps cite the
/// demodulator clauses recorded in the rewrite links between the two.
void DocClauseRewrite(
    std::FILE* out, long level, const ClauseSideRef* ref, TermCell* from, const char* comment);

/// The clause was rewritten as many times as `steps` has entries with the clause of `demod`.
void DocClauseEqUnfold(
    std::FILE* out, long level, Clause* clause, const ClauseSideRef* demod, const PStack* steps);

/// The clause is what remains of `defined` after splitting.
void DocIntroSplitDefRest(std::FILE* out, long level, Clause* clause, const Clause* defined);

/// The definitions `defs[0 .. count)` were applied to the clause, whose identity was `old`.
void DocClauseApplyDefs(
    std::FILE* out, long level, Clause* clause, long old, const long* defs, long count);

/// A formula made by `op` (1 initial, 16 introduced definition); other codes print nothing.
void DocFormulaCreation(std::FILE* out, long level, WFormula* formula, int op, const char* comment);

/// The formula changed by `op` (14, 15, 18 to 22); other codes print nothing but still use an
/// identity.
void DocFormulaModification(
    std::FILE* out, long level, WFormula* formula, int op, const char* comment);

/// The definitions whose identities are on `defs` were applied to the formula.
void DocFormulaIntroDefs(
    std::FILE* out, long level, WFormula* formula, const PStack* defs, const char* comment);

/// The definition lit <=> (closure of `clause`) of a new split predicate, as an introduced
/// formula; the clause then takes that formula's identity. `lit` is unchanged afterwards.
void DocIntroSplitDef(std::FILE* out, long level, Clause* clause, Eqn* lit);

}  // namespace termtool::clauses
