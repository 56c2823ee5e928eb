// Justifications, proofs with the thesis left after each step, diffuse reasonings with the
// thesis built from their items, and the statements of the proof text.
#pragma once

#include <cstdint>
#include <memory>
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

/// Records a segment ("D" for a let, "C" for take x = t) of the constants above `base` in the
/// context list; a type that uses a constant of the block that is no locus is error 50 and,
/// like an incorrect type, leaves the segment out and sets the context error flag.
void RecordContextSegment(char kind, int32_t base);
/// Records a formula ("A" an assumption, "B" a conclusion), taken over; one that uses a
/// constant of the block that is no locus is error 68 and, like an incorrect one, is left out
/// and sets the context error flag.
void RecordContextFormula(char kind, repr::OwnedFrm f);

/// As AnalyzeJustification with the justification's first symbol already current.
void JustifyAfterSymbol(const Label& label, repr::OwnedFrm sentence);

/// Saves the state of the enclosing text (constants, counters, thesis, diffuse context,
/// private definitions) and counts a level of the term-type cache; the destructor restores it,
/// so a definition, notation or registration block leaves nothing behind.
class BlockStateGuard {
public:
    BlockStateGuard();
    ~BlockStateGuard();
    BlockStateGuard(const BlockStateGuard&) = delete;
    BlockStateGuard& operator=(const BlockStateGuard&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

/// Reads the "Q" segments after a let, given or consider record (its position read) up to the
/// closing ";" and makes their variables constants; the next symbol is current afterwards.
/// Returns the constants' count before the segments.
int32_t ReadVariableSegments();
/// Writes the constants from number `from` + 1 on as typed variables.
void WriteTypedVariablesFrom(int32_t from);
/// The Assume element of an assumption (202 current, its position unread); returns the
/// conjunction of its propositions.
repr::OwnedFrm ReadAssumptionItem();

/// The Given element of a given (204 current, its position unread): its constants, their
/// existential sentence and its propositions; returns the existential sentence.
repr::OwnedFrm ReadGivenItem();

/// A statement of the proof text whose symbol is current: a labelled sentence, a diffuse
/// reasoning; another record is internal error 2070. Leaves the next record's symbol current.
void AnalyzeRegularStatement();

}  // namespace checker::analyzer
