// Clause evaluations. No part of this system creates evaluations yet; clause release and set
// extraction go through EvalsFree, which accepts none.
#pragma once

#include <cstdint>

namespace termtool::clauses {

struct Clause;

/// One evaluation record of `eval_no` entries (entries not built yet).
struct Evals {
    int eval_no;
    uint64_t date;
    Clause* owner;
};

/// Creation stamp source of Evals records.
extern uint64_t EvaluationCounter;

/// A record for `n` evaluations; its date is the current EvaluationCounter, which grows by 1.
Evals* EvalsAlloc(int n);
/// Releases the record; none is ignored.
void EvalsFree(Evals* evals);

}  // namespace termtool::clauses
