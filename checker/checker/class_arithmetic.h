// Arithmetic reasoning on classes with polynomials, when the environment names the adjective of
// complex numbers: the arithmetic members of a class give it polynomial equations, from which
// variables are eliminated, classes with equal polynomials are merged, and the pending
// equalities are solved as a linear system. The steps run in the order the equalizer calls
// them.
#pragma once

#include <cstdint>

#include "checker/base/int_containers.h"

namespace checker::checker {

/// Whether the class holds the complex-number adjective positively.
bool IsComplexClass(int32_t c);
/// The class (alive; internal error 7321 otherwise) gets the complex-number adjective.
void MarkComplex(int32_t c);
/// The classes of arithmetic terms, their arguments and of inferred constants with values
/// become complex.
void MarkArithmeticClassesComplex();
/// Unites the pending pairs without a complex side; the others stay, marked complex.
void UnionPendingNonComplex(base::IntRel& e1);
/// The equations of every class from its members.
void BuildAllPolynomials();
/// Unites the pairs of classes of equal inferred constants, carrying the equations over.
void UnionInferredEqualities(base::IntRel& e2);
/// Unites the pending pairs whose equations show them equal.
void SolvePendingByPolynomials(base::IntRel& e1);
/// Unites the classes that share a polynomial.
void UnionEqualPolynomials();
/// Solves the linear system of the pending differences; a non-zero constant difference is a
/// contradiction, and pairs of classes whose difference reduces to zero become pending.
void DeriveLinearEqualities(base::IntRel& e1);

}  // namespace checker::checker
