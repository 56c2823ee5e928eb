// Definitional expansion of the literals of an inference: a literal whose constructor has a
// "means" definiens without cases and without (or with verum) assumptions gets the definiens
// instantiated on its arguments, and each disjunct of a form can be conjoined with the
// expansions of its literals. The inference check does not call it at present; it is kept
// correct by its tests.
#pragma once

#include <cstdint>

#include "checker/base/mobjects.h"
#include "checker/checker/inst_collection.h"
#include "checker/repr/corr_obj.h"

namespace checker::checker {

/// Appends to `out` (owned FrmObj items) the definiens formulas of constructor (kind, nr)
/// instantiated on args, the last definiens of the environment first.
void CollectDefiniensExpansions(char kind, int32_t nr, repr::TrmList args, base::MCollection& out);
/// For an inferred constant whose term is a functor term: the expansions of the functor with
/// the constant itself as its last argument.
void ExpandInferredConstFunctor(const repr::TrmObj& constant, base::MCollection& out);
/// `out` := the expansions of one literal (predicate, attribute, or qualifying formula over a
/// mode without lower adjectives), plus, for membership in an inferred constant that stands for
/// a Fraenkel term, that the element is not in it.
void CollectLiteralExpansions(const repr::FrmObj& literal, base::MCollection& out);
/// Conjoins each disjunct of dnf with the expansions of its literals from firstLiteral on (a
/// denied literal's expansion negated) and takes the disjunctive form of the result; below
/// level 3 only.
void ExpandDisjunctsByDefinitions(int32_t level, int32_t firstLiteral, InstCollection& dnf);

}  // namespace checker::checker
