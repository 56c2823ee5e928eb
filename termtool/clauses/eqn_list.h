// Literal lists: the literals of a clause chained through Eqn::next. A list owns its literal
// cells (not their terms). Holds the operations that parsing and printing clauses need.
#pragma once

#include <cstdint>
#include <cstdio>

#include "termtool/clauses/eqn.h"

namespace termtool::clauses {

/// Frees every literal of the list.
void EqnListFree(Eqn* list);
/// Number of literals.
long EqnListLength(const Eqn* list);
/// Links `list2` after the last literal of the list at `ref` and returns the joined head.
Eqn* EqnListAppend(Eqn** ref, Eqn* list2);
/// Flips EqnPositive on every literal; returns the list.
Eqn* EqnListNegateEqns(Eqn* list);
/// Unlinks the literal at `ref`, clears its link and returns it.
Eqn* EqnListExtractElement(Eqn** ref);
/// Inserts `eqn` at `ref`.
void EqnListInsertElement(Eqn** ref, Eqn* eqn);
/// Sets / clears `props` on every literal; both return the list length.
long EqnListSetProp(Eqn* list, uint32_t props);
long EqnListDelProp(Eqn* list, uint32_t props);

/// Reads a list of clause literals separated by any token kind of `separators`; an empty list
/// (none) when no literal can start at the current token.
Eqn* EqnListParse(Scanner* in, TermBank* bank, uint64_t separators);

/// Every literal with EqnPrint, `separator` between two literals.
void EqnListPrint(FILE* out, const Eqn* list, const char* separator, bool negated, bool fullterms);
/// Every literal with EqnTSTPPrint, `separator` between two literals.
void EqnListTSTPPrint(FILE* out, const Eqn* list, const char* separator, bool fullterms);

}  // namespace termtool::clauses
