// The global tables of the representation besides the constructors: the three cluster lists,
// the private definitions, the types that the term types read (loci, bound variables, scheme
// functors, numerals, "it"), and InitCorrel/DoneCorrel, which create and destroy them together
// with the constructor tables and the shared incorrect list.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "checker/base/mobjects.h"
#include "checker/repr/cond_cl_list.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

inline constexpr int kMaxLociCount = 20;

/// Registered clusters (RClusterObj), capacity 100.
extern std::unique_ptr<base::MExtList> RegClusters;
/// Conditional clusters (CClusterObj), capacity 100.
extern std::unique_ptr<MCondClList> CondClusters;
/// Functor clusters (FClusterObj), capacity 100, sorted by CompareFuncTrmNr on their terms.
extern std::unique_ptr<base::MSortedExtList> FuncClusters;
/// Private predicate definitions (LocPredDefObj, capacity 40) and private functor definitions
/// (FuncDefObj, capacity 50), filled by the Analyzer and the Checker pass.
extern std::unique_ptr<base::MList> LocPredDefs;
extern std::unique_ptr<base::MList> LocFuncDefs;

/// The types of the loci, entries 1 to 20 (entry 0 unused); borrowed from their owners.
extern TypObj* LociTypes[kMaxLociCount + 1];
/// The types of the bound variables by binding level (index 0 unused); borrowed.
extern std::vector<TypObj*> BoundVarTypes;
/// Enters the type of the bound variable of the next binding level (borrowed) and removes it
/// again; the readers of binders use them around their scopes.
void PushBoundVarType(TypObj* type);
void PopBoundVarType();
/// The types of the scheme functors by number (index 0 unused); borrowed.
extern std::vector<TypObj*> SchemeFuncTypes;
/// The type of the numeral 0 and of the other numerals; owned, freed by DoneCorrel.
extern OwnedTyp ZeroNumeralTyp;
extern OwnedTyp NumeralTyp;
/// The type of "it" in the definition being read; borrowed, null outside one.
extern TypObj* ItTyp;

/// Sets up the tables: BoundLevel 0, the shared incorrect list, the seven constructor tables
/// with their dummy entries 0, the three cluster lists and the two private definition lists.
void InitCorrel();
/// Destroys what InitCorrel created and the numeral types.
void DoneCorrel();

}  // namespace checker::repr
