// The rules that read the order, sign, emptiness, membership and inclusion notions the
// requirements name, and the tests of the negative atoms against the final classes. They add
// adjectives, types and inequalities to classes but never merge classes; a contradiction sets
// gContradiction and ends them at once.
#pragma once

namespace checker::checker {

/// Refutes the disjunct by a negative atom that the classes contradict: a reflexive predicate
/// on one class, an adjective that the class holds, a positive atom equal to it, or a
/// qualification whose radix and lower adjectives the class holds.
void CheckNegativeAtoms();
/// The order, membership and inequality rules, in their fixed order.
void ApplyOrderRules();

}  // namespace checker::checker
