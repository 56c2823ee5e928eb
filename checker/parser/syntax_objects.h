// The syntax hook objects of the parser: the current block, item, expression and
// subexpression, whose hooks the parser calls at every construct it reads. Every hook of the
// base types does nothing; the parser actions derive from them and override the hooks to build
// the expression trees and the parse file. A hook takes no argument: it reads the scanner's
// tokens and CurPos when it needs them.
//
// The open objects of each kind form a stack through their links (StackedObj::Previous). This
// unit owns every open object; the four "current" pointers only name the innermost ones. A
// Kill* operation disposes of the current object, whose destructor makes the linked one current
// again.
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/sorted_lists.h"

namespace checker::parser {

/// The kind of an expression.
enum ExpKind : uint8_t { exType, exTerm, exFormula, exResType };

/// The kind of a block.
enum BlockKind : uint8_t {
    blMain,
    blDiffuse,
    blHereby,
    blProof,
    blDefinition,
    blNotation,
    blRegistration,
    blCase,
    blSuppose,
    blPublicScheme,
};

/// The kind of an item. The parser never creates itDefAttr or itClusteredAttr: an attribute
/// definition is created as itDefPred, like a predicate definition.
enum ItemKind : uint8_t {
    itDefinition,
    itSchemeBlock,
    itSchemeHead,
    itTheorem,
    itReservation,
    itCanceled,
    itRegularStatement,
    itChoice,
    itReconsider,
    itPrivFuncDefinition,
    itPrivPredDefinition,
    itConstantDefinition,
    itGeneralization,
    itExistentialAssumption,
    itExemplification,
    itPerCases,
    itConclusion,
    itCaseBlock,
    itCaseHead,
    itSupposeHead,
    itAssumption,
    itCorrCond,
    itCorrectness,
    itProperty,
    itDefPred,
    itDefFunc,
    itDefMode,
    itDefAttr,
    itPredNotation,
    itFuncNotation,
    itModeNotation,
    itAttrSynonym,
    itAttrAntonym,
    itDefStruct,
    itCluster,
    itClusteredAttr,
    itIdentify,
    itIncorrItem,
};

/// A subexpression: one type, term or primary formula being read, with its hooks. Its link is
/// the subexpression that was current when it was created.
class SubexpObj : public base::StackedObj {
public:
    /// Init: links the current subexpression; does not make itself current.
    SubexpObj();
    /// Done: makes the linked subexpression current again.
    ~SubexpObj() override;

    SubexpObj(const SubexpObj&) = delete;
    SubexpObj& operator=(const SubexpObj&) = delete;

    /// The subexpression that was current when this one was created; null for the outermost.
    SubexpObj* Link() const { return static_cast<SubexpObj*>(Previous); }

    // Hooks, in slot order; each names the construct at which the parser calls it.
    /// A variable identifier as a simple term.
    virtual void ProcessSimpleTerm() {}

    /// "{" term followed by ":" or "where".
    virtual void StartFraenkelTerm() {}

    /// Each "where" or "," segment of a Fraenkel term.
    virtual void StartPostqualifyingSegment() {}

    /// Each identifier of a postqualifying segment.
    virtual void ProcessPostqualifiedVariable() {}

    /// After the identifiers of a segment, before "is".
    virtual void StartPostqualificationType() {}

    /// After the type of a segment.
    virtual void FinishPostqualifyingSegment() {}

    /// Before ":" and the formula of a Fraenkel term.
    virtual void StartFraenkelSentence() {}

    /// After the formula, before "}".
    virtual void FinishFraenkelTerm() {}

    /// "thesis" as a formula (after it is accepted).
    virtual void ProcessThesis() {}

    /// Identifier followed by "(".
    virtual void StartPrivateFunctorTerm() {}

    /// After the arguments, before ")".
    virtual void FinishPrivateFunctorTerm() {}

    /// Left functor bracket, "[" or "{" opening a bracketed term.
    virtual void StartCircumfixTerm() {}

    /// After the arguments of a bracketed term, before its closing bracket.
    virtual void FinishCircumfixTerm() {}

    /// Structure symbol opening an aggregate.
    virtual void StartAggregateTerm() {}

    /// After the aggregate arguments, before the right structure bracket.
    virtual void FinishAggregateTerm() {}

    /// "the".
    virtual void StartTheTerm() {}

    /// "the" followed by a selector symbol.
    virtual void StartSelectorTerm() {}

    /// After the selector term (with or without "of" term).
    virtual void FinishSelectorTerm() {}

    /// "the" followed by a structure symbol.
    virtual void StartSubAggregateTerm() {}

    /// After the term following "of".
    virtual void FinishSubAggregateTerm() {}

    /// A numeral.
    virtual void ProcessNumeral() {}

    /// "it".
    virtual void ProcessItTerm() {}

    /// A "$" placeholder token.
    virtual void ProcessPlaceholder() {}

    /// Each "qua".
    virtual void StartQualifiedTerm() {}

    /// After the type following "qua".
    virtual void FinishQualifiedTerm() {}

    /// The first infix functor symbol after a term.
    virtual void StartInfixTerm() {}

    /// Each infix functor symbol, before it is accepted.
    virtual void ProcessInfixFunctor() {}

    /// After the right arguments of one infix functor.
    virtual void FinishInfixRightArguments() {}

    /// After a chain of infix functors.
    virtual void FinishInfixTerm() {}

    /// Each "," followed by a further term of a list.
    virtual void StartNextArgument() {}

    /// After each term of an argument list, and after a term completed before infix or qua
    /// processing.
    virtual void FinishArgument() {}

    /// End of a term.
    virtual void FinishTerm() {}

    /// Start of a type.
    virtual void StartType() {}

    /// After the adjective cluster of a type, before its radix.
    virtual void StartRadixType() {}

    /// End of a type.
    virtual void FinishType() {}

    /// Each opening "(" of a term, type or formula.
    virtual void ProcessLeftParenthesis() {}

    /// Each closing ")" matched with an opening one.
    virtual void ProcessRightParenthesis() {}

    /// The first term or predicate symbol of an atomic formula.
    virtual void StartAtomicFormula() {}

    /// After the left arguments, before "=", a predicate symbol or "is".
    virtual void FinishLeftArguments() {}

    /// After the right arguments of a predicate or "=".
    virtual void FinishPredicativeFormula() {}

    /// Identifier followed by "[".
    virtual void StartPrivPredFormula() {}

    /// After "]".
    virtual void FinishPrivPredFormula() {}

    /// "contradiction" (after it is accepted).
    virtual void ProcessContradiction() {}

    /// "not" before a formula.
    virtual void StartNegatedFormula() {}

    /// After the negated formula.
    virtual void FinishNegatedFormula() {}

    /// "not" after "is".
    virtual void ProcessIsNot() {}

    /// After "is" [attributes] type.
    virtual void FinishQualifyingFormula() {}

    /// After "is" attributes without a type.
    virtual void FinishAttributiveFormula() {}

    /// Each "&", "or", "implies", "iff" before it is accepted.
    virtual void ProcessBinaryConnective() {}

    /// "st" of a universal formula.
    virtual void StartRestriction() {}

    /// After the restricting formula.
    virtual void FinishRestriction() {}

    /// "holds".
    virtual void ProcessHolds() {}

    /// After the right operand of a connective.
    virtual void FinishBinaryFormula() {}

    /// "ex".
    virtual void StartExistentialFormula() {}

    /// After the formula following "st".
    virtual void FinishExistentialFormula() {}

    /// "for".
    virtual void StartUniversalFormula() {}

    /// After the scope formula.
    virtual void FinishUniversalFormula() {}

    /// Each segment of quantified variables, before its first token is accepted.
    virtual void StartQualifiedSegment() {}

    /// After the identifiers of a segment, before "be"/"being".
    virtual void FinishSegmentVariables() {}

    /// After the segment (with or without type).
    virtual void FinishQualifiedSegment() {}

    /// After all segments of a quantifier.
    virtual void FinishQuantifiedVariables() {}

    /// Each identifier of a segment.
    virtual void ProcessQuantifiedVariable() {}

    /// Start of an adjective cluster.
    virtual void StartAttributes() {}

    /// Each attribute (with optional "non").
    virtual void ProcessAttribute() {}

    /// End of an adjective cluster.
    virtual void FinishAttributes() {}

    /// Before the term of an "equals" definiens or of its cases.
    virtual void StartDefiniensTerm() {}

    /// After that term.
    virtual void FinishDefiniensTerm() {}

    /// No term can start here ("the" without selector or structure; no term start).
    virtual void InsertIncorrectTerm() {}

    /// No radix type can start here.
    virtual void InsertIncorrectType() {}

    /// No predicate, "=" or "is" after the left arguments.
    virtual void InsertIncorrectPredicate() {}

    /// No formula can start here; bad quantifier scope; missing type after "is"; missing
    /// proposition.
    virtual void InsertIncorrectFormula() {}
};

/// An expression: one type, term or formula of an item. Expressions do not nest.
class ExpressionObj : public base::MObject {
public:
    ExpKind kind;

    /// Init: stores the kind.
    explicit ExpressionObj(ExpKind aKind) : kind(aKind) {}

    ExpressionObj(const ExpressionObj&) = delete;
    ExpressionObj& operator=(const ExpressionObj&) = delete;

    /// Makes a new SubexpObj the current subexpression. Overrides create their own type.
    virtual void CreateSubexpression();
};

/// An item of a block, with its hooks. Its link is the item that was current when it was
/// created.
class ItemObj : public base::StackedObj {
public:
    ItemKind kind;

    /// Init: links the current item and stores the kind; does not make itself current.
    explicit ItemObj(ItemKind aKind);
    /// Done: refreshes the progress line (current line, error count), then makes the linked
    /// item current again.
    ~ItemObj() override;

    ItemObj(const ItemObj&) = delete;
    ItemObj& operator=(const ItemObj&) = delete;

    /// The item that was current when this one was created; null for the outermost.
    ItemObj* Link() const { return static_cast<ItemObj*>(Previous); }

    // Hooks, in slot order; each names the construct at which the parser calls it.
    /// Start of an attribute list of a cluster registration.
    virtual void StartClusterAttributes() {}

    /// Each attribute (with optional "non") of such a list.
    virtual void ProcessClusterAttribute() {}

    /// "->" of a conditional cluster.
    virtual void ProcessClusterArrow() {}

    /// After the attributes, before the type of a cluster.
    virtual void StartClusterType() {}

    /// After the term of a functorial cluster.
    virtual void FinishClusterTerm() {}

    /// Start of a proposition.
    virtual void StartProposition() {}

    /// End of a proposition.
    virtual void FinishProposition() {}

    /// After the term of an equation of "set" or "take".
    virtual void FinishEquatedTerm() {}

    /// Each identifier of "set".
    virtual void StartConstantDefinition() {}

    /// Each identifier of "reconsider".
    virtual void StartReconsideredVariable() {}

    /// After the type of a "reconsider" after "as".
    virtual void FinishReconsidering() {}

    /// After the equation (identifier, "=", term) of "reconsider".
    virtual void FinishReconsideredTerm() {}

    /// A reconsidered identifier without "=".
    virtual void FinishReconsideredIdentifier() {}

    /// Before "as".
    virtual void StartReconsiderType() {}

    /// Each condition after "such" "that" of consider/given.
    virtual void StartSuchThatCondition() {}

    /// After each such condition.
    virtual void FinishSuchThatCondition() {}

    /// After the variables and conditions of consider/given.
    virtual void FinishChoiceConditions() {}

    /// Start of the variable segments of let/consider/given.
    virtual void StartFixedVariables() {}

    /// Each identifier of such a segment.
    virtual void ProcessFixedVariable() {}

    /// End of the variable segments.
    virtual void FinishFixedVariables() {}

    /// After the identifiers of a segment, before "be"/"being".
    virtual void StartFixedSegmentType() {}

    /// Each segment.
    virtual void StartFixedSegment() {}

    /// After each segment.
    virtual void FinishFixedSegment() {}

    /// "such" after the variables of "let".
    virtual void StartLetAssumption() {}

    /// After each proposition of an assumption.
    virtual void FinishAssumedProposition() {}

    /// End of an assumption (assume, let ... such that, case/suppose head).
    virtual void FinishAssumption() {}

    /// "take" with an equation (identifier, "=", term).
    virtual void StartExemplificationWithEquality() {}

    /// "take" with a term.
    virtual void StartExemplification() {}

    /// After that term.
    virtual void FinishExemplification() {}

    /// "means".
    virtual void StartMeansDefiniens() {}

    /// After the "otherwise" part, or after the definiens when it has no "if" parts.
    virtual void FinishOtherwise() {}

    /// After the definiens label, before the first formula.
    virtual void StartMeansFormula() {}

    /// End of a definiens.
    virtual void FinishDefiniens() {}

    /// "if" of a definiens case.
    virtual void StartGuard() {}

    /// After the guard formula.
    virtual void FinishGuard() {}

    /// "equals".
    virtual void StartEqualsDefiniens() {}

    /// After the definiens label, before the first term.
    virtual void StartEqualsTerm() {}

    /// "otherwise".
    virtual void StartOtherwise() {}

    /// After the correctness conditions, before "correctness".
    virtual void FinishCorrectnessConditions() {}

    /// Before "->" of a field segment or scheme functor parameter.
    virtual void StartResultType() {}

    /// "is" after a mode pattern.
    virtual void StartExpandableMode() {}

    /// After the type following "->".
    virtual void FinishResultType() {}

    /// After a mode or functor pattern (optional "->" type).
    virtual void StartSpecification() {}

    /// After the optional specification.
    virtual void FinishSpecification() {}

    /// Start of an attribute pattern (offered; the parser never reaches it).
    virtual void StartAttributePattern() {}

    /// After the locus and "is" of that pattern.
    virtual void FinishAttributePatternLocus() {}

    /// After the locus and "is", before the attribute symbol.
    virtual void ProcessAttributeSymbolOfPattern() {}

    /// Start of the pattern locus, "is", attribute symbol in an attribute definition, synonym
    /// or antonym.
    virtual void StartAttributeItemPattern() {}

    /// Before a predicate pattern of a definition, synonym or antonym.
    virtual void StartPredicateItemPattern() {}

    /// Start of a predicate pattern.
    virtual void StartPredicatePattern() {}

    /// After the left loci of a predicate pattern.
    virtual void FinishPredicateLeftLoci() {}

    /// End of a predicate pattern.
    virtual void FinishPredicatePattern() {}

    /// Start of a functor pattern.
    virtual void StartFunctorPattern() {}

    /// After the left loci of an infix functor pattern.
    virtual void FinishFunctorLeftLoci() {}

    /// End of a functor pattern.
    virtual void FinishFunctorPattern() {}

    /// "for" of an attribute antonym.
    virtual void ProcessAttributeAntonymFor() {}

    /// "for" of an attribute synonym.
    virtual void ProcessAttributeSynonymFor() {}

    /// "for" of a predicate antonym.
    virtual void ProcessPredicateAntonymFor() {}

    /// "for" of a predicate synonym.
    virtual void ProcessPredicateSynonymFor() {}

    /// A predicate antonym given for an attribute pattern.
    virtual void StartAntonymAttributeOriginal() {}

    /// A predicate synonym given for an attribute pattern.
    virtual void StartSynonymAttributeOriginal() {}

    /// "for" of a functor synonym.
    virtual void ProcessFunctorSynonymFor() {}

    /// "for" of a mode synonym.
    virtual void ProcessModeSynonymFor() {}

    /// Start of an identify registration.
    virtual void StartIdentifyPatterns() {}

    /// After the first functor pattern, before "with".
    virtual void FinishFirstIdentifyPattern() {}

    /// After the second functor pattern.
    virtual void FinishIdentifyPatterns() {}

    /// Spare slots: the parser never calls them.
    virtual void SpareItemHook1() {}

    virtual void SpareItemHook2() {}

    virtual void SpareItemHook3() {}

    virtual void SpareItemHook4() {}

    virtual void SpareItemHook5() {}

    virtual void SpareItemHook6() {}

    /// Each equation of two identifiers after "when".
    virtual void StartLociEquality() {}

    /// After the left identifier and "=", before the right one.
    virtual void ProcessLociEqualityRight() {}

    /// Start of a mode pattern.
    virtual void StartModePattern() {}

    /// End of a mode pattern.
    virtual void FinishModePattern() {}

    /// Each locus identifier of a pattern.
    virtual void ProcessLocus() {}

    /// Each "(" or "," before an ancestor type.
    virtual void StartStructureAncestor() {}

    /// After an ancestor type.
    virtual void FinishStructureAncestor() {}

    /// Before the structure symbol.
    virtual void StartStructurePattern() {}

    /// After the structure symbol and its "over" loci.
    virtual void FinishStructurePattern() {}

    /// After the field segments, before the closing structure bracket.
    virtual void FinishFields() {}

    /// Each field segment.
    virtual void StartFieldSegment() {}

    /// Each selector symbol of a segment.
    virtual void ProcessFieldSelector() {}

    /// After a field segment with its type.
    virtual void FinishFieldSegment() {}

    /// After "scheme", before the scheme identifier.
    virtual void StartSchemeHead() {}

    /// Each segment of scheme parameters.
    virtual void StartSchemeSegment() {}

    /// Each parameter identifier.
    virtual void ProcessSchemeParameter() {}

    /// After the identifiers, before "(" or "[".
    virtual void FinishSchemeParameters() {}

    /// After the argument types, before ")" or "]".
    virtual void FinishSchemeArgumentTypes() {}

    /// After a segment.
    virtual void FinishSchemeSegment() {}

    /// After "}", before ":".
    virtual void StartSchemeConclusion() {}

    /// After the premises.
    virtual void FinishSchemePremises() {}

    /// After the conclusion formula.
    virtual void FinishSchemeConclusion() {}

    /// Each "provided" or "and" premise.
    virtual void StartSchemePremise() {}

    /// After the label of a theorem.
    virtual void StartTheoremProposition() {}

    /// After the proposition of a theorem.
    virtual void FinishTheoremProposition() {}

    /// After the justification of a theorem, and after "canceled".
    virtual void FinishTheorem() {}

    /// Each segment of a reservation.
    virtual void StartReservationSegment() {}

    /// Each identifier of a segment.
    virtual void ProcessReservedIdentifier() {}

    /// After the type of a segment.
    virtual void FinishReservationSegment() {}

    /// End of a reservation.
    virtual void FinishReservation() {}

    /// After "deffunc"/"defpred", before the identifier.
    virtual void StartPrivateDefinition() {}

    /// After the argument types, before ")" or "]".
    virtual void FinishPrivateDefinitionArguments() {}

    /// After each type of an argument type list.
    virtual void ProcessArgumentType() {}

    /// Before an optional label.
    virtual void ProcessLabel() {}

    /// After the label of a justified statement.
    virtual void StartStatement() {}

    /// After "means"/"equals": optional label between colons.
    virtual void ProcessDefiniensLabel() {}

    /// Each iterative-equality token.
    virtual void StartIterativeStep() {}

    /// After the term of an iterative-equality step.
    virtual void FinishIterativeStepTerm() {}

    /// Before the proof of a scheme.
    virtual void StartSchemeJustification() {}

    /// After the proof of a scheme.
    virtual void FinishSchemeJustification() {}

    /// Identifier after "from".
    virtual void ProcessLocalSchemeReference() {}

    /// "from".
    virtual void StartSchemeReference() {}

    /// "by" or "(" of a reference list.
    virtual void StartReferences() {}

    /// Label identifier in a reference list.
    virtual void ProcessLocalReference() {}

    /// Article identifier in a reference list.
    virtual void StartLibraryReferences() {}

    /// Article identifier after "from".
    virtual void StartSchemeLibraryReference() {}

    /// Each reference number after ":" or ",".
    virtual void StartLibraryReferenceNumber() {}

    /// The scheme number after ":".
    virtual void StartSchemeReferenceNumber() {}

    /// After the optional "def", before the numeral.
    virtual void ProcessReferenceNumber() {}

    /// After "sch", before the numeral.
    virtual void ProcessSchemeNumber() {}

    /// After the numbers of one article.
    virtual void FinishLibraryReferences() {}

    /// After an article scheme reference.
    virtual void FinishSchemeLibraryReference() {}

    /// End of a reference list.
    virtual void FinishReferences() {}

    /// End of a scheme reference with its arguments.
    virtual void FinishSchemeReference() {}

    /// Start of a simple justification.
    virtual void StartSimpleJustification() {}

    /// End of a simple justification.
    virtual void FinishSimpleJustification() {}

    /// Makes a new ExpressionObj of the kind the current expression. Overrides create their own
    /// type.
    virtual void CreateExpression(ExpKind kind);
};

/// A block of the article, with its hooks. Its link is the enclosing block.
class BlockObj : public base::StackedObj {
public:
    BlockKind kind;

    /// Init: links the current block and stores the kind; does not make itself current.
    explicit BlockObj(BlockKind aKind);
    /// Done: makes the linked block current again.
    ~BlockObj() override;

    BlockObj(const BlockObj&) = delete;
    BlockObj& operator=(const BlockObj&) = delete;

    /// The enclosing block; null for the outermost.
    BlockObj* Link() const { return static_cast<BlockObj*>(Previous); }

    // Hooks, in slot order.
    /// Start of a statement, before an optional "then"; at "hence" and "thus".
    virtual void ProcessLinkage() {}

    /// "redefine" in a definition block.
    virtual void ProcessRedefine() {}

    /// Each "begin" of the text proper.
    virtual void ProcessBegin() {}

    /// The skipped-proof token.
    virtual void StartSkippedProof() {}

    /// After the "end" matching the skipped-proof token.
    virtual void FinishSkippedProof() {}

    /// After a definition item with its correctness conditions and properties.
    virtual void FinishDefinition() {}

    /// Makes a new ItemObj of the kind the current item. Overrides create their own type.
    virtual void CreateItem(ItemKind kind);
    /// Makes a new BlockObj of the kind the current block. Overrides create their own type.
    virtual void CreateBlock(BlockKind kind);
};

/// The current objects: the innermost open one of each kind, or null. Non-owning (this unit
/// owns every open object); set only by the operations below and by the objects' destructors.
extern BlockObj* gBlockPtr;
extern ItemObj* gItemPtr;
extern ExpressionObj* gExpPtr;
extern SubexpObj* gSubexpPtr;

/// The current item and block, for the parser's hook calls (which always have one).
inline ItemObj& CurrentItemObj() {
    return *gItemPtr;
}

inline BlockObj& CurrentBlockObj() {
    return *gBlockPtr;
}

/// Takes over a new block, linked to the current one by its constructor, and makes it the
/// current block. The Create* operations of the base types and of their overrides end here.
void MakeCurrentBlock(std::unique_ptr<BlockObj>&& block);
/// The same for an item.
void MakeCurrentItem(std::unique_ptr<ItemObj>&& item);
/// The same for the expression; an expression still current is disposed of first.
void MakeCurrentExpression(std::unique_ptr<ExpressionObj>&& expression);
/// The same for a subexpression.
void MakeCurrentSubexpression(std::unique_ptr<SubexpObj>&& subexpression);

/// Disposes of the current subexpression; InternalError(2144) when there is none.
void KillSubexpression();
/// Disposes of the current expression and leaves none current; InternalError(2143) when there
/// is none.
void KillExpression();
/// Disposes of the current item, then refreshes the progress line; InternalError(2142) when
/// there is none.
void KillItem();
/// Disposes of the current block, then refreshes the progress line; InternalError(2141) when
/// there is none.
void KillBlock();

/// The number of open objects of each kind (for the depth checks of tests and of the parser's
/// end).
int OpenBlockCount();
int OpenItemCount();
int OpenSubexpressionCount();

}  // namespace checker::parser
