// The instantiation of universal premises: after a disjunct's classes are closed, a universal
// literal is refuted when some assignment of classes to its quantified variables makes its body
// false. The leading quantifiers become free variables, the negated body is brought to a
// disjunctive normal form, and for each of its disjuncts the sets of substitutions (free
// variable -> class) under which each literal holds are multiplied; a non-empty product is an
// instance. The unifier only reads the tables that ExportClasses filled.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "checker/checker/inst_collection.h"
#include "checker/checker/prechecker.h"
#include "checker/repr/corr_obj.h"

namespace checker::checker {

/// The type of free variable v at position v - 1; owned. Lives for one UnifyUniversal.
extern std::vector<repr::OwnedTyp> gFreeVarTypes;
/// The number of free-variable types when the current chain of removed quantifiers began.
extern int32_t gFreeVarBase;
/// Subtracted from a pattern's bound variables while a Fraenkel term of a class is matched.
extern int32_t gBoundVarOffset;

/// The key of the instance set binding variable v (from 1) to class k.
inline constexpr int32_t InstanceKey(int32_t k, int32_t v) {
    return k + 4000 * v;
}

/// The instance sets per (class, variable), computed once per UnifyUniversal and shared by the
/// sets that use them. Empty between calls.
extern std::map<int32_t, std::unique_ptr<TCollNrItem>> gInstanceCache;
/// Sets taken out of the cache; they keep their shared functions alive until the call ends.
extern std::vector<std::unique_ptr<TCollNrItem>> gRetiredInstances;
/// The literals of the universal formula being unified.
extern LiteralList gUnifierLiteralList;

/// Whether an instance of the formula is false in the current classes. All unifier state is
/// made and freed inside; gCurLiteralList is null afterwards and the unifier's normal-form
/// handlers stay installed. A product beyond kMaxProductSize sets gInstOverflow and gives false.
bool UnifyUniversal(const repr::FrmObj& f);

/// The normal-form handlers of the unifier: a removed quantifier becomes a free variable.
void StartFreeVarChain();
void BoundVarToFreeVar(repr::OwnedTrm& slot);
void AddFreeVarOfType(repr::OwnedTyp type);
void InstallUnifierHandlers();

/// The substitutions under which the literal holds (positive) or fails (negative) in the
/// classes. Internal assertion 2359 (2358) for a negation, conjunction or verum.
InstCollection PositiveLiteralInstances(const repr::FrmObj& l);
InstCollection NegativeLiteralInstances(const repr::FrmObj& l);
/// The product of the sets, smallest first; a set with one substitution is joined into the
/// others. Top for no sets.
InstCollection ProductOfInstances(ULCollection&& u);

/// The substitutions under which the pattern s (it may hold free variables) equals q by class.
InstCollection UnifyTerms(const repr::TrmObj& s, const repr::TrmObj& q);
InstCollection UnifyTermLists(repr::TrmList l1, repr::TrmList l2);
InstCollection UnifyFunctor(const repr::TrmObj& s, const repr::TrmObj& q);
InstCollection UnifyFraenkel(const repr::TrmObj& s, const repr::TrmObj& q);
InstCollection UnifyFormulas(const repr::FrmObj& f, const repr::FrmObj& g);
InstCollection UnifyTypes(const repr::TypObj& t1, const repr::TypObj& t2);
InstCollection UnifyRadix(const repr::TypObj& t1, const repr::TypObj& t2);
InstCollection UnifyAttr(const repr::AttrObj& a, const repr::AttrObj& b);
InstCollection UnifyAttrOpposite(const repr::AttrObj& a, const repr::AttrObj& b);
/// Every adjective of a is met by one of b; null collections are empty.
InstCollection UnifyAttrsIncluded(const repr::MAttrCollection* a,
                                  const repr::MAttrCollection* b,
                                  bool patternFirst);
/// The substitutions under which class k has a type of t's radix and t's lower adjectives.
InstCollection UnifyTypeWithClass(int32_t k, const repr::TypObj& t);
/// The cached set binding variable v to class k (when the class fits v's type).
InstCollection InstancesOfVarInClass(int32_t k, int32_t v);
/// Top when class k (the subject of l, a class term) holds l's adjective with that value.
InstCollection AttrFormulaInClass(const repr::FrmObj& l, uint8_t value);
/// Adds, for each class, the substitutions that put both property arguments of p into it.
void SameClassInstances(InstCollection& result, const repr::FrmObj& p);

/// Adds, for each predicate formula of the list with p's base number, the substitutions under
/// which p with its two property arguments exchanged equals that formula (base arguments). A
/// predicate whose constructor names no pair of property arguments adds nothing.
void SwappedPredInstances(InstCollection& result,
                          const repr::FrmObj& p,
                          const std::vector<repr::OwnedFrm>& list);

/// Replaces, in place, every subterm that has a class by that class's term (the replaced term
/// is freed); class terms, loci and bound variables stay, the parts of a term without a class
/// are walked. Internal error 2096 for a kind outside the walk.
void ReplaceByClassTerms(repr::OwnedTrm& t);
void ReplaceByClassTermsInList(repr::TrmList list);
void ReplaceByClassTermsInTyp(repr::TypObj& t);
void ReplaceByClassTermsInFrm(repr::FrmObj& f);

/// The compact class of a term that need not be in the tables, 0 when it has none.
int32_t TermClassNr(const repr::TrmObj& t);
/// Whether two terms are equal, a class term on the right standing for its class's terms.
bool MatchTermToClass(const repr::TrmObj& l, const repr::TrmObj& r);
bool MatchTermListToClass(repr::TrmList l, repr::TrmList r);

/// The copy of a premise that the unifier normalises: attribute formulas whose subject is not a
/// class term become qualifying formulas; types carry their adjectives instantiated.
repr::OwnedFrm CopyForUnify(const repr::FrmObj& f);
repr::OwnedTyp CopyTypForUnify(const repr::TypObj& t);
/// (s is T) where T is s's declared type with the adjective added, or not verum when it clashes.
repr::OwnedFrm AttrFormulaToQual(repr::OwnedTrm s,
                                 int32_t nr,
                                 uint8_t value,
                                 repr::OwnedTrmList args);

}  // namespace checker::checker
