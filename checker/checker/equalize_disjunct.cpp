// The decision of one disjunct of the inference being checked: its literals are taken from the
// inference's literal list with the polarities the disjunct gives them, and what the equalizer
// cannot refute is reported into the inference's errors.
#include <vector>

#include "checker/checker/equalizer.h"
#include "checker/checker/inference_check.h"
#include "checker/checker/inst_collection.h"

namespace checker::checker {

void EqualizeDisjunct(const base::NatFunc& disjunct) {
    std::vector<DisjunctLiteral> literals;
    literals.reserve(static_cast<size_t>(disjunct.count));
    for (int32_t i = 0; i < disjunct.count; ++i) {
        const base::IntPair& entry = disjunct.items[i];
        literals.push_back({gLiteralList.at(static_cast<size_t>(entry.x)).get(), entry.y == 1});
    }
    const int code = EqualizeDisjunct(literals);
    // An instance overflow is reported by the inference check as error 9 instead.
    if (code == kClassOverflowError || (code == kNotRefutedError && !gInstOverflow))
        ReportCheckerError(code);
}

}  // namespace checker::checker
