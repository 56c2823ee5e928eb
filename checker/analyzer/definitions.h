// Definition, notation and registration blocks: the article's own patterns and constructors,
// written to the analysed article and put into the pending part of their lists, which is
// accepted at the end of each block.
#pragma once

#include <cstdint>
#include <vector>

#include "checker/base/constructor_kinds.h"
#include "checker/base/errors.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/pattern_obj.h"

namespace checker::analyzer {

/// The block records "+", "-", "*" (their symbol current): everything up to the block's end
/// ">"; the symbol after it is current afterwards.
void AnalyzeDefinitionBlock();
void AnalyzeNotationBlock();
void AnalyzeRegistrationBlock();

// The pieces the registration block shares with the definition blocks.

/// A pattern record of the parse file (its letter and format number current): the position
/// and the visible arguments (fixed-variable numbers) up to ";". The next symbol is not read.
struct PatternRecord {
    char letter = ' ';
    int32_t format = 0;
    base::Position pos;
    std::vector<int32_t> fixed;
};
PatternRecord ReadPatternRecord();

/// Reads the segments of a let (200 current) and makes their constants the next loci and
/// pattern arguments of the block: overflow 479 when the loci would pass the block's limit.
void AnalyzeLociLet();

/// Starts a block: the next symbol read, no assumption made, no pattern arguments, the
/// constants so far the block level; the sizes of the pattern lists recorded as accepted.
void StartBlock();
/// Ends a block: the pending patterns and clusters accepted, no pattern arguments.
void EndBlock();

}  // namespace checker::analyzer
