// The ordering front end: TOGreater / TOCompare dispatch on the OCB's kind to the path
// orderings and the Knuth-Bendix ordering, and the readers of precedences ("a > b > c, d = e")
// and symbol weights ("f:3, a:1") fill an OCB from the input.
#pragma once

#include "termtool/clauses/ocb.h"

namespace termtool::lib {
struct Scanner;
}

namespace termtool::clauses {

using termtool::lib::Scanner;

/// Whether s is greater than t under the OCB's ordering (false for kinds without one).
bool TOGreater(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt);

/// 1, 2, 3 or 4 under the OCB's ordering (1 for kinds without one).
CompareResult TOCompare(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt);

/// Reads "<", ">" or "=" and returns 4, 3 or 2.
CompareResult TOCompareSymbolParse(Scanner* in);

/// Reads symbol (op symbol)* and adds each pair; a contradiction ends the run with status 2.
void TOSymbolComparisonChainParse(Scanner* in, OCB* ocb);

/// Reads chains separated by ","; nothing unless the current token is an identifier.
void TOPrecedenceParse(Scanner* in, OCB* ocb);

/// Reads "symbol : integer" and sets the symbol's weight; a symbol created after the OCB ends
/// the run with status 2.
void TOSymbolWeightParse(Scanner* in, OCB* ocb);

/// Reads weight entries separated by ","; returns their number (0 unless the current token is
/// an identifier).
long TOWeightsParse(Scanner* in, OCB* ocb);

}  // namespace termtool::clauses
