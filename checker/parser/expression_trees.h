// The expression trees that the parser actions build for every term, type and formula, that the
// parse file carries to the Analyzer pass, and the three walks that settle the numbering of their
// variables before they are written. A node owns its parts; destroying a node destroys them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "checker/base/errors.h"
#include "checker/base/mobjects.h"

namespace checker::parser {

class Expression;

using ExprPtr = std::unique_ptr<Expression>;
/// An owned argument list of a node, in the order of the arguments.
using ExprList = std::vector<ExprPtr>;

/// Node kinds that are not letters (the byte codes of the parse file).
inline constexpr uint8_t kKindQua = 213;
inline constexpr uint8_t kKindExactly = 238;
inline constexpr uint8_t kKindQual = 144;
inline constexpr uint8_t kKindAttrType = 'a';
inline constexpr uint8_t kKindAttrFrm = 86;
inline constexpr uint8_t kKindFraenkel = 232;
inline constexpr uint8_t kKindIt = 234;
inline constexpr uint8_t kKindError = '?';
inline constexpr uint8_t kKindNeg = 170;
inline constexpr uint8_t kKindConj = 38;
inline constexpr uint8_t kKindOr = 167;
inline constexpr uint8_t kKindIff = 240;
inline constexpr uint8_t kKindImplies = 243;
inline constexpr uint8_t kKindEx = 156;
inline constexpr uint8_t kKindUniv = 157;
inline constexpr uint8_t kKindVerum = 37;
inline constexpr uint8_t kKindThesis = 36;

/// Maps the parse numbers of bound variables to their final numbers while RenumberBoundVars
/// walks a tree. Parse numbers count the binders of the expression from its start (the first
/// bound variable of the expression is 1); final numbers also count the binders that the end of
/// the expression puts around it.
struct BoundRenumbering {
    std::vector<int32_t> Map{0};  ///< Map[parse number] = final number; Map[0] unused
    int32_t ParseDepth = 0;       ///< bound variables open in parse numbering
    int32_t FinalDepth = 0;       ///< bound variables open in final numbering

    /// Opens n binders: their parse numbers map to the next n final numbers.
    void Open(int32_t n);
    /// Closes the n binders opened last.
    void Close(int32_t n);
};

/// The shift applied by AdjustVariables: bound numbers above Base rise by Offset.
struct VarAdjustment {
    int32_t Base = 0;
    int32_t Offset = 0;
};

/// Base of the expression-tree nodes: the position at which the node was made and its kind.
class Expression : public base::MObject {
public:
    base::Position Pos;
    uint8_t Kind = 0;

    Expression(uint8_t kind, base::Position pos) : Pos(pos), Kind(kind) {}

    /// A deep copy of the node and its parts; the caller owns it.
    virtual ExprPtr Clone() const = 0;
    std::unique_ptr<base::MObject> CopyObject() const override { return Clone(); }

    /// Gives bound variables their final numbers and turns the reserved variables that were
    /// assigned a bound variable into it. Does nothing here.
    virtual void RenumberBoundVars(BoundRenumbering&) {}
    /// Shifts bound variables and binds linked reserved variables. Does nothing here.
    virtual void AdjustVariables(const VarAdjustment&) {}
    /// Records the levels at which the reserved variables are used. Does nothing here.
    virtual void MarkReservedVarLevels() {}
    /// Reports the error at the node's position.
    void Error(int code) const { base::ReportError(Pos, code); }

protected:
    Expression(const Expression&) = default;
};

/// Deep copy of an argument list.
ExprList CloneList(const ExprList& list);

/// A variable: locus "A", bound "B", constant "C", reserved "X" (the number of its entry in
/// the reserved-variable table), or the incorrect "?".
class SimpleTerm : public Expression {
public:
    int32_t VarNr;

    SimpleTerm(uint8_t kind, int32_t nr, base::Position pos) : Expression(kind, pos), VarNr(nr) {}

    ExprPtr Clone() const override { return std::make_unique<SimpleTerm>(*this); }
    void RenumberBoundVars(BoundRenumbering& r) override;
    void AdjustVariables(const VarAdjustment& a) override;
    void MarkReservedVarLevels() override;

    SimpleTerm(const SimpleTerm&) = default;
};

/// A numeral "N".
class NumeralTerm : public Expression {
public:
    int32_t Value;

    NumeralTerm(int32_t value, base::Position pos) : Expression('N', pos), Value(value) {}

    ExprPtr Clone() const override { return std::make_unique<NumeralTerm>(*this); }

    NumeralTerm(const NumeralTerm&) = default;
};

/// A symbol with a number (format, private or scheme number) and its arguments.
class StandardExpression : public Expression {
public:
    int32_t Nr;
    ExprList Args;

    StandardExpression(uint8_t kind, int32_t nr, ExprList args, base::Position pos)
        : Expression(kind, pos), Nr(nr), Args(std::move(args)) {}

    void RenumberBoundVars(BoundRenumbering& r) override;
    void AdjustVariables(const VarAdjustment& a) override;
    void MarkReservedVarLevels() override;

protected:
    StandardExpression(const StandardExpression& o)
        : Expression(o), Nr(o.Nr), Args(CloneList(o.Args)) {}
};

/// Functor "K", aggregate "G", private functor "H", scheme functor "F".
class FunctorTerm : public StandardExpression {
public:
    using StandardExpression::StandardExpression;

    ExprPtr Clone() const override { return ExprPtr(new FunctorTerm(*this)); }

    FunctorTerm(const FunctorTerm&) = default;
};

/// Mode "M" or structure "G" type.
class TypeExp : public StandardExpression {
public:
    using StandardExpression::StandardExpression;

    ExprPtr Clone() const override { return ExprPtr(new TypeExp(*this)); }

    TypeExp(const TypeExp&) = default;
};

/// Predicate "R", scheme predicate "P", private predicate "S".
class PredicateFormula : public StandardExpression {
public:
    using StandardExpression::StandardExpression;

    ExprPtr Clone() const override { return ExprPtr(new PredicateFormula(*this)); }

    PredicateFormula(const PredicateFormula&) = default;
};

/// The reserved type "D" of a variable: its reservation number (Nr), the terms that replace the
/// reservation's own free variables (Args), and the reserved variable's identifier.
class ResDesNode : public StandardExpression {
public:
    int32_t Ident;

    ResDesNode(int32_t resNr, ExprList args, int32_t ident, base::Position pos)
        : StandardExpression('D', resNr, std::move(args), pos), Ident(ident) {}

    ExprPtr Clone() const override { return ExprPtr(new ResDesNode(*this)); }

    ResDesNode(const ResDesNode&) = default;
};

/// Selector "U" (Nr: selector format) or forgetful functor "J" (Nr: its format) of one term.
class SelectorTerm : public Expression {
public:
    int32_t Nr;
    ExprPtr Arg;

    SelectorTerm(int32_t nr, ExprPtr arg, base::Position pos)
        : SelectorTerm('U', nr, std::move(arg), pos) {}

    ExprPtr Clone() const override { return ExprPtr(new SelectorTerm(*this)); }
    void RenumberBoundVars(BoundRenumbering& r) override { Arg->RenumberBoundVars(r); }
    void AdjustVariables(const VarAdjustment& a) override { Arg->AdjustVariables(a); }
    void MarkReservedVarLevels() override { Arg->MarkReservedVarLevels(); }

protected:
    SelectorTerm(uint8_t kind, int32_t nr, ExprPtr arg, base::Position pos)
        : Expression(kind, pos), Nr(nr), Arg(std::move(arg)) {}

    SelectorTerm(const SelectorTerm& o) : Expression(o), Nr(o.Nr), Arg(o.Arg->Clone()) {}
};

/// The forgetful functor "J" applied to a term.
class SubAggrTerm : public SelectorTerm {
public:
    SubAggrTerm(int32_t nr, ExprPtr arg, base::Position pos)
        : SelectorTerm('J', nr, std::move(arg), pos) {}

    ExprPtr Clone() const override { return ExprPtr(new SubAggrTerm(*this)); }

    SubAggrTerm(const SubAggrTerm&) = default;
};

/// A term and a type: the qua terms (213, 238) and the qualifying formula (144).
class QualifiedExpression : public Expression {
public:
    ExprPtr Term;
    ExprPtr Type;

    QualifiedExpression(uint8_t kind, ExprPtr term, ExprPtr type, base::Position pos)
        : Expression(kind, pos), Term(std::move(term)), Type(std::move(type)) {}

    void RenumberBoundVars(BoundRenumbering& r) override;
    void AdjustVariables(const VarAdjustment& a) override;
    void MarkReservedVarLevels() override;

protected:
    QualifiedExpression(const QualifiedExpression& o)
        : Expression(o), Term(o.Term->Clone()), Type(o.Type->Clone()) {}
};

class QualifiedTerm : public QualifiedExpression {
public:
    using QualifiedExpression::QualifiedExpression;

    ExprPtr Clone() const override { return ExprPtr(new QualifiedTerm(*this)); }

    QualifiedTerm(const QualifiedTerm&) = default;
};

class QualifyingFormula : public QualifiedExpression {
public:
    QualifyingFormula(ExprPtr term, ExprPtr type, base::Position pos)
        : QualifiedExpression(kKindQual, std::move(term), std::move(type), pos) {}

    ExprPtr Clone() const override { return ExprPtr(new QualifyingFormula(*this)); }

    QualifyingFormula(const QualifyingFormula&) = default;
};

/// An adjective of a cluster: its attribute format, position and sign.
struct AttrNode {
    int32_t Nr = 0;
    base::Position Pos;
    bool Negated = false;

    bool operator==(const AttrNode&) const = default;
};

/// A subject (a type or a term) with a non-empty list of adjectives.
class AttributedExpression : public Expression {
public:
    ExprPtr Subject;
    std::vector<AttrNode> Attrs;

    AttributedExpression(uint8_t kind,
                         ExprPtr subject,
                         std::vector<AttrNode> attrs,
                         base::Position pos)
        : Expression(kind, pos), Subject(std::move(subject)), Attrs(std::move(attrs)) {}

    void RenumberBoundVars(BoundRenumbering& r) override { Subject->RenumberBoundVars(r); }
    void AdjustVariables(const VarAdjustment& a) override { Subject->AdjustVariables(a); }
    void MarkReservedVarLevels() override { Subject->MarkReservedVarLevels(); }

protected:
    AttributedExpression(const AttributedExpression& o)
        : Expression(o), Subject(o.Subject->Clone()), Attrs(o.Attrs) {}
};

/// Adjectives before a radix type ("a").
class AttributedType : public AttributedExpression {
public:
    AttributedType(ExprPtr radix, std::vector<AttrNode> attrs, base::Position pos)
        : AttributedExpression(kKindAttrType, std::move(radix), std::move(attrs), pos) {}

    ExprPtr Clone() const override { return ExprPtr(new AttributedType(*this)); }

    AttributedType(const AttributedType&) = default;
};

/// "term is adjectives" (86).
class AttributiveFormula : public AttributedExpression {
public:
    AttributiveFormula(ExprPtr term, std::vector<AttrNode> attrs, base::Position pos)
        : AttributedExpression(kKindAttrFrm, std::move(term), std::move(attrs), pos) {}

    ExprPtr Clone() const override { return ExprPtr(new AttributiveFormula(*this)); }

    AttributiveFormula(const AttributiveFormula&) = default;
};

/// A segment of variables that share one type: their identifier numbers and the type.
struct MultipleTypeExp {
    std::vector<int32_t> Idents;
    ExprPtr Type;

    MultipleTypeExp(std::vector<int32_t> idents, ExprPtr type)
        : Idents(std::move(idents)), Type(std::move(type)) {}

    MultipleTypeExp Clone() const { return {Idents, Type->Clone()}; }
};

/// A Fraenkel term (232): its segments, the sample term and the condition formula. Each
/// segment binds its variables in the later segments, the sample and the condition.
class FraenkelTerm : public Expression {
public:
    std::vector<MultipleTypeExp> Segments;
    ExprPtr Sample;
    ExprPtr Condition;

    FraenkelTerm(std::vector<MultipleTypeExp> segments,
                 ExprPtr sample,
                 ExprPtr condition,
                 base::Position pos)
        : Expression(kKindFraenkel, pos),
          Segments(std::move(segments)),
          Sample(std::move(sample)),
          Condition(std::move(condition)) {}

    ExprPtr Clone() const override { return ExprPtr(new FraenkelTerm(*this)); }
    void RenumberBoundVars(BoundRenumbering& r) override;
    void AdjustVariables(const VarAdjustment& a) override;
    void MarkReservedVarLevels() override;

    FraenkelTerm(const FraenkelTerm& o);
};

/// A node without parts: "it" (234), verum (37), thesis (36), and the incorrect term, type or
/// formula ("?").
class LeafExpression : public Expression {
public:
    using Expression::Expression;

    ExprPtr Clone() const override { return ExprPtr(new LeafExpression(*this)); }

    LeafExpression(const LeafExpression&) = default;
};

class ItTerm : public LeafExpression {
public:
    explicit ItTerm(base::Position pos) : LeafExpression(kKindIt, pos) {}

    ExprPtr Clone() const override { return ExprPtr(new ItTerm(*this)); }
};

class InCorrTerm : public LeafExpression {
public:
    explicit InCorrTerm(base::Position pos) : LeafExpression(kKindError, pos) {}

    ExprPtr Clone() const override { return ExprPtr(new InCorrTerm(*this)); }
};

class InCorrType : public LeafExpression {
public:
    explicit InCorrType(base::Position pos) : LeafExpression(kKindError, pos) {}

    ExprPtr Clone() const override { return ExprPtr(new InCorrType(*this)); }
};

class InCorrFormula : public LeafExpression {
public:
    explicit InCorrFormula(base::Position pos) : LeafExpression(kKindError, pos) {}

    ExprPtr Clone() const override { return ExprPtr(new InCorrFormula(*this)); }
};

class VerumFormula : public LeafExpression {
public:
    explicit VerumFormula(base::Position pos) : LeafExpression(kKindVerum, pos) {}

    ExprPtr Clone() const override { return ExprPtr(new VerumFormula(*this)); }
};

class ThesisFormula : public LeafExpression {
public:
    explicit ThesisFormula(base::Position pos) : LeafExpression(kKindThesis, pos) {}

    ExprPtr Clone() const override { return ExprPtr(new ThesisFormula(*this)); }
};

/// "not" (170) of one formula.
class NegativeFormula : public Expression {
public:
    ExprPtr Arg;

    NegativeFormula(ExprPtr arg, base::Position pos)
        : Expression(kKindNeg, pos), Arg(std::move(arg)) {}

    ExprPtr Clone() const override { return ExprPtr(new NegativeFormula(*this)); }
    void RenumberBoundVars(BoundRenumbering& r) override { Arg->RenumberBoundVars(r); }
    void AdjustVariables(const VarAdjustment& a) override { Arg->AdjustVariables(a); }
    void MarkReservedVarLevels() override { Arg->MarkReservedVarLevels(); }

    NegativeFormula(const NegativeFormula& o) : Expression(o), Arg(o.Arg->Clone()) {}
};

/// A two-place connective: 38 "&", 167 or, 240 iff, 243 implies.
class BinaryFormula : public Expression {
public:
    ExprPtr Left;
    ExprPtr Right;

    BinaryFormula(uint8_t kind, ExprPtr left, ExprPtr right, base::Position pos)
        : Expression(kind, pos), Left(std::move(left)), Right(std::move(right)) {}

    ExprPtr Clone() const override { return ExprPtr(new BinaryFormula(*this)); }
    void RenumberBoundVars(BoundRenumbering& r) override;
    void AdjustVariables(const VarAdjustment& a) override;
    void MarkReservedVarLevels() override;

    BinaryFormula(const BinaryFormula& o)
        : Expression(o), Left(o.Left->Clone()), Right(o.Right->Clone()) {}
};

/// A quantifier (156 existential, 157 universal) over variables of one type: the identifier
/// numbers of its variables, the type, the scope formula.
class QuantifiedFormula : public Expression {
public:
    std::vector<int32_t> Idents;
    ExprPtr Type;
    ExprPtr Scope;

    QuantifiedFormula(uint8_t kind,
                      std::vector<int32_t> idents,
                      ExprPtr type,
                      ExprPtr scope,
                      base::Position pos)
        : Expression(kind, pos),
          Idents(std::move(idents)),
          Type(std::move(type)),
          Scope(std::move(scope)) {}

    ExprPtr Clone() const override { return ExprPtr(new QuantifiedFormula(*this)); }
    void RenumberBoundVars(BoundRenumbering& r) override;
    void AdjustVariables(const VarAdjustment& a) override;
    void MarkReservedVarLevels() override;

    QuantifiedFormula(const QuantifiedFormula& o)
        : Expression(o), Idents(o.Idents), Type(o.Type->Clone()), Scope(o.Scope->Clone()) {}
};

}  // namespace checker::parser
