// The propositions in scope while the article is replayed, with the index from label numbers to
// the propositions that carry them. The last proposition is the thesis of the next
// justification; a block cuts the list back to what it held when it began.
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/errors.h"
#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/inference_obj.h"
#include "checker/repr/proposition_obj.h"

namespace checker::checker {

enum PropositionKind : uint8_t {
    propUnknown,
    propAssumption,
    propExistentialAssumption,
    propExistentialAssumptionResult,
    propChoiceJustification,
    propChoiceResult,
    propReconsideringJustification,
    propCase,
    propSuppose,
    propPerCasesJustification,
    propNormalLemma,
    propTheorem,
    propDefTheorem,
    propUnexpectedProperty,
    propSymmetryProperty,
    propReflexivityProperty,
    propIrreflexivityProperty,
    propAssociativityProperty,
    propTransitivityProperty,
    propCommutativityProperty,
    propConnectednessProperty,
    propAntisymmetryProperty,
    propIdempotenceProperty,
    propInvolutivenessProperty,
    propProjectivityProperty,
    propCorrCondUnknown,
    propCorrCondCoherence,
    propCorrCondCompatibility,
    propCorrCondConsistency,
    propCorrCondCxistence,
    propCorrCondUniqueness,
    propCorrectnessConjunction,
    propSchemeThesis,
    propSchemePremise,
    propDiffuseResult,
    propIterStep,
    propIterResult,
};

/// Whether propositions of the kind are proof obligations rather than facts (25 kinds).
bool IsObligationKind(PropositionKind kind);

/// A proposition of the replay: its kind and the justification attached to it (owned).
class PrepProposObj : public repr::PropositionObj {
public:
    PropositionKind Kind;
    std::unique_ptr<repr::InferenceObj> Inference;

    /// Takes over the sentence; no inference.
    PrepProposObj(int32_t aLabel,
                  repr::OwnedFrm aSentence,
                  base::Position aPos,
                  PropositionKind aKind);
    ~PrepProposObj() override;
};

/// The propositions in scope, owned, in the order they were entered.
class MPropList : public base::MList {
public:
    /// Entry 0 is -1; entry k is the index of the proposition with label k, or -1 while the
    /// label is reserved and not filled.
    base::IntSequence Labels;

    /// Init: empty, Labels holding only the entry -1.
    explicit MPropList(int32_t aLimit);
    ~MPropList() override;

    PrepProposObj* PropAt(int32_t i) const { return static_cast<PrepProposObj*>(At(i)); }

    /// Appends p without a label entry.
    virtual void Add(std::unique_ptr<PrepProposObj> p);
    /// Appends p, then its index to Labels.
    virtual void AddLabelled(std::unique_ptr<PrepProposObj> p);
    virtual void ReserveLabel();
    /// Removes the last proposition and hands it over; its label entry goes with it.
    virtual std::unique_ptr<PrepProposObj> RemoveLast();
    /// Label 0: the default proposition; else the proposition of Labels[k] (a reserved label or
    /// one beyond the list: the list error of index out of range).
    virtual PrepProposObj& LabelledProp(int32_t k) const;
    virtual int32_t LabelCount() const;
    virtual int32_t PrevFactIndex(int32_t i) const;
    virtual PrepProposObj& PrevFactOfLabel(int32_t k) const;
    virtual PrepProposObj& NthPrevFact(int32_t m) const;
    virtual int32_t PrevIndex() const;
    virtual PrepProposObj& PreviousProp() const;
    virtual PrepProposObj& LastProp() const;
    /// Puts p in place of the last proposition, which is handed back; result count - 1.
    virtual int32_t ReplaceLast(std::unique_ptr<PrepProposObj> p,
                                std::unique_ptr<PrepProposObj>& old);
    /// Disposes of the propositions from index n on and keeps the first l entries of Labels.
    virtual void CutBack(int32_t n, int32_t l);
};

/// The shared default proposition: label 0, an incorrect sentence, kind propUnknown.
PrepProposObj& DefaultProposition();

/// The list of the pass (capacity 800); null before CreatePropList.
extern std::unique_ptr<MPropList> gPropList;

void CreatePropList();
void DisposePropList();

}  // namespace checker::checker
