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

/// The literal code(args) = $true (a constant without `args` or with none) of the given sign,
/// marked EqnDefinitionLiteral; the atom is a shared cell of `bank`.
Eqn* GenDefLit(TermBank* bank, long code, bool positive, termtool::lib::PStack* args);

/// The clause-level definition of the clause body `literals` (taken over). With `fresh`, or
/// when the store has no body that is a variant of it, a new definition predicate is made and
/// stored in `pred`, `def_ident` receives the body's identity, and the defining clause (the
/// positive definition literal in front of `literals`) is returned; without `fresh` the body is
/// kept in the store under its predicate. When the store has a variant, `pred` and `def_ident`
/// receive its predicate and identity, `literals` is freed and none is returned.
Clause* GetDefinition(DefStore* store, Eqn* literals, long* pred, bool fresh, int64_t* def_ident);

}  // namespace termtool::clauses
