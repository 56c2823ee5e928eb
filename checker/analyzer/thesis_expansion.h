// Definitional expansion of a proof's thesis: a private predicate stands for its value, and a
// defined predicate, attribute or mode for its latest definiens that fits the arguments, so
// that a skeleton step may prove what the thesis means rather than how it is written.
#pragma once

#include "checker/base/int_containers.h"
#include "checker/repr/corr_obj.h"

namespace checker::analyzer {

/// At most this many expansions while one step is matched against the thesis.
inline constexpr int kMaxThesisExpansions = 20;

/// One expansion of f, a private predicate, a predicate, an attribute, the qualification of a
/// term by a mode without adjectives, or the negation of one of them: the formula it stands
/// for, a new object. The number of the definiens used is counted in `used` (a private
/// predicate counts nothing). Null when f has no expansion.
repr::OwnedFrm ExpandThesisFrm(const repr::FrmObj& f, base::NatFunc& used);

/// f expanded as a whole until `wanted` holds of it, at most kMaxThesisExpansions times: f
/// itself (a copy) when it holds already; null when no expansion gets there.
repr::OwnedFrm ExpandThesisUntil(const repr::FrmObj& f,
                                 bool (*wanted)(const repr::FrmObj&),
                                 base::NatFunc& used);

/// Removes the conjuncts of `given` from the front of `target`: while the first conjuncts
/// differ, a private predicate of `given` is replaced by its value, else target's first
/// conjunct by its expansion (whose conjuncts take its place), at most kMaxThesisExpansions
/// times in all. Returns the rest of target (verum when nothing is left), or null when the
/// conjuncts do not match; `used` counts the definientia of a successful match only.
repr::OwnedFrm MatchLeadingConjuncts(const repr::FrmObj& given,
                                     const repr::FrmObj& target,
                                     base::NatFunc& used);

}  // namespace checker::analyzer
