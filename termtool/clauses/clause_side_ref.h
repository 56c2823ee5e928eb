// The reference to one side of one literal of a clause. It is the entry record of the
// demodulator index (pd_tree.h) and what the clause-set searches hand out (clause_set.h); it
// lives below both so that the index does not depend on the set.
#pragma once

#include "termtool/clauses/clause.h"

namespace termtool::clauses {

/// Side 1 is the left side of `literal`, 2 the right; `pos` is a position inside that side, or
/// none for the whole side. The records come from the size-class free lists; whoever receives
/// one frees it.
struct ClauseSideRef {
    Clause* clause;
    Eqn* literal;
    int side;
    void* pos;
};

}  // namespace termtool::clauses
