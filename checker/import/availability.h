// Availability and closure of the constructors an item needs, relative to per-kind sets of
// constructor numbers: the test family asks whether an item uses only available constructors;
// the closure family decides constructor by constructor (used and everything its definition
// uses available) and records the decision for good; the collection family gathers what an
// item needs that is not available, following the definitions up to the cut-off point.
#pragma once

#include <array>
#include <memory>

#include "checker/base/int_containers.h"
#include "checker/repr/constr_counter.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {
class DefiniensObj;
class ExpConstrDefObj;
}  // namespace checker::repr

namespace checker::import {

/// The constructors found not available, per kind.
extern std::array<base::NatSet, repr::kConstrKindCount> RejectedConstr;
/// The constructors found needed and not available, per kind (InitNeededConstr to
/// DisposeNeededConstr).
extern std::array<base::NatSet, repr::kConstrKindCount> NeededConstr;
/// The constructors counted as used; null before InitAvailability.
extern std::unique_ptr<repr::ConstrCounterObj> UsedConstr;

/// AvailConstr, RejectedConstr and UsedConstr empty.
void InitAvailability();
/// Frees them.
void DoneAvailability();

// The test family: nothing is recorded.
bool TrmListAvailable(repr::TrmList list);
bool TypListAvailable(const base::MList& types);
bool FrmListAvailable(const base::MList& formulas);
bool AttrsAvailable(const repr::MAttrCollection& attrs);
bool TypAvailable(const repr::TypObj& type);
/// A term kind an imported item cannot hold is internal error 2208.
bool TrmAvailable(const repr::TrmObj& t);
/// A formula kind an imported item cannot hold is internal error 2207.
bool FrmAvailable(const repr::FrmObj& f);
bool ExpConstrDefAvailable(const repr::ExpConstrDefObj& d);
bool DefiniensAvailable(const repr::DefiniensObj& d);

// The closure family: every constructor met is decided first, then must be available.
void CheckConstr(base::ConstructorsKind kind, int32_t nr);
void CheckMode(int32_t nr);
void CheckAttribute(int32_t nr);
void CheckPredicate(int32_t nr);
void CheckFunctor(int32_t nr);
void CheckSelector(int32_t nr);
void CheckStructMode(int32_t nr);
void CheckAggregate(int32_t nr);
bool TrmListClosed(repr::TrmList list);
bool TypListClosed(const base::MList& types);
bool AttrsClosed(const repr::MAttrCollection& attrs);
bool TypClosed(const repr::TypObj& type);
bool FrmListClosed(const base::MList& formulas);
bool FrmClosed(const repr::FrmObj& f);
bool TrmClosed(const repr::TrmObj& t);

// The collection family: fills NeededConstr.
void InitNeededConstr();
void DisposeNeededConstr();
void CollectNeeded(char kindLetter, int32_t nr);
void TrmListNeeds(repr::TrmList list);
void TypListNeeds(const base::MList& types);
void AttrsNeeds(const repr::MAttrCollection& attrs);
void TypNeeds(const repr::TypObj& type);
void FrmListNeeds(const base::MList& formulas);
void FrmNeeds(const repr::FrmObj& f);
void TrmNeeds(const repr::TrmObj& t);
/// TypNeeds of the result type (when the kind has one), then TypListNeeds of the arguments.
void ConstrNeeds(const repr::ConstrObj& c);
void ConstrArgsNeeds(const repr::ConstrObj& c);

}  // namespace checker::import
