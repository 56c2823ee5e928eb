// The prechecker: it turns the premises of an inference into what the equalizer refutes. Each
// premise is split into conjuncts with universal quantifiers pushed inwards; the conjunction is
// normalised so that asserted universal formulas stay whole and every other quantifier becomes
// fresh constants (or, for the unifier, fresh free variables, through the handlers below); and
// the result is expanded into a disjunctive normal form over a list of literals.
#pragma once

#include <cstdint>
#include <vector>

#include "checker/checker/inst_collection.h"
#include "checker/repr/corr_obj.h"

namespace checker::checker {

/// The literals of an inference, each held once (compared with EqFrm); a disjunct names them by
/// their index.
using LiteralList = std::vector<repr::OwnedFrm>;

/// The list that the disjunctive forms enter literals into; borrowed, set by the inference check
/// and by the unifier.
extern LiteralList* gCurLiteralList;

/// The handlers of the normal form: called at the start of every removed chain of quantifiers,
/// on every bound variable of what remains (and of each literal), and with a copy of the type
/// of every removed variable.
using QuantChainProc = void (*)();
using VarTypeProc = void (*)(repr::OwnedTyp type);
extern QuantChainProc gQuantChainProc;
extern repr::TrmSlotProc gBoundVarProc;
extern VarTypeProc gVarTypeProc;

/// The constants of the inference being checked: their count, the count at the start of the
/// current chain of removed quantifiers, and whether a 651st was refused.
extern int32_t gConstNbr;
extern int32_t gConstBase;
extern bool gConstOverflow;

/// Set by MarkBoundVarUse.
extern bool gSplitVarUsed;

/// A new formula: the conjuncts of f, with private predicates expanded and universal formulas
/// over a conjunction split into one universal formula per conjunct that uses the variable;
/// a conjunct that does not use it leaves the quantifier. f is not changed. A formula kind that
/// cannot occur in a premise ends the run with internal error 2040.
repr::OwnedFrm SplitConjuncts(const repr::FrmObj& f);

/// Normalises an asserted formula in place: double negations go, conjunctions are flattened, a
/// universal formula stays whole and a universal formula under a negation loses its chain of
/// quantifiers through the handlers. Internal error 2641 for an unknown kind.
void NormalizeNegation(repr::OwnedFrm& f);
/// The same for a formula that stands under a negation; internal error 2640.
void NormalizeFormula(repr::OwnedFrm& f);

/// What the handlers that remove a quantifier do to one slot of its scope: a bound variable of
/// the removed quantifiers (number up to BoundLevel) becomes the variable of `kind` numbered
/// base + its number; one bound deeper is renumbered down by BoundLevel; anything else stays.
void BoundVarToChainVar(repr::OwnedTrm& slot, char kind, int32_t base);

/// The handlers of the inference check: each removed variable becomes a constant of the
/// inference (its type entered into the fixed variables).
void StartConstChain();
void BoundVarToConst(repr::OwnedTrm& slot);
void AddConstOfType(repr::OwnedTyp type);
/// Installs the three handlers above.
void InstallConstHandlers();

/// Walk handlers: mark a bound variable of the current level; lower every bound variable above
/// the current level by one.
void MarkBoundVarUse(repr::OwnedTrm& slot);
void ShiftBoundVarDown(repr::OwnedTrm& slot);

/// The disjunctive normal form of f, or of its negation, over gCurLiteralList; f is not changed.
InstCollection DisjunctiveForm(const repr::FrmObj& f);
InstCollection NegatedDisjunctiveForm(const repr::FrmObj& f);

/// The index of the first literal of the list equal to f under EqFrm, or -1.
int32_t FindLiteral(const repr::FrmObj& f, const LiteralList& list);
/// The index of f in gCurLiteralList; f is entered at the end when it is new. The owned form
/// disposes of f when an equal literal is there already.
int32_t LiteralIndex(repr::OwnedFrm f);
int32_t LiteralIndex(const repr::FrmObj& f);
/// Enters every literal of f into gCurLiteralList.
void RegisterLiterals(const repr::FrmObj& f);

}  // namespace checker::checker
