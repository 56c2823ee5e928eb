// The definientia and definitional theorems of a definition block: the core formula of each
// theorem built from the definiens, the locus form in which the definiens objects keep their
// parts, and the article's definitional-theorem counter.
#pragma once

#include <cstdint>
#include <memory>

#include "checker/repr/corr_obj.h"
#include "checker/repr/identify.h"

namespace checker::analyzer {

/// The article's definitional-theorem counter: raised once for every definition that gets a
/// definiens object and once for every cancelled definition; its value numbers the definiens
/// (defnr) and the theorem. Analyze resets it to 0.
extern int32_t gDefTheoremCounter;

/// The core of a "means" definitional theorem, in bound form: the conjunction over the cases
/// (Vi, Gi) of (Gi implies (f iff Vi)) and, with an otherwise part O, of ((not G1 and ...)
/// implies (f iff O)). Takes over the definiens and f. A definiens left erroneous (kind "?")
/// gives an incorrect formula; another kind than "m" fails assertion 2597.
repr::OwnedFrm MeansTheoremFormula(std::unique_ptr<repr::DefObj>&& d, repr::OwnedFrm f);

/// The same for an "equals" definiens with the equalities t = Vi and t = O; assertion 2598
/// unless the kind is "e" (or "?", which gives an incorrect formula).
repr::OwnedFrm EqualsTheoremFormula(std::unique_ptr<repr::DefObj>&& d, repr::OwnedTrm t);

/// The locus form, in place: a constant of the block that is a locus becomes the locus term
/// of its number, "it" the locus term numbered by the loci count.
void ToLocusForm(repr::FrmObj& f);
void ToLocusForm(repr::OwnedTrm& t);

}  // namespace checker::analyzer
