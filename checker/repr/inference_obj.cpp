// Inferences and the steps of iterative equalities.
#include "checker/repr/inference_obj.h"

#include <utility>

namespace checker::repr {

// Keeps the references of an inference as owned items of a collection, and turns an inference into
// an iterative-equality step by copying its plain fields and moving its references over.
InferenceObj::~InferenceObj() = default;

TReference* InferenceObj::RefAt(int32_t i) const {
    // The cast relies on the collection holding nothing but TReference objects.
    return static_cast<TReference*>(references.At(i));
}

void InferenceObj::AddReference(std::unique_ptr<TReference> ref) {
    AppendOwned(references, std::move(ref));
}

IterStepObj::IterStepObj(InferenceObj&& inference, OwnedTrm aStepTerm)
    : stepTerm(std::move(aStepTerm)) {
    kind = inference.kind;
    schemeArticleNr = inference.schemeArticleNr;
    schemeNr = inference.schemeNr;
    linked = inference.linked;
    pos = inference.pos;
    references.MoveFrom(inference.references);
}

IterStepObj::~IterStepObj() = default;

void IterStepObj::StepOperation() {
    base::Abstract();
}

}  // namespace checker::repr
