// The seven constructor tables of the environment and the lookups that follow a redefinition
// back to the constructor it redefines (its base number) and drop the superfluous leading
// arguments of the redefinition.
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/constructor_kinds.h"
#include "checker/base/mobjects.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

inline constexpr int kConstrKindCount = 7;

/// One owning collection per ConstructorsKind (capacity 128, step 128). Entry 0 is a dummy, so
/// constructor n of a kind is entry n. Created by InitCorrel, destroyed by DoneCorrel.
extern std::unique_ptr<base::MCollection> ConstrTable[kConstrKindCount];

/// Constructor nr of the kind; outside the table: the list error of the collection.
ConstrObj* Constr(base::ConstructorsKind kind, int32_t nr);
/// The same as a constructor with a type (modes, attributes, functors, selectors, aggregates).
ConstrTypObj* ConstrTyp(base::ConstructorsKind kind, int32_t nr);
/// The structure mode nr.
StructConstrObj* StructConstr(int32_t nr);
/// The aggregate nr.
AggrConstrObj* AggrConstr(int32_t nr);

/// The redefinition number of constructor nr of the kind, 0 when it is no redefinition.
int32_t RedefOriginalNr(base::ConstructorsKind kind, int32_t nr);
/// The base number: the redefinition number when not 0, else nr.
int32_t OriginalConstrNr(base::ConstructorsKind kind, int32_t nr);
int32_t OriginalFuncNr(int32_t nr);
/// The base number of an adjective's attribute.
int32_t OriginalAttrNr(const AttrObj& a);
/// 'K': the functor's base number; 'F', 'G', 'U': the term's own number; else 0.
int32_t ConstrNrOfTrm(const TrmObj& t);

/// The argument list without the first `n` cells (the list itself for n = 0).
TrmList SkipCells(TrmList list, int32_t n);

// Adjusting: for a redefinition its redefinition number and the argument list without its
// superfluous leading cells (a view into the object's own list); otherwise the own number and
// the whole list.
void AdjustFuncTrm(const FuncTrmObj& t, int32_t& nr, TrmList& args);
/// Only 'G' and 'M' (internal error 2048 otherwise); structure modes are not followed.
void AdjustTyp(const TypObj& t, int32_t& nr, TrmList& args);
void AdjustAttr(const AttrObj& a, int32_t& nr, TrmList& args);
void AdjustPredFrm(const PredFrmObj& f, int32_t& nr, TrmList& args);
void AdjustAttrFrm(const PredFrmObj& f, int32_t& nr, TrmList& args);
/// The argument list without the superfluous arguments of constructor nr of the kind that the
/// letter 'K', 'M', 'R' or 'V' names; any other letter is internal error 2224.
TrmList AdjustTrmOfKind(char kind, int32_t nr, TrmList args);

/// Order of cluster terms: a non-'K' term comes before a 'K' term (two non-'K' terms are
/// equal); two 'K' terms by the base numbers of their functors.
int CompareFuncTrmNr(const TrmObj& a, const TrmObj& b);

/// The first structure mode (from 1) whose fields contain the selector; none: error 135 at
/// the current position and 0.
int32_t StructOfSelector(int32_t selNr);

}  // namespace checker::repr
