// What the representation reads of the tables that the Checker pass owns: the inferred
// constants, the fixed variables, the labelled propositions and the library theorems. The
// representation lies below the Checker pass and never includes it; the Checker pass installs
// its implementation of CheckerServices (checker/checker/services.h), and until then every
// service is an abstract operation (run-time error 211).
#pragma once

#include <cstdint>

#include "checker/base/int_containers.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

class PropositionObj;

/// A fixed variable (a constant of the article, term kind 'C'): its type, the locus it stands
/// for in the current definition (0 for none, -1 while pending), the identifier of its name,
/// and its defining term when it has one (Reconsider, TakeAsVar, Set).
struct FixedVarRec {
    OwnedTyp Typ;
    OwnedTrm Definiens;
    int32_t LocusNr = 0;
    int32_t Vid = 0;
};

class CheckerServices {
public:
    virtual ~CheckerServices() = default;

    /// Entry nr of the inferred constants (from 0).
    virtual ConstDefObj& InferredConst(int32_t nr);
    /// Fixed variable nr (from 1).
    virtual FixedVarRec& FixedVar(int32_t nr);
    /// The proposition with the label in the enclosing blocks; label 0: the placeholder.
    virtual PropositionObj& LabelledProp(int32_t label);
    /// The library theorems and definitional theorems (IntPairKeyCollection of SntRefItem).
    virtual base::IntPairKeyCollection& Theorems();
    virtual base::IntPairKeyCollection& DefTheorems();
};

/// The term that the inferred constant 'D' nr stands for.
const TrmObj& InferredConstTerm(const TrmObj& d);

/// The installed services (a CheckerServices of abstract operations when none is installed).
CheckerServices& Services();
/// Installs the services; null reinstalls the abstract ones. The object must outlive its use.
void InstallCheckerServices(CheckerServices* services);

}  // namespace checker::repr
