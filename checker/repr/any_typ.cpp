// The built-in types of the mode of rqAny.
#include "checker/repr/any_typ.h"

#include "checker/repr/widening.h"

namespace checker::repr {

OwnedTyp gAnyTyp;
OwnedTyp gAnyTypCopy;

void CreateAnyTyps() {
    gAnyTyp = NewAnyTyp();
    gAnyTypCopy = NewAnyTyp();
}

void DisposeAnyTyps() {
    gAnyTyp.reset();
    gAnyTypCopy.reset();
}

}  // namespace checker::repr
