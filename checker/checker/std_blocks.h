// The checker's block type: it keeps the propositions, labels, fixed variables, private
// functors and inferred constants in step with the replay and cuts them back when the block
// ends, so that what a block introduced goes with it, except the conclusion of a proof or a
// "now", the environment's additions and the inferred constants that do not depend on the
// block (kept, renumbered, by a diffuse, definition or registration block).
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/errors.h"
#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/checker/prep_objects.h"
#include "checker/checker/prop_list.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/schemes.h"

namespace checker::checker {

class StdBlockObj : public PrepBlockObj {
public:
    int32_t FixedVarCount = 0;  ///< gFixedVars entries 1 to this number are in scope
    // While a child block is open: the counts when it opened (-1 otherwise).
    int32_t InferredConstMark = -1;
    int32_t PrivFuncMark = -1;
    int32_t PropMark = -1;
    int32_t LabelMark = -1;  ///< entries of gPropList's Labels
    int32_t Label = 0;
    base::Position StartPos{0, 0};
    PropositionKind ThesisKind = propUnknown;
    repr::OwnedFrm Thesis;
    repr::OwnedTrm FirstTerm;  ///< the first term of the iterative equality being read
    int32_t SchemeNr = 0;
    bool SchemeError = false;  ///< a premise or the thesis of the scheme is incorrect
    /// Clusters and constructors read in this block, in order; not owned (they belong to the
    /// environment's lists).
    base::MList Registered{0};
    /// The item of scheme 0, which its block keeps itself (the key (0, 0) is the sentinel of
    /// gSchemes); null for other blocks.
    std::unique_ptr<repr::SchRefItem> OwnScheme;

    /// Inside an enclosing block: its fixed-variable count, and its four marks set to the
    /// current counts.
    explicit StdBlockObj(BlockKind aKind);
    /// Sets the enclosing block's four marks back to -1.
    ~StdBlockObj() override;

    /// The enclosing block as a StdBlockObj, null for the top block.
    StdBlockObj* Enclosing() const { return dynamic_cast<StdBlockObj*>(Previous); }

    /// Disposes of the fixed variables the block entered, cuts the propositions and labels and
    /// the private functors back to the enclosing marks, then the finish hook of the kind.
    void Finish() override;

    void ProcessPosition() override;
    /// The label; a proof takes its proposition out of the list as its thesis; a label is
    /// reserved and must be the next one (2532).
    void ProcessLabel() override;
    /// A proof's block thesis must equal its proposition (7005); other blocks take it over.
    void ProcessBlockThesis() override;
    void ProcessSchemeNr() override;
    void ProcessProposition() override;
    void ProcessFormula() override;
    void ProcessTerm() override;
    void ProcessTyp() override;
    void ProcessTypList() override;
    void ProcessIterSteps() override;
    void ProcessRCluster() override;
    void ProcessCCluster() override;
    void ProcessFCluster() override;
    void ProcessConstructor() override;

    void FinishMain() override;
    void FinishDiffuse() override;
    void FinishProof() override;
    void FinishDefinition() override;
    void FinishRegistration() override;
    void FinishNotation() override;
    void FinishCase() override;
    void FinishSuppose() override;
    void FinishPublicScheme() override;
    void FinishCaseList() override;

    /// Enters the block's conclusion (a copy of its thesis at its start, with its label and
    /// thesis kind, propDiffuseResult for a "now") into gPropList.
    virtual void AddBlockConclusion();
    /// Whether label n of an enclosing block may be cited from inside this one.
    virtual bool IsLabelInScope(int32_t n) const;
    /// The item of the block's scheme: its own for scheme 0, else the one of gSchemes.
    repr::SchRefItem* SchemeItem() const;

protected:
    /// A StdItemObj (defined with the item type, std_items.cpp).
    std::unique_ptr<PrepItemObj> NewItem(ItemKind kind) override;
    std::unique_ptr<PrepBlockObj> NewBlock(BlockKind kind) override;

private:
    void ProcessCluster();
    /// Drops the inferred constants from the enclosing mark on.
    void DropInferredConsts();
    /// CompactInferredConsts with the enclosing block's fixed-variable count and mark.
    void KeepIndependentInferredConsts(base::NatFunc& renumbering);
    /// The renumbering applied to the clusters and constructors the block registered.
    void RenumberRegistered(const base::NatFunc& renumbering);
};

/// Removes from gInferredConsts the entries from `mark` on that depend on what the ending block
/// introduced (a constant above `boundary`, or an inferred constant that is not kept) and keeps
/// the others with new numbers; `renumbering` receives old number -> new number of every kept
/// entry. References inside the kept entries are renumbered, and so are the EqualConsts of every
/// entry, where a dropped entry is removed.
void CompactInferredConsts(int32_t boundary, int32_t mark, base::NatFunc& renumbering);

/// Replaces, in place, every inferred constant of the term that the map holds by its image.
void RenumberInferredConsts(repr::OwnedTrm& slot, const base::NatFunc& renumbering);
void RenumberInferredConsts(repr::FrmObj& f, const base::NatFunc& renumbering);

}  // namespace checker::checker
