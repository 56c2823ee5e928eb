// Justifications, proofs with the thesis left after each step, diffuse reasonings with the
// thesis built from their items, and the statements of the proof text.
#pragma once

#include <cstdint>
#include <vector>

#include "checker/base/errors.h"
#include "checker/repr/corr_obj.h"

namespace checker::analyzer {

/// The label before a proposition: number (0 when unlabelled), identifier, position.
struct Label {
    int32_t nr = 0;
    int32_t id = 0;
    base::Position pos;
};

/// A step of a diffuse reasoning recorded for its thesis: "A" an assumption, "B" a conclusion,
/// "C" a constant introduced by take x = t, "D" a segment of let.
struct ContextEntry {
    char kind = 'A';
    int32_t base = 0;                        ///< "C", "D": the constants above this count
    std::vector<int32_t> vids;               ///< "C", "D"
    std::vector<repr::OwnedTyp> boundTypes;  ///< "C", "D": the types in bound form
    std::vector<repr::OwnedTyp> constTypes;  ///< "C", "D": the types over the constants
    repr::OwnedFrm boundForm;                ///< "A", "B"
    repr::OwnedFrm constForm;                ///< "A", "B"
};

/// The context list of the current diffuse reasoning or definition block, oldest first (the
/// list only grows inside one block, so a count of entries names the list as it was).
const std::vector<ContextEntry>& ContextEntries();

/// Universal quantifiers over the entry's variables in bound form, the last innermost; an
/// incorrect f stays incorrect. Takes over f.
repr::OwnedFrm QuantifyBoundSegment(const ContextEntry& e, repr::OwnedFrm f);

/// Reads the label record whose symbol "E" is current: the identifier and the position.
Label ReadLabel();

/// Reads what follows a sentence: a simple justification (34), a proof (47) or nothing (a
/// skipped proof), and writes the sentence's Proposition with it. Leaves the next record's
/// symbol current.
void AnalyzeJustification(const Label& label, repr::OwnedFrm sentence);

/// The premises of a scheme (SchemePremises) and the justification of its thesis; the symbol
/// after the scheme's end is current afterwards.
void AnalyzeSchemePremisesAndProof(repr::OwnedFrm thesis);

/// The bound form of a formula or type, in place: a locus (kind "A") becomes the bound
/// variable of its number, bound variables rise by the loci count, a constant of the block
/// that is a locus becomes the bound variable of its locus, "it" the bound variable numbered by
/// the loci count.
void ToBoundForm(repr::FrmObj& f);
void ToBoundForm(repr::TypObj& t);

/// A statement of the proof text whose symbol is current: a labelled sentence, a diffuse
/// reasoning; another record is internal error 2070. Leaves the next record's symbol current.
void AnalyzeRegularStatement();

}  // namespace checker::analyzer
