// The standard weight of a term (variables 1, symbols 2): the stored weight of a shared cell,
// computed for an unshared one. The indexes prune by it and the clause weights sum it.
#pragma once

#include "termtool/lib/term_cell.h"
#include "termtool/lib/terms.h"

namespace termtool::clauses {

inline long TermStandardWeight(termtool::lib::TermCell* term) {
    if (termtool::lib::TermCellQueryProp(term, termtool::lib::TermShared)) {
        return term->weight;
    }
    return termtool::lib::TermWeight(term, 1, 2);
}

}  // namespace termtool::clauses
