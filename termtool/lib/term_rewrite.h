// Rewrite links of shared terms (what a term was rewritten to and which record justified the
// step), the justification sequence between two linked terms, and the replacement of the
// subterm at a position.
#pragma once

#include "termtool/lib/pstack.h"
#include "termtool/lib/term_cell.h"

namespace termtool::lib {

struct TermBank;

/// A position in a term: pairs (cell, argument index) from the root down, two entries each;
/// the last pair names the parent of the position and the argument slot of the subterm there.
using TermPos = PStack;

/// Links `term` to `target` with the justification `demod` (null for a step inside the
/// arguments) and sets `TermRewritten`; with `marked` also `TermRWMarked`.
void TermAddRWLink(TermCell* term, TermCell* target, void* demod, bool marked);

/// The last cell of the chain of rewrite links from `term` (`term` itself without a link).
TermCell* TermFollowRWChain(TermCell* term);

/// 0 if `from` and `to` are the same cell, else 1; pushes onto `stack` the justifications of the
/// rewrite steps from `from` to `to`, in step order. A cell on the way without a link ends the
/// walk with what was collected so far.
int TermComputeRWSequence(PStack* stack, TermCell* from, TermCell* to);

/// The shared term of `bank` of which `pos` is a position, with the subterm there replaced by
/// `replacement` (bindings followed per `follow` when the result is inserted).
TermCell* TBTermPosReplace(TermBank* bank, TermCell* replacement, TermPos* pos, long follow);

}  // namespace termtool::lib
