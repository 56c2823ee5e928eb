// The installed services of the Checker pass, abstract until the pass installs its own.
#include "checker/repr/checker_services.h"

#include "checker/base/mobjects.h"

namespace checker::repr {

namespace {

// Keeps one pointer to the current services, which Services() hands out; it starts at a default
// object whose operations end in base::Abstract().
CheckerServices abstractServices;
CheckerServices* installed = &abstractServices;

}  // namespace

ConstDefObj& CheckerServices::InferredConst(int32_t) {
    base::Abstract();
}

FixedVarRec& CheckerServices::FixedVar(int32_t) {
    base::Abstract();
}

PropositionObj& CheckerServices::LabelledProp(int32_t) {
    base::Abstract();
}

base::IntPairKeyCollection& CheckerServices::Theorems() {
    base::Abstract();
}

base::IntPairKeyCollection& CheckerServices::DefTheorems() {
    base::Abstract();
}

const TrmObj& InferredConstTerm(const TrmObj& d) {
    return *Services().InferredConst(VarNrOf(d)).Term;
}

CheckerServices& Services() {
    return *installed;
}

void InstallCheckerServices(CheckerServices* services) {
    // The pointer is borrowed and not deleted here. Null selects the default object, so Services()
    // can dereference without a test.
    installed = services ? services : &abstractServices;
}

}  // namespace checker::repr
