// The polynomial equations of the classes: every class k stands for the variable x(k), and a
// polynomial p of class c states that the value of c is p. This unit keeps the equations and
// eliminates variables from them; it merges no classes itself.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "checker/base/polynomials.h"
#include "checker/checker/equality_classes.h"

namespace checker::checker {

/// Class numbers whose single polynomial is to be propagated.
using NotedClasses = std::set<int32_t>;

/// x(k).
std::unique_ptr<base::PolynomialObj> ClassVariable(int32_t k);
/// Adds p to the class's equations at its place in the size order; an equal one is dropped.
void InsertPolynomial(ClassRec& r, std::unique_ptr<base::PolynomialObj> p);
/// x(v) := p in the equations of every live class other than v's current one. A polynomial
/// that turns constant gives its class the value (noting the class), or a contradiction when
/// the class's value differs. False, with nothing done, when p contains x(v); otherwise whether
/// any polynomial was substituted.
bool SubstituteClassVariable(int32_t v, const base::PolynomialObj& p, NotedClasses& noted);
/// Substitutes the single polynomial of every noted class, then of every class with a known
/// value and one polynomial, until nothing changes. Empties the set.
void PropagateSolvedClasses(NotedClasses& noted);
/// x(a) := x(b) in the equations of every live class other than a.
void RenameClassVariable(int32_t a, int32_t b);
/// For every merged class with a current class that holds equations, its variable is renamed.
void RenameMergedVariables();

}  // namespace checker::checker
