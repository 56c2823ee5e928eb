// The element of each variable-like term kind, shared by the XML reader and writer so that the
// two agree: a locus 'A' is a LambdaVar element and a lambda variable 'Z' a LocusVar element,
// as the format names them.
#pragma once

#include "checker/base/xml_names.h"

namespace checker::repr {

struct VarTermElement {
    char kind;
    base::TXMLElemKind elem;
};

inline constexpr VarTermElement kVarTermElements[] = {
    {'A', base::elLambdaVar},
    {'B', base::elVar},
    {'C', base::elConst},
    {'D', base::elInfConst},
    {'N', base::elNum},
    {'X', base::elFreeVar},
    {'Z', base::elLocusVar},
};

}  // namespace checker::repr
