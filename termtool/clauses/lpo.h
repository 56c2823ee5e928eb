// Lexicographic path orderings in two formulations: the first (`lpo_greater`) gives a
// five-valued result in one pass; the second (`lpo4_greater`) answers only "greater" and is
// asked twice for a comparison. The plain forms follow variable bindings while they compare
// (with a process-wide recursion depth limit); the Copy forms compare instantiated copies.
#pragma once

#include "termtool/clauses/ocb.h"

namespace termtool::clauses {

/// Depth beyond which a plain comparison is cut off (answer uncomparable / not greater); 1000.
extern long LPORecursionDepthLimit;

/// Whether the first formulation finds `s` greater than `t` (bindings followed per ds, dt).
bool LPOGreater(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt);

/// 1, 2, 3 or 4 by the first formulation (the converse is asked when s is not greater).
CompareResult LPOCompare(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt);

/// LPOGreater / LPOCompare on copies with the bindings applied (a side with count 0 is not
/// copied); they share the depth limit of the plain forms.
bool LPOGreaterCopy(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt);
CompareResult LPOCompareCopy(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt);

/// Whether the second formulation finds `s` greater than `t`.
bool LPO4Greater(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt);

/// 2 when structurally equal, else 3 or 4 by the second formulation, else 1.
CompareResult LPO4Compare(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt);

/// The second formulation on instantiated copies, without a depth limit and without recursion
/// on the native stack, so that terms of any depth can be compared.
bool LPO4GreaterCopy(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt);
CompareResult LPO4CompareCopy(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt);

}  // namespace termtool::clauses
