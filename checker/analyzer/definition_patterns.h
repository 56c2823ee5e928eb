// The pieces the definition, notation, registration and structure items share: the loci of a
// block, the article's patterns, the search of the pattern a redefinition or notation names,
// and the numbers of new constructors.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "checker/base/constructor_kinds.h"
#include "checker/base/errors.h"
#include "checker/base/mobjects.h"
#include "checker/base/xml_names.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/pattern_obj.h"

namespace checker::analyzer {

/// A pattern record of the parse file (its letter and format number current): the position
/// and the visible arguments (fixed-variable numbers) up to ";". The next symbol is not read.
struct PatternRecord {
    char letter = ' ';
    int32_t format = 0;
    base::Position pos;
    std::vector<int32_t> fixed;
};

PatternRecord ReadPatternRecord();

/// The locus the constant is, 0 when it is none.
int32_t LocusOf(int32_t fixed);

/// A new pattern of the kind from the record (visible arguments translated to loci; a
/// non-locus argument makes it unusable, format 0), numbered after the article's patterns of
/// its kind, over the block's argument types, after the accessibility check (error 100 at the
/// record's position; `accessible`, when given, tells whether it passed). It is not yet in its
/// list.
std::unique_ptr<repr::PatternObj> CreatePattern(base::NotationKind kind,
                                                const PatternRecord& rec,
                                                bool* accessible = nullptr);
/// The same with the visible arguments given as locus numbers.
std::unique_ptr<repr::PatternObj> CreatePatternOverLoci(base::NotationKind kind,
                                                        int32_t format,
                                                        base::Position pos,
                                                        const std::vector<int32_t>& visible,
                                                        bool* accessible = nullptr);

/// The arguments (the loci terms) of the identified pattern must be the last n loci of the
/// block, in order: 107 when there are fewer loci, 108 for an argument that is no locus, 109
/// for one out of place. On success their copies are the pattern arguments of gDefiniens.
bool CheckLoci(repr::TrmList loci, int32_t n, base::Position pos);

/// The outcome of the search of the pattern a redefinition or notation names.
struct Redefined {
    const repr::PatternObj* pattern = nullptr;  ///< null: none found
    int32_t index = 0;                          ///< its position in its list
    bool lociOk = false;
};

/// The newest accepted pattern of the kind with the record's format whose loci fit the
/// record's arguments and whose constructor is no redefinition; then CheckLoci.
Redefined SearchRedefined(base::NotationKind kind, const PatternRecord& rec);

/// The number the next constructor of the kind gets; AppendConstructor puts it into its table
/// and returns its number.
int32_t NextConstrNr(base::ConstructorsKind kind);
int32_t AppendConstructor(std::unique_ptr<repr::ConstrObj> c);
/// Copies of the block's argument types.
base::MCollection ArgTypesCollection();

/// The start tag of Definition with its kind letter, redefinition, and the definiens' label
/// and position when there is one.
void WriteDefinitionStart(char letter, bool redefinition);

/// Reads the segments of a let (200 current) and makes their constants the next loci and
/// pattern arguments of the block: overflow 479 when the loci would pass the block's limit.
void AnalyzeLociLet();

/// Starts a block: the next symbol read, no assumption made, no pattern arguments, the
/// constants so far the block level; the sizes of the pattern lists recorded as accepted.
void StartBlock();
/// Ends a block: the pending patterns and clusters accepted, no pattern arguments.
void EndBlock();

/// Reads the position of a block (its record current), starts it (StartBlock) and writes the
/// start tag of `elem` with the position.
void OpenBlock(base::TXMLElemKind elem);
/// At the block's ">": reads the end position and writes EndPosition and the end of `elem`.
void CloseBlockElement(base::TXMLElemKind elem);

}  // namespace checker::analyzer
