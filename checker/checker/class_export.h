// The tables by compact class number that the instantiation of universal premises reads after
// the equality reasoning of a disjunct: the class terms, values, types and adjectives of the
// live classes and their collected terms by kind. ExportClasses moves the members and types out
// of the class table; ReleaseExportedClasses frees what was moved.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "checker/checker/equality_classes.h"

namespace checker::checker {

/// Frees a class term (kind 'E', which the term disposers keep alive).
struct ClassTermDeleter {
    void operator()(repr::TrmObj* t) const noexcept;
};

/// Per compact class number (entry 0 unused), the collected terms of one kind, owned.
using ClassTermTable = std::vector<std::vector<repr::OwnedTrm>>;

/// Entry e: a class term whose number and class-number field are both e.
extern std::vector<std::unique_ptr<repr::TrmObj, ClassTermDeleter>> gClassTrms;
extern std::vector<ValRec> gClassValues;
extern std::vector<std::vector<repr::OwnedTyp>> gClassTypes;
/// The adjective collections stay the classes'; these refer to them.
extern std::vector<repr::MAttrCollection*> gClassAttrs;
extern ClassTermTable gFuncTable;
extern ClassTermTable gSchemeFuncTable;
extern ClassTermTable gPrivFuncTable;
extern ClassTermTable gAggrTable;
extern ClassTermTable gSelectorTable;
extern ClassTermTable gFraenkelTable;
/// Inferred constant number -> compact class number.
extern std::map<int32_t, int32_t> gConstClasses;

/// The table of collected terms of a functor-like or Fraenkel kind, null for other kinds.
ClassTermTable* ClassTableOf(char kind);

/// Fills the tables from the renumbered classes (gClassTermCount live ones).
void ExportClasses();
/// Frees the exported members and types and empties the tables.
void ReleaseExportedClasses();

}  // namespace checker::checker
