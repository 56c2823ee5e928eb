// The justification of a step (an inference with the references it cites) and one step of an
// iterative equality.
#pragma once

#include <cstdint>

#include "checker/base/errors.h"
#include "checker/base/mobjects.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/reference_obj.h"

namespace checker::repr {

class TReference;

inline constexpr char kInfSimple = '\'';  ///< a simple justification (by)
inline constexpr char kInfScheme = '"';   ///< a scheme justification (from)
inline constexpr char kInfError = '?';    ///< an erroneous justification

class InferenceObj : public base::MObject {
public:
    char kind = kInfError;
    int32_t schemeArticleNr = 0;  ///< 0 for a scheme of the article itself
    int32_t schemeNr = 0;
    bool linked = false;                 ///< the step also uses the preceding proposition ("then")
    base::MCollection references{0, 8};  ///< TReference, owned
    base::Position pos;

    /// Init: an empty inference; the creator sets the kind and the other fields.
    InferenceObj() = default;
    ~InferenceObj() override;

    TReference* RefAt(int32_t i) const;
    void AddReference(std::unique_ptr<TReference> ref);
};

class IterStepObj : public InferenceObj {
public:
    OwnedTrm stepTerm;

    /// Takes kind, scheme numbers, linked flag and position from the inference and takes over
    /// its references (the inference is left without any), and the step term.
    IterStepObj(InferenceObj&& inference, OwnedTrm aStepTerm);
    ~IterStepObj() override;

    /// Abstract at this level: run-time error 211.
    virtual void StepOperation();
};

}  // namespace checker::repr
