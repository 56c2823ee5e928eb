// The state that the items of a definition, notation or registration block share: the loci
// and pattern arguments of the block, the definiens of the current definition item with its
// correctness formulas, and the definition list (one DefNode per item) that the definientia
// and the definitional theorems are built from at the block's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "checker/base/errors.h"
#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/base/property_kinds.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/identify.h"

namespace checker::analyzer {

/// Loci allowed in a definition or notation block; in a registration block kRegistrationLoci.
inline constexpr int32_t kDefinitionLoci = 10;
inline constexpr int32_t kRegistrationLoci = 20;

/// The loci and pattern arguments of the current block.
struct BlockLoci {
    int32_t limit = kDefinitionLoci;
    /// Per argument (from 0): the fixed variable it is, and its type in locus form (owned).
    std::vector<int32_t> argFixed;
    std::vector<repr::OwnedTyp> argTypes;
    bool noAssumption = true;    ///< no assume or given so far in the block
    repr::OwnedFrm assumptions;  ///< the conjunction of the block's assumptions, null: none
};

extern BlockLoci gLoci;

/// One definition item of a block: what the definientia and definitional theorems need.
/// A cancelled definition has defKind ' ' and constrKind ':'.
struct DefNode {
    char defKind = ' ';     ///< 'm' means, 'e' equals, ' ' none
    char constrKind = ' ';  ///< 'M', 'K', 'R', 'V', ':'
    int32_t constrNr = 0;
    int32_t labelNr = 0;
    int32_t labelId = 0;
    std::unique_ptr<repr::DefObj> definiens;  ///< null for a cancelled item
    int32_t fixedCount = 0;                   ///< constants when it was made
    int32_t argCount = 0;                     ///< pattern arguments when it was made
    std::vector<int32_t> loci;                ///< fixed-variable numbers of the arguments
    repr::OwnedFrm assumptions;               ///< the block's assumptions so far, null: none
    size_t contextCount = 0;                  ///< entries of the block's context list then
    int32_t lociCount = 0;                    ///< the arguments, one more when "it" is a locus
    base::IntSequence essentials;       ///< locus numbers after the superfluous ones, then "it"'s
    base::MCollection lociTypes{0, 4};  ///< TypObj (owned), taken from the definiens state
};

/// The definition list of the current block, in the order of its items.
extern std::vector<std::unique_ptr<DefNode>> gDefinitionList;

/// The definiens of the current definition item.
struct DefiniensState {
    char kind = ' ';  ///< 'm', 'e', or ' ' when the item has none
    int32_t labelNr = 0;
    int32_t labelId = 0;
    base::Position pos;
    base::MCollection lociTypes{0, 4};  ///< TypObj (owned): argument types, then "it"'s
    bool itIsLocus = false;
    std::unique_ptr<repr::DefObj> definiens;
    char constrKind = ' ';
    int32_t constrNr = 0;  ///< the redefined constructor, 0 for a new one
    bool redefinition = false;
    repr::OwnedTyp resultType;  ///< the type of "it" (functors and modes)
    int32_t superfluous = 0;
    /// The arguments of the redefined pattern (copies of the loci terms), from CheckLoci.
    std::vector<repr::OwnedTrm> patternArgs;
    /// The redefined constructor's properties, their argument positions shifted by the
    /// superfluous loci: a new constructor of the redefinition has them too.
    repr::PropertiesRec inherited;
};

extern DefiniensState gDefiniens;

/// One correctness formula per CorrectnessKind; the slot of syErrCorrectness holds an
/// incorrect formula for the whole pass, the others are null when no condition is owed.
extern repr::OwnedFrm gCorrectness[base::kCorrectnessKindCount];

/// The identifications the article has registered so far, in order.
extern std::vector<std::unique_ptr<repr::ExpConstrDefObj>> gIdentifications;

/// Empties the definition list, the definiens state, the identifications and the loci: the
/// state of a pass that has not begun.
void ResetDefinitionState();

/// Clears the definiens state and every correctness slot but syErrCorrectness's.
void ClearDefinitionItem();

}  // namespace checker::analyzer
