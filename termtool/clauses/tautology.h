// The tautology test: a clause is valid when a positive literal becomes an identity once the
// clause's negative equations, read as ground rewrite rules (variables taken as constants) and
// interreduced, are applied to it. Also the total ground order on terms that orients the rules.
#pragma once

#include "termtool/clauses/clause.h"
#include "termtool/clauses/ocb.h"

namespace termtool::clauses {

/// Literal mark of a rule whose left side is the greater side.
constexpr uint32_t EqnGroundRuleLeftGreater = 0x200;

/// A total order on terms that treats variables as constants: standard weight, then symbol
/// code, then the arguments from the last to the first, depth first. kCompareEqual,
/// kCompareGreater or kCompareLess.
CompareResult TO_ground_compare(TermCell* s, TermCell* t);

/// Whether the clause is a tautology. The test works on a copy in the scratch bank `bank`;
/// the clause itself is not changed.
bool ClauseIsTautology(TermBank* bank, const Clause* clause);

}  // namespace termtool::clauses
