// The block and item stack of the Checker pass's replay. The replay of the analysed article
// creates and finishes blocks (a proof, a diffuse "now", a definition block...) and, inside each
// block, items (a statement, a definition, a step of a proof) and calls the hooks of the current
// block and item to announce what it has just read. The base types here keep the stacks and
// implement every hook as nothing; the checker's block and item types override what they need.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "checker/base/mobjects.h"
#include "checker/checker/prop_list.h"

namespace checker::checker {

// The block kinds in their order, each with the suffix of its hooks (StartMain, FinishMain...).
#define QOV_BLOCK_KINDS(X)                                                                     \
    X(Main) X(Diffuse) X(Proof) X(Definition) X(Registration) X(Notation) X(Case) X(Suppose)   \
        X(PublicScheme) X(CaseList)

// The item kinds in their order, each with the suffix of its hooks (StartGeneralization...).
#define QOV_ITEM_KINDS(X)                                                                      \
    X(Generalization) X(ExistentialAssumption) X(Conclusion) X(Assumption)                     \
        X(SimpleExemplification) X(ExemplificationWithEquality) X(PerCases) X(Case) X(Suppose) \
            X(PrivateStatement) X(Choice) X(Reconsider) X(PrivFuncDefinition)                  \
                X(PrivPredDefinition) X(ConstantDefinition) X(Scheme) X(Theorem) X(DefTheorem) \
                    X(Reservation) X(Canceled) X(CorrCond) X(Correctness) X(Constructor)       \
                        X(Property) X(Definiens) X(DefExpandMode) X(DefPrAttr) X(RedefPrAttr)  \
                            X(CanceledDef) X(DefStruct) X(DefMode) X(RedefMode) X(DefFunc)     \
                                X(DefPred) X(RedefPred) X(RedefFunc) X(FuncSynonym)            \
                                    X(PredSynonym) X(PredAntonym) X(ModeSynonym)               \
                                        X(AttrSynonym) X(AttrAntonym) X(Identify)              \
                                            X(ExistentialCluster) X(ConditionalCluster)        \
                                                X(FunctorCluster) X(SchemeTypes)               \
                                                    X(SchemeStatement) X(SchemePremises)       \
                                                        X(IncorrItem) X(Thesis)

// The block's hooks without arguments besides the per-kind ones, in their slot order.
#define QOV_BLOCK_HOOKS(X)                                                                     \
    X(ProcessPosition) X(ProcessLabel) X(ProcessEndPosition) X(StartBlockThesis)               \
        X(ProcessBlockThesis) X(ProcessSchemeNr) X(ProcessProposition) X(ProcessFormula)       \
            X(ProcessTerm) X(ProcessTyp) X(ProcessTypList) X(ProcessIterSteps)                 \
                X(ProcessDefiniens) X(ProcessIdentify) X(ProcessRCluster) X(ProcessCCluster)   \
                    X(ProcessFCluster) X(ProcessConstructor)

// The item's hooks without arguments besides the per-kind ones, in their slot order.
#define QOV_ITEM_HOOKS(X)                                                                      \
    X(ProcessSchemePredDecl) X(ProcessSchemeFuncDecl) X(FinishReconsidering)                   \
        X(ProcessReconsiderTyp) X(ProcessReconsiderTerm) X(StartTypList) X(FinishTypList)      \
            X(StartListTyp) X(FinishListTyp) X(ProcessTakeAsVarTyp) X(ProcessTakeAsVarTerm)    \
                X(ProcessTheoremProposition) X(ProcessPropertyProposition)                     \
                    X(ProcessCorrCondProposition) X(ProcessCorrectnessProposition)             \
                        X(FinishCorrCondFormula) X(StartCorrCondFormula) X(StartReservedTyp)   \
                            X(FinishReservedTyp) X(ProcessLabel) X(ProcessPosition)            \
                                X(ProcessDefinitionLabel) X(StartSchemePremise)                \
                                    X(FinishSchemePremise) X(ProcessSchemeThesis)              \
                                        X(StartIterEquality) X(FinishIterEquality)             \
                                            X(StartJustification) X(FinishJustification)       \
                                                X(ProcessSkippedProof)

// The item's hooks that take the kind of the proposition being read.
#define QOV_ITEM_PROP_HOOKS(X)                                                                 \
    X(StartProposition) X(StartObligation) X(StartPropositionList) X(FinishProposition)        \
        X(FinishObligation) X(FinishPropositionList)

#define QOV_ENUM_BL(name) bl##name,
#define QOV_ENUM_IT(name) it##name,
enum BlockKind : uint8_t { QOV_BLOCK_KINDS(QOV_ENUM_BL) };
enum ItemKind : uint8_t { QOV_ITEM_KINDS(QOV_ENUM_IT) };
#undef QOV_ENUM_BL
#undef QOV_ENUM_IT

inline constexpr int kBlockKindCount = blCaseList + 1;
inline constexpr int kItemKindCount = itThesis + 1;

/// The kind's name as the program keeps it ("blMain", "itGeneralization").
const std::string& BlockKindName(BlockKind kind);
const std::string& ItemKindName(ItemKind kind);

/// Whether the kind is one of the first nine (itGeneralization to itSuppose), the skeleton
/// steps, or of the first six, the proper skeleton steps.
bool IsSkeletonItemKind(ItemKind kind);
bool IsProperSkeletonItemKind(ItemKind kind);

class PrepItemObj;

/// A block of the replay with the stack of its items. The item stack owns its items.
class PrepBlockObj : public base::MObject {
public:
    PrepBlockObj* Previous;  ///< the enclosing block (not owned)
    BlockKind Kind;

    /// Init: Previous := gPrepBlockPtr, no items. It does not change gPrepBlockPtr.
    explicit PrepBlockObj(BlockKind aKind);
    /// Disposes of the items still on the stack, from the top.
    ~PrepBlockObj() override;

    /// The top of the item stack, null when it is empty.
    PrepItemObj* CurrentItem() const { return m_items.empty() ? nullptr : m_items.back().get(); }
    int32_t ItemCount() const { return static_cast<int32_t>(m_items.size()); }

    /// Build "start_it:", "start_bl:", "end_it:" or "end_bl:" with the kind's name and hand it
    /// to a trace routine that discards it.
    virtual void TraceItemStart(ItemKind kind);
    virtual void TraceBlockStart(BlockKind kind);
    virtual void TraceItemEnd(ItemKind kind);
    virtual void TraceBlockEnd(BlockKind kind);

    /// The start, respectively finish, hook of the block's kind; 7001 for a kind outside
    /// BlockKind.
    virtual void Start();
    virtual void Finish();

#define QOV_DECL_HOOK(name) virtual void name() {}
#define QOV_DECL_BL_HOOKS(name) QOV_DECL_HOOK(Start##name) QOV_DECL_HOOK(Finish##name)
    QOV_BLOCK_KINDS(QOV_DECL_BL_HOOKS)
    QOV_BLOCK_HOOKS(QOV_DECL_HOOK)
#undef QOV_DECL_BL_HOOKS

    /// Creates an item of the kind on this block (NewItem), makes it the current item, calls its
    /// Start and returns it.
    PrepItemObj* CreateItem(ItemKind kind);
    /// TraceBlockStart, then a new block of the kind (NewBlock, enclosing the current block)
    /// becomes gPrepBlockPtr and its Start runs.
    void CreateBlock(BlockKind kind);
    /// Finishes the item, which must be the current item (2142): TraceItemEnd, its finish hook,
    /// the item below becomes current, the item is disposed of, then the progress hook.
    virtual void FinishItem(PrepItemObj* item);

protected:
    /// The item that CreateItem puts on this block, and the block that CreateBlock opens. The
    /// base types are never instantiated by the pass, which overrides both.
    virtual std::unique_ptr<PrepItemObj> NewItem(ItemKind kind);
    virtual std::unique_ptr<PrepBlockObj> NewBlock(BlockKind kind);

private:
    std::vector<std::unique_ptr<PrepItemObj>> m_items;
};

/// An item of a block's item stack.
class PrepItemObj : public base::MObject {
public:
    PrepItemObj* Previous;  ///< the item below it on its block's stack (not owned)
    PrepBlockObj* Block;    ///< the block it lives on
    ItemKind Kind;

    /// Init: requires a block (7006) and, for itScheme, itTheorem, itDefTheorem,
    /// itReservation and itCanceled, a block of kind blMain (7002); calls the block's
    /// TraceItemStart. Previous := the block's current item.
    PrepItemObj(ItemKind aKind, PrepBlockObj* aBlock);
    ~PrepItemObj() override;

    /// The start, respectively finish, hook of the item's kind; 7000 for a kind outside
    /// ItemKind.
    virtual void Start();
    virtual void Finish();

#define QOV_DECL_IT_HOOKS(name) QOV_DECL_HOOK(Start##name) QOV_DECL_HOOK(Finish##name)
    QOV_ITEM_KINDS(QOV_DECL_IT_HOOKS)
    QOV_ITEM_HOOKS(QOV_DECL_HOOK)
#undef QOV_DECL_IT_HOOKS
#define QOV_DECL_PROP_HOOK(name) virtual void name(PropositionKind) {}
    QOV_ITEM_PROP_HOOKS(QOV_DECL_PROP_HOOK)
#undef QOV_DECL_PROP_HOOK
#undef QOV_DECL_HOOK
};

/// Whether a block of the kind may carry a label (blDiffuse and blProof).
bool IsLabelledBlockKind(BlockKind kind);

/// The current block, the top of the block stack (null while no stack exists).
extern PrepBlockObj* gPrepBlockPtr;

/// Makes the block the bottom of a new block stack and gPrepBlockPtr; the stack keeps it until
/// DisposeBlockStack. The top block of the pass is never finished.
void InstallTopBlock(std::unique_ptr<PrepBlockObj> block);
/// Disposes of every block still on the stack, from the top, and clears gPrepBlockPtr.
void DisposeBlockStack();
/// The number of blocks on the stack.
int32_t BlockDepth();

/// Finishes the current block (2141 when there is none): TraceBlockEnd, its Finish, the
/// enclosing block becomes current, the block is disposed of, then the progress hook.
void FinishBlock();

}  // namespace checker::checker
