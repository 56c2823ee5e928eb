// The term-type operations that the environment loading, the readers and the ground-term
// evaluation use: rounding up with the conditional clusters, the result types of the
// constructors, the type of a term, matching a term against a pattern and checking the loci
// types, and the term-type cache. Each forwards to the term-type unit; where that unit does
// not provide the operation yet, a reduced form stands in for it (said at each function), so
// that the callers stay unchanged when the full one comes.
#pragma once

#include "checker/base/mobjects.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

/// Rounds the adjectives up for the type with the conditional clusters. Reduced form: the
/// adjectives stay as they are.
void EnvRoundUpAttrColl(MAttrCollection& attrs, const TypObj& type);
/// The upper adjectives of the constructor's type recomputed: its lower adjectives, for a mode
/// type with the mode's own upper adjectives instantiated, rounded up (EnvRoundUpAttrColl)
/// with the constructor's argument types as loci types.
void EnvRoundUpConstrTyp(ConstrTypObj& c);
/// The type's upper adjectives rounded up (EnvRoundUpAttrColl).
void EnvRoundUpTypAttrs(TypObj& type);
/// The type of a term with the functor clusters applied. Reduced form: the declared type
/// (numerals, loci, bound variables, constants, inferred constants, functor-like terms
/// instantiated, Fraenkel terms of the root mode), no functor clusters.
OwnedTyp EnvCalcTrmTyp(const TrmObj& t);
/// Whether the term matches the pattern, filling the loci table. Reduced form: a locus takes
/// any term (once filled, only an equal one); otherwise same kind, number and arguments.
bool EnvMatchTrmWithPattern(const TrmObj& pattern, const TrmObj& t);
/// Whether the loci table's entries 1 to n fit the n loci types. Reduced form: every entry is
/// filled.
bool EnvCheckLociTypes(const base::MList& lociTypes);

/// Completes a type read from an environment file: its upper adjectives become its lower
/// ones, for a mode enlarged by the mode constructor's upper adjectives instantiated with the
/// type's arguments, rounded up with the conditional clusters.
void RoundUpEnvTyp(TypObj& type);

/// The term-type cache: created by the environment loading, emptied after each element that
/// may have filled it, disposed of by ReleaseEnvironment. Reduced form: no cache.
void EnvCreateTrmTypCache();
void EnvClearTrmTypCache();
void EnvDestroyTrmTypCache();

}  // namespace checker::repr
