// The definiens of a definition item ("means" or "equals", plain or by cases) read from the
// parse file and analysed, the correctness conditions built from it, and the analysis of the
// correctness items that justify them.
#pragma once

#include "checker/analyzer/definition_state.h"
#include "checker/repr/corr_obj.h"

namespace checker::analyzer {

/// Reads the definiens when the current symbol is "m" or "e" into gDefiniens (kind, label,
/// position, the analysed DefObj); otherwise leaves the kind blank and reads nothing. With
/// `negate` every "means" part and the otherwise part are negated. `resultType` (borrowed,
/// may be null) is the type of "it". A definiens that uses a constant of the block that is not
/// a locus gets error 69 and becomes the incorrect definiens of kind '?'. The next symbol is
/// current afterwards. Builds consistency when there are cases.
void AnalyzeDefiniens(bool negate, const repr::TypObj* resultType);

/// The conditions of a new functor: "means" existence and uniqueness, "equals" existence (in
/// the coherence slot); of a new mode: existence. An incorrect definiens gives incorrect
/// formulas. `type` is the result type.
void BuildFunctorConditions(const repr::TypObj& type);
void BuildModeConditions(const repr::TypObj& type);

/// The compatibility of a redefinition of the constructor (letter, number) over `args`
/// (the redefined pattern's loci terms): verum without a definiens.
repr::OwnedFrm BuildCompatibility(char letter,
                                  int32_t nr,
                                  const std::vector<repr::OwnedTrm>& args,
                                  const repr::TypObj* type);

/// Reads the correctness items ("Y") and a "correctness" item (135) that follow a definition
/// or registration, writing each with its justification; a condition that is not owed is
/// justified as an incorrect formula. Its slot is cleared once justified.
void AnalyzeCorrectnessConditions();

}  // namespace checker::analyzer
