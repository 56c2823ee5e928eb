// Walks over terms, types, formulas and clusters that hand the slot of every variable-like
// subterm to a procedure that may replace the term in it. The current procedure is global while
// a walk runs and restored after it, so walks nest; a switch makes walks count the binding level
// in BoundLevel while they are inside a quantifier or a Fraenkel term.
#pragma once

#include <cstdint>

#include "checker/base/mobjects.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

class ClusterObj;

/// Argument lists longer than this end a walk with internal error 2018.
inline constexpr int32_t kMaxWalkArgs = 20;

/// The procedure of the walk that runs (null outside a walk).
extern TrmSlotProc CurrentWalkProc;
/// While set, the walks count binding levels in BoundLevel (gWalkTracksDepth of the Checker).
extern bool WalkCountsLevels;

/// Internal error 2053 for a qua term or a kind outside the terms.
void WithinTrm(OwnedTrm& slot, TrmSlotProc proc);
void WithinTrmList(TrmList list, TrmSlotProc proc);
void WithinTyp(TypObj& t, TrmSlotProc proc);
void WithinAttrColl(MAttrCollection& c, TrmSlotProc proc);
void WithinFrm(FrmObj& f, TrmSlotProc proc);
void WithinTypColl(base::MCollection& types, TrmSlotProc proc);
/// Registered: consequent, loci types, type; conditional: also the antecedent; functor:
/// consequent, loci types, term, type when present.
void WithinCluster(ClusterObj& c, TrmSlotProc proc);

// The parts walked with the current procedure (for the formula walks of corr_obj.h).
void WalkTrm(OwnedTrm& slot);
void WalkTrmList(TrmList list);
void WalkTyp(TypObj& t);

// Offered procedures.
/// Raises every bound variable by BoundLevel.
void ShiftBoundVarsUp(OwnedTrm& slot);
/// Lowers every bound variable numbered above BoundLevel by BoundLevel.
void ShiftBoundVarsDown(OwnedTrm& slot);
/// Replaces an inferred constant by a copy of its definition's term with the bound variables
/// raised by BoundLevel, nested inferred constants replaced in turn.
void ExpandInferredConst(OwnedTrm& slot);

/// The count of constants declared outside the current definition or registration; constants
/// above it whose fixed-variable record names a locus are that locus for the conversion below.
extern int32_t BlockConstCount;
/// The constant-to-locus conversion of constructor and cluster types.
void ConstToLocus(OwnedTrm& slot);

}  // namespace checker::repr
