// The checker's item type: its hooks enter the propositions the replay reads into gPropList,
// the constants of Let, Given, Consider, Set, Reconsider and TakeAsVar into gFixedVars, the
// private functors into the private definitions, the parts of the article's own schemes into
// their items, and the article's definientia, identifications and clusters into the
// environment, bringing the inferred constants up to date with the expansions.
#pragma once

#include <cstdint>

#include "checker/checker/prep_objects.h"
#include "checker/checker/std_blocks.h"
#include "checker/repr/corr_obj.h"

namespace checker::checker {

class StdItemObj : public PrepItemObj {
public:
    int32_t Label = 0;  ///< the label of the proposition the item enters

    StdItemObj(ItemKind aKind, PrepBlockObj* aBlock) : PrepItemObj(aKind, aBlock) {}

    /// The item's block (items of the checker live on its blocks).
    StdBlockObj& StdBlock() const { return static_cast<StdBlockObj&>(*Block); }

    /// A new fixed variable of the block with the type (taken over) and no definiens; beyond
    /// 650 internal assertion 2535.
    virtual void AddFixedVar(repr::OwnedTyp typ);
    /// The block's newest fixed variable takes over the parser's last term as its definiens.
    virtual void SetFixedVarDefiniens();

    /// The label must be at most 800 (2529) and the next one (2530).
    void ProcessLabel() override;
    /// The parser's proposition with its label (7005 when it differs from the item's).
    void FinishProposition(PropositionKind kind) override;
    void FinishObligation(PropositionKind kind) override;
    void FinishListTyp() override;
    void ProcessReconsiderTyp() override;
    void ProcessTakeAsVarTyp() override;
    void ProcessReconsiderTerm() override;
    void ProcessTakeAsVarTerm() override;
    void FinishConstantDefinition() override;
    void FinishPrivFuncDefinition() override;
    void StartIterEquality() override;
    /// Enters only the final equation of the iterative equality (the checking item type
    /// enters and justifies every step).
    void FinishIterEquality() override;
    /// The scheme functors' types start empty.
    void StartSchemeTypes() override;
    /// The functor's result type goes to the scheme's item (the term types see it too).
    void ProcessSchemeFuncDecl() override;
    void FinishSchemePremise() override;
    void ProcessSchemeThesis() override;
    void FinishDefiniens() override;
    void FinishIdentify() override;
    void FinishExistentialCluster() override;
    void FinishConditionalCluster() override;
    void FinishFunctorCluster() override;

private:
    /// A copy of the last proposition's sentence for the scheme; an incorrect one marks the
    /// scheme as erroneous.
    repr::OwnedFrm SchemeFormula() const;
};

}  // namespace checker::checker
