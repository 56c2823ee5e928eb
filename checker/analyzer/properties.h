// The properties stated after a predicate or functor definition (symmetry, reflexivity,
// commutativity, ...): whether the property fits the defined notion, its recording in the
// notion's property set, and its proof obligation, built from the definiens or, for a
// redefinition without one, from the redefined notion itself.
#pragma once

#include <cstdint>

#include "checker/base/property_kinds.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/identify.h"
#include "checker/repr/pattern_obj.h"

namespace checker::analyzer {

/// What the property items read of the definition they follow; the definition block fills it
/// and reads `properties` and `propertyStated` back. All pointers are borrowed for the items.
struct PropertyItem {
    char letter = ' ';                          ///< constructor kind letter of the item
    const repr::DefObj* definiens = nullptr;    ///< the item's definiens, null when it has none
    const repr::PatternObj* pattern = nullptr;  ///< the pattern the item created (newest of its
                                                ///< list), null when none
    const repr::TypObj* resultType = nullptr;   ///< the type of "it" of a functor
    int32_t constrNr = 0;                       ///< the item's constructor
    int32_t superfluous = 0;                    ///< loci before the redefined notion's own
    bool redefinition = false;
    bool antonym = false;            ///< the item redefines its notion through an antonym
    bool noAssumption = true;        ///< no assume or given earlier in the block
    repr::PropertiesRec properties;  ///< receives the stated properties and their arguments
    bool propertyStated = false;     ///< set by the first property item
};

/// The outcome of checking a property against its item.
enum class PropertyStatus : uint8_t {
    kUnchecked,  ///< not a predicate or functor definition
    kApplies,
    kArgCount,        ///< wrong number of visible arguments
    kArgsNotLoci,     ///< an argument is no locus, or the two types are not strictly equal
    kAssumptionMade,  ///< an assumption in the block, or cases without an otherwise part
};

/// The property's arguments: locus numbers of the visible arguments and their constants
/// (fixed-variable numbers); the second ones are 0 for a property of one argument.
struct PropertyArgs {
    PropertyStatus status = PropertyStatus::kUnchecked;
    int32_t arg1 = 0;
    int32_t arg2 = 0;
    int32_t const1 = 0;
    int32_t const2 = 0;
};

/// The constant (fixed-variable number) of the block whose locus is `locus`; 0 when none.
int32_t ConstantOfLocus(int32_t locus);

/// The check of a property of two arguments (p 1 to 9) or of one (p 10, 11) against the
/// item's newest pattern.
PropertyArgs CheckPropertyArgs(const PropertyItem& item, bool twoArgs);

/// Sets the bit of property p in the item's properties with the property's arguments; through
/// an antonym, reflexivity and irreflexivity, connectedness and antisymmetry exchange their
/// bits.
void RecordProperty(PropertyItem& item, int32_t p, const PropertyArgs& args);

/// The definiens of the item as a formula whose bound variables are raised by `shift`, the
/// first constant becoming bound variable k1, the second k2 and "it" bound variable k0. A
/// redefinition without definiens gives the redefined predicate on the constants of its loci;
/// otherwise (no definiens, or one left erroneous) an incorrect formula.
repr::OwnedFrm DefiniensInstance(const PropertyItem& item,
                                 const PropertyArgs& args,
                                 int32_t shift,
                                 int32_t k0,
                                 int32_t k1,
                                 int32_t k2);

/// The obligation of property p (1 to 11) for the item whose check gave `args` (an incorrect
/// formula unless the property applies); errors 77, 78, 84, 85, 89 stand at base::CurPos.
/// Another p is internal error 2013.
repr::OwnedFrm PropertyFormula(base::PropertiesKind p,
                               const PropertyItem& item,
                               const PropertyArgs& args);

/// The property item of the current definition item (its definiens state and the block's
/// loci): the letter, the pattern the item created, its constructor (the redefined one, 0 for
/// a new one), its result type (borrowed, may be null) and whether it redefines through an
/// antonym.
PropertyItem CurrentPropertyItem(char letter,
                                 const repr::PatternObj& pattern,
                                 int32_t constrNr,
                                 const repr::TypObj* resultType,
                                 bool antonym);

/// Analyses every property item ("X" records) whose symbol is current and writes each as a
/// JustifiedProperty; leaves the next record's symbol current.
void AnalyzeProperties(PropertyItem& item);

}  // namespace checker::analyzer
