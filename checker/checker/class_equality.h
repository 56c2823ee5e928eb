// Equality of terms, term lists and adjectives modulo the equality classes of the disjunct being
// decided: a term that carries a class number equals exactly the terms of the same class; other
// terms compare by kind, number and arguments.
#pragma once

#include <cstdint>

#include "checker/repr/corr_obj.h"

namespace checker::checker {

/// The class-number field of a term: the equality class it belongs to (a class term) or was
/// entered under (a collected term); 0 when it has none. Kept in the term's link.
inline int32_t ClassNrOf(const repr::TrmObj& t) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(t.link));
}

inline void SetClassNr(repr::TrmObj& t, int32_t nr) {
    t.link = reinterpret_cast<void*>(static_cast<intptr_t>(nr));
}

/// Internal error 2022 for a kind outside the ground terms.
bool EqualTermsByClass(const repr::TrmObj& a, const repr::TrmObj& b);
/// Two Fraenkel terms with pairwise equal bound-variable types, sample terms and separation
/// formulas, all by class.
bool EqualFraenkelParts(const repr::TrmObj& a, const repr::TrmObj& b);
/// Equal length and pairwise EqualTermsByClass.
bool EqualTermListByClass(repr::TrmList a, repr::TrmList b);
/// As EqualTermListByClass on the lists without their last elements.
bool EqualTermListButLast(repr::TrmList a, repr::TrmList b);
/// Same base attribute, same value, base arguments equal by class (an AttrTest).
bool EqualAttrsByClass(const repr::AttrObj& b, const repr::AttrObj& a);

/// Same kind; modes by base number, structures by number; adjectives included both ways; the
/// base arguments equal by class. Internal error 2020 for other kinds.
bool EqualTypesByClass(const repr::TypObj& a, const repr::TypObj& b);
/// Formulas equal modulo classes; a symmetric predicate also with its property arguments
/// exchanged. Internal error 2021 for other kinds.
bool EqualFormulasByClass(const repr::FrmObj& a, const repr::FrmObj& b);
/// Whether the two collections hold one adjective with opposite values.
bool AttrCollsClash(const repr::MAttrCollection& a, const repr::MAttrCollection& b);

}  // namespace checker::checker
