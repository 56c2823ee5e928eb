// The term tool's output of shared terms: one terms(Name,[...]) fact per formula, listing each
// distinct non-variable subterm once (pre-order over the shared graph, marked with 0x80). Both
// walks use explicit stacks, so the nesting depth of the input is bounded only by memory.
#pragma once

#include <cstdint>
#include <cstdio>

namespace termtool::lib {
struct TermCell;
struct TermBank;
class OutBuffer;
}  // namespace termtool::lib

namespace termtool::clauses {

/// Term property that marks the cells already listed in the current fact.
constexpr uint32_t TPListedMark = 0x80;

/// Writes the list elements of one fact for `term` and its not yet marked subterms;
/// `printed_before` says whether an element was already written (it decides the ", "
/// separator). Returns 1 if an element was written by this call or before it, else 0.
int TBPrintTermCompact1(FILE* out,
                        termtool::lib::TermBank* bank,
                        termtool::lib::TermCell* term,
                        int printed_before);
/// As above, gathering the elements in `out` (the caller writes the buffer to its stream).
int TBPrintTermCompact1(termtool::lib::OutBuffer& out,
                        termtool::lib::TermBank* bank,
                        termtool::lib::TermCell* term,
                        int printed_before);

/// Clears the 0x80 mark on every non-variable cell reachable from `term`.
void TBRecUnMarkTerm(termtool::lib::TermCell* term);

}  // namespace termtool::clauses
