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
inline constexpr int kConditionNotOwedError = 72;
inline constexpr int kConditionsOwedError = 73;
inline constexpr int kPropertyNotPredError = 81;
inline constexpr int kPropertyNotFuncError = 82;
inline constexpr int kPropertyNotFuncOfTwoError = 83;
inline constexpr int kLocusTwiceError = 141;
inline constexpr int kLocusUnknownError = 142;
inline constexpr int kLocusNotFixedError = 179;
inline constexpr int kNoDefiniensError = 253;
inline constexpr int kDefiniensOfExpandableError = 254;
inline constexpr int kExpandableRedefinitionError = 271;
inline constexpr int kTooManyDefiniensLabelsError = 455;
/// Loci of one pattern.
inline constexpr int32_t kMaxLoci = 20;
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

/// A locus of the pattern being read: the variable's number and the position.
struct PatternLocus {
    int32_t VarNr = 0;
    base::Position Pos;
};

/// The state of the item actions of the Parser pass.
struct ItemActionsState {
    // Definitions.
    std::vector<PatternLocus> Loci;  ///< loci of the current pattern
    bool Redefinition = false;       ///< "redefine" was read in the current definition block
    ItemKind LastDefKind = itIncorrItem;  ///< the last definition item of the block
    base::Position LastDefPos;
    uint32_t OwedConditions = 0;  ///< bit 2^n: correctness condition n is owed
    bool CorrectnessRead = false;
    std::vector<int32_t> DefiniensLabels;  ///< label identifiers of the definition block
    int32_t DefBlockLabelBase = 0;  ///< label count when the definition block began
    /// A cluster's owed conditions wait for the next item or the block's end to be checked.
    bool OwedCheckPending = false;

    std::vector<int32_t> LabelIdents{0};  ///< identifier of label nr (entry 0 unused)
    int32_t LabelCount = 0;               ///< labels numbered so far in the open blocks
    std::vector<bool> Accessible{false};  ///< label nr may be referred to
    std::vector<int32_t> Schemes;         ///< scheme identifiers of the article, in order
    std::unique_ptr<base::BinIntFunc> SchemeRefs;
    std::unique_ptr<base::BinIntFunc> TheoremRefs;
    std::unique_ptr<base::BinIntFunc> DefTheoremRefs;
    ParsedInference Inference;
    /// "then" or "hence" of the current block waits for the justification; a block that opens
    /// before it is consumed (a proof) has a pending link of its own.
    bool LinkPending = false;
    base::Position LinkPos;
    bool LinkAllowed = false;  ///< the pending link follows a sentence it may be linked to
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
    void ProcessRedefine() override;
    void FinishDefinition() override;
    void CreateItem(ItemKind aKind) override;
    void CreateBlock(BlockKind aKind) override;

private:
    base::Position m_pos;
    int32_t m_savedLabelCount;
    bool m_savedLinkPending;  ///< the enclosing block's pending link
    base::Position m_savedLinkPos;
    bool m_savedLinkAllowed;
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
    void FinishAssumption() override;
    void FinishChoiceConditions() override;

    // Definitions (item_definitions.cpp).
    void ProcessLocus() override;
    void StartModePattern() override;
    void FinishModePattern() override;
    void StartExpandableMode() override;
    void StartPredicateItemPattern() override;
    void FinishPredicateLeftLoci() override;
    void FinishPredicatePattern() override;
    void StartFunctorPattern() override;
    void FinishFunctorLeftLoci() override;
    void FinishFunctorPattern() override;
    void StartAttributeItemPattern() override;
    void ProcessAttributeSymbolOfPattern() override;
    void FinishSpecification() override;
    void StartMeansDefiniens() override;
    void StartEqualsDefiniens() override;
    void ProcessDefiniensLabel() override;
    void StartGuard() override;
    void FinishGuard() override;
    void FinishOtherwise() override;

    // Notations (item_definitions.cpp).
    void StartPredicatePattern() override;
    void ProcessPredicateSynonymFor() override;
    void ProcessPredicateAntonymFor() override;
    void ProcessAttributeSynonymFor() override;
    void ProcessAttributeAntonymFor() override;
    void ProcessFunctorSynonymFor() override;
    void ProcessModeSynonymFor() override;

    // Schemes and clusters (item_definitions.cpp).
    void StartSchemeHead() override;
    void ProcessSchemeParameter() override;
    void FinishSchemeArgumentTypes() override;
    void FinishResultType() override;
    void FinishSchemeSegment() override;
    void FinishSchemeConclusion() override;
    void FinishSchemePremises() override;
    void StartClusterAttributes() override;
    void ProcessClusterAttribute() override;
    void ProcessClusterArrow() override;
    void FinishClusterTerm() override;

    // Structures and identifications (item_definitions.cpp).
    void FinishStructureAncestor() override;
    void StartStructurePattern() override;
    void FinishStructurePattern() override;
    void ProcessFieldSelector() override;
    void FinishFieldSegment() override;
    void FinishFields() override;
    void StartSpecification() override;
    void StartIdentifyPatterns() override;
    void FinishFirstIdentifyPattern() override;
    void FinishIdentifyPatterns() override;
    void StartLociEquality() override;
    void ProcessLociEqualityRight() override;
    void StartLetAssumption() override;

private:
    /// The records of a structure at its end.
    void FinishStructure();
    /// The loci equations of an identification at its end.
    void FinishIdentify();
    /// The records of a cluster at its end.
    void FinishCluster();
    /// Writes a pattern record: the symbol with the format and its position, "A" per locus,
    /// ";".
    void WritePattern(char symbol, int32_t format, base::Position pos, bool withLoci) const;
    /// Writes a functor pattern of format 0 without loci for each functor pattern up to the
    /// `count`-th that the item has not written: a functor pattern that is not read writes no
    /// record of its own, and the reader of the parse file takes every record of the item.
    void CompleteFunctorPatterns(int count);
    /// The value of a definiens case: the current formula (means) or term (equals).
    ExprPtr TakeDefiniensValue();
    /// The definiens record, when the item has one.
    void WriteDefiniens();
    /// The end of a definition item: its remaining records and owed conditions.
    void FinishDefinitionItem();
    /// The start of a definition item, by kind.
    void StartDefinitionItem();
    /// The start of a property or correctness-condition item.
    void StartConditionItem();
    /// The start of a notation item: its code and position.
    void StartNotationItem();
    /// Whether the item is a synonym or antonym.
    bool IsNotation() const;

    base::Position m_pos;
    int32_t m_ident = 0;
    int32_t m_segmentStart = 0;
    std::vector<int32_t> m_reserved;  ///< identifiers of the reservation segment
    int32_t m_article = 0;            ///< article of the library references being read
    bool m_defReference = false;
    ExprList m_argTypes;              ///< argument types of a private definition
    std::vector<int32_t> m_reconsidered;  ///< identifiers of a reconsider
    int32_t m_canceled = 0;           ///< theorems a "canceled" item stands for
    bool m_letAssumes = false;        ///< a "let" with its "such that" assumption
    int m_segmentsWritten = 0;        ///< variable segments of let, consider or given written

    // Definitions.
    bool m_attribute = false;       ///< an attribute definition (created as itDefPred)
    bool m_expandable = false;
    int32_t m_symbol = 0;           ///< the pattern's symbol
    int32_t m_leftBracket = 0;
    bool m_bracket = false;
    int32_t m_leftLoci = 0;
    int32_t m_format = 0;
    int m_functorPatterns = 0;      ///< functor pattern records written by the item
    base::Position m_symbolPos;
    std::vector<PatternLocus> m_patternLoci;  ///< a mode's pattern, written at the item's end
    ExprPtr m_type;                 ///< the type after "->" or "is"
    uint8_t m_definiens = 32;       ///< 32 none, 109 means, 101 equals
    base::Position m_definiensPos;
    int32_t m_defLabelNr = 0;
    int32_t m_defLabelIdent = 0;
    base::Position m_defLabelPos;
    std::vector<std::pair<ExprPtr, ExprPtr>> m_cases;  ///< (value, condition)
    ExprPtr m_pendingValue;
    ExprPtr m_otherwise;
    PatternLocus m_subject;         ///< an attribute's subject locus

    // Schemes and clusters.
    std::vector<int32_t> m_parameters;  ///< identifiers of a scheme segment
    bool m_schemeFunctor = false;
    int m_clusterKind = 0;  ///< 0 existential, 1 conditional, 2 functorial
    std::vector<AttrNode> m_antecedent;
    std::vector<AttrNode> m_consequent;
    ExprPtr m_subjectTerm;

    // Structures and identifications.
    int32_t m_aggregateFormat = 0;
    int32_t m_forgetFormat = 0;
    struct Selector {
        int32_t Format;
        base::Position Pos;
    };
    std::vector<Selector> m_selectors;
    size_t m_segmentSelectors = 0;  ///< selectors of the current field segment
    int32_t m_structLoci = 0;
    std::vector<PatternLocus> m_equalities;  ///< loci of the "when" equations, in pairs
};

}  // namespace checker::parser
