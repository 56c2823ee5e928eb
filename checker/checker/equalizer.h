// The decision of one disjunct: its literals enter the equality classes, the equality calculus
// with the built-in evaluation and the predicate properties, and the order, membership and
// inequality rules run until a contradiction shows or nothing follows. Everything the search
// builds is released before it returns, on every path.
#pragma once

#include <cstdint>
#include <vector>

#include "checker/repr/corr_obj.h"

namespace checker::checker {

/// A literal of the disjunct: the formula (borrowed; the search works on copies) and whether
/// it holds in the disjunct (true) or its negation does (false).
struct DisjunctLiteral {
    const repr::FrmObj* formula;
    bool positive;
};

/// The error numbers of a disjunct that is not refuted.
inline constexpr int kNotRefutedError = 4;
inline constexpr int kClassOverflowError = 14;

/// Decides the disjunct given by its literals in ascending literal order: 0 when it is
/// contradictory, kNotRefutedError when nothing refutes it, kClassOverflowError when it needed
/// more than kMaxClasses classes. gBoundVarDepth is as before on every path.
int EqualizeDisjunct(const std::vector<DisjunctLiteral>& literals);

}  // namespace checker::checker
