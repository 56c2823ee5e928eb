// The derived connectives: existential quantification, implication, disjunction and
// equivalence are built from negation, conjunction and universal quantification, and the nodes
// they make carry a negative pid mark so that writers can show them as written. A mark is set
// only on a node of the expected kind whose pid is still 0, so a collapsed double negation keeps
// none.
#pragma once

#include "checker/repr/corr_obj.h"

namespace checker::repr {

/// The negation of a formula that stays in use: never consumes f. A negation f gives a copy of
/// its argument, an incorrect f a new incorrect formula, any other f a negation of its copy.
OwnedFrm NewNegFrmKeep(const FrmObj& f);
/// For all bound variables of the Fraenkel term, not (term = sample and separation); built from
/// copies.
OwnedFrm NotInFraenkelFrm(const TrmObj& term, const FraenkelTrmObj& fraenkel);
/// not (for x being T holds not f): marks -3 (inner negation), -2 (quantifier), -1 (outer).
OwnedFrm NewExFrm(OwnedTyp type, OwnedFrm f);
/// not (a & not b): marks -6 (not b), -5 (the conjunction), -4 (outer negation).
OwnedFrm NewImplFrm(OwnedFrm a, OwnedFrm b);
/// not (not a & not b): marks -10, -11, -9 (the conjunction), -8 (outer negation).
OwnedFrm NewDisjFrm(OwnedFrm a, OwnedFrm b);
/// (a implies b) & (b implies a), the conjunction marked -7.
OwnedFrm NewEquivFrm(OwnedFrm a, OwnedFrm b);

}  // namespace checker::repr
