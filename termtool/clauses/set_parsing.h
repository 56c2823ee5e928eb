// Reading whole problem files: formula, clause and include statements (with the TPTP/TSTP
// include selection) into one formula set and one clause set. Includes are checked for cycles
// (same device and inode already open in the chain) and bounded in depth.
#pragma once

#include "termtool/clauses/clause_set.h"
#include "termtool/clauses/formula_set.h"
#include "termtool/lib/str_tree.h"

namespace termtool::clauses {

/// Largest nesting of include statements that is accepted.
constexpr int kMaxIncludeDepth = 64;

/// Reads statements while the current token is a statement keyword (input_formula,
/// input_clause, fof, cnf, include) and returns how many were read. `selection` is the name
/// tree of the include that opened `in`, or none. Stops at the first other token; the caller
/// checks what follows.
long FormulaAndClauseSetParse(Scanner* in,
                              ClauseSet* clauses,
                              FormulaSet* formulas,
                              TermBank* terms,
                              termtool::lib::StrTreeCell** selection);

/// From level 2 on, documents every member as an initial formula (on GlobalOut at the global
/// OutputLevel; `out` is not used).
void FormulaSetDocInital(FILE* out, long level, FormulaSet* set);

}  // namespace termtool::clauses
