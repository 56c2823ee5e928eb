// Allocation and release of evaluation records.
#include "termtool/clauses/evaluation.h"

#include "termtool/lib/memory.h"

namespace termtool::clauses {

using namespace termtool::lib;

uint64_t EvaluationCounter = 0;

Evals* EvalsAlloc(int n) {
    auto* evals = SizeClassNew<Evals>();
    evals->eval_no = n;
    evals->date = EvaluationCounter++;
    return evals;
}

void EvalsFree(Evals* evals) { SizeClassDelete(evals); }

}  // namespace termtool::clauses
