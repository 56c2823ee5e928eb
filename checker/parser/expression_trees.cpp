// The variable walks of the expression trees and the deep copies of their composite nodes.
#include "checker/parser/expression_trees.h"

#include "checker/parser/reserved_variables.h"

namespace checker::parser {

// Settles the variable numbers in expression trees by recursive walks, and deep-copies composite
// nodes. Composite nodes pass a walk on to their parts, and the numbers themselves change in
// SimpleTerm. Renumbering threads one BoundRenumbering through the tree, so binder nodes must pair
// Open with Close around exactly the parts they bind. Adjusting and marking also write to the
// shared gReservedVars entries that X leaves refer to.
void BoundRenumbering::Open(int32_t n) {
    for (int32_t i = 1; i <= n; ++i) {
        const size_t slot = static_cast<size_t>(ParseDepth + i);
        if (Map.size() <= slot)
            Map.resize(slot + 1, 0);
        // With ParseDepth 1 and FinalDepth 3, Open(2) sets Map[2] to 4 and Map[3] to 5, then
        // leaves the depths at 3 and 5.
        Map[slot] = FinalDepth + i;
    }
    ParseDepth += n;
    FinalDepth += n;
}

// Old entries stay in Map; the next Open at this depth overwrites them, and SimpleTerm reads none
// above ParseDepth.
void BoundRenumbering::Close(int32_t n) {
    ParseDepth -= n;
    FinalDepth -= n;
}

// Elements must not be null, as each is dereferenced for its virtual Clone.
ExprList CloneList(const ExprList& list) {
    ExprList copy;
    copy.reserve(list.size());
    for (const ExprPtr& e : list)
        copy.push_back(e->Clone());
    return copy;
}

void SimpleTerm::RenumberBoundVars(BoundRenumbering& r) {
    if (Kind == 'B') {
        // A bound variable of an enclosing expression (a number beyond the walk) keeps its
        // number.
        if (VarNr >= 1 && VarNr <= r.ParseDepth)
            VarNr = r.Map[static_cast<size_t>(VarNr)];
    } else if (Kind == 'X' && VarNr > 0) {
        const ReservedVar& var = gReservedVars.At(VarNr);
        // The assigned number is taken as it is, not through Map; with zero the leaf stays X.
        if (var.VarNr > 0) {
            Kind = 'B';
            VarNr = var.VarNr;
        }
    }
}

void SimpleTerm::AdjustVariables(const VarAdjustment& a) {
    if (Kind == 'B') {
        // With Base 2 and Offset 3, number 2 stays and 3 becomes 6.
        if (VarNr > a.Base)
            VarNr += a.Offset;
    } else if (Kind == 'X' && VarNr > 0) {
        ReservedVar& var = gReservedVars.At(VarNr);
        if (var.VarNr > 0) {
            Kind = 'B';
            VarNr = var.VarNr;
            // Balances the count raised in RegisterFreeVariable: the leaf stops being a use of the
            // entry, so it must have been counted.
            base::InternalAssert(2504, var.UseCount > 0);
            --var.UseCount;
        }
    }
}

void SimpleTerm::MarkReservedVarLevels() {
    if (Kind != 'X' || VarNr <= 0)
        return;
    ReservedVar& var = gReservedVars.At(VarNr);
    // RegisterFreeVariable sets the flag on a new entry, so the first leaf reached takes the
    // current level outright and later ones go through SetReservedVarLevel.
    if (var.LevelFlag) {
        var.Level = gLevels.Current;
        var.LevelFlag = false;
    } else {
        SetReservedVarLevel(var);
    }
}

void StandardExpression::RenumberBoundVars(BoundRenumbering& r) {
    for (ExprPtr& e : Args)
        e->RenumberBoundVars(r);
}

void StandardExpression::AdjustVariables(const VarAdjustment& a) {
    for (ExprPtr& e : Args)
        e->AdjustVariables(a);
}

void StandardExpression::MarkReservedVarLevels() {
    for (ExprPtr& e : Args)
        e->MarkReservedVarLevels();
}

void QualifiedExpression::RenumberBoundVars(BoundRenumbering& r) {
    Term->RenumberBoundVars(r);
    Type->RenumberBoundVars(r);
}

void QualifiedExpression::AdjustVariables(const VarAdjustment& a) {
    Term->AdjustVariables(a);
    Type->AdjustVariables(a);
}

void QualifiedExpression::MarkReservedVarLevels() {
    Term->MarkReservedVarLevels();
    Type->MarkReservedVarLevels();
}

FraenkelTerm::FraenkelTerm(const FraenkelTerm& o)
    : Expression(o), Sample(o.Sample->Clone()), Condition(o.Condition->Clone()) {
    Segments.reserve(o.Segments.size());
    for (const MultipleTypeExp& s : o.Segments)
        Segments.push_back(s.Clone());
}

void FraenkelTerm::RenumberBoundVars(BoundRenumbering& r) {
    int32_t opened = 0;
    for (MultipleTypeExp& s : Segments) {
        // Walked before the segment's own variables open, so the type sees the binders of earlier
        // segments but not its own.
        s.Type->RenumberBoundVars(r);
        const auto n = static_cast<int32_t>(s.Idents.size());
        r.Open(n);
        opened += n;
    }
    Sample->RenumberBoundVars(r);
    Condition->RenumberBoundVars(r);
    r.Close(opened);
}

void FraenkelTerm::AdjustVariables(const VarAdjustment& a) {
    for (MultipleTypeExp& s : Segments)
        s.Type->AdjustVariables(a);
    Sample->AdjustVariables(a);
    Condition->AdjustVariables(a);
}

void FraenkelTerm::MarkReservedVarLevels() {
    OpenLevel();
    for (MultipleTypeExp& s : Segments)
        s.Type->MarkReservedVarLevels();
    Sample->MarkReservedVarLevels();
    Condition->MarkReservedVarLevels();
    CloseLevel();
}

void BinaryFormula::RenumberBoundVars(BoundRenumbering& r) {
    Left->RenumberBoundVars(r);
    Right->RenumberBoundVars(r);
}

void BinaryFormula::AdjustVariables(const VarAdjustment& a) {
    Left->AdjustVariables(a);
    Right->AdjustVariables(a);
}

void BinaryFormula::MarkReservedVarLevels() {
    Left->MarkReservedVarLevels();
    Right->MarkReservedVarLevels();
}

void QuantifiedFormula::RenumberBoundVars(BoundRenumbering& r) {
    Type->RenumberBoundVars(r);
    const auto n = static_cast<int32_t>(Idents.size());
    // Opened after the type and closed after the scope, so the quantifier's variables are bound in
    // the scope alone.
    r.Open(n);
    Scope->RenumberBoundVars(r);
    r.Close(n);
}

void QuantifiedFormula::AdjustVariables(const VarAdjustment& a) {
    Type->AdjustVariables(a);
    Scope->AdjustVariables(a);
}

void QuantifiedFormula::MarkReservedVarLevels() {
    // The type is marked inside the new level as well, although renumbering treats it as outside
    // the binder.
    OpenLevel();
    Type->MarkReservedVarLevels();
    Scope->MarkReservedVarLevels();
    CloseLevel();
}

}  // namespace checker::parser
