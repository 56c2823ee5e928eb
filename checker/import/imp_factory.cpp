// The factory of the import objects.
#include "checker/import/imp_factory.h"

#include "checker/base/errors.h"
#include "checker/import/imp_constructors.h"
#include "checker/import/imp_notation.h"

namespace checker::import {

// Turns an import kind into a new, still unloaded object that the caller owns; nothing is read
// here. The classes come back through their base type, whose virtual destructor lets the caller
// delete them correctly. The switch has no default case, so a value outside the listed kinds ends
// in internal error 7503, and a newly added kind needs its own case.
std::unique_ptr<ImpObj> ImpObjFactory(ImportKind kind) {
    switch (kind) {
        case impUnknown:
            return std::make_unique<ImpObj>();
        case impConstructors:
            return std::make_unique<ImpConstructorsObj>();
        case impNotation:
            return std::make_unique<ImpNotationObj>();
        case impClusters:
            return std::make_unique<ImpClustersObj>();
        case impIdentify:
            return std::make_unique<ImpIdentifyObj>();
        case impDefinientia:
            return std::make_unique<ImpDefinientiaObj>();
        case impTheorems:
            return std::make_unique<ImpTheoremsObj>();
        case impSchemes:
            return std::make_unique<ImpSchemeObj>();
        case impRequirements:
            return std::make_unique<ImpRequirementsObj>();
        case impMultConstr:
            return std::make_unique<ImpMultConstrObj>();
        case impMarkNotation:
            return std::make_unique<ImpNotationMarkingObj>();
    }
    base::InternalError(7503);
}

}  // namespace checker::import
