// The block and item types that check: every justification the replay reads is dispatched to
// its check. A simple justification (By) collects its premises (the negated thesis, the
// previous proposition when linked, one per reference) and hands the block to the pass's
// per-inference callback; a scheme justification (From) is checked against the cited scheme.
#pragma once

#include <memory>

#include "checker/base/int_containers.h"
#include "checker/base/pass_driver.h"
#include "checker/checker/inference_check.h"
#include "checker/checker/std_blocks.h"
#include "checker/checker/std_items.h"
#include "checker/repr/inference_obj.h"

namespace checker::checker {

class QovPBlockObj : public StdBlockObj {
public:
    using StdBlockObj::StdBlockObj;

protected:
    std::unique_ptr<PrepItemObj> NewItem(ItemKind kind) override;
    std::unique_ptr<PrepBlockObj> NewBlock(BlockKind kind) override;
};

class QovPItemObj : public StdItemObj {
public:
    using StdItemObj::StdItemObj;

    /// Checks the parser's last justification and attaches it to the last proposition.
    void FinishJustification() override;
    /// Enters and justifies every step's equation, then the final equation.
    void FinishIterEquality() override;
    /// CheckJustification, then the last proposition takes the inference over.
    virtual void JustifyProposition(std::unique_ptr<repr::InferenceObj> inference);
};

/// The callback that every simple justification calls with the current block; the pass
/// driver stores it before the pass (null: simple justifications are not checked).
extern base::CheckInferenceProc gCheckInferenceProc;

/// CurPos := the inference's position; a From is checked against its scheme, a By collects
/// its premises and, when they are all valid, calls gCheckInferenceProc with the block (when
/// one is installed); ErrorInf is not checked.
void CheckJustification(const repr::InferenceObj& inference, QovPBlockObj& block);
/// The From branch: errors 191, 194, 195, 196 at CurPos; when the premises are valid and the
/// thesis is not incorrect, the thesis and the premises are matched against the scheme
/// (CheckSchemeJustification); the use is counted down.
void CheckSchemeInference(const repr::InferenceObj& inference);
/// The premise of every reference, in order. A private reference to a label that is reserved
/// and not filled (the proposition being proved, a Now's own label inside it) is error 145 at
/// the reference, and the premises are invalid.
void CollectReferencePremises(const repr::InferenceObj& inference);

}  // namespace checker::checker
