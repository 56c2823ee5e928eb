// The expression actions of the Parser pass: ComExpressionObj and ComSubexpObj give the empty
// expression hooks of the syntax objects their work. While the parser reads a type, term or
// formula they build its expression tree, look its notations up in the article's formats, resolve
// the priorities of infix functors and, when the expression ends, settle its free (reserved)
// variables. The finished tree stays in gExprState for the item actions, which write and free it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "checker/base/errors.h"
#include "checker/parser/expression_trees.h"
#include "checker/parser/syntax_objects.h"
#include "checker/parser/token_codes.h"

namespace checker::parser {

/// Entries of the term stack; a push beyond them ends the run with overflow 474.
inline constexpr int32_t kTermStackSize = 40;
inline constexpr int kTermStackOverflow = 474;

/// What the expression actions read of the item and block actions around them. The item and
/// block actions keep it up to date; tests set it directly.
struct ItemContext {
    bool ItAllowed = false;        ///< "it" may stand here
    bool LociOpen = false;         ///< "$n" loci may stand here
    int32_t LociCount = 0;         ///< loci of the current definition
    bool InStructDef = false;      ///< inside a structure definition
    std::vector<int32_t> StructSelectors;  ///< the selector formats of the structure so far
    int32_t FieldBase = 0;         ///< constant number before the first field
    int32_t ProofCount = 0;        ///< open proofs ("thesis" is allowed above 0)
    bool EqualsDefiniens = false;  ///< a functor definition by "equals" is being read
};

/// A quantifier segment being read: the variable count at its start, its identifiers and its
/// type (null when the segment has none). The newest node is the innermost segment.
class QuantNode : public base::StackedObj {
public:
    int32_t VarCount;
    std::vector<int32_t> Idents;
    ExprPtr Type;

    QuantNode(QuantNode* previous, int32_t varCount)
        : base::StackedObj(previous), VarCount(varCount) {}

    QuantNode* PreviousNode() const { return static_cast<QuantNode*>(Previous); }
};

/// A reserved variable that the end of a formula closed over: its identifier, reservation, the
/// terms of its reserved type (bound variables number the closed variables before it) and its
/// first use.
struct ClosedVariable {
    int32_t Ident = 0;
    int32_t ResNr = 0;
    ExprList Args;
    base::Position Pos;
};

/// The shared state of the expression actions: one instance for the whole Parser pass.
struct ExpressionState {
    std::vector<ExprPtr> TermStack;  ///< at most kTermStackSize
    ExprPtr CurTerm;     ///< the last term built
    ExprPtr CurType;     ///< the last type built
    ExprPtr CurFormula;  ///< the last formula built
    int32_t ExprBase = 0;  ///< variables visible when the expression began
    ItemContext Item;
    /// The variables the last formula was closed over, outermost first (a proof that follows
    /// takes them as its first generalizations).
    std::vector<ClosedVariable> LastClosure;
};

/// The state of the Parser pass.
extern ExpressionState gExprState;

/// Pushes a term onto the term stack; overflow 474 beyond 40 entries.
void PushTerm(ExprPtr term);
/// Moves the terms from stack index `from` to the top into a new argument list, in stack order,
/// and lowers the stack to below `from`.
ExprList PopTermArguments(int32_t from);
/// The number of terms on the stack.
int32_t TermStackTop();

/// The code of a closing bracket in bracket formats: ")" 3, "]" 1, "}" 2, a right functor
/// bracket its symbol number.
int32_t RightBracketCode(TokenKind kind, int32_t nr);

/// The adjective at the current token: the attribute symbol there, or after "non" (negated) at
/// the look-ahead, with its "V" format (error 175 at the current position when it has none).
AttrNode CurrentAttribute();

/// Forgets the trees and the term stack (the start and the end of a pass, and tests).
void ResetExpressionState();

/// An expression of the Parser pass. The constructor starts its variable bookkeeping; the
/// destructor settles the free reserved variables of the finished tree (the expression's end).
class ComExpressionObj : public ExpressionObj {
public:
    explicit ComExpressionObj(ExpKind aKind);
    ~ComExpressionObj() override;

    void CreateSubexpression() override;

private:
    char m_savedVarKind;
    int32_t m_savedBoundBase;
};

/// A subexpression of the Parser pass: the hooks that build the nodes of one type, term or
/// primary formula.
class ComSubexpObj : public SubexpObj {
public:
    ComSubexpObj();
    ~ComSubexpObj() override;

    void ProcessSimpleTerm() override;
    void StartFraenkelTerm() override;
    void StartPostqualifyingSegment() override;
    void ProcessPostqualifiedVariable() override;
    void StartPostqualificationType() override;
    void FinishPostqualifyingSegment() override;
    void StartFraenkelSentence() override;
    void FinishFraenkelTerm() override;
    void ProcessThesis() override;
    void StartPrivateFunctorTerm() override;
    void FinishPrivateFunctorTerm() override;
    void StartCircumfixTerm() override;
    void FinishCircumfixTerm() override;
    void StartAggregateTerm() override;
    void FinishAggregateTerm() override;
    void StartSelectorTerm() override;
    void FinishSelectorTerm() override;
    void StartSubAggregateTerm() override;
    void FinishSubAggregateTerm() override;
    void ProcessNumeral() override;
    void ProcessItTerm() override;
    void ProcessPlaceholder() override;
    void StartQualifiedTerm() override;
    void FinishQualifiedTerm() override;
    void StartInfixTerm() override;
    void ProcessInfixFunctor() override;
    void FinishInfixRightArguments() override;
    void FinishInfixTerm() override;
    void FinishArgument() override;
    void FinishTerm() override;
    void StartType() override;
    void StartRadixType() override;
    void FinishType() override;
    void StartAtomicFormula() override;
    void FinishLeftArguments() override;
    void FinishPredicativeFormula() override;
    void StartPrivPredFormula() override;
    void FinishPrivPredFormula() override;
    void ProcessContradiction() override;
    void FinishNegatedFormula() override;
    void ProcessIsNot() override;
    void FinishQualifyingFormula() override;
    void FinishAttributiveFormula() override;
    void ProcessBinaryConnective() override;
    void FinishRestriction() override;
    void FinishBinaryFormula() override;
    void StartExistentialFormula() override;
    void FinishExistentialFormula() override;
    void StartUniversalFormula() override;
    void FinishUniversalFormula() override;
    void StartQualifiedSegment() override;
    void FinishSegmentVariables() override;
    void FinishQualifiedSegment() override;
    void ProcessQuantifiedVariable() override;
    void StartAttributes() override;
    void ProcessAttribute() override;
    void InsertIncorrectTerm() override;
    void InsertIncorrectPredicate() override;
    void InsertIncorrectFormula() override;

private:
    /// One infix functor of a chain.
    struct Infix {
        int32_t Symbol = 0;
        base::Position Pos;
        int32_t Format = 0;
        int32_t Priority = 0;
        int32_t GroupStart = 0;  ///< stack index of the terms after it
        int32_t GroupSize = 0;   ///< terms after it
    };

    /// The terms on the stack since the subexpression began.
    int32_t OwnTerms() const { return TermStackTop() - m_start; }
    /// Takes the top of the stack (an incorrect term when the subexpression has none there).
    ExprPtr PopOwnTerm();
    /// Wraps the type in the adjectives read, when there are any, at position pos.
    ExprPtr WithAttributes(ExprPtr type, base::Position pos);
    /// The formula, negated when "is not" was read.
    ExprPtr Negated(ExprPtr formula);
    /// Wraps the formula in the quantifiers of the segments read, newest first.
    ExprPtr Quantify(uint8_t kind, ExprPtr scope);

    int32_t m_start;  ///< term-stack top when the subexpression began

    // Infix chains: the functors read and the size of the group before the first one.
    std::vector<Infix> m_infix;
    int32_t m_group0 = 0;

    std::vector<AttrNode> m_attrs;

    // A type's radix or a predicate: token kind and number, position.
    uint8_t m_symKind = 0;
    int32_t m_symNr = 0;
    base::Position m_symPos;
    base::Position m_typePos;
    // Functor, aggregate, selector or bracket: symbol, position, left-bracket kind.
    int32_t m_funcNr = 0;
    base::Position m_funcPos;
    int32_t m_leftBracket = 0;
    bool m_selectorOf = false;
    base::Position m_quaPos;

    // Predicative formula: stack top at its start and after its left arguments.
    int32_t m_predStart = 0;
    int32_t m_leftEnd = 0;
    bool m_isNot = false;

    // Fraenkel term.
    int32_t m_fraenkelVarCount = 0;  ///< variables visible at its start
    int32_t m_fraenkelBase = 0;      ///< bound numbers of the sample term above it shift
    int32_t m_fraenkelVars = 0;      ///< variables of its segments
    ExprPtr m_sample;
    std::vector<MultipleTypeExp> m_segments;
    std::vector<int32_t> m_segmentIdents;
    base::Position m_segmentPos;
    std::vector<int32_t> m_linked;  ///< reserved variables linked to its variables

    // Quantified formula.
    std::vector<std::unique_ptr<QuantNode>> m_quant;  ///< the segments, newest last
    ExprPtr m_antecedent;
    base::Position m_quantPos;

    // Connective.
    uint8_t m_connective = 0;
    ExprPtr m_left;
    base::Position m_connectivePos;
};

/// Settles the free reserved variables of a formula: applies their reservations, numbers them
/// (a variable after the variables its reserved type uses), turns them into bound variables of
/// the formula and wraps it in one universal quantifier per variable, the first outermost, each
/// with the variable's reserved type.
ExprPtr QuantifyScopeVariables(ExprPtr formula);
/// Reports error 140 at the first use of every reserved variable the expression leaves free;
/// whether there was one.
bool ReportScopeVariables();

}  // namespace checker::parser
