// Rewrite links, rewrite sequences and replacement at a position.
#include "termtool/lib/term_rewrite.h"

#include <vector>

#include "termtool/lib/term_bank.h"

namespace termtool::lib {

// Keeps rewrite steps as links on the cells and reads them back. Setting a link fills in the
// target and justification and raises the property bit that both chain walks test before they use
// the target. Replacement at a position is separate from the links: it rebuilds the path above the
// position in temporary cells and has the bank insert the result.
void TermAddRWLink(TermCell* term, TermCell* target, void* demod, bool marked) {
    term->rw_target = target;
    term->rw_demod = demod;
    TermCellSetProp(term, TermRewritten);
    if (marked) {
        TermCellSetProp(term, TermRWMarked);
    }
}

TermCell* TermFollowRWChain(TermCell* term) {
    while (TermCellQueryProp(term, TermRewritten)) {
        term = term->rw_target;
    }
    return term;
}

int TermComputeRWSequence(PStack* stack, TermCell* from, TermCell* to) {
    int result = from != to ? 1 : 0;
    while (from != to && TermCellQueryProp(from, TermRewritten)) {
        if (from->rw_demod != nullptr) {
            PStackPushP(stack, from->rw_demod);
        } else {
            // The step rewrote inside the arguments: their sequences, left to right.
            for (long i = 0; i < from->arity; ++i) {
                // Both cells must have the same arity here: f(a,b) linked to f(c,b) yields the
                // steps from a to c and nothing for b.
                TermComputeRWSequence(stack, from->args[i], from->rw_target->args[i]);
            }
        }
        from = from->rw_target;
    }
    return result;
}

TermCell* TBTermPosReplace(TermBank* bank, TermCell* replacement, TermPos* pos, long follow) {
    std::vector<TermCell*> copies;
    TermCell* built = replacement;
    // A depth of 4 gives i = 2, then 0, so the parent is copied first and the root last. An empty
    // position leaves the replacement itself to be inserted.
    for (long i = PStackDepth(pos) - 2; i >= 0; i -= 2) {
        auto* cell = static_cast<TermCell*>(PStackElementP(pos, i));
        long index = PStackElementInt(pos, i + 1);
        TermCell* copy = TermTopAlloc(cell->f_code, cell->arity);
        copy->properties = cell->properties & TermPredicatePos;
        for (long k = 0; k < cell->arity; ++k) {
            copy->args[k] = cell->args[k];
        }
        copy->args[index] = built;
        copies.push_back(copy);
        built = copy;
    }
    TermCell* result = TBInsertNoProps(bank, built, follow);
    // The insertion reads the copies through one another's arguments, so they are freed only after
    // it.
    for (TermCell* copy : copies) {
        TermTopFree(copy);
    }
    return result;
}

}  // namespace termtool::lib
