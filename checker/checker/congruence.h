// The union of equality classes with everything they carry, the numeric values of classes and
// the built-in evaluation of the arithmetic and set functors, the congruence closure over the
// term table, and the small rules about emptiness and inequality. A contradiction is signalled
// only through gContradiction; callers test it after each step.
#pragma once

#include <cstdint>

#include "checker/base/int_containers.h"
#include "checker/base/requirements.h"
#include "checker/checker/equality_classes.h"

namespace checker::checker {

/// Merges the current classes of a and b (the larger number into the smaller).
void UnionClasses(int32_t a, int32_t b);
/// Unless a = b, records (smaller, larger).
void AddClassPair(base::IntRel& rel, int32_t a, int32_t b);
/// v is known: c's value becomes v (merging c with a class already known to be v), or a
/// contradiction when c's known value differs.
void SetClassValue(int32_t c, const ValRec& v);

// Arithmetic on values; r.known stays false unless the operation applies.
void ValAdd(const ValRec& a, const ValRec& b, ValRec& r);
/// Applies to the natural numbers only.
void ValSucc(const ValRec& a, ValRec& r);
void ValNeg(const ValRec& a, ValRec& r);
void ValMul(const ValRec& a, const ValRec& b, ValRec& r);
/// Applies to known non-zero values.
void ValInv(const ValRec& a, ValRec& r);

/// Whether the current class of c carries the argument-less adjective the requirement names,
/// positively; false while the requirement is not named.
bool HasRequiredAdjective(int32_t c, base::Requirement req);
/// Whether a member of the class is the empty-set functor's term.
bool HasEmptySetTerm(const ClassRec& r);
/// Merges the classes of equal terms of one group of the term table.
void CloseCongruence(char kind, const std::vector<repr::TrmObj*>& group);
/// Evaluation and congruence closure until nothing changes; with full false the arithmetic
/// functors are not evaluated.
void EvaluateAndClose(bool full);
/// A class with an abstract-structure adjective equals the aggregate of its selectors; two
/// abstract adjectives of different structures are a contradiction.
void ApplyAbstractness();
/// Every empty class is paired with the class of the empty set.
void EqualEmptyClasses(base::IntRel& rel);
/// When class a is empty, class b is not.
void PropagateEmptiness(int32_t a, int32_t b);
/// Appends t1 = t2 (class terms) to the negative atoms unless it is there in either order.
void AddInequality(repr::TrmObj* t1, repr::TrmObj* t2);
/// Two argument lists of one constructor that differ by class in exactly one place: true with
/// x and y the two elements there; false when they differ in more places. Equal lists are
/// internal error 2577.
bool DifferInOneArgument(repr::TrmList l1, repr::TrmList l2, repr::TrmObj*& x, repr::TrmObj*& y);

}  // namespace checker::checker
