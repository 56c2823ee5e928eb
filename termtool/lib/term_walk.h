// The iterative walk over the cell occurrences of a term with its bindings followed.
#pragma once

#include "termtool/lib/term_cell.h"
#include "termtool/lib/work_stack.h"

namespace termtool::lib {

/// Calls `visit` on every cell occurrence of `term`, each one dereferenced per `follow`
/// (TermDeref) before it is visited and before its arguments are walked. A variable left
/// unbound is visited like any other cell.
template <class Visit>
void TermWalkFollowed(TermCell* term, long follow, Visit visit) {
    struct Item {
        TermCell* cell;
        long follow;
    };

    WorkStack<Item> stack;
    stack.push({term, follow});
    while (!stack.empty()) {
        Item item = stack.pop();
        TermCell* t = TermDeref(item.cell, item.follow);
        visit(t);
        for (long i = 0; i < t->arity; ++i) {
            stack.push({t->args[i], item.follow});
        }
    }
}

}  // namespace termtool::lib
