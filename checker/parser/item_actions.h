// The item and block actions of the Parser pass: they give the item and block hooks of the
// syntax objects their work for the proof text of an article (reservations, theorems,
// propositions with their labels, justifications with their references, proofs and the other
// blocks of reasoning, generalizations, choices, exemplifications, constants), write their
// records to the parse file and, at the end of the main block, the references file.
// Definitions, notations, registrations, schemes and private definitions write their block
// records only; their items are not built yet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "checker/base/errors.h"
#include "checker/base/int_containers.h"
#include "checker/parser/expression_trees.h"
#include "checker/parser/identifier_tables.h"
#include "checker/parser/syntax_objects.h"

namespace checker::parser {

/// Errors of the item and block actions.
inline constexpr int kLabelNotFoundError = 144;
inline constexpr int kLabelNotAccessibleError = 145;
inline constexpr int kZeroReferenceError = 146;
inline constexpr int kLinkNotAllowedError = 164;
inline constexpr int kLinkUnusedError = 178;
inline constexpr int kSchemeNotDeclaredError = 191;
inline constexpr int kTooManyArgumentsError = 180;
/// A reconsidered identifier that names no variable.
inline constexpr int kNoVariableError = 140;

/// A reference of a justification: kind letter ('l' label, 't' theorem, 'd' definitional
/// theorem), its two numbers and its position.
struct ParsedReference {
    char Kind = 'l';
    int32_t First = 0;
    int32_t Second = 0;
    base::Position Pos;
};

/// The justification being read: its kind byte (39 simple, 34 by a scheme, 63 unusable), the
/// scheme's article and number, the link flag, the references and its position.
struct ParsedInference {
    uint8_t Kind = 39;
    int32_t SchemeArticle = 0;
    int32_t SchemeNr = 0;
    bool Linked = false;
    std::vector<ParsedReference> Refs;
    base::Position Pos;
};

/// The state of the item actions of the Parser pass.
struct ItemActionsState {
    std::vector<int32_t> LabelIdents{0};  ///< identifier of label nr (entry 0 unused)
    int32_t LabelCount = 0;               ///< labels numbered so far in the open blocks
    std::vector<bool> Accessible{false};  ///< label nr may be referred to
    std::vector<int32_t> Schemes;         ///< scheme identifiers of the article, in order
    std::unique_ptr<base::BinIntFunc> SchemeRefs;
    std::unique_ptr<base::BinIntFunc> TheoremRefs;
    std::unique_ptr<base::BinIntFunc> DefTheoremRefs;
    ParsedInference Inference;
    bool LinkPending = false;  ///< "then" or "hence" waits for the justification
    base::Position LinkPos;
    bool MayLink = false;  ///< the last item was a sentence that the next may be linked to
};

extern ItemActionsState gItemActions;

/// Creates the main block of the article as the current block: the variable tables emptied,
/// the formats of EnvName + ".frm" loaded and the parse file ArticleName + ".par" opened.
void InitParsing();

/// A block of the Parser pass.
class QovBlockObj : public BlockObj {
public:
    explicit QovBlockObj(BlockKind aKind);
    /// The block's end: its closing record; the main block writes "!", closes the parse file
    /// and writes the references file.
    ~QovBlockObj() override;

    void ProcessLinkage() override;
    void CreateItem(ItemKind aKind) override;
    void CreateBlock(BlockKind aKind) override;

private:
    base::Position m_pos;
    int32_t m_savedLabelCount;
    std::vector<bool> m_savedAccessible;
    int32_t m_savedVarCount;
    PrivateSymbolsMark m_savedSymbols;
};

/// An item of the Parser pass.
class QovItemObj : public ItemObj {
public:
    explicit QovItemObj(ItemKind aKind);
    ~QovItemObj() override;

    void CreateExpression(ExpKind expKind) override;

    void FinishProposition() override;
    void ProcessLabel() override;
    void FinishEquatedTerm() override;
    void StartConstantDefinition() override;
    void StartFixedSegment() override;
    void ProcessFixedVariable() override;
    void FinishFixedSegment() override;
    void FinishFixedVariables() override;
    void StartExemplificationWithEquality() override;
    void FinishExemplification() override;
    void StartReservationSegment() override;
    void ProcessReservedIdentifier() override;
    void FinishReservationSegment() override;
    void StartIterativeStep() override;
    void FinishIterativeStepTerm() override;
    void StartSimpleJustification() override;
    void FinishSimpleJustification() override;
    void StartSchemeReference() override;
    void ProcessLocalSchemeReference() override;
    void StartSchemeLibraryReference() override;
    void ProcessSchemeNumber() override;
    void ProcessLocalReference() override;
    void StartLibraryReferences() override;
    void StartLibraryReferenceNumber() override;
    void ProcessReferenceNumber() override;
    void StartPrivateDefinition() override;
    void ProcessArgumentType() override;
    void FinishPrivateDefinitionArguments() override;
    void StartReconsideredVariable() override;
    void FinishReconsideredTerm() override;
    void FinishReconsideredIdentifier() override;
    void StartReconsiderType() override;
    void FinishReconsidering() override;
    void FinishTheorem() override;

private:
    base::Position m_pos;
    int32_t m_ident = 0;
    int32_t m_segmentStart = 0;
    std::vector<int32_t> m_reserved;  ///< identifiers of the reservation segment
    int32_t m_article = 0;            ///< article of the library references being read
    bool m_defReference = false;
    ExprList m_argTypes;              ///< argument types of a private definition
    std::vector<int32_t> m_reconsidered;  ///< identifiers of a reconsider
    int32_t m_canceled = 0;           ///< theorems a "canceled" item stands for
};

}  // namespace checker::parser
