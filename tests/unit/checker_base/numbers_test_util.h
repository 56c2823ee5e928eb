// Short constructors of numbers for the tests of the rationals, complex numbers and
// requirements: a rational from its numerator and denominator texts, a complex from its parts.
#pragma once

#include <utility>

#include "checker/base/rcomplex.h"

namespace checker::base::testing {

/// The rational n/d, both given as decimal texts.
inline Rational Q(const char* n, const char* d) {
    return Rational{n, d};
}

/// The complex number re + im*i (im 0 by default).
inline RComplex C(Rational re, Rational im = Q("0", "1")) {
    return RComplex{std::move(re), std::move(im)};
}

}  // namespace checker::base::testing
