// The total orders of terms, formulas and adjectives (three-way results -1, 0, 1): the raw order
// that sorts the term-type cache and the inferred constants (sizes first, so most comparisons
// end early), and the order of adjectives in their collections, with its expanded mode.
#pragma once

#include "checker/repr/corr_obj.h"

namespace checker::repr {

/// Sizes first, then kinds, then by kind; an incorrect term ends the run with internal error
/// 2341 (as any other kind outside the terms does).
int CompareTrm(const TrmObj& a, const TrmObj& b);
/// Both operands through SkipLocPred first, then kinds, then by kind; internal error 2049 for
/// kinds outside the formulas.
int CompareFrm(const FrmObj& a, const FrmObj& b);
/// Term by term, stopping at the first difference.
int CompareTrmList(TrmList a, TrmList b);
/// The order of MAttrCollection: base attribute numbers, then the adjusted arguments term by
/// term with CompareAttrFull.
int CompareAttr(const AttrObj& a, const AttrObj& b);
/// The adjective-argument order of terms (raw unless an expanded comparison runs); internal
/// error 2351 for kinds outside the terms.
int CompareAttrFull(const TrmObj& a, const TrmObj& b);
int CompareTypFull(const TypObj& a, const TypObj& b);
int CompareFrmFull(const FrmObj& a, const FrmObj& b);
/// CompareAttrFull in expanded mode: private functors replaced by their values, functors by
/// base numbers and adjusted arguments.
int CompareTrmExpanded(const TrmObj& a, const TrmObj& b);
/// True while an expanded comparison runs.
extern bool ExpandedCompare;

/// Follows private functor terms with a correct value to that value, repeatedly.
const TrmObj& SkipLocFunc(const TrmObj& t);
/// Follows private predicate formulas with a correct value to that value; a negation of such a
/// formula whose value (followed) is a negation becomes that negation's argument, again.
const FrmObj& SkipLocPred(const FrmObj& f);

}  // namespace checker::repr
