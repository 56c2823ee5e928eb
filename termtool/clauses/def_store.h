// The definition store of clause-level definitions: clause bodies that have a definition
// predicate, and the association from body identity to predicate code.
#pragma once

#include "termtool/clauses/clause_set.h"
#include "termtool/lib/num_tree.h"

namespace termtool::clauses {

/// `terms` is the bank of the definition literals (not owned); the clause set and the
/// association tree are owned.
struct DefStore {
    TermBank* terms;
    ClauseSet* def_clauses;
    termtool::lib::NumTreeCell* def_assocs;
};

DefStore* DefStoreAlloc(TermBank* bank);
/// Frees the clause set (with its clauses) and the association tree.
void DefStoreFree(DefStore* store);

}  // namespace termtool::clauses
