// Justifications, proofs with the thesis left after each step, diffuse reasonings with the
// thesis built from their items, and the statements of the proof text.
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/errors.h"
#include "checker/repr/corr_obj.h"

namespace checker::analyzer {

/// The label before a proposition: number (0 when unlabelled), identifier, position.
struct Label {
    int32_t nr = 0;
    int32_t id = 0;
    base::Position pos;
};

/// Reads the label record whose symbol "E" is current: the identifier and the position.
Label ReadLabel();

/// Reads what follows a sentence: a simple justification (34), a proof (47) or nothing (a
/// skipped proof), and writes the sentence's Proposition with it. Leaves the next record's
/// symbol current.
void AnalyzeJustification(const Label& label, repr::OwnedFrm sentence);

/// The premises of a scheme (SchemePremises) and the justification of its thesis; the symbol
/// after the scheme's end is current afterwards.
void AnalyzeSchemePremisesAndProof(repr::OwnedFrm thesis);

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
