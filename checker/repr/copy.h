// Copies of terms, types, formulas and adjectives: plain deep copies (pids kept), expanding
// copies (private functors and predicates replaced by their values, pids dropped) and
// substituting copies (loci replaced by given terms, bound variables lifted to the level at
// which the copy is made).
#pragma once

#include "checker/base/mobjects.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

/// A deep copy; an 'E' term is returned as it is (shared). Under substitution a locus 'A' nr
/// becomes a copy of substitute nr whose bound variables above the base level are raised by
/// BoundLevel minus the base level; internal assertion 2045 for a locus
/// without a substitute.
/// Internal error 2044 for a kind outside the term kinds.
OwnedTrm CopyTrm(const TrmObj& t);
OwnedTrmList CopyTrmList(TrmList list);
/// All but the last cell; null for null.
OwnedTrmList CopyTrmListButLast(TrmList list);
OwnedTyp CopyTyp(const TypObj& t);
/// Appends copies of all types of the collection to `out`.
void CopyTypCollection(const base::MCollection& types, base::MCollection& out);
/// The radix: both collections copied; 'G' its number and copied arguments; 'M' the base mode
/// number and the arguments without the superfluous ones; '?' nr 0, no arguments; internal
/// error 2133 otherwise. No pid.
OwnedTyp CopyRadixTyp(const TypObj& t);
/// Deep copy keeping the pid.
OwnedAttr CopyAttr(const AttrObj& a);
/// The source's count as capacity, its growth step and consistency flag; adjectives copied and
/// stored through AtInsert, so that sharing applies.
OwnedAttrColl CopyAttrColl(const MAttrCollection& c);

inline OwnedFrm CopyFrm(const FrmObj& f) {
    return f.CopyFrm();
}

// Expanding copies (pid 0).
/// Internal error 2644 for kinds outside the terms.
OwnedTrm CopyExpTrm(const TrmObj& t);
OwnedTrmList CopyExpTrmList(TrmList list);
OwnedTyp CopyExpTyp(const TypObj& t);
/// The adjectives with expanded arguments, stored by their key; the consistency flag kept.
OwnedAttrColl CopyExpAttrColl(const MAttrCollection& c);
/// Internal error 2643 for kinds outside the formulas.
OwnedFrm CopyExpFrm(const FrmObj& f);

// Substituting copies: every term of the list becomes the substitute of the locus of its
// position; the substitution is off afterwards.
OwnedTrm InstTrm(const TrmObj& t, TrmList list);
OwnedTyp InstTyp(const TypObj& t, TrmList list);
OwnedAttrColl InstAttrColl(const MAttrCollection& c, TrmList list);
OwnedFrm InstFrm(const FrmObj& f, TrmList list);
/// Substitutes from the loci table, entries 1 up to the first empty one.
OwnedTrm CopyTrmWithLociTable(const TrmObj& t);
OwnedFrm InstFrmWithLociTable(const FrmObj& f);
/// Substitutes from the list plus one more term, then a copy of the formula.
OwnedFrm InstFrmWithExtra(const FrmObj& f, TrmList list, const TrmObj& extra);
/// One substitute term (locus 1), then a copy of the type.
OwnedTyp InstTypWithOne(const TypObj& t, const TrmObj& subst);

/// The current argument list that SetLocusFromList reads from; borrowed.
extern TrmList LociArgList;
/// Entry i := a copy of the next term of LociArgList, which advances; internal error 2537 when
/// the list is exhausted; a term of kind kTrmExactLocus also sets the flag of entry i.
void SetLocusFromList(int32_t i);

}  // namespace checker::repr
