// The two built-in types of the Checker pass: the mode of requirement rqAny without adjectives or
// arguments, and a copy of it. The inferred-constant replacement of the environment walks both.
#pragma once

#include "checker/repr/corr_obj.h"

namespace checker::repr {

/// Null until CreateAnyTyps.
extern OwnedTyp gAnyTyp;
extern OwnedTyp gAnyTypCopy;

/// Both types anew from the loaded requirements (the old ones disposed).
void CreateAnyTyps();
void DisposeAnyTyps();

}  // namespace checker::repr
