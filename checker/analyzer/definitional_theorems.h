// The definientia and definitional theorems of a definition block: the core formula of each
// theorem built from the definiens, the locus form in which the definiens objects keep their
// parts, and the article's definitional-theorem counter.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "checker/analyzer/definition_state.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/identify.h"

namespace checker::analyzer {

/// The article's definitional-theorem counter: raised once for every definition with a
/// definiens (one left erroneous by error 69 too, though it gets no definiens object) and once
/// for every cancelled definition; its value numbers the definiens (defnr) and the theorem.
/// Analyze resets it to 0.
extern int32_t gDefTheoremCounter;

/// The core of a "means" definitional theorem, in bound form: the conjunction over the cases
/// (Vi, Gi) of (Gi implies (f iff Vi)) and, with an otherwise part O, of ((not G1 and ...)
/// implies (f iff O)). Takes over the definiens and f. A definiens left erroneous (kind "?")
/// gives an incorrect formula; another kind than "m" fails assertion 2597.
repr::OwnedFrm MeansTheoremFormula(std::unique_ptr<repr::DefObj>&& d, repr::OwnedFrm f);

/// The same for an "equals" definiens with the equalities t = Vi and t = O; assertion 2598
/// unless the kind is "e" (or "?", which gives an incorrect formula).
repr::OwnedFrm EqualsTheoremFormula(std::unique_ptr<repr::DefObj>&& d, repr::OwnedTrm t);

/// Creates the definiens object of one stored definition (none for a cancelled one or one
/// whose definiens is erroneous, which still raise the counter) and appends it to the global
/// definientia, with the assumptions of the block before it. Takes over the node's loci types.
void CreateDefiniens(DefNode& node);

/// Creates the definiens objects of the block's definitions in order and writes a Definiens
/// element (relnr = its place in the global list) for each new one.
void CollectDefinientia(std::vector<std::unique_ptr<DefNode>>& nodes);

/// Writes the DefTheorem of one definition: for the block's loci and assumptions up to it,
/// the defined notion iff (or equal to) its definiens. Consumes the node's definiens.
void WriteDefinitionalTheorem(DefNode& node);

/// WriteDefinitionalTheorem for every node in order, then empties the list.
void WriteDefinitionalTheorems(std::vector<std::unique_ptr<DefNode>>& nodes);

/// The locus form, in place: a constant of the block that is a locus becomes the locus term
/// of its number, "it" the locus term numbered by the loci count.
void ToLocusForm(repr::FrmObj& f);
void ToLocusForm(repr::OwnedTrm& t);

}  // namespace checker::analyzer
