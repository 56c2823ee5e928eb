// Clause evaluations: a record of n (priority, heuristic value) entries, each with the links of
// its place in the evaluation tree of its index. Nothing in this system creates evaluations
// yet; clause release goes through EvalsFree, which accepts none.
#pragma once

#include <cstdint>

namespace termtool::clauses {

struct Clause;
struct Evals;

/// Entry i of an Evals record, with its links in the tree of evaluation index i.
struct EvalEntry {
    int64_t priority;
    float heuristic;
    Evals* left;
    Evals* right;
};

/// Header of an evaluation record; `eval_no` entries follow it in the same block.
struct Evals {
    int eval_no;
    uint64_t date;
    Clause* owner;
    EvalEntry entries[1];
};

/// Creation stamp source of Evals records (starts at 0).
extern uint64_t EvaluationCounter;

/// A record for `n` >= 1 evaluations, entries zeroed; its date is the current
/// EvaluationCounter, which grows by 1. Owner and entries are the caller's to fill.
Evals* EvalsAlloc(int n);
/// Releases the record; none is ignored.
void EvalsFree(Evals* evals);

}  // namespace termtool::clauses
