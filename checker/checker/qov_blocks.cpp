// The checking block and item types and the dispatch of justifications.
#include "checker/checker/qov_blocks.h"

#include <vector>

#include "checker/base/console.h"
#include "checker/base/errors.h"
#include "checker/checker/checker_setup.h"
#include "checker/checker/prep_parser.h"
#include "checker/checker/prop_list.h"
#include "checker/checker/scheme_match.h"
#include "checker/repr/copy.h"
#include "checker/repr/factories.h"
#include "checker/repr/premise_list.h"
#include "checker/repr/reference_obj.h"
#include "checker/repr/schemes.h"

namespace checker::checker {

// Checks each justification against the last proposition of gPropList, then attaches it there.
// Scheme inferences go to the scheme matcher; simple ones become a premise list that is handed to
// the installed check procedure, if there is one. The proposition must therefore be in the list
// before its justification is finished, and the premise list is shared state, reset at the start
// of each check.
base::CheckInferenceProc gCheckInferenceProc = nullptr;

std::unique_ptr<PrepItemObj> QovPBlockObj::NewItem(ItemKind kind) {
    return std::make_unique<QovPItemObj>(kind, this);
}

std::unique_ptr<PrepBlockObj> QovPBlockObj::NewBlock(BlockKind kind) {
    return std::make_unique<QovPBlockObj>(kind);
}

void QovPItemObj::FinishJustification() {
    JustifyProposition(std::move(gPrepParser->LastInference));
}

// The check comes first because the move gives the inference away. It is attached even when the
// check reported errors.
void QovPItemObj::JustifyProposition(std::unique_ptr<repr::InferenceObj> inference) {
    CheckJustification(*inference, static_cast<QovPBlockObj&>(*Block));
    gPropList->LastProp().Inference = std::move(inference);
}

// Turns a chain into one proposition per step and a closing one: for a = b = c it adds a = b and b
// = c, each justified by its step, then a = c under the item's label.
void QovPItemObj::FinishIterEquality() {
    StdBlockObj& b = StdBlock();
    base::MCollection& steps = *gPrepParser->LastIterSteps;
    const repr::TrmObj* prev = b.FirstTerm.get();
    for (int32_t i = 0; i < steps.count; ++i) {
        auto* step = static_cast<repr::IterStepObj*>(steps.items[i]);
        gPropList->Add(std::make_unique<PrepProposObj>(
            0,
            repr::NewEqFrm(repr::CopyTrm(*prev), repr::CopyTrm(*step->stepTerm)),
            step->pos,
            propIterStep));
        // The pointer stays good after the step is handed over, since the step lives on as the
        // inference of its proposition.
        prev = step->stepTerm.get();
        // The step is its proposition's inference from now on.
        steps.items[i] = nullptr;
        JustifyProposition(std::unique_ptr<repr::InferenceObj>(step));
    }
    const repr::TrmObj& last = *prev;
    // The result takes the position of the last step, so this is read before the result is added.
    base::Position pos = gPropList->LastProp().Pos;
    auto p = std::make_unique<PrepProposObj>(
        Label, repr::NewEqFrm(std::move(b.FirstTerm), repr::CopyTrm(last)), pos, propIterResult);
    if (Label != 0)
        gPropList->AddLabelled(std::move(p));
    else
        gPropList->Add(std::move(p));
    steps.DeleteAll();
}

void CollectReferencePremises(const repr::InferenceObj& inference) {
    for (int32_t i = 0; i < inference.references.count; ++i) {
        repr::TReference& ref = *inference.RefAt(i);
        if (ref.kind == 'l') {
            int32_t label = static_cast<repr::TPrivateReference&>(ref).labelNr;
            // An entry of -1 is a label reserved but not yet filled. It is reported and skipped,
            // while the remaining references are still collected.
            if (label > 0 && label < gPropList->Labels.count &&
                gPropList->Labels.Value(label) == -1) {
                base::ReportError(ref.pos, 145);
                repr::PremisesValid = false;
                continue;
            }
        }
        ref.CollectBlockPremise();
    }
}

void CheckSchemeInference(const repr::InferenceObj& inference) {
    const int32_t a = inference.schemeArticleNr;
    const int32_t n = inference.schemeNr;
    base::ProgressHook(base::CurPos.Line, base::ErrorCount);
    repr::ResetPremises();
    CollectReferencePremises(inference);
    // An article without any scheme gets error 191; a missing number in an article that has some
    // gets 196 below.
    if (repr::gSchemes->FirstWithX(a) == nullptr) {
        base::ErrorAtCurPos(191);
        return;
    }
    repr::SchRefItem* r = repr::GetSchRef(a, n);
    if (r == nullptr) {
        base::ErrorAtCurPos(196);
        return;
    }
    switch (r->state) {
        case repr::schStateMissingConstrs:
            base::ErrorAtCurPos(195);
            return;
        // A scheme cannot justify a step of its own proof, so it is treated like one not found.
        case repr::schStateBeingProved:
            base::ErrorAtCurPos(196);
            return;
        // No further error is reported for a use of a scheme that already failed.
        case repr::schStateErrorOccurred:
            return;
        case repr::schStateQuotable:
            break;
        default:
            base::InternalError(7008);
    }
    // formulas counts the thesis along with the premises: a scheme with 3 formulas needs exactly 2
    // references.
    if (r->formulas.count - 1 != repr::PremiseCount) {
        base::ErrorAtCurPos(194);
        return;
    }
    const repr::FrmObj& thesis = *gPropList->LastProp().Sentence;
    // With a bad premise or an incorrect thesis the matching is skipped, but the use is still
    // counted down below.
    if (repr::PremisesValid && thesis.kind != repr::kFrmInCor) {
        std::vector<const repr::FrmObj*> instances{&thesis};
        for (int32_t i = 1; i <= repr::PremiseCount; ++i)
            instances.push_back(repr::PremiseSentences[i]);
        CheckSchemeJustification(*r, instances);
    }
    // A use counts down only when the count is there (a stale .ref); the scheme's formulas
    // stay until the pass ends.
    if (gSchemeRefCounts && gSchemeRefCounts->HasKey(a, n))
        gSchemeRefCounts->Down(a, n);
}

void CheckJustification(const repr::InferenceObj& inference, QovPBlockObj& block) {
    // Set before anything else, since errors reported at the current position land here.
    base::CurPos = inference.pos;
    if (inference.kind == repr::kInfScheme) {
        CheckSchemeInference(inference);
        return;
    }
    // Inferences of other kinds pass without a check.
    if (inference.kind != repr::kInfSimple)
        return;
    base::ProgressHook(base::CurPos.Line, base::ErrorCount);
    repr::ResetPremises();
    const repr::FrmObj& thesis = *gPropList->LastProp().Sentence;
    // The negated thesis: the argument of a negation, an incorrect formula itself, else a new
    // negation of a copy (which this check owns).
    repr::OwnedFrm negation;
    const repr::FrmObj* t = &thesis;
    // A thesis "not A" contributes A itself, which avoids a double negation; a thesis B
    // contributes "not B".
    if (thesis.kind == repr::kFrmNeg)
        t = static_cast<const repr::NegFrmObj&>(thesis).arg.get();
    else if (thesis.kind != repr::kFrmInCor)
        t = (negation = repr::NewNegFrm(repr::CopyFrm(thesis))).get();
    repr::CollectPremise(inference.pos, *t);
    // A linked inference also uses the entry just before the thesis, so the list must hold at
    // least two.
    if (inference.linked)
        repr::CollectPremise(inference.pos, *gPropList->PreviousProp().Sentence);
    CollectReferencePremises(inference);
    gInferenceErrors = std::make_unique<base::NatSet>(0, 4);
    // Bad references are reported even when no procedure is installed, as collection has already
    // run. gInferenceErrors exists only around this call.
    if (repr::PremisesValid && gCheckInferenceProc != nullptr)
        gCheckInferenceProc(&block);
    gInferenceErrors.reset();
}

}  // namespace checker::checker
