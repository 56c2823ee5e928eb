// The equalities of terms, types, adjectives and formulas: structural after replacing private
// functors and predicates by their values and inferred constants by their terms, with
// redefinitions followed; the strict forms compare own numbers.
#pragma once

#include "checker/repr/corr_obj.h"

namespace checker::repr {

/// Internal error 2050 for a qua term or a kind outside the terms.
bool EqTrm(const TrmObj& a, const TrmObj& b);
bool EqTrmList(TrmList a, TrmList b);
bool StrictEqTrm(const TrmObj& a, const TrmObj& b);
bool EqAttr(const AttrObj& a, const AttrObj& b);
bool StrictEqAttr(const AttrObj& a, const AttrObj& b);
/// The test of the same base number and the same value (arguments not compared).
bool SameBaseAndValue(const AttrObj& a, const AttrObj& b);
/// a's lower adjectives a subset of b's upper ones, and b's lower of a's upper, under test.
bool EqAttrColls(const TypObj& a, const TypObj& b, AttrTest test);
/// Internal error 2048 for kinds other than '?', 'G', 'M'.
bool EqTyp(const TypObj& a, const TypObj& b);
/// Internal error 2004 for kinds other than '?', 'G', 'M'.
bool StrictEqTyp(const TypObj& a, const TypObj& b);
/// Adjectives ignored; internal error 2051 for kinds other than 'G', 'M'.
bool EqRadixTyp(const TypObj& a, const TypObj& b);
/// b has no lower adjectives, or they are a subset of a's upper ones under test.
bool AttrsIncluded(const TypObj& a, const TypObj& b, AttrTest test);
/// Internal error 2049 for kinds outside the formulas.
bool EqFrm(const FrmObj& a, const FrmObj& b);

}  // namespace checker::repr
