// The check of one simple justification: the negated thesis and the premises are split,
// normalised and brought to a disjunctive normal form, and every disjunct must be refuted by
// the equalizer. Failures are error numbers in the error set of the inference.
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/int_containers.h"
#include "checker/checker/inst_collection.h"
#include "checker/checker/prechecker.h"
#include "checker/repr/corr_obj.h"

namespace checker::checker {

/// Errors of an inference.
inline constexpr int kNothingToRefuteError = 1;
inline constexpr int kInstOverflowError = 9;
inline constexpr int kConstOverflowError = 11;
inline constexpr int kDisjunctNotRefutedError = 4;

/// The error numbers of the simple justification being checked; the justification dispatch
/// creates it around each inference and reports its numbers in ascending order.
extern std::unique_ptr<base::NatSet> gInferenceErrors;

/// Enters the code into gInferenceErrors (each number once).
void ReportCheckerError(int code);

/// The literals of the inference being checked (empty outside CheckInference).
extern LiteralList gLiteralList;

/// Decides the inference whose premises are premises[1] to premises[count] (the first the
/// negation of the proposition to justify; borrowed, not changed) with constBase constants in
/// scope. The constants and inferred constants made for it are released before it returns.
void CheckInference(const repr::FrmObj* const* premises, int32_t count, int32_t constBase);

/// Replaces every disjunct that denies a qualifying formula (t is T) by the alternatives under
/// which the denial holds: t lacks one of T's lower adjectives (it has its complement), or t
/// is not of T's radix. The replacements go to the end of the form, past the disjuncts that
/// the walk visits.
void ExpandQualifyingLiterals(InstCollection& form);

/// The inferred constants that the literals of gLiteralList use, with those their types,
/// equal constants and terms use in turn; null when more than 3999 would be held.
extern std::unique_ptr<base::NatSet> gUsedInferredConstants;

/// Fills gUsedInferredConstants (the equalizer does not call it).
void CollectInferredConstants();
/// A walk handler: enters an inferred constant not yet in gUsedInferredConstants, after the
/// constants of its type.
void NoteInferredConst(repr::OwnedTrm& slot);

/// Decides one disjunct over gLiteralList with the equalizer, reporting its errors: 4 when it is
/// not refuted (unless gInstOverflow is set), 14 when it needed too many equality classes.
void EqualizeDisjunct(const base::NatFunc& disjunct);

}  // namespace checker::checker
