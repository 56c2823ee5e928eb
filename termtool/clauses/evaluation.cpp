// Allocation and release of evaluation records. Records of up to 31 entries come from the
// size-class free lists; larger ones from the system.
#include "termtool/clauses/evaluation.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "termtool/lib/memory.h"

namespace termtool::clauses {

using namespace termtool::lib;

uint64_t EvaluationCounter = 0;

namespace {

size_t recordSize(int n) {
    return offsetof(Evals, entries) + sizeof(EvalEntry) * (n < 1 ? 1 : n);
}

}  // namespace

Evals* EvalsAlloc(int n) {
    size_t size = recordSize(n);
    void* block = n <= 31 ? SizeClassAlloc(size) : SecureMalloc(size);
    std::memset(block, 0, size);
    auto* evals = static_cast<Evals*>(block);
    evals->eval_no = n;
    evals->date = EvaluationCounter++;
    return evals;
}

void EvalsFree(Evals* evals) {
    if (evals == nullptr) {
        return;
    }
    if (evals->eval_no <= 31) {
        SizeClassFree(evals, recordSize(evals->eval_no));
    } else {
        std::free(evals);
    }
}

}  // namespace termtool::clauses
