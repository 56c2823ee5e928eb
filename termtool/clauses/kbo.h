// The Knuth-Bendix ordering: weight first, then the precedence of the top symbols, then the
// arguments left to right; "greater" only when no variable occurs more often in the smaller
// term. The walks keep their work on explicit stacks, so that terms of any depth are safe.
#pragma once

#include "termtool/clauses/ocb.h"

namespace termtool::clauses {

/// 1, 2, 3 or 4 (bindings followed per ds, dt).
CompareResult KBOCompare(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt);

/// 3 when s is greater, 2 when the two are equal, 1 otherwise.
CompareResult kbogtrnew(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt);

/// Whether kbogtrnew gives 3.
bool KBOGreater(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt);

/// Balance of variable occurrences of s against t: 3 when some variable occurs more often in s
/// and none more often in t, 4 for the converse, 2 when balanced, 1 when both happen.
CompareResult KBOVarCompare(TermCell* s, TermCell* t, long ds, long dt);

/// Whether no variable occurs more often in t than in s.
bool KBOVarGreater(TermCell* s, TermCell* t, long ds, long dt);

/// Weight of `t` under the OCB's symbol weights (bindings followed per d), summed in 64 bits.
long gettermweight(OCB* ocb, TermCell* t, long d);

}  // namespace termtool::clauses
