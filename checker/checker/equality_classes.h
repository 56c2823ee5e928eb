// The equality classes of one disjunct and the term table: every ground term of the disjunct's
// literals is entered ("collected") so that equal terms share one class; each class carries its
// members, its numeric value, the types and the adjectives of its members. Everything here is
// module-level state of the disjunct being decided: StartClasses creates it empty and
// ReleaseClasses frees it again on every path.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "checker/base/polynomials.h"
#include "checker/base/rcomplex.h"
#include "checker/repr/corr_obj.h"

namespace checker::checker {

/// The most classes one disjunct may have.
inline constexpr int32_t kMaxClasses = 4000;

/// The numeric value of a class.
struct ValRec {
    bool known = false;
    base::RComplex value;
};

/// One equality class.
struct ClassRec {
    /// The class term (kind 'E'), owned by the record: its number is the class's serial (later
    /// compact) number, its class-number field the class that holds it now.
    repr::TrmObj* classTerm = nullptr;
    ValRec value;
    /// The collected members, newest first, owned; empty once the class was merged away.
    std::vector<repr::TrmObj*> terms;
    bool alive = false;
    /// The types of the members, held without adjectives.
    std::vector<repr::OwnedTyp> types;
    /// The adjectives of the members; inconsistent means a contradiction.
    repr::OwnedAttrColl adjectives;
    /// Equations value = p in the variables x(k) (k a class number), in the order of
    /// ComparePolynomialsBySize.
    std::vector<std::unique_ptr<base::PolynomialObj>> polynomials;
};

/// The collected terms of one kind grouped by constructor number (functors by base number). The
/// collection only refers to the terms; the classes own them.
class ConCollection {
public:
    /// Enters a flat term under its number.
    void InsertTerm(repr::TrmObj* t);
    /// The first term entered under t's number that equals t by class, or null.
    repr::TrmObj* FindTerm(const repr::TrmObj& t) const;
    /// The terms of one number, null when there are none.
    const std::vector<repr::TrmObj*>* Group(int32_t nr) const;

    const std::map<int32_t, std::vector<repr::TrmObj*>>& Groups() const { return m_groups; }

    void Clear() { m_groups.clear(); }

private:
    std::map<int32_t, std::vector<repr::TrmObj*>> m_groups;
};

/// Classes 1 to kMaxClasses (entry 0 unused); allocated once and reused by every disjunct.
extern std::vector<ClassRec> gClasses;
extern int32_t gClassCount;
extern int32_t gClassTermCount;
/// A class was needed while kMaxClasses existed; the disjunct is abandoned with error 14.
extern bool gClassOverflow;
extern bool gContradiction;
/// Raised by every union and every newly known class value.
extern bool gClassesChanged;
/// The class term of each inferred constant met so far (null for the others).
extern std::vector<repr::TrmObj*> gConstClassTerms;
extern ConCollection gSchemeFuncTerms;
extern ConCollection gPrivFuncTerms;
extern ConCollection gFuncTerms;
extern ConCollection gSelectorTerms;
extern ConCollection gAggrTerms;
/// The Fraenkel terms entered into classes (referred to; the classes own them).
extern std::vector<repr::TrmObj*> gFraenkelTerms;
/// The literals that the classes do not absorb; a negative atom stands negated.
extern std::vector<repr::OwnedFrm> gPositiveAtoms;
extern std::vector<repr::OwnedFrm> gNegativeAtoms;
/// The number of binders around the term being collected.
extern int32_t gBoundVarDepth;

/// The current class of class k.
inline int32_t CurrentClass(int32_t k) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(gClasses[k].classTerm->link));
}

/// Whether the disjunct's search has to stop: refuted, or out of classes.
inline bool SearchStopped() {
    return gContradiction || gClassOverflow;
}

/// Frees a class term: the term disposers keep terms of kind 'E' alive, because every
/// collected term shares them.
void FreeClassTerm(repr::TrmObj* t);

/// Empty state for a new disjunct.
void StartClasses();
/// Frees every class, member, type and adjective collection and empties the term table and the
/// atoms; the state is as after StartClasses.
void ReleaseClasses();

/// Enters t and its subterms; afterwards t is the class term of its class, or t is unchanged
/// when it cannot have one (it holds a bound variable, or the classes ran out).
void CollectTerm(repr::OwnedTrm& t);
void CollectTrmList(repr::TrmList list);
void CollectAttrColl(repr::MAttrCollection& c);
/// Lower adjectives, upper adjectives, arguments; nothing for null.
void CollectTypTerms(repr::TypObj* t);
/// The terms of a literal (verum, conjunction, atoms, qualification, universal, negation).
void CollectFrmTerms(repr::FrmObj& f);

/// Attaches the type (taken over) with its widenings and its structure prefixes to class c.
void AddTypeToClass(repr::OwnedTyp t, int32_t c);
/// t (its arguments class terms or collectable) joins class c, or c becomes the class that an
/// equal term already has. Takes t over.
void AddTermToClass(repr::OwnedTrm t, int32_t& c);
/// Compact numbers 1..n for the n live classes; every class term then names the compact number
/// of the class it belongs to; the adjective collections are rebuilt.
void RenumberClasses();

}  // namespace checker::checker
